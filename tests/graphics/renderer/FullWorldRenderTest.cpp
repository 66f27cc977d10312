// Full worlds of every element, drawn in every render, display and colour mode: the
// pictures (with the fire layer, the highlight count and the renderer's generator) are
// pinned by hashes of the particle pass drawn one particle after another, and the same
// pictures come out whatever the number of workers.
#include "RenderTestSupport.h"
#include "common/WorkerPool.h"
#include "graphics/renderer/RenderPresets.h"
#include <cstdio>
#include <functional>
#include <string>

namespace
{
	// One row of the table: the setter changes default settings, and DrawMode must then return the
	// expected hash.
	struct Mode
	{
		const char *name;
		std::function<void(RenderSettings &, SimulationState &)> set;
		// The hash of the last of the frames.
		std::uint64_t expected;
	};

	std::uint64_t Hash(std::uint64_t hash, const void *data, std::size_t size)
	{
		auto *bytes = static_cast<const unsigned char *>(data);
		for (std::size_t k = 0; k < size; k++)
		{
			// An FNV-1a step: the byte is mixed in before the multiplication. Passing the last
			// result back in as hash chains several blocks, so their order matters.
			hash = (hash ^ bytes[k]) * 0x100000001B3ULL;
		}
		return hash;
	}

	void Preset(RenderSettings &settings, int index)
	{
		// Presets are picked by position, so reordering RenderPresets would put other pictures
		// behind the names and hashes in Modes.
		ApplyRenderPreset(RenderPresets()[std::size_t(index)], settings);
	}
}

// FillWorld builds one crowded world, and DrawMode draws it with the settings of a mode and folds
// the outcome into one hash. The test repeats this with 1 and with 8 workers.
class FullWorldRenderTest : public RenderTest
{
protected:
	~FullWorldRenderTest() override
	{
		// The worker count is set through a static call and the test leaves it at 8, so it is put
		// back to 0 for whatever runs next.
		WorkerPool::SetWorkers(0);
	}

	// Every pixel holds a particle; the types run through every element, the fields vary.
	void FillWorld()
	{
		// The seed is fixed and the values are drawn in a set order. Adding, removing or moving a
		// single draw shifts the ones after it and with them the pinned hashes.
		TestSequence next(2463534242U);
		for (int y = 0; y < YRES; y++)
		{
			for (int x = 0; x < XRES; x++)
			{
				// Types run from 1 to PT_NUM - 1, leaving out 0. A disabled element is replaced by
				// dust after its draw, so the sequence does not depend on it.
				int type = 1 + int(next() % std::uint32_t(PT_NUM - 1));
				if (!catalog->elements[type].Enabled)
				{
					type = PT_DUST;
				}
				Particle &part = state->parts[Place(type, float(x), float(y))];
				part.temp = float(next() % 4000);
				part.life = int(next() % 300);
				part.tmp = int(next() % 120);
				part.tmp2 = int(next() % 8);
				part.ctype = int(next() % std::uint32_t(PT_NUM));
				// The second draw happens only when the first is divisible by 3, so about one
				// particle in three is decorated.
				part.dcolour = next() % 3 ? 0 : next();
				// The cast to int comes before the subtraction, which would wrap in unsigned
				// arithmetic. Draws of 0 to 12 give -3 to 3 in steps of 0.5.
				part.vx = float(int(next() % 13) - 6) * 0.5f;
				part.vy = float(int(next() % 13) - 6) * 0.5f;
			}
		}
		for (int row = 0; row < YCELLS; row++)
		{
			for (int column = 0; column < XCELLS; column++)
			{
				state->ambientHeat[row][column] = float(next() % 3000);
				state->pressure[row][column] = float(int(next() % 40) - 20);
				state->velocityX[row][column] = float(int(next() % 20) - 10);
				state->velocityY[row][column] = float(int(next() % 20) - 10);
				state->gravityOutput.forceX[row][column] = float(int(next() % 9) - 4);
				state->gravityOutput.forceY[row][column] = float(int(next() % 9) - 4);
				state->gravityInput.mask[row][column] = next() % 2;
				// About one cell in seven gets a wall, of a type from 1 to UI_WALLCOUNT - 1.
				if (next() % 7 == 0)
				{
					state->wallMap[row][column] = std::uint8_t(1 + next() % (UI_WALLCOUNT - 1));
					state->elecMap[row][column] = std::uint8_t(next() % 2);
				}
			}
		}
		state->aheat_enable = 1;
		// A portal under the mouse of the debug-lines mode, paired with the other portals.
		int slot = 200 * XRES + 300;
		// The slot number relies on the loop above filling pixels row by row from slot 0, one
		// particle each. The map entry holds the type as well as the slot, so it must be rewritten
		// when the type is changed here.
		state->parts[slot].type = PT_PRTI;
		state->pmap[200][300] = PMAP(slot, PT_PRTI);
	}

	// Draws the frames of the mode from fresh accumulation and a fixed generator; the hash
	// of the last picture with the fire layer, the highlight count and the generator.
	std::uint64_t DrawMode(const Mode &mode, int frames)
	{
		RenderSettings settings;
		mode.set(settings, *state);
		// Fire, generator and graphics cache are put back to a known start. Otherwise a result
		// would depend on the modes drawn before it, and the second run with 8 workers could not
		// match the first.
		renderer->ClearAccumulation();
		renderer->rng.SetState({ 0x9E3779B97F4A7C15ULL, 614 });
		catalog->graphicsCache = {};
		for (int k = 0; k < frames; k++)
		{
			Draw(settings);
		}
		// The blocks go in as picture, fire layers, highlight count and generator. The generator
		// catches a change in the random numbers used even when the picture stays the same.
		std::uint64_t hash = 0xCBF29CE484222325ULL;
		hash = Hash(hash, renderer->frame.Data(), sizeof(Pixel) * RendererFrame::Width * RendererFrame::Height);
		hash = Hash(hash, renderer->fireR, sizeof(renderer->fireR));
		hash = Hash(hash, renderer->fireG, sizeof(renderer->fireG));
		hash = Hash(hash, renderer->fireB, sizeof(renderer->fireB));
		hash = Hash(hash, &renderer->highlightCount, sizeof(renderer->highlightCount));
		auto rngState = renderer->rng.GetState();
		hash = Hash(hash, &rngState, sizeof(rngState));
		return hash;
	}

