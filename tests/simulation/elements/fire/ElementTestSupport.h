// Helpers of the element callback tests: one particle's update with the neighbour counts
// the update loop would pass, its look, and generator states chosen for a wanted draw.
#pragma once
#include "../../frame/FrameTestSupport.h"
#include "graphics/renderer/ElementGraphicsContext.h"
#include "graphics/renderer/Renderer.h"
#include <functional>

// The nine outputs of a Graphics callback, preset as the renderer presets them.
struct Look
{
	int pixelMode = PMODE_FLAT;
	int alpha = 255;
	int red = 0;
	int green = 0;
	int blue = 0;
	int fireAlpha = 0;
	int fireRed = 0;
	int fireGreen = 0;
	int fireBlue = 0;
	int result = 0;
};

class ElementTest : public FrameTest
{
protected:
	// The element's Update callback on particle i, as the update loop calls it.
	int Update(int i)
	{
		const Particle &part = sim->parts[i];
		int x = CellCoordinate(part.x);
		int y = CellCoordinate(part.y);
		int empty = 0;
		int other = 0;
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				if (!dx && !dy)
				{
					continue;
				}
				int r = sim->pmap[y + dy][x + dx];
				empty += !r;
				other += TYP(r) != part.type;
			}
		}
		UpdateFunc update = catalog.elements[part.type].Update;
		EXPECT_NE(update, nullptr) << "type " << part.type << " has no update";
		return update ? update(sim.get(), i, x, y, empty, other, sim->parts, sim->pmap) : 0;
	}

	// The look of particle i; renderer is the one whose settings the callback may read, none
	// by default.
	Look Graphics(int i, const Renderer *renderer = nullptr)
	{
		Renderer::BuildColourTables();
		const Particle &part = sim->parts[i];
		const Element &element = catalog.elements[part.type];
		Look look;
		look.red = element.Colour.Red;
		look.green = element.Colour.Green;
		look.blue = element.Colour.Blue;
		ElementGraphicsContext context{ renderer, sim.get(), RNG({ 1, 1 }), { nullptr, nullptr } };
		EXPECT_NE(element.Graphics, nullptr);
		look.result = element.Graphics(context, &part, CellCoordinate(part.x), CellCoordinate(part.y), look.pixelMode,
			look.alpha, look.red, look.green, look.blue, look.fireAlpha, look.fireRed, look.fireGreen, look.fireBlue);
		return look;
	}

	// A diamond box whose inside spans x1..x2, y1..y2, with sides three cells thick.
	void Box(int x1, int y1, int x2, int y2)
	{
		Fill(PT_DMND, x1 - 3, y1 - 3, x2 + 3, y1 - 1);
		Fill(PT_DMND, x1 - 3, y2 + 1, x2 + 3, y2 + 3);
		Fill(PT_DMND, x1 - 3, y1, x1 - 1, y2);
		Fill(PT_DMND, x2 + 1, y1, x2 + 3, y2);
	}

	float &Pressure(int x, int y)
	{
		return sim->pressure[y / CELL][x / CELL];
	}

	// A copy of the world's generator, to replay the draws a rule is expected to make.
	RNG Replay() const
	{
		return RNG(sim->rng.GetState());
	}

	// Sets the world's generator to the first of a run of states for which the draws that
	// wanted makes on a copy come out as it wants.
	void SeedWhere(const std::function<bool(RNG &)> &wanted)
	{
		for (std::uint64_t s = 1; s < 1000000; s++)
		{
			RNG probe({ s, 614 });
			if (wanted(probe))
			{
				sim->rng.SetState({ s, 614 });
				return;
			}
		}
		ADD_FAILURE() << "no generator state gives the wanted draws";
	}
};
