#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/Sensors.h"

ELEMENT_NUMBER(TSNS, 164)

static int Element_TSNS_Update(UPDATE_FUNC_ARGS);

void Element::Element_TSNS()
{
	Identifier = "DEFAULT_PT_TSNS";
	Name = "TSNS";
	Colour = 0xFD00D5;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;

	AirLoss = 0.96f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Temperature sensor, creates a spark when there's a nearby particle with a greater temperature.";

	Update = &Element_TSNS_Update;

	DefaultProperties.tmp2 = 2;
}

// tmp 0 sparks a frame after something hotter than the sensor came within the radius,
// tmp 2 after something colder; tmp 1 writes the temperature of what it sees into the
// FILT lines beside it.
static int Element_TSNS_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	Particle &self = parts[i];
	int radius = Element_DTEC_BeginScan(sim, i, x, y, true);
	bool seen = false;
	int value = 0;
	VisitSensorRange(sim, x, y, radius, [&](int r) {
		const Particle &other = parts[ID(r)];
		int type = TYP(r);
		switch (self.tmp)
		{
		case 0:
			if (type != PT_TSNS && type != PT_METL && other.temp > self.temp)
			{
				self.life = 1;
			}
			break;
		case 1:
			if (type != PT_TSNS && type != PT_FILT)
			{
				seen = true;
				value = FloatToInt(other.temp);
			}
			break;
		case 2:
			if (type != PT_TSNS && type != PT_METL && other.temp < self.temp)
			{
				self.life = 1;
			}
			break;
		}
	});
	if (seen)
	{
		Element_DTEC_WriteFilters(sim, x, y, FilterNumber(value));
	}
	return 0;
}
