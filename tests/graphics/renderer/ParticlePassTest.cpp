/*
 * Checks the particle pass: when an element's graphics callback is asked and its look cached,
 * which particles are drawn, and how highlights, decorations, colour modes, spark rays and stick
 * figures change the picture. Small callbacks with known results replace the elements' own looks,
 * so a pixel tells which call or particle it came from. Tests usually place particles, draw a
 * whole frame and read single pixels or counters. Where the fire a particle adds must be read
 * exactly, the test sets the renderer's simulation itself and calls Clear and RenderParticles
 * directly, so that no fire pass alters the maps first.
 */
#include "RenderTestSupport.h"
#include "common/WorkerPool.h"
#include <cmath>
#include <shared_mutex>
#include <variant>

namespace
{
	// Kept at file level because the callbacks capture nothing. The counts outlive a test, so the
	// cache fixture resets them.
	int typeOnlyCalls = 0;
	int perParticleCalls = 0;

	// Red from the temperature, so that a cached look shows which particle it came from.
	// TypeOnly is the callback's result.
	template<int TypeOnly>
	int TemperatureLook(ElementGraphicsContext &, const Particle *part, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
	{
		(TypeOnly ? typeOnlyCalls : perParticleCalls)++;
		colr = int(part->temp);
		colg = 0;
		colb = 0;
		return TypeOnly;
	}

	// A result of 1 says that the look holds for the whole type and may be cached; 0 says that it
	// belongs to this particle and has to be asked for again.
	constexpr GraphicsFunc TypeOnlyLook = TemperatureLook<1>;
	constexpr GraphicsFunc PerParticleLook = TemperatureLook<0>;

	int Invisible(ElementGraphicsContext &, const Particle *, int, int, int &pixelMode, int &, int &, int &, int &, int &, int &, int &, int &)
	{
		// Nothing is drawn for the particle itself, so whatever shows at its pixel comes from
		// something else.
		pixelMode = PMODE_NONE;
		return 1;
	}

	int Sparkling(ElementGraphicsContext &, const Particle *, int, int, int &pixelMode, int &, int &, int &, int &, int &, int &, int &, int &)
	{
		pixelMode = PMODE_FLAT | PMODE_SPARK;
		return 1;
	}

	// A stick figure that also feeds the fire layer, so that a skipped figure shows there too.
	int Figure(ElementGraphicsContext &, const Particle *, int, int, int &pixelMode, int &, int &, int &, int &, int &firea, int &firer, int &, int &)
	{
		pixelMode = PSPEC_STICKMAN | FIRE_ADD;
		firea = 255;
		firer = 255;
		return 1;
	}

	int Undecorated(ElementGraphicsContext &, const Particle *, int, int, int &pixelMode, int &, int &, int &, int &, int &, int &, int &, int &)
	{
		pixelMode = PMODE_FLAT | NO_DECO;
		return 1;
	}

	int Burning(ElementGraphicsContext &, const Particle *, int, int, int &pixelMode, int &, int &, int &, int &, int &firea, int &firer, int &fireg, int &fireb)
	{
		pixelMode = PMODE_FLAT | FIRE_BLEND;
		firea = 255;
		firer = 200;
		fireg = 100;
		fireb = 50;
		return 1;
	}

	constexpr Pixel DustColour = 0xFFE0A0;
}

class GraphicsCacheTest : public RenderTest
{
protected:
	GraphicsCacheTest()
	{
		typeOnlyCalls = 0;
		perParticleCalls = 0;
		// The first dust in particle order has temperature 100, so red 100 on the others means
		// that they were drawn from its cached look, while 150 or 200 means that they were asked
		// themselves.
		state->parts[Place(PT_DUST, 10, 10)].temp = 100.0f;
		state->parts[Place(PT_DUST, 20, 10)].temp = 150.0f;
		state->parts[Place(PT_DUST, 30, 10)].temp = 200.0f;
	}
};

TEST_F(GraphicsCacheTest, TypeOnlyLookIsAskedOncePerType)
{
	SetGraphics(PT_DUST, TypeOnlyLook);
	Draw();
	Draw();
	// Two frames of three particles make a single call: the first particle fills the cache entry,
	// and the other two as well as the second frame read it.
	EXPECT_EQ(typeOnlyCalls, 1);
	EXPECT_EQ(At(10, 10), PixelRGB(100, 0, 0));
	EXPECT_EQ(At(30, 10), PixelRGB(100, 0, 0));
	const GraphicsCacheEntry &entry = catalog->graphicsCache[PT_DUST];
	EXPECT_EQ(entry.isReady, 1);
	EXPECT_EQ(entry.colR, 100);

	// A changed particle doesn't refresh a cached look. The pixel stays at 100 until isReady is
	// cleared, after which the next frame asks the first particle again and caches 250.
	state->parts[0].temp = 250.0f;
	Draw();
	EXPECT_EQ(At(10, 10), PixelRGB(100, 0, 0));
	catalog->graphicsCache[PT_DUST].isReady = 0;
	Draw();
	EXPECT_EQ(typeOnlyCalls, 2);
	EXPECT_EQ(At(10, 10), PixelRGB(250, 0, 0));
}

TEST_F(GraphicsCacheTest, ParticleLookIsAskedForEveryParticleInEveryFrame)
{
	SetGraphics(PT_DUST, PerParticleLook);
	Draw();
	Draw();
	// Three particles in two frames give six calls, and a result of 0 leaves the cache entry
	// unready.
	EXPECT_EQ(perParticleCalls, 6);
	EXPECT_EQ(At(10, 10), PixelRGB(100, 0, 0));
	EXPECT_EQ(At(30, 10), PixelRGB(200, 0, 0));
	EXPECT_EQ(catalog->graphicsCache[PT_DUST].isReady, 0);
}

TEST_F(GraphicsCacheTest, CopiesAndPreviewsNeverWriteTheCache)
{
	SetGraphics(PT_DUST, TypeOnlyLook);
	// Without script callbacks the cache is not filled, so even a type-only look is asked once for
	// each of the three dusts and the last one shows its own 200.
	state->useScriptCallbacks = false;
	Draw();
	EXPECT_EQ(typeOnlyCalls, 3);
	EXPECT_EQ(catalog->graphicsCache[PT_DUST].isReady, 0);
	EXPECT_EQ(At(30, 10), PixelRGB(200, 0, 0));
}

TEST_F(GraphicsCacheTest, BasicColoursCallNothingAndCacheNothing)
{
	SetGraphics(PT_DUST, TypeOnlyLook);
	RenderSettings settings;
	settings.colourMode = COLOUR_BASC;
	Draw(settings);
	EXPECT_EQ(typeOnlyCalls, 0);
	// The entry has to stay unready: a plain colour stored here would later be taken for the
	// callback's look in the other colour modes.
	EXPECT_EQ(catalog->graphicsCache[PT_DUST].isReady, 0);
	EXPECT_EQ(At(10, 10), DustColour);
}

TEST_F(GraphicsCacheTest, MissingCallbackCachesThePresets)
{
	SetGraphics(PT_DUST, nullptr);
	Draw();
	const GraphicsCacheEntry &entry = catalog->graphicsCache[PT_DUST];
	EXPECT_EQ(entry.isReady, 1);
	// The presets are what a callback finds in its arguments before it changes them: flat, opaque,
	// in the element's colour and without fire.
	EXPECT_EQ(entry.pixelMode, PMODE_FLAT);
	EXPECT_EQ(entry.colA, 255);
	EXPECT_EQ(PixelRGB(entry.colR, entry.colG, entry.colB), DustColour);
	EXPECT_EQ(entry.fireA, 0);
	EXPECT_EQ(At(20, 10), DustColour);
}

TEST_F(RenderTest, EnergyParticlesHideWhatLiesUnderThem)
{
	SetGraphics(PT_NEUT, Invisible);
	// The photon and the stickman drawn flat in their record colours, so the pixel shows
	// which particle won.
	SetGraphics(PT_PHOT, nullptr);
	SetGraphics(PT_STKM, nullptr);
	Place(PT_DUST, 10, 10);
	Place(PT_NEUT, 10, 10);
	Place(PT_STKM, 20, 20);
	Place(PT_NEUT, 20, 20);
	Place(PT_PHOT, 30, 30);
	Place(PT_NEUT, 30, 30);
	Place(PT_DUST, 40, 40);
	Draw();
	// The neutron draws nothing but still covers the dust, so the pixel stays black.
	EXPECT_EQ(At(10, 10), 0U);
	// The stickman's record colour is the same value as the dust's, which is why this compares
	// with DustColour.
	EXPECT_EQ(At(20, 20), DustColour) << "stick figures show through";
	EXPECT_EQ(At(30, 30), 0xFFFFFFU) << "energy particles show through";
	EXPECT_EQ(At(40, 40), DustColour);
}

TEST_F(RenderTest, ParticlesOutsideTheWorldOrOfNoTypeAreSkipped)
{
	Place(PT_DUST, -1.6f, 5);
	// 611.6 rounds to column 612, one past the last column of the world.
	Place(PT_DUST, 611.6f, 5);
	// Changed after placing, because PT_NUM is one past the last valid type and has no element
	// entry to draw from.
	state->parts[Place(PT_DUST, 7, 7)].type = PT_NUM;
	Draw();
	for (int x = 0; x < RendererFrame::Width; x++)
	{
		EXPECT_EQ(At(x, 5), 0U) << x;
	}
	EXPECT_EQ(At(7, 7), 0U);
}

class HighlightTest : public RenderTest
{
protected:
	RenderSettings settings;