	static const std::vector<Mode> &Modes()
	{
		// Built once on first use. The "default" and "fire" rows share a hash: preset 4 draws just
		// what the default settings draw.
		static const std::vector<Mode> modes = {
			{ "default", [](RenderSettings &, SimulationState &) {}, 0x9646D12ED9CD5AF3ULL },
			{ "alternative velocity", [](RenderSettings &s, SimulationState &) { Preset(s, 0); }, 0xEFE17F575ED07655ULL },
			{ "velocity", [](RenderSettings &s, SimulationState &) { Preset(s, 1); }, 0xB844FE7EBDAD9EF6ULL },
			{ "pressure", [](RenderSettings &s, SimulationState &) { Preset(s, 2); }, 0xA5EB7A9854983478ULL },
			{ "persistent", [](RenderSettings &s, SimulationState &) { Preset(s, 3); }, 0x15726F1506FD784ULL },
			{ "fire", [](RenderSettings &s, SimulationState &) { Preset(s, 4); }, 0x9646D12ED9CD5AF3ULL },
			{ "blob", [](RenderSettings &s, SimulationState &) { Preset(s, 5); }, 0xB2F0C4B2F9399C69ULL },
			{ "heat", [](RenderSettings &s, SimulationState &) { Preset(s, 6); }, 0xE53E9201C9BA502CULL },
			{ "fancy", [](RenderSettings &s, SimulationState &) { Preset(s, 7); }, 0xD27E6A5B37ACC5ECULL },
			{ "nothing", [](RenderSettings &s, SimulationState &) { Preset(s, 8); }, 0x3A5D5B5FA1C69582ULL },
			{ "heat gradient", [](RenderSettings &s, SimulationState &) { Preset(s, 9); }, 0x36EB17481FF8C06FULL },
			{ "life gradient", [](RenderSettings &s, SimulationState &) { Preset(s, 10); }, 0x891BBCC00EC3818DULL },
			{ "dynamic heat", [](RenderSettings &s, SimulationState &) { Preset(s, 11); }, 0xC70710510AF63C01ULL },
			{ "glow and blur", [](RenderSettings &s, SimulationState &) { s.renderMode = 0xFF07F3FD; }, 0x2000B9149A796D4BULL },
			{ "basic colours", [](RenderSettings &s, SimulationState &) { s.colourMode = COLOUR_BASC; }, 0xBD6FC15005663000ULL },
			{ "no decorations", [](RenderSettings &s, SimulationState &) { s.decorationLevel = 0; }, 0x26F97CE98EB93DF4ULL },
			{ "black decorations", [](RenderSettings &s, SimulationState &) { s.decorationLevel = 2; }, 0x626BB80208D121C7ULL },
			{ "highlighted dust", [](RenderSettings &s, SimulationState &) {
				s.highlightQuery = HighlightQuery{ Particle::GetProperties()[0], PropertyValue(int(PT_DUST)) };
			}, 0x44910CBCF13A6AE1ULL },
			{ "grid, zones and field", [](RenderSettings &s, SimulationState &) {
				s.gridSize = 3;
				s.gravityZonesShown = true;
				s.gravityFieldEnabled = true;
			}, 0xBCD9DFD74F205970ULL },
			{ "debug lines", [](RenderSettings &s, SimulationState &) {
				s.debugMode = true;
				// Column 300 of row 200 is where FillWorld puts its portal.
				s.mousePosition = { 300, 200 };
			}, 0x1FFBB8BBBAA37BC5ULL },
		};
		return modes;
	}
};

TEST_F(FullWorldRenderTest, EveryModeGivesThePicturesOfTheOrderedPassWhateverTheWorkers)
{
	FillWorld();
	// The second frame is drawn over what the first accumulated, so the hash covers carrying over
	// between frames too.
	constexpr int frames = 2;
	std::vector<Pixel> single(std::size_t(RendererFrame::Width * RendererFrame::Height));
	for (const Mode &mode : Modes())
	{
		SCOPED_TRACE(mode.name);
		WorkerPool::SetWorkers(1);
		std::uint64_t hash = DrawMode(mode, frames);
		// Copied because the next DrawMode overwrites the frame.
		std::copy(renderer->frame.Data(), renderer->frame.Data() + single.size(), single.begin());
		EXPECT_EQ(hash, mode.expected) << std::hex << "0x" << hash;
		WorkerPool::SetWorkers(8);
		// Compared with the hash from one worker and not with the pinned one, so an intended
		// change of the picture does not also look like a threading difference.
		EXPECT_EQ(DrawMode(mode, frames), hash);
		// Names the first differing pixel. A mismatch confined to the fire layer, the count or the
		// generator shows up in the hash alone.
		for (std::size_t k = 0; k < single.size(); k++)
		{
			if (renderer->frame.Data()[k] != single[k])
			{
				ADD_FAILURE() << "pixel " << k % RendererFrame::Width << ", " << k / RendererFrame::Width << " differs with 8 workers";
				break;
			}
		}
	}
}
