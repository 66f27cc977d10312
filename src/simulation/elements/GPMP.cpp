#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/PoweredDevices.h"
#include <algorithm>

ELEMENT_NUMBER(GPMP, 154)

static int Element_GPMP_Update(UPDATE_FUNC_ARGS);
static int Element_GPMP_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_GPMP()
{
	Identifier = "DEFAULT_PT_GPMP";
	Name = "GPMP";
	Colour = 0x0A3B3B;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Gravity pump. Changes gravity to its temp when activated. (use HEAT/COOL)";

	Update = &Element_GPMP_Update;
	Graphics = &Element_GPMP_Graphics;
	OrderFreeGraphics = &Element_GPMP_Graphics;

	DefaultProperties.life = 10;
}

// While powered (life 10) the pump sets the gravity mass of its block from its
// temperature, kept within 256 degrees of 273.15 K.
static int Element_GPMP_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	Particle &self = parts[i];
	if (self.life != 10)
	{
		if (self.life > 0)
		{
			self.life--;
		}
		return 0;
	}
	self.temp = ClampFloat(self.temp, 17.149994f, 529.15f);
	sim->gravityInput.mass[y / CELL][x / CELL] = (self.temp - 273.15f) * 0.2f;
	SpreadPower(sim, i, x, y, PT_GPMP);
	return 0;
}

static int Element_GPMP_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &, int &colg, int &colb, int &, int &, int &, int &)
{
	// A life a script set far below 0 wraps instead of overflowing.
	int level = int(unsigned(std::min(cpart->life, 10)) * 19U);
	colg += level;
	colb += level;
	return 0;
}
