// Helpers of the element callback tests: one particle's update with the neighbour counts
// the update loop would pass, its look (also under a real renderer, whose decoration
// setting some callbacks read), photons and sparks placed as the frame would leave them,
// the element hooks as the engine calls them, and generator states chosen for a wanted
// draw.
#pragma once
#include "../frame/FrameTestSupport.h"
#include "graphics/renderer/ElementGraphicsContext.h"
#include "graphics/renderer/RenderSettings.h"
#include "graphics/renderer/Renderer.h"
#include "simulation/ElementHooks.h"
#include <functional>
#include <memory>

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

	// The look of particle i under a renderer whose decoration level is the given one.
	Look LookOf(int i, int decorationLevel = 1)
	{
		Renderer::BuildColourTables();
		auto renderer = std::make_unique<Renderer>();
		RenderSettings settings;
		settings.decorationLevel = decorationLevel;
		renderer->ApplySettings(settings);
		return Graphics(i, renderer.get());
	}

	// A photon at (x, y) with the given mask and velocity, placed as the frame would leave it.
	int Photon(float x, float y, float vx, float vy, int ctype = 0x3FFFFFFF)
	{
		int i = Add(PT_PHOT, int(x), int(y));
		sim->parts[i].x = x;
		sim->parts[i].y = y;
		sim->parts[i].vx = vx;
		sim->parts[i].vy = vy;
		sim->parts[i].ctype = ctype;
		return i;
	}

	// Whole frames with the generator at a fixed state first.
	void SeededFrames(int count, std::uint64_t seed = 0x5EEDULL)
	{
		sim->rng.SetState({ seed, 614 });
		Frames(count);
	}

	// A spark in a conductor of the given type at (x, y), of the given life.
	int Spark(int conductor, int x, int y, int life)
	{
		int i = Add(conductor, x, y);
		sim->ChangeParticleType(i, x, y, PT_SPRK);
		sim->parts[i].ctype = conductor;
		sim->parts[i].life = life;
		return i;
	}

	// As SeedWhere, over generator states spread across both words, so that the first
	// draws cover their whole range.
	void SeedSpread(const std::function<bool(RNG &)> &wanted)
	{
		for (std::uint64_t s = 1; s < 4000000; s++)
		{
			RNG::State state{ s * 0x9E3779B97F4A7C15ULL, s ^ 0xD1B54A32D192ED03ULL };
			RNG probe(state);
			if (wanted(probe))
			{
				sim->rng.SetState(state);
				return;
			}
		}
		ADD_FAILURE() << "no generator state gives the wanted draws";
	}

	int Filter(const Particle &filter, int wavelengths)
	{
		EXPECT_NE(Element_FILT_ApplyFilter, nullptr);
		return Element_FILT_ApplyFilter(sim.get(), filter, wavelengths);
	}
};
