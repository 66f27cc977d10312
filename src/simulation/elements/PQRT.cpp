/*
 * Registers a quartz powder that runs on the update and drawing callbacks named for QRTZ, so a
 * change to either reaches this element too. Its own code is the create callback, which gives a
 * new particle a random tmp2 from 0 to 10.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/MaterialFamilyCallbacks.h"

ELEMENT_NUMBER(PQRT, 133)

void Element::Element_PQRT()
{
	Identifier = "DEFAULT_PT_PQRT";
	Name = "PQRT";
	Colour = 0x88BBBB;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.27f;
	Falldown = 1;
	Hardness = 0;
	Weight = 90;
	HeatConduct = 3;
	Description = "Powdered quartz, broken form of QRTZ.";

	Properties = TYPE_PART | PROP_PHOTPASS | PROP_HOT_GLOW;

	HighTemperature = 2573.15f;
	HighTemperatureTransition = PT_LAVA;

	Update = &Element_QRTZ_Update;
	Graphics = &Element_QRTZ_Graphics;
	OrderFreeGraphics = &Element_QRTZ_Graphics;
	Create = &Element_PQRT_Create;
}

void Element_PQRT_Create(Simulation *sim, int i, int, int, int, int)
{
	sim->parts[i].tmp2 = sim->rng.Between(0, 10);
}
