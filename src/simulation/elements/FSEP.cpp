/*
 * Defines a powder fuse that shares its burning with FUSE through Element_FUSE_Burn. The update
 * lets that routine act first and looks for ignition only while the powder is unlit.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/Combustion.h"

ELEMENT_NUMBER(FSEP, 71)

static int Element_FSEP_Update(UPDATE_FUNC_ARGS);

void Element::Element_FSEP()
{
	Identifier = "DEFAULT_PT_FSEP";
	Name = "FSEP";
	Colour = 0x63AD5F;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = 0.7f;
	AirDrag = 0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Gravity = 0.1f;
	Falldown = 1;
	Weight = 70;
	HeatConduct = 70;
	Description = "Fuse Powder. Burns slowly like FUSE.";

	Properties = TYPE_PART;

	Update = &Element_FSEP_Update;

	DefaultProperties.life = 50;
}

static int Element_FSEP_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	// Passing 10 makes stray plasma ten times as frequent as in FUSE. A result of 0 or 1 means
	// burning or burnt out.
	int burning = Element_FUSE_Burn(sim, i, x, y, 10);
	if (burning >= 0)
	{
		return burning;
	}
	Particle &self = parts[i];
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !r)
			{
				continue;
			}
			// Heat is tested per occupied neighbour, so a hot but isolated grain does not light.
			if ((TYP(r) == PT_SPRK || double(self.temp) >= 673.15) && self.life > 40 && sim->rng.Chance(1, 15))
			{
				self.life = 39;
			}
		}
	}
	return 0;
}
