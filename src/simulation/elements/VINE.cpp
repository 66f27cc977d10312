/*
 * Moves a growing tip through empty space: the vine creates a new vine beside it and turns into
 * plant itself, so a strand has one live end. Each frame makes one try in a random direction, and
 * a try can also end the growth for good.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/LivingMatter.h"
#include <cstdint>

ELEMENT_NUMBER(VINE, 114)

static int Element_VINE_Update(UPDATE_FUNC_ARGS);

void Element::Element_VINE()
{
	Identifier = "DEFAULT_PT_VINE";
	Name = "VINE";
	Colour = 0x079A00;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	Flammable = 20;
	Hardness = 10;
	Weight = 100;
	HeatConduct = 65;
	Description = "Vine, can grow along WOOD.";

	Properties = TYPE_SOLID;
	HighTemperature = 573.0f;
	HighTemperatureTransition = PT_FIRE;

	Update = &Element_VINE_Update;
	Graphics = &Element_PLNT_Graphics;
	OrderFreeGraphics = &Element_PLNT_Graphics;

	DefaultProperties.tmp = 1;
}

// Grows one cell into a random empty neighbour and leaves plant behind; tmp2 keeps the
// highest temperature above 350 K for the plant's look.
static int Element_VINE_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	std::uint32_t v = sim->rng() & 0x7FFFFFFFU;
	int dx = int(v % 3) - 1;
	v >>= 2;
	int dy = int(v % 3) - 1;
	v >>= 2;
	// A draw of 0, 0 points at the vine itself and skips this frame's growth.
	if (dx || dy)
	{
		int e = pmap[y + dy][x + dx];
		// About one try in 15 turns the tip into plant without a successor, whether or not the
		// neighbour is empty.
		if (v % 15 == 0)
		{
			if (sim->ChangeParticleType(i, x, y, PT_PLNT))
			{
				return 0;
			}
		}
		else if (!e)
		{
			int j = sim->CreateParticle(-1, x + dx, y + dy, PT_VINE, -1);
			// Without a new tip the vine stays a vine and can try again in a later frame.
			if (j < 0)
			{
				return 0;
			}
			parts[j].temp = self.temp;
			if (sim->ChangeParticleType(i, x, y, PT_PLNT))
			{
				return 0;
			}
		}
	}
	if (self.temp > 350.0f && self.temp > float(self.tmp2))
	{
		self.tmp2 = FloatToInt(self.temp);
	}
	return 0;
}
