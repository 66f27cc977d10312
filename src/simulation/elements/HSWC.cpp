/*
 * Sets up a solid switch whose state is kept in life: 10 is on, 9 to 1 is fading and 0 is off.
 * While on, it scans the cells around it, passing the on state to idle switches and taking over
 * the fading of others, so both states spread through a block.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>

ELEMENT_NUMBER(HSWC, 75)

static int Element_HSWC_Update(UPDATE_FUNC_ARGS);
static int Element_HSWC_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_HSWC()
{
	Identifier = "DEFAULT_PT_HSWC";
	Name = "HSWC";
	Colour = 0x3B0A0A;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Heat switch. Conducts heat only when activated.";

	Properties = TYPE_SOLID;

	Update = &Element_HSWC_Update;
	Graphics = &Element_HSWC_Graphics;
	OrderFreeGraphics = &Element_HSWC_Graphics;
}

// life as the powered elements (10 on); the spark switches it directly, and an active switch
// switches on its idle neighbours. tmp 1 reads a temperature from adjacent FILT.
static int Element_HSWC_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	Particle &self = parts[i];
	if (self.life != 10)
	{
		if (self.life > 0)
		{
			// PROP_LIFE_DEC is not among the properties, so the countdown happens here; a life of
			// 10 never reaches this line and the switch stays on.
			self.life--;
		}
		return 0;
	}
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int r = MatterOrEnergyAt(sim, x + rx, y + ry);
			if ((!rx && !ry) || !r)
			{
				continue;
			}
			Particle &other = parts[ID(r)];
			if (TYP(r) == PT_HSWC)
			{
				if (other.life > 0 && other.life < 10)
				{
					// A fading neighbour starts this switch fading too. Its life of 9 sends the
					// next update into the countdown branch.
					self.life = 9;
				}
				else if (other.life == 0)
				{
					other.life = 10;
				}
			}
			else if (TYP(r) == PT_FILT && self.tmp == 1 && std::abs(rx) <= 1 && std::abs(ry) <= 1)
			{
				// The temperature is ctype less 0x10000000, so 0x1000012C reads as 300. Widening
				// to 64 bits first keeps a very negative ctype from overflowing in the
				// subtraction.
				float value = float(std::int64_t(other.ctype) - 0x10000000);
				// A ctype below the offset comes out negative and is ignored, leaving the
				// temperature as it was.
				if (value >= 0.0f && value <= 9999.0f)
				{
					self.temp = value;
				}
			}
		}
	}
	return 0;
}

static int Element_HSWC_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &, int &, int &, int &, int &, int &)
{
	// A switch that is on gains 190 red; on top of the element's own 0x3B (59) that makes 249.
	colr += 19 * std::min(cpart->life, 10);
	return 0;
}
