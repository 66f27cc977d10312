#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/Sensors.h"

ELEMENT_NUMBER(LSNS, 185)

static int Element_LSNS_Update(UPDATE_FUNC_ARGS);

void Element::Element_LSNS()
{
	Identifier = "DEFAULT_PT_LSNS";
	Name = "LSNS";
	Colour = 0x336699;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;

	AirLoss = 0.96f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Life sensor, creates a spark when there's a nearby particle with a life higher than its temperature.";

	Update = &Element_LSNS_Update;

	DefaultProperties.temp = 277.15f;
	DefaultProperties.tmp2 = 2;
}

// tmp 0 sparks a frame after a particle whose life is above temp - 273.15 came within the
// radius, tmp 2 one at or below it; tmp 1 writes the life it sees into the FILT lines
// beside it, tmp 3 sets the life of its neighbours to the number a FILT in range holds.
static int Element_LSNS_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	Particle &self = parts[i];
	int radius = Element_DTEC_BeginScan(sim, i, x, y, true);
	// The difference is taken in float, where a sensor at 277.15 K has a threshold of exactly 4.
	double threshold = double(self.temp - 273.15f);
	bool seen = false;
	int value = 0;
	VisitSensorRange(sim, x, y, radius, [&](int r) {
		const Particle &other = parts[ID(r)];
		int type = TYP(r);
		switch (self.tmp)
		{
		case 1:
			if (type != PT_LSNS && type != PT_FILT && other.life >= 0)
			{
				seen = true;
				value = other.life;
			}
			break;
		case 2:
			if (type != PT_METL && double(other.life) <= threshold)
			{
				self.life = 1;
			}
			break;
		case 3:
			if (type == PT_FILT)
			{
				seen = true;
				value = other.ctype;
			}
			break;
		default:
			if (type != PT_METL && double(other.life) > threshold)
			{
				self.life = 1;
			}
			break;
		}
	});
	if (seen)
	{
		FinishSensorScan(sim, x, y, self.tmp, FilterNumber(value), [&](int r) {
			// The number travels offset by 0x10000000; any ctype unwraps without overflow.
			parts[ID(r)].life = int(std::uint32_t(value) - 0x10000000U);
			return false;
		});
	}
	return 0;
}
