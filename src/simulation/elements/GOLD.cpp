/*
 * Defines a conductor that repairs rusted metal, relays sparks and absorbs neutrons. Each update
 * samples random cells for PT_BMTL, then looks for a spark to pick up, then checks the photon map
 * at its own position. The graphics callback only jitters the colour.
 */
#include "simulation/ElementCommon.h"
#include "graphics/renderer/ElementGraphicsContext.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/Electricity.h"
#include <cstdint>

ELEMENT_NUMBER(GOLD, 170)

static int Element_GOLD_Update(UPDATE_FUNC_ARGS);
static int Element_GOLD_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_GOLD()
{
	Identifier = "DEFAULT_PT_GOLD";
	Name = "GOLD";
	Colour = 0xDCAD2C;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Meltable = 1;
	Hardness = 0;
	PhotonReflectWavelengths = 0x3C038100;
	Weight = 100;
	HeatConduct = 251;
	Description = "Corrosion resistant metal, will reverse corrosion of iron. Excellent conductor.";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC;

	HighTemperature = 1337.0f;
	HighTemperatureTransition = PT_LAVA;

	Update = &Element_GOLD_Update;
	Graphics = &Element_GOLD_Graphics;
}

// Looks exactly four cells away in each straight direction, without checking the cells between. A
// nonzero life blocks the pickup, and the first suitable spark ends the search even if the retype
// fails.
void PickUpSparkAcrossGap(Simulation *sim, int i, int x, int y)
{
	static constexpr int crossX[4] = { -4, 4, 0, 0 };
	static constexpr int crossY[4] = { 0, 0, -4, 4 };
	Particle &self = sim->parts[i];
	if (self.life)
	{
		return;
	}
	for (int k = 0; k < 4; k++)
	{
		int nx = x + crossX[k];
		int ny = y + crossY[k];
		if (!InGrid(nx, ny))
		{
			continue;
		}
		int r = sim->pmap[ny][nx];
		int life = sim->parts[ID(r)].life;
		// A spark starts at life 4 here, so it must count down at least once before another
		// particle can take it over this way.
		if (TYP(r) == PT_SPRK && life >= 1 && life <= 3)
		{
			// Read before the retype, which overwrites type; ctype then carries the conductor's
			// own type.
			int own = self.type;
			if (RetypeKeeps(sim, i, x, y, PT_SPRK))
			{
				self.life = 4;
				self.ctype = own;
			}
			return;
		}
	}
}

// Gold turns rusted metal within four cells in a straight line back into iron, takes
// sparks across small gaps and soaks up neutrons now and then.
static int Element_GOLD_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	for (int k = 0; k < 8; k++)
	{
		std::uint32_t r = sim->rng() & 0x7FFFFFFFU;
		int ox = int(r % 9) - 4;
		int oy = int((r >> 4) % 9) - 4;
		// Rejects the particle's own cell and diagonal offsets, leaving 16 of the 81 pairs, so
		// about one or two of the eight draws test a cell.
		if ((ox == 0) == (oy == 0) || !InGrid(x + ox, y + oy))
		{
			continue;
		}
		int n = pmap[y + oy][x + ox];
		// Only PT_BMTL with a nonzero tmp counts as rusted; plain PT_BMTL stays as it is.
		if (TYP(n) == PT_BMTL && parts[ID(n)].tmp)
		{
			parts[ID(n)].tmp = 0;
			sim->ChangeParticleType(ID(n), x + ox, y + oy, PT_IRON);
		}
	}
	PickUpSparkAcrossGap(sim, i, x, y);
	int e = sim->photons[y][x];
	if (TYP(e) == PT_NEUT && sim->rng.Chance(1, 7))
	{
		sim->RemoveParticle(ID(e));
	}
	return 0;
}

// A glitter of a few shades around the record's colour.
static int Element_GOLD_Graphics(ElementGraphicsContext &gfctx, const Particle *, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	std::uint32_t r = gfctx.rng() & 0x7FFFFFFFU;
	// Each channel moves by -5 to +4, so a red of 220 lands between 215 and 224. Shifting lets one
	// draw serve all three.
	colr += int(r % 10) - 5;
	colg += int((r >> 4) % 10) - 5;
	colb += int((r >> 8) % 10) - 5;
	return 0;
}
