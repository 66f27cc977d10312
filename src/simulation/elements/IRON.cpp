/*
 * Sets up a conducting metal that melts into lava and can rust. While its life is 0, the update
 * goes through the eight adjacent cells and gives each neighbour a chance that depends on its
 * type; the first success turns the iron into BMTL.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(IRON, 76)

static int Element_IRON_Update(UPDATE_FUNC_ARGS);

void Element::Element_IRON()
{
	Identifier = "DEFAULT_PT_IRON";
	Name = "IRON";
	Colour = 0x707070;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Meltable = 1;
	Hardness = 50;
	Weight = 100;
	HeatConduct = 251;
	Description = "Rusts with salt, can be used for electrolysis of WATR.";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;
	HighTemperature = 1687.0f;
	HighTemperatureTransition = PT_LAVA;

	Update = &Element_IRON_Update;
}

// Rusts into BMTL at the first neighbour that passes its test, but never while it rests
// after a spark.
static int Element_IRON_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	if (parts[i].life)
	{
		return 0;
	}
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			if (!rx && !ry)
			{
				continue;
			}
			bool rusts = false;
			switch (TYP(pmap[y + ry][x + rx]))
			{
			case PT_WATR:
				// The chance is drawn per neighbour, so iron with water on all eight sides rusts
				// about once in 150 updates.
				rusts = sim->rng.Chance(1, 1200);
				break;
			case PT_SALT:
				rusts = sim->rng.Chance(1, 47);
				break;
			case PT_SLTW:
				rusts = sim->rng.Chance(1, 67);
				break;
			case PT_O2:
				rusts = sim->rng.Chance(1, 250);
				break;
			case PT_LO2:
				// Liquid oxygen needs no draw: one adjacent cell of it is enough.
				rusts = true;
				break;
			}
			if (rusts)
			{
				if (!sim->ChangeParticleType(i, x, y, PT_BMTL))
				{
					// Only when the change returns false does the new BMTL get a tmp of 20 to 29.
					parts[i].tmp = sim->rng.Between(20, 29);
				}
				// The particle is not iron any more, so the scan must end here.
				return 0;
			}
		}
	}
	return 0;
}
