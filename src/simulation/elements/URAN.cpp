/*
 * Warms a URAN particle each frame in proportion to the positive air pressure over it; legacy mode
 * switches this off.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(URAN, 32)

static int Element_URAN_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES]);

void Element::Element_URAN()
{
	Identifier = "DEFAULT_PT_URAN";
	Name = "URAN";
	Colour = 0x707020;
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
	PhotonReflectWavelengths = 0x003FC000;
	Weight = 90;
	HeatConduct = 251;
	Description = "Uranium. Heavy particles. Generates heat under pressure.";

	Properties = TYPE_PART | PROP_RADIOACTIVE;

	Update = &Element_URAN_Update;

	DefaultProperties.temp = 325.15f;
}

static int Element_URAN_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	if (sim->legacyEnable)
	{
		return 0;
	}
	float pressure = sim->pressure[y / CELL][x / CELL];
	// Written as a negation so that a NaN pressure also leaves the temperature alone.
	if (!(pressure > 0.0f))
	{
		return 0;
	}
	Particle &part = parts[i];
	// Pressure 100 gives a factor of 1.05, so 400 K becomes 420 K. A product can't lift 0 K, so
	// that case starts at 0.01.
	part.temp = part.temp == 0.0f ? 0.01f : ClampTemperature(part.temp * (1.0f + 0.0005f * pressure));
	return 0;
}
