// Shared set-up of the renderer tests: a catalog of this test's own (so that tests may put
// their own Graphics callbacks into its element records), a bare world state and a renderer
// with a fixed generator.
#pragma once
#include "graphics/renderer/ElementGraphicsContext.h"
#include "graphics/renderer/Renderer.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

// A xorshift sequence of the tests' own for filling worlds, apart from the program's generators.
class TestSequence
{
public:
	explicit TestSequence(std::uint32_t seed) : seed(seed)
	{
	}

	std::uint32_t operator()()
	{
		seed ^= seed << 13;
		seed ^= seed >> 17;
		seed ^= seed << 5;
		return seed;
	}

private:
	std::uint32_t seed;
};

class RenderTest : public ::testing::Test
{
protected:
	std::unique_ptr<SimulationCatalog> catalog = std::make_unique<SimulationCatalog>();
	std::unique_ptr<SimulationState> state = std::make_unique<SimulationState>();
	std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>();
	int nextSlot = 0;

	RenderTest()
	{
		state->lastActiveIndex = -1;
		// The live world: the only one whose looks fill the graphics cache.
		state->useScriptCallbacks = true;
		renderer->rng.SetState({ 0x9E3779B97F4A7C15ULL, 614 });
		renderer->sim = state.get();
	}

	// A particle of the type at the position with the element's default fields, linked into
	// the energy map or the particle map; returns its slot.
	int Place(int type, float x, float y)
	{
		int i = nextSlot++;
		Particle &part = state->parts[i];
		part = catalog->elements[type].DefaultProperties;
		part.type = type;
		part.x = x;
		part.y = y;
		int nx = int(x + 0.5f);
		int ny = int(y + 0.5f);
		if (nx >= 0 && nx < XRES && ny >= 0 && ny < YRES)
		{
			auto &map = (catalog->elements[type].Properties & TYPE_ENERGY) ? state->photons : state->pmap;
			map[ny][nx] = PMAP(i, type);
		}
		state->lastActiveIndex = i;
		return i;
	}

	// Applies the settings and draws one whole frame of the state.
	void Draw(const RenderSettings &settings)
	{
		DrawSimulationFrame(*renderer, settings, *state);
		renderer->sim = state.get();
	}

	void Draw()
	{
		Draw(RenderSettings{});
	}

	Pixel At(int x, int y) const
	{
		return renderer->frame(x, y) & 0xFFFFFF;
	}

	// Gives the element a Graphics callback for this test only.
	void SetGraphics(int type, GraphicsFunc graphics)
	{
		catalog->elements[type].Graphics = graphics;
	}
};
