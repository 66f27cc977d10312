#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/Electricity.h"
#include <cstdint>

ELEMENT_NUMBER(SLCN, 187)

static int Element_SLCN_Update(UPDATE_FUNC_ARGS);
static int Element_SLCN_Graphics(GRAPHICS_FUNC_ARGS);
static void Element_SLCN_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_SLCN()
{
	Identifier = "DEFAULT_PT_SLCN";
	Name = "SLCN";
	Colour = 0xBCCDDF;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.27f;
	Falldown = 1;
	Hardness = 0;
	Weight = 90;
	HeatConduct = 100;
	Description = "Powdered Silicon. A key ingredient in producing multiple materials.";

	Properties = TYPE_PART | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;

	HighTemperature = 3538.15f;
	HighTemperatureTransition = PT_LAVA;

	Update = &Element_SLCN_Update;
	Graphics = &Element_SLCN_Graphics;
	OrderFreeGraphics = &Element_SLCN_Graphics;
	Create = &Element_SLCN_Create;
}

namespace
{
	// A fresh glitter state: a phase step of 1 to 9 and colour indices 0.
	int NewGlitter(Simulation *sim)
	{
		return sim->rng.Between(0x100000, 0x9FFFFF);
	}
}

// tmp is the glitter: bits 0-11 the phase, 12-15 the colour shown, 16-19 the next colour,
// 20-31 the phase step. When the phase runs over, the next colour is shown and a new one
// drawn. Drawn and loaded grains without a state get one here.
static int Element_SLCN_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	Particle &self = parts[i];
	if (!self.tmp)
	{
		self.tmp = NewGlitter(sim);
	}
	std::uint32_t state = std::uint32_t(self.tmp);
	std::uint32_t phase = ((state >> 20) & 0xFFF) + (state & 0xFFF);
	if (phase < 4096)
	{
		state = (state & ~0xFFFU) | phase;
	}
	else
	{
		state = ((state >> 4) & 0xF000) | ((sim->rng() & 0xF) << 16) | (state & 0xFFF00000) | (phase & 0xFFF);
	}
	self.tmp = int(state);
	if (self.temp < 373.15f)
	{
		PickUpSparkAcrossGap(sim, i, x, y);
	}
	return 0;
}

// The colour shown, halfway to the next one in the second half of the phase, with now and
// then a flare or a spark.
static int Element_SLCN_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	static constexpr std::uint32_t palette[16] = { 0x5A6679, 0x6878A1, 0xABBFDD, 0x838490, 0xBCCDDF, 0x82A0D2,
		0x5B6680, 0x232C3B, 0x485067, 0x8B9AB6, 0xADB1C1, 0xC3C6D1, 0x8594AD, 0x262F47, 0xA9AEBC, 0xC2E1F7 };
	std::uint32_t state = std::uint32_t(cpart->tmp);
	std::uint32_t colour = palette[(state >> 12) & 0xF];
	if (state & 0x800)
	{
		std::uint32_t next = palette[(state >> 16) & 0xF];
		colour = (((colour >> 16 & 0xFF) + (next >> 16 & 0xFF)) >> 1) << 16 | (((colour >> 8 & 0xFF) + (next >> 8 & 0xFF)) >> 1) << 8
			| (((colour & 0xFF) + (next & 0xFF)) >> 1);
	}
	colr = int(colour >> 16 & 0xFF);
	colg = int(colour >> 8 & 0xFF);
	colb = int(colour & 0xFF);
	// An unsigned product, read as the signed value it wraps to.
	int q = int(((state >> 16) & 0xFFFF) * (state & 0xFFFF));
	if (q % 887 == 0)
	{
		pixel_mode |= PMODE_FLARE | PMODE_GLOW;
	}
	if (q % 593 == 0)
	{
		pixel_mode |= PMODE_SPARK;
	}
	return 0;
}

static void Element_SLCN_Create(Simulation *sim, int i, int, int, int, int)
{
	sim->parts[i].tmp = NewGlitter(sim);
}
