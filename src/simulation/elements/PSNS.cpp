#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/Sensors.h"
#include <cmath>

ELEMENT_NUMBER(PSNS, 172)

static int Element_PSNS_Update(UPDATE_FUNC_ARGS);

void Element::Element_PSNS()
{
	Identifier = "DEFAULT_PT_PSNS";
	Name = "PSNS";
	Colour = 0xDB2020;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;

	AirLoss = 0.96f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Pressure sensor, creates a spark when the pressure is greater than its temperature.";

	Update = &Element_PSNS_Update;

	DefaultProperties.temp = 277.15f;
}

// The pressure of its block against temp - 273.15: tmp 0 sparks at once above it, tmp 2
// below it; tmp 1 writes the pressure, rounded and offset by 256, into the FILT lines
// beside it.
static int Element_PSNS_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	const Particle &self = parts[i];
	float pressure = sim->pressure[y / CELL][x / CELL];
	float threshold = self.temp - 273.15f;
	switch (self.tmp)
	{
	case 0:
		if (pressure > threshold)
		{
			Element_DTEC_SparkOut(sim, i, x, y, false);
		}
		break;
	case 1:
		Element_DTEC_WriteFilters(sim, x, y, FilterNumber(FloatToInt(std::round(pressure) + 256.0f)));
		break;
	case 2:
		if (pressure < threshold)
		{
			Element_DTEC_SparkOut(sim, i, x, y, false);
		}
		break;
	}
	return 0;
}
