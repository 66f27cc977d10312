// Looks worked out on the worker pool: the built-in callbacks marked order-free keep to
// their outputs, and a world where such looks mix with looks that must run in particle
// order (callbacks drawing from the pass's generator, a callback standing in for a script
// one, pipes calling the looks of what they carry) gives the same pictures, fire layer,
// generator and calls whatever the number of workers.
#include "RenderTestSupport.h"
#include "common/WorkerPool.h"
#include "graphics/renderer/RenderPresets.h"
#include <atomic>
#include <thread>
#include <vector>

namespace
{
	// Every call of the ordered test look, in the order the renderer made them.
	std::vector<int> orderedCalls;
	bool orderedCallOffThread = false;
	std::thread::id drawingThread;
	// Counted atomically: the pool calls the switching look from several threads.
	std::atomic<int> switchingCalls = 0;

	// Order-free: a look from the particle's fields, now and then with blur and fire.
	int ShadeLook(ElementGraphicsContext &, const Particle *part, int, int, int &pixelMode, int &cola, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
	{
		colr = int(part->temp) & 0xFF;
		colg = part->life & 0xFF;
		colb = 255 - colr;
		if (part->tmp % 5 == 0)
		{
			pixelMode = PMODE_BLUR | FIRE_ADD;
			cola = 200;
			firea = 90;
			firer = colr;
			fireg = 40;
			fireb = colb;
		}
		return 0;
	}

	// Order-free, but the look of the type alone for some particles: the first of those in
	// particle order fills the cache, and every later particle of the type is drawn from it.
	int SwitchingLook(ElementGraphicsContext &, const Particle *part, int, int, int &pixelMode, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
	{
		switchingCalls++;
		colr = 40;
		colg = int(part->temp) & 0xFF;
		colb = part->tmp;
		if (part->tmp % 3 == 0)
		{
			pixelMode = PMODE_ADD | PMODE_GLOW;
		}
		return part->tmp == 0;
	}

	// What a script look may do: draw from the pass's generator and keep a record of its
	// own, on the drawing thread.
	int OrderedLook(ElementGraphicsContext &context, const Particle *part, int, int, int &pixelMode, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
	{
		if (std::this_thread::get_id() != drawingThread)
		{
			orderedCallOffThread = true;
		}
		std::uint32_t r = context.rng();
		orderedCalls.push_back(int(r & 0xFFFF) ^ int(part->temp));
		colr = int(r & 0xFF);
		colg = int(r >> 8 & 0xFF);
		colb = 90;
		if (r % 7 == 0)
		{
			pixelMode = PMODE_FLAT | PMODE_SPARK;
		}
		return 0;
	}

	struct Picture
	{
		// The pixels of every frame, one after another.
		std::vector<Pixel> pixels;
		std::vector<std::uint8_t> fire;
		RNG::State generator;
		int highlightCount;
		std::vector<int> calls;
		int switchingCalls;
	};
}

class OrderFreeLooksTest : public RenderTest
{
protected:
	~OrderFreeLooksTest() override
	{
		WorkerPool::SetWorkers(0);
	}

	void FillWorld()
	{
		SetGraphics(PT_DUST, ShadeLook);
		catalog->elements[PT_DUST].OrderFreeGraphics = ShadeLook;
		SetGraphics(PT_GOO, SwitchingLook);
		catalog->elements[PT_GOO].OrderFreeGraphics = SwitchingLook;
		SetGraphics(PT_STNE, OrderedLook);
		// Built-in looks: generator-drawing (GLOW, GOLD, LITH), calling others (PIPE, PPIP)
		// and order-free ones of every pixel mode.
		const int types[] = { PT_DUST, PT_DUST, PT_DUST, PT_GOO, PT_GOO, PT_STNE, PT_GLOW, PT_GOLD, PT_LITH, PT_PIPE, PT_PPIP,
			PT_FIRE, PT_PLSM, PT_SPRK, PT_ELEC, PT_PHOT, PT_LIFE, PT_WATR, PT_LAVA, PT_EMBR, PT_FILT, PT_WOOD, PT_BRAY };
		const int carried[] = { PT_DUST, PT_GOO, PT_STNE, PT_GLOW, PT_FIRE, 0 };
		TestSequence next(88172645U);
		for (int y = 0; y < YRES; y++)
		{
			for (int x = 0; x < XRES; x++)
			{
				int type = types[next() % std::size(types)];
				Particle &part = state->parts[Place(type, float(x), float(y))];
				part.temp = float(next() % 4000);
				part.life = int(next() % 300);
				part.tmp = int(next() % 60);
				part.tmp2 = int(next() % 8);
				part.dcolour = next() % 4 ? 0 : next();
				part.vx = float(int(next() % 13) - 6) * 0.5f;
				part.vy = float(int(next() % 13) - 6) * 0.5f;
				if (type == PT_PIPE || type == PT_PPIP)
				{
					part.ctype = carried[next() % std::size(carried)];
				}
			}
		}
	}

	// From fresh accumulation, generator and cache: two frames each from an empty cache
	// (so that the pool works out looks whose cache fills during the pass) and one more.
	Picture DrawFrames(const RenderSettings &settings, int workers)
	{
		WorkerPool::SetWorkers(workers);
		renderer->ClearAccumulation();
		renderer->rng.SetState({ 0x9E3779B97F4A7C15ULL, 614 });
		orderedCalls.clear();
		switchingCalls = 0;
		Picture picture;
		for (int frame = 0; frame < 3; frame++)
		{
			if (frame < 2)
			{
				catalog->graphicsCache = {};
			}
			Draw(settings);
			picture.pixels.insert(picture.pixels.end(), renderer->frame.Data(), renderer->frame.Data() + RendererFrame::Width * RendererFrame::Height);
		}
		for (const auto *map : { &renderer->fireR, &renderer->fireG, &renderer->fireB })
		{
			picture.fire.insert(picture.fire.end(), &(*map)[0][0], &(*map)[0][0] + YCELLS * XCELLS);
		}
		picture.generator = renderer->rng.GetState();
		picture.highlightCount = renderer->highlightCount;
		picture.calls = orderedCalls;
		picture.switchingCalls = switchingCalls;
		return picture;
	}
};

TEST_F(OrderFreeLooksTest, MarkedBuiltInLooksKeepToTheirOutputs)
{
	Particle part = catalog->elements[PT_DUST].DefaultProperties;
	int marked = 0;
	for (int type = 1; type < PT_NUM; type++)
	{
		const Element &element = catalog->elements[type];
		if (!element.Enabled || !element.Graphics || !element.GraphicsOrderFree())
		{
			continue;
		}
		marked++;
		SCOPED_TRACE(element.Identifier.c_str());
		for (int variant = 0; variant < 4; variant++)
		{
			part.type = type;
			part.life = variant * 90;
			part.tmp = variant * 7;
			part.tmp2 = variant;
			part.ctype = variant * 3;
			part.temp = float(variant * 1100);
			part.dcolour = variant % 2 ? 0xFF102030U : 0;
			int sentinel = 0;
			ElementGraphicsContext context{ renderer.get(), state.get(), RNG({ 17, 29 }), { &sentinel, &sentinel } };
			int pm = PMODE_FLAT, cola = 255, colr = 1, colg = 2, colb = 3, firea = 0, firer = 0, fireg = 0, fireb = 0;
			element.Graphics(context, &part, 10, 10, pm, cola, colr, colg, colb, firea, firer, fireg, fireb);
			EXPECT_EQ(context.rng.GetState(), (RNG::State{ 17, 29 }));
			EXPECT_EQ(context.extra[0], &sentinel);
			EXPECT_EQ(context.extra[1], &sentinel);
		}
	}
	EXPECT_GT(marked, 50) << "most built-in looks are order-free";
	EXPECT_FALSE(catalog->elements[PT_GLOW].GraphicsOrderFree()) << "draws from the generator";
	EXPECT_FALSE(catalog->elements[PT_PIPE].GraphicsOrderFree()) << "calls the carried type's look";
	SetGraphics(PT_WATR, ShadeLook);
	EXPECT_FALSE(catalog->elements[PT_WATR].GraphicsOrderFree()) << "a replaced look is not the marked one";
	SetGraphics(PT_WATR, GetElements()[PT_WATR].Graphics);
	EXPECT_TRUE(catalog->elements[PT_WATR].GraphicsOrderFree());
}

TEST_F(OrderFreeLooksTest, MixedLooksGiveTheSamePicturesWhateverTheWorkers)
{
	FillWorld();
	drawingThread = std::this_thread::get_id();
	RenderSettings fancy;
	ApplyRenderPreset(RenderPresets()[7], fancy);
	RenderSettings highlighted;
	highlighted.highlightQuery = HighlightQuery{ Particle::GetProperties()[0], PropertyValue(int(PT_GOO)) };
	const std::pair<const char *, RenderSettings> modes[] = { { "default", RenderSettings{} }, { "fancy", fancy }, { "highlighted goo", highlighted } };
	for (const auto &[name, settings] : modes)
	{
		SCOPED_TRACE(name);
		orderedCallOffThread = false;
		Picture single = DrawFrames(settings, 1);
		Picture spread = DrawFrames(settings, 8);
		EXPECT_FALSE(orderedCallOffThread);
		ASSERT_FALSE(single.calls.empty());
		EXPECT_EQ(spread.calls, single.calls) << "the ordered look runs as often and in the same order";
		EXPECT_EQ(spread.generator, single.generator);
		EXPECT_EQ(spread.highlightCount, single.highlightCount);
		EXPECT_EQ(spread.fire, single.fire);
		// The pool asked the switching look for particles the ordered walk draws from the
		// cache once the first type-only one filled it: the looks were spread.
		EXPECT_GT(spread.switchingCalls, single.switchingCalls);
		for (std::size_t k = 0; k < single.pixels.size(); k++)
		{
			if (spread.pixels[k] != single.pixels[k])
			{
				std::size_t pixel = k % std::size_t(RendererFrame::Width * RendererFrame::Height);
				ADD_FAILURE() << "frame " << k / std::size_t(RendererFrame::Width * RendererFrame::Height) << ", pixel " << pixel % RendererFrame::Width << ", "
				              << pixel / RendererFrame::Width << " differs with 8 workers";
				break;
			}
		}
	}
}
