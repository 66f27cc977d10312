/*
 * Runs a pump that drives the air pressure around it towards a target while life is 10. The target
 * is its own temperature less 273.15 or, with tmp 1, a value held in the ctype of touching FILT.
 * Any other life skips the pressure step and the spreading, so a pump that is switching off only
 * counts down.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/PoweredDevices.h"
#include <algorithm>

ELEMENT_NUMBER(PUMP, 97)

static int Element_PUMP_Update(UPDATE_FUNC_ARGS);
static int Element_PUMP_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_PUMP()
{
	Identifier = "DEFAULT_PT_PUMP";
	Name = "PUMP";
	Colour = 0x0A0A3B;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	Hardness = 10;
	Weight = 100;
	HeatConduct = 0;
	Description = "Pressure pump. Changes pressure to its temp when activated. (use HEAT/COOL).";

	Properties = TYPE_SOLID;

	Update = &Element_PUMP_Update;
	Graphics = &Element_PUMP_Graphics;
	OrderFreeGraphics = &Element_PUMP_Graphics;

	DefaultProperties.life = 10;
	DefaultProperties.temp = 273.15f;
}

void SpreadPower(Simulation *sim, int i, int x, int y, int t)
{
	Particle *parts = sim->parts;
	for (int dx = -2; dx <= 2; dx++)
	{
		for (int dy = -2; dy <= 2; dy++)
		{
			int r = sim->pmap[y + dy][x + dx];
			if ((!dx && !dy) || TYP(r) != t)
			{
				continue;
			}
			Particle &other = parts[ID(r)];
			// An on neighbour never relights a particle at 1 to 9 but takes over its 9, so
			// switching off travels through the group.
			if (other.life > 0 && other.life < 10)
			{
				parts[i].life = 9;
			}
			else if (!other.life)
			{
				other.life = 10;
			}
		}
	}
}

// life 10 is on, 1 to 9 switching off, 0 off; tmp 1 takes the target pressure from FILT.
static int Element_PUMP_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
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
	if (self.temp >= 273.15f + 256.0f)
	{
		self.temp = 273.15f + 256.0f;
	}
	else if (self.temp <= 273.15f - 256.0f)
	{
		self.temp = 273.15f - 256.0f;
	}
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			if (self.tmp != 1)
			{
				// Here rx and ry count air cells, not particles: the pump's own and its four edge
				// neighbours.
				if (rx && ry)
				{
					continue;
				}
				float &pressure = sim->pressure[y / CELL + ry][x / CELL + rx];
				// Closes a tenth of the gap per update: at 373.15 K the target is 100, so pressure
				// 0 becomes 10, then 19.
				pressure = float(pressure + (double(self.temp) - 273.15 - pressure) * double(0.1f));
				continue;
			}
			int r = pmap[y + ry][x + rx];
			if (TYP(r) == PT_FILT)
			{
				// Unsigned subtraction wraps, so ctype 0 turns negative and is refused; 0x10000164
				// gives 356 and sets pressure 100 at once.
				int target = int(unsigned(parts[ID(r)].ctype) - 0x10000000U);
				if (target >= 0 && target <= 512)
				{
					sim->pressure[(y + ry) / CELL][(x + rx) / CELL] = float(target - 256);
				}
			}
		}
	}
	SpreadPower(sim, i, x, y, PT_PUMP);
	return 0;
}

static int Element_PUMP_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &, int &, int &colb, int &, int &, int &, int &)
{
	colb += 19 * std::min(cpart->life, 10);
	return 0;
}
