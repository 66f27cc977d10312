/*
 * Defines a heavy radioactive powder whose grains turn into neutrons at random, more often the
 * higher the air pressure.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(PLUT, 19)

static int Element_PLUT_Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int (*)[XRES]);

void Element::Element_PLUT()
{
	Identifier = "DEFAULT_PT_PLUT";
	Name = "PLUT";
	Colour = 0x407020;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.95f;
	Gravity = 0.4f;
	Falldown = 1;
	Hardness = 0;
	PhotonReflectWavelengths = 0x001FCE00;
	Weight = 90;
	HeatConduct = 251;
	Description = "Plutonium. Heavy, fissile particles. Generates neutrons under pressure.";

	Properties = TYPE_PART | PROP_NEUTPASS | PROP_RADIOACTIVE;

	Update = &Element_PLUT_Update;

	DefaultProperties.temp = 299.15f;
}

static int Element_PLUT_Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int (*)[XRES])
{
	if (sim->rng.Chance(1, 100))
	{
		// At pressure 10, q is 50, a chance of 50 in 1000 after the 1 in 100 above, or 1 in 2000
		// per update. Negative pressure gives a negative q and no decay.
		int q = FloatToInt(sim->pressure[y / CELL][x / CELL] * 5.0f);
		if (q >= 0 && sim->rng.Chance(q, 1000))
		{
			// Passing i makes the grain itself become the neutron.
			sim->CreateParticle(i, x, y, PT_NEUT, -1);
		}
	}
	return 0;
}
