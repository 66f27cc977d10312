#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/MaterialFamilyCallbacks.h"
#include <bit>
#include <cmath>

ELEMENT_NUMBER(RFRG, 183)

void Element::Element_RFRG()
{
	Identifier = "DEFAULT_PT_RFRG";
	Name = "RFRG";
	Colour = 0x72D2D4;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 1.2f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Diffusion = 1.3f;
	HotAir = 0.0001f;
	Hardness = 20;
	Weight = 1;
	HeatConduct = 3;
	Description = "Refrigerant. Heats up and liquefies under pressure.";

	Properties = TYPE_GAS | PROP_DEADLY;

	HighPressure = 2.0f;
	HighPressureTransition = PT_RFGL;

	Update = &Element_RFRG_Update;
}

// tmp holds the bits of the float pressure seen at the last update; the temperature follows
// the change of pressure as the ratio of (pressure + 257) after to before.
int Element_RFRG_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	Particle &self = parts[i];
	float pressure = sim->pressure[y / CELL][x / CELL];
	float previous = std::bit_cast<float>(self.tmp);
	if (!std::isnan(previous))
	{
		self.temp = ClampFloat(self.temp * (pressure + 257.0f) / (previous + 257.0f), MIN_TEMP, MAX_TEMP);
	}
	self.tmp = std::bit_cast<int>(pressure);
	return 0;
}
