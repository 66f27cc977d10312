/*
 * Defines a drifting gas whose update scans its eight neighbours. A solid can freeze it into
 * PT_RIME, a spark lengthens life and so puts the freezing off, and PT_GAS is swallowed and
 * counted in tmp up to ten. The freezing test needs life at 0, so PROP_LIFE_DEC has to run it down
 * first.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"

ELEMENT_NUMBER(FOG, 92)

static int Element_FOG_Update(UPDATE_FUNC_ARGS);

void Element::Element_FOG()
{
	Identifier = "DEFAULT_PT_FOG";
	Name = "FOG";
	Colour = 0xAAAAAA;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 0.8f;
	AirDrag = 0.0f;
	AirLoss = 0.4f;
	Loss = 0.7f;
	Collision = -0.1f;
	Diffusion = 0.99f;
	Weight = 1;
	HeatConduct = 100;
	Description = "Fog, created when an electric current is passed through RIME.";

	Properties = TYPE_GAS | PROP_LIFE_DEC;
	HighTemperature = 373.15f;
	HighTemperatureTransition = PT_WTRV;

	Update = &Element_FOG_Update;

	DefaultProperties.temp = 243.15f;
}

// life counts the frames until the fog may freeze back to RIME.
static int Element_FOG_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	Particle &self = parts[i];
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			int r = pmap[y + dy][x + dx];
			if ((!dx && !dy) || !r)
			{
				continue;
			}
			int rt = TYP(r);
			// The roll comes before the life test, so it uses up a random number even while life
			// is running; swapping them would shift later draws.
			if ((elements[rt].Properties & TYPE_SOLID) && sim->rng.Chance(1, 10) && !self.life && rt != PT_CLNE && rt != PT_PCLN)
			{
				if (sim->ChangeParticleType(i, x, y, PT_RIME))
				{
					return 0;
				}
			}
			if (rt == PT_SPRK)
			{
				self.life += sim->rng.Between(0, 19);
			}
			else if (rt == PT_GAS && self.tmp < 10)
			{
				sim->RemoveParticle(ID(r));
				self.tmp++;
			}
		}
	}
	return 0;
}