	HighlightTest()
	{
		settings.renderMode = RENDER_BASC;
		state->parts[Place(PT_DMND, 10, 10)].ctype = 2;
		state->parts[Place(PT_DMND, 11, 10)].ctype = 3;
		state->parts[Place(PT_DUST, 12, 10)].life = 7;
	}

	void Query(int propertyIndex, PropertyValue value)
	{
		// Applies the query and draws a frame. The match count starts afresh each time, so one
		// test can make several queries.
		settings.highlightQuery = HighlightQuery{ Particle::GetProperties()[propertyIndex], value };
		Draw(settings);
	}

	static Pixel Dimmed(Pixel colour)
	{
		// Particles that don't match keep a tenth of each channel, rounded down.
		return PixelRGB(PixelR(colour) / 10, PixelG(colour) / 10, PixelB(colour) / 10);
	}
};

TEST_F(HighlightTest, TypeWithCtypeMatchesOnlyThatPair)
{
	// The ctype is packed above the type's PMAPBITS bits. With 2 there, the diamond of ctype 3 no
	// longer matches; with nothing there, as in the second query, the ctype is ignored and both
	// do.
	Query(FIELD_TYPE, PT_DMND + (2 << PMAPBITS));
	EXPECT_EQ(renderer->highlightCount, 1);
	EXPECT_EQ(At(10, 10), 0xFF0000U);
	EXPECT_EQ(At(11, 10), Dimmed(catalog->elements[PT_DMND].Colour.Pack()));
	EXPECT_EQ(At(12, 10), Dimmed(DustColour));

	Query(FIELD_TYPE, PT_DMND);
	EXPECT_EQ(renderer->highlightCount, 2);
	EXPECT_EQ(At(11, 10), 0xFF0000U);
}

TEST_F(HighlightTest, OtherPropertiesCompareTheirField)
{
	Query(FIELD_LIFE, 7);
	EXPECT_EQ(renderer->highlightCount, 1);
	EXPECT_EQ(At(12, 10), 0xFF0000U);
	state->parts[0].temp = 500.0f;
	state->parts[1].temp = 500.0f;
	Query(FIELD_TEMP, 500.0f);
	EXPECT_EQ(renderer->highlightCount, 2);
	// The value's kind must be that of the field: int for life, float for temperature, unsigned
	// for the decoration colour. No particle is decorated, so 0 matches all three.
	Query(FIELD_DCOLOUR, 0U);
	EXPECT_EQ(renderer->highlightCount, 3);
}

TEST_F(HighlightTest, ValueOfTheWrongKindThrowsAndReleasesTheLock)
{
	// The exclusive lock is a temporary that is released at the end of this statement, and only
	// the address of its mutex is kept.
	std::shared_mutex *lock = catalog->LockRenderExclusive().mutex();
	settings.highlightQuery = HighlightQuery{ Particle::GetProperties()[FIELD_TYPE], 28U };
	EXPECT_THROW(DrawSimulationFrame(*renderer, settings, *state), std::bad_variant_access);
	// The exception leaves in the middle of the drawing, yet the renderer must not keep pointing
	// at the simulation, and the lock has to be free for others.
	EXPECT_EQ(renderer->sim, nullptr);
	// ASSERT ends the test on failure, since unlocking a mutex that was not acquired is undefined
	// behaviour.
	ASSERT_TRUE(lock->try_lock());
	lock->unlock();
	settings.highlightQuery = HighlightQuery{ Particle::GetProperties()[FIELD_TEMP], 28 };
	EXPECT_THROW(DrawSimulationFrame(*renderer, settings, *state), std::bad_variant_access);
}

// The fire a particle pours into the layer is highlighted too: red for a match, a fifth
// of its colour otherwise (the particle colour itself is cut to a tenth).
TEST_F(HighlightTest, FireColoursAreRedForMatchesAndAFifthOtherwise)
{
	// The dust at (12, 10) is alone in its air cell.
	SetGraphics(PT_DUST, Burning);
	SetGraphics(PT_GOLD, Burning);
	Place(PT_GOLD, 30, 30);
	settings.renderMode = RENDER_BASC | FIRE_BLEND;
	settings.highlightQuery = HighlightQuery{ Particle::GetProperties()[FIELD_TYPE], PT_GOLD };
	renderer->ApplySettings(settings);
	// RenderParticles reads the world through this pointer. The full drawing sequence sets and
	// clears it itself, so a direct call has to do both by hand.
	renderer->sim = state.get();
	renderer->Clear();
	renderer->RenderParticles();
	// Blended at half the fire alpha into empty maps: (127 x channel) >> 8.
	EXPECT_EQ(int(renderer->fireR[30 / CELL][30 / CELL]), (127 * 255) >> 8);
	EXPECT_EQ(int(renderer->fireG[30 / CELL][30 / CELL]), 0);
	EXPECT_EQ(int(renderer->fireB[30 / CELL][30 / CELL]), 0);
	// A fifth of (200, 100, 50) is (40, 20, 10), which the blend turns into 19, 9 and 4, while the
	// match above gives (127 x 255) >> 8 = 126 in red.
	EXPECT_EQ(int(renderer->fireR[10 / CELL][12 / CELL]), (127 * (200 / 5)) >> 8);
	EXPECT_EQ(int(renderer->fireG[10 / CELL][12 / CELL]), (127 * (100 / 5)) >> 8);
	EXPECT_EQ(int(renderer->fireB[10 / CELL][12 / CELL]), (127 * (50 / 5)) >> 8);
	EXPECT_EQ(At(30, 30), 0xFF0000U);
	renderer->sim = nullptr;
}

TEST_F(RenderTest, DrawingSequenceRunsTheScriptHookOutsideTheLock)
{
	std::shared_mutex *lock = catalog->LockRenderExclusive().mutex();
	state->pressure[0][0] = 8.0f;
	Place(PT_DUST, 1, 1);
	RenderSettings settings;
	settings.displayMode = DISPLAY_AIRP;
	bool hookRan = false;
	// The hook runs between the air and the particles. It sees the simulation still attached and
	// the lock released, so a script may do work that takes the lock itself.
	DrawSimulationFrame(*renderer, settings, *state, [&] {
		hookRan = true;
		EXPECT_EQ(renderer->sim, state.get());
		EXPECT_EQ(At(0, 0), 0xFF0000U) << "the air is drawn first";
		// (1, 1) lies in air cell [0][0] just as (0, 0) does, so it shows the full red of pressure
		// 8 until the dust is drawn over it.
		EXPECT_EQ(At(1, 1), 0xFF0000U) << "the particles are not drawn yet";
		EXPECT_TRUE(lock->try_lock());
		lock->unlock();
	});
	EXPECT_TRUE(hookRan);
	EXPECT_EQ(renderer->sim, nullptr);
	EXPECT_EQ(At(1, 1), DustColour);
	EXPECT_TRUE(lock->try_lock());
	lock->unlock();
}

struct DecorationCase
{
	const char *name;
	int level;
	std::uint32_t dcolour;
	Pixel expected;
};

void PrintTo(const DecorationCase &c, std::ostream *os)
{
	*os << c.name;
}

class DecorationTest : public RenderTest, public ::testing::WithParamInterface<DecorationCase>
{
};

TEST_P(DecorationTest, MixesTheDecorationColour)
{
	state->parts[Place(PT_DUST, 5, 5)].dcolour = GetParam().dcolour;
	RenderSettings settings;
	settings.decorationLevel = GetParam().level;
	Draw(settings);
	EXPECT_EQ(At(5, 5), GetParam().expected);
}

// Levels are 0 for hidden, 1 for shown and 2 for black only. Level 2 accepts alpha 250 (0xFA) but
// not 249, and channels of 3 but not of 6. An accepted colour gives plain black and isn't mixed:
// mixing would leave red at (251 x 3 + 5 x 255) >> 8 = 7.
INSTANTIATE_TEST_SUITE_P(Levels, DecorationTest, ::testing::Values(
	// Alpha 255: a = 256, b = 0, the colour is replaced.
	DecorationCase{ "OpaqueReplaces", 1, 0xFF00FF00, 0x00FF00 },
	// a = 128, b = 128: the mean of (255, 0, 0) and (255, 224, 160), each channel multiplied once.
	DecorationCase{ "HalfMixes", 1, 0x7FFF0000, PixelRGB(255, 112, 80) },
	DecorationCase{ "Hidden", 0, 0xFF00FF00, DustColour },
	DecorationCase{ "BlackOnlyShowsNearBlack", 2, 0xFA030303, 0x000000 },
	DecorationCase{ "BlackOnlyNeedsAlpha250", 2, 0xF9000000, DustColour },
	DecorationCase{ "BlackOnlyNeedsDarkChannels", 2, 0xFF060000, DustColour }),
	[](const auto &info) { return info.param.name; });

TEST_F(RenderTest, DecorationsRespectNoDecoAndColourModes)
{
	SetGraphics(PT_DUST, Undecorated);
	state->parts[Place(PT_DUST, 5, 5)].dcolour = 0xFF00FF00;
	state->parts[Place(PT_DMND, 6, 5)].dcolour = 0xFF00FF00;
	Draw();
	// NO_DECO comes from the dust's own look, so its decoration is dropped while the diamond
	// beside it still shows one. Basic colours drop decorations for the diamond too.
	EXPECT_EQ(At(5, 5), DustColour);
	EXPECT_EQ(At(6, 5), 0x00FF00U);
	RenderSettings settings;
	settings.colourMode = COLOUR_BASC;
	Draw(settings);
	EXPECT_EQ(At(6, 5), catalog->elements[PT_DMND].Colour.Pack());
}

TEST_F(RenderTest, LifeColoursAreGreysOfTheLife)
{
	state->parts[Place(PT_DUST, 1, 1)].life = 0;
	state->parts[Place(PT_DUST, 2, 1)].life = 4;
	state->parts[Place(PT_DUST, 3, 1)].life = 25;
	RenderSettings settings;
	settings.renderMode = RENDER_BASC;
	settings.colourMode = COLOUR_LIFE;
	Draw(settings);
	// The greys agree with 128 + 100 sin(0.4 q): q = 4 gives 227, and life 25 goes in as its
	// square root 5 and gives 218.
	EXPECT_EQ(At(1, 1), PixelRGB(128, 128, 128));
	EXPECT_EQ(At(2, 1), PixelRGB(227, 227, 227));
	EXPECT_EQ(At(3, 1), PixelRGB(218, 218, 218)) << "life 25 uses 5";
}

TEST_F(RenderTest, HeatColoursFollowTheRange)
{
	state->parts[Place(PT_DUST, 1, 1)].temp = 0.0f;
	state->parts[Place(PT_DUST, 2, 1)].temp = 5000.0f;
	RenderSettings settings;
	settings.renderMode = RENDER_BASC;
	settings.colourMode = COLOUR_HEAT;
	settings.heatDisplayLimits = { 0.0f, 10000.0f };
	Draw(settings);
	EXPECT_EQ(At(1, 1), Renderer::heatGradient[0].Pack());
	EXPECT_EQ(At(2, 1), Renderer::heatGradient[512].Pack()) << "the maximum is limited to 9999";
	// The limits are the wrong way round. Although 5000 is above both, the result is the first
	// colour of the gradient, not the last.
	settings.heatDisplayLimits = { 500.0f, 300.0f };
	Draw(settings);
	EXPECT_EQ(At(2, 1), Renderer::heatGradient[0].Pack()) << "an empty range gives the first colour";
}

class RayTest : public RenderTest
{
protected:
	// The first draw of the pass's callback generator, as the renderer seeds it.
	std::uint32_t FirstContextDraw() const
	{
		// Works on a copy, so the renderer's generator doesn't move and the pass draws the same
		// number. It has to be called before Draw, which advances the real one. The 32-bit draw
		// serves as both words of the seed.
		RNG copy = renderer->rng;
		std::uint64_t seed = std::uint32_t(copy.Next());
		RNG context({ seed, seed });
		return context();
	}
};

TEST_F(RayTest, SparkRaysFadeByTwoThirds)
{
	SetGraphics(PT_SPRK, Sparkling);
	state->parts[Place(PT_SPRK, 300, 200)].life = 10;
	// Twice: the budget is renewed for every pass.
	for (int pass = 0; pass < 2; pass++)
	{
		// At life 10 the ray starts between 40 and 59 and shrinks to two thirds per step until it
		// is 0.5 or less. That takes 11 steps from 40 and 12 from 59.
		float v = float(FirstContextDraw() % 20) + 40.0f;
		int steps = 0;
		while (true)
		{
			steps++;
			v *= 0.6666667f;
			if (v <= 0.5f)
			{
				break;
			}
		}
		Draw();
		// The steps are charged once, not once per arm, although the rays go out in several
		// directions. Pixel 300 + steps is already dark, and the diagonal is not touched.
		EXPECT_EQ(renderer->RayBudgetLeft(), Renderer::RayBudgetPerPass - steps);
		EXPECT_NE(At(301, 200), 0U);
		EXPECT_NE(At(300, 199), 0U);
		EXPECT_EQ(At(300 + steps, 200), 0U);
		EXPECT_EQ(At(301, 201), 0U);
	}
}

TEST_F(RayTest, BudgetRunsOutWithinThePass)
{
	SetGraphics(PT_SPRK, Sparkling);
	for (int k = 0; k < 60000; k++)
	{
		// The sparks fill rows 0 to 98 from the left. The last one is placed after them and far
		// away, so it is drawn when the budget is spent and no other ray reaches its neighbours.
		state->parts[Place(PT_SPRK, float(k % XRES), float(k / XRES))].life = 1000;
	}
	state->parts[Place(PT_SPRK, 600, 370)].life = 1000;
	Draw();
	EXPECT_EQ(renderer->RayBudgetLeft(), 0);
	EXPECT_NE(At(600, 370), 0U);
	EXPECT_EQ(At(601, 370), 0U) << "no rays once the budget is spent";
	EXPECT_EQ(At(600, 369), 0U);
}

class StickmanTest : public RenderTest
{
protected:
	StickmanTest()
	{
		SetGraphics(PT_FIGH, Figure);
		SetGraphics(PT_DUST, Figure);
	}
};

TEST_F(StickmanTest, FighterWithoutSlotIsNotDrawn)
{
	// Valid slots run from 0 to MAX_FIGHTERS - 1, so both fighters miss by one. The dust has a
	// stick figure's look but no figure behind it.
	state->parts[Place(PT_FIGH, 50, 50)].tmp = -1;
	state->parts[Place(PT_FIGH, 80, 50)].tmp = MAX_FIGHTERS;
	Place(PT_DUST, 110, 50);
	RenderSettings settings;
	settings.renderMode = RENDER_DEFAULT;
	Draw(settings);
	for (int x = 40; x < 120; x++)
	{
		for (int y = 40; y < 60; y++)
		{
			ASSERT_EQ(At(x, y), 0U) << x << "," << y;
		}
	}
	// Skipping the figure has to skip its fire as well, although the look asks for full red fire.
	EXPECT_EQ(renderer->fireR[50 / CELL][50 / CELL], 0);
	EXPECT_EQ(renderer->fireR[50 / CELL][110 / CELL], 0);
}

TEST_F(StickmanTest, FighterInItsSlotIsDrawnAndFeedsTheFire)
{
	int i = Place(PT_FIGH, 50, 50);
	state->parts[i].tmp = 3;
	Stickman &figure = state->fighters[3];
	// Pairs of x and y with each point given twice: (48, 56) and the foot (47, 60) for one leg,
	// (52, 56) and the foot (53, 60) for the other.
	float legs[16] = { 48, 56, 48, 56, 47, 60, 47, 60, 52, 56, 52, 56, 53, 60, 53, 60 };
	std::copy(std::begin(legs), std::end(legs), figure.legPoints);
	figure.element = PT_DUST;
	RenderSettings settings;
	settings.renderMode = RENDER_BASC | FIRE_ADD;
	renderer->ApplySettings(settings);
	renderer->sim = state.get();
	renderer->Clear();
	renderer->RenderParticles();
	EXPECT_EQ(At(52, 50), DustColour) << "the head is a diamond in the element's colour";
	// The diamond is an outline around the particle's position, so its centre stays black.
	EXPECT_EQ(At(50, 50), 0U);
	EXPECT_EQ(At(47, 60), 0xFFFFFFU) << "the feet";
	EXPECT_EQ(At(53, 60), 0xFFFFFFU);
	// Additive fire takes an eighth of the alpha: 255 / 8 = 31, and (31 x 255) >> 8 = 30.
	EXPECT_EQ(renderer->fireR[50 / CELL][50 / CELL], (255 / 8 * 255) >> 8);
}

TEST_F(StickmanTest, AHighlightedFighterWithoutSlotCountsWhateverTheWorkers)
{
	// Enough blurred water for the looks to be worked out on the pool from the second
	// frame on, and a matching fighter that names no figure.
	for (int y = 100; y < 200; y++)
	{
		for (int x = 100; x < 300; x++)
		{
			Place(PT_WATR, float(x), float(y));
		}
	}
	state->parts[Place(PT_FIGH, 50, 50)].tmp = -1;
	RenderSettings settings;
	settings.highlightQuery = HighlightQuery{ Particle::GetProperties()[0], PropertyValue(int(PT_FIGH)) };
	for (int workers : { 1, 8 })
	{
		WorkerPool::SetWorkers(workers);
		// The first frame fills the cache and the second draws from it. The count must be 1 on
		// both paths, since a match counts even when no figure can be drawn.
		for (int frame = 0; frame < 2; frame++)
		{
			Draw(settings);
			EXPECT_EQ(renderer->highlightCount, 1) << workers << " workers, frame " << frame;
		}
	}
	// The worker count is shared by the whole process, so it is put back for later tests. The loop
	// uses EXPECT, so a failed check doesn't skip this line.
	WorkerPool::SetWorkers(0);
	EXPECT_EQ(At(50, 50), 0U);
}
