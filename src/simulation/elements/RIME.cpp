#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(RIME, 91)

static int Element_RIME_Update(UPDATE_FUNC_ARGS);

void Element::Element_RIME()
{
	Identifier = "DEFAULT_PT_RIME";
	Name = "RIME";
	Colour = 0xCCCCCC;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.0f;
	Loss = 0.0f;
	Weight = 100;
	HeatConduct = 100;
	Description = "Solid, created when steam cools rapidly and goes through deposition, skipping the liquid phase.";

	Properties = TYPE_SOLID;
	// The update loop melts rime into water, or into acid when it has bound enough gas.
	HighTemperature = 273.15f;
	HighTemperatureTransition = ST;

	Update = &Element_RIME_Update;

	DefaultProperties.temp = 243.15f;
}

// tmp counts the GAS particles bound, 0 to 10; it survives the changes into FOG and back.
static int Element_RIME_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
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
			if (!self.type)
			{
				// A change into a disabled FOG removed the particle.
				return 0;
			}
			if (rt == PT_SPRK)
			{
				if (!sim->ChangeParticleType(i, x, y, PT_FOG))
				{
					self.life = sim->rng.Between(60, 119);
				}
			}
			else if (rt == PT_GAS)
			{
				if (self.tmp < 10)
				{
					sim->RemoveParticle(ID(r));
					self.tmp++;
				}
			}
			else if (rt == PT_FOG && parts[ID(r)].life > 0)
			{
				if (!sim->ChangeParticleType(i, x, y, PT_FOG))
				{
					self.life = parts[ID(r)].life;
				}
			}
		}
	}
	return 0;
}
