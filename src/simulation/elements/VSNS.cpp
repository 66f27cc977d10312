#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/Sensors.h"
#include <cmath>

ELEMENT_NUMBER(VSNS, 189)

static int Element_VSNS_Update(UPDATE_FUNC_ARGS);

void Element::Element_VSNS()
{
	Identifier = "DEFAULT_PT_VSNS";
	Name = "VSNS";
	Colour = 0x7C9C00;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;

	AirLoss = 0.96f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Velocity sensor, creates a spark when there's a nearby particle with velocity higher than its temperature.";

	Update = &Element_VSNS_Update;

	DefaultProperties.temp = 277.15f;
	DefaultProperties.tmp2 = 2;
}

namespace
{
	double Speed(const Particle &part)
	{
		return std::sqrt(double(part.vx) * part.vx + double(part.vy) * part.vy);
	}

	// A speed rounded to the nearest whole number as FILT stores it; a speed that has no
	// int (NaN, infinite, huge) stores 0.
	int SpeedNumber(double speed)
	{
		double rounded = speed + 0.5;
		return FilterNumber(rounded > -2147483648.0 && rounded < 2147483648.0 ? std::int64_t(rounded) : 0);
	}
}

// tmp 0 sparks a frame after a moving particle faster than temp - 273.15 came within the
// radius, tmp 2 one at or below it; tmp 1 writes the speed it sees into the FILT lines
// beside it, tmp 3 sets the speed of one moving neighbour per column to the number a FILT
// in range holds.
static int Element_VSNS_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	Particle &self = parts[i];
	int radius = Element_DTEC_BeginScan(sim, i, x, y, false);
	// The difference is taken in float, where a sensor at 277.15 K has a threshold of exactly 4.
	double threshold = double(self.temp - 273.15f);
	bool seen = false;
	double value = 0.0;
	VisitSensorRange(sim, x, y, radius, [&](int r) {
		const Particle &other = parts[ID(r)];
		int type = TYP(r);
		bool solid = elements[type].Properties & TYPE_SOLID;
		switch (self.tmp)
		{
		case 1:
			if (type != PT_FILT && type != PT_VSNS && !solid)
			{
				seen = true;
				value = Speed(other);
			}
			break;
		case 2:
			if (!solid && Speed(other) <= threshold)
			{
				self.life = 1;
			}
			break;
		case 3:
			if (type == PT_FILT)
			{
				std::int64_t number = std::int64_t(other.ctype) - 0x10000000;
				if (number >= 0 && number < 10000)
				{
					seen = true;
					value = double(number);
				}
			}
			break;
		default:
			if (!solid && Speed(other) > threshold)
			{
				self.life = 1;
			}
			break;
		}
	});
	if (seen)
	{
		FinishSensorScan(sim, x, y, self.tmp, SpeedNumber(value), [&](int r) {
			if (elements[TYP(r)].Properties & TYPE_SOLID)
			{
				return false;
			}
			Particle &other = parts[ID(r)];
			double speed = Speed(other);
			if (speed > 0.0)
			{
				other.vx = float(other.vx * value / speed);
				other.vy = float(other.vy * value / speed);
				return true;
			}
			return false;
		});
	}
	return 0;
}
