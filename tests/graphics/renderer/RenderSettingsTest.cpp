/*
 * Pins down how a renderer takes over its settings and what follows from them: default values,
 * preset rows, clearing of accumulated fire and persistent pixels, the heat range, gradient lookup
 * and the masking of pixel modes. Tests that need a renderer use the one in the RenderTest
 * fixture. They hand it settings through ApplySettings, and the heat tests then call
 * UpdateHeatRange before reading heatMin, heatMax and heatRangeFound. Preset, gradient and mask
 * checks work on static data or functions and need no world.
 */
#include "RenderTestSupport.h"
#include "graphics/renderer/RenderPresets.h"
#include <cmath>
#include <limits>

TEST_F(RenderTest, NewRendererDrawsWithDefaultSettings)
{
	const RenderSettings &settings = renderer->GetSettings();
	// The mode is spelled out as a number, so a change to the bits behind the named constants
	// shows up here too.
	EXPECT_EQ(settings.renderMode, 0xFF07F3F1U);
	EXPECT_EQ(settings.displayMode, 0U);
	EXPECT_EQ(settings.colourMode, 0U);
	EXPECT_FALSE(settings.highlightQuery);
	EXPECT_EQ(settings.decorationLevel, 1);
	EXPECT_EQ(settings.gridSize, 0);
	EXPECT_EQ(settings.heatDisplayLimits.minimum, 0.0f);
	EXPECT_EQ(settings.heatDisplayLimits.maximum, 9999.0f);
	EXPECT_EQ(settings.heatDisplayAutoArea, Rect(0, 0, 612, 384));
	EXPECT_EQ(settings.fireSize, 1.0f);
}

TEST(RenderPresetsTest, TwelveRowsInKeyOrder)
{
	const auto &presets = RenderPresets();
	ASSERT_EQ(presets.size(), 12U);
	EXPECT_EQ(presets[0].name, String("Alternative Velocity Display"));
	EXPECT_EQ(presets[3].displayMode, DISPLAY_PERS);
	EXPECT_EQ(presets[5].renderMode, 0xFF07F3F2U);
	EXPECT_EQ(presets[7].renderMode, 0xFF07F3FDU);
	EXPECT_EQ(presets[7].displayMode, DISPLAY_WARP);
	EXPECT_EQ(presets[9].colourMode, COLOUR_GRAD);
	EXPECT_EQ(presets[11].name, String("Dynamic Heat Display"));
	// Applying a preset copies its limits as well, so choosing one of rows 0 to 10 after row 11
	// brings the default fixed range back.
	for (size_t k = 0; k < 11; k++)
	{
		EXPECT_EQ(presets[k].heatDisplayLimits, HeatDisplayLimits{}) << k;
	}
	// A limit that tests false is not fixed: the bound is then measured from the world, which
	// AutomaticHeatRangeTest relies on.
	EXPECT_FALSE(presets[11].heatDisplayLimits.minimum);
	EXPECT_FALSE(presets[11].heatDisplayLimits.maximum);
}

TEST(RenderPresetsTest, ApplyingCopiesTheModesAndLimitsOnly)
{
	RenderSettings settings;
	// Both values differ from the defaults (0 and 1), so a preset that overwrote them would be
	// noticed below.
	settings.gridSize = 3;
	settings.decorationLevel = 0;
	ApplyRenderPreset(RenderPresets()[11], settings);
	EXPECT_EQ(settings.renderMode, RENDER_BASC);
	EXPECT_EQ(settings.displayMode, DISPLAY_AIRH);
	EXPECT_EQ(settings.colourMode, COLOUR_HEAT);
	EXPECT_FALSE(settings.heatDisplayLimits.minimum);
	EXPECT_EQ(settings.gridSize, 3);
	EXPECT_EQ(settings.decorationLevel, 0);
}

class AccumulationTest : public RenderTest
{
protected:
	void Fill()
	{
		renderer->fireR[3][4] = 200;
		renderer->fireB[90][150] = 17;
		renderer->persistentFrame(10, 10) = 0x123456;
	}

	bool Filled() const
	{
		return renderer->fireR[3][4] == 200 && renderer->fireB[90][150] == 17 && renderer->persistentFrame(10, 10) == 0x123456;
	}

	// Not the negation of Filled(): if only some of the three marks were cleared, both return
	// false and either expectation fails.
	bool Empty() const
	{
		return renderer->fireR[3][4] == 0 && renderer->fireB[90][150] == 0 && renderer->persistentFrame(10, 10) == 0;
	}

	// Starts from default settings on each call, so two successive calls differ in nothing but the
	// two modes.
	void Apply(std::uint32_t renderMode, std::uint32_t displayMode)
	{
		RenderSettings settings;
		settings.renderMode = renderMode;
		settings.displayMode = displayMode;
		renderer->ApplySettings(settings);
	}
};

TEST_F(AccumulationTest, SwitchingFireOffEmptiesTheMapsAndThePersistentFrame)
{
	Fill();
	// The new renderer starts in the default mode, which has fire; RENDER_BLOB has none, so this
	// call is the switch that clears.
	Apply(RENDER_BLOB, 0);
	EXPECT_TRUE(Empty());
	// Refilled while fire is off: turning it on again, or going from one mode with fire to
	// another, must leave the contents alone.
	Fill();
	Apply(RENDER_DEFAULT, 0);
	EXPECT_TRUE(Filled());
	Apply(RENDER_FIRE, 0);
	EXPECT_TRUE(Filled());
}

TEST_F(AccumulationTest, LeavingPersistentDisplayEmptiesTheMaps)
{
	// Applied before Fill() because leaving the default mode already empties the maps. The render
	// mode then stays at RENDER_BLOB, so only the display bits can cause the clearing seen later.
	Apply(RENDER_BLOB, DISPLAY_PERS);
	Fill();
	Apply(RENDER_BLOB, DISPLAY_PERS | DISPLAY_AIRP);
	EXPECT_TRUE(Filled());
	Apply(RENDER_BLOB, DISPLAY_AIRP);
	EXPECT_TRUE(Empty());
	// Entering persistent display, unlike leaving it, keeps what is there.
	Fill();
	Apply(RENDER_BLOB, DISPLAY_PERS);
	EXPECT_TRUE(Filled());
}

struct HeatRangeCase
{
	const char *name;
	HeatDisplayLimits limits;
	float expectedMin;
	float expectedMax;
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const HeatRangeCase &c, std::ostream *os)
{
	*os << c.name;
}

class FixedHeatRangeTest : public RenderTest, public ::testing::WithParamInterface<HeatRangeCase>
{
};

// The maximum is bounded to 0..9999 first and then caps the minimum: { 10, -5 } gives a maximum of
// 0, which pulls the minimum from 10 down to 0. With both limits fixed nothing is measured, so
// heatRangeFound stays false.
TEST_P(FixedHeatRangeTest, LimitsAreBoundedAndOrdered)
{
	RenderSettings settings;
	settings.heatDisplayLimits = GetParam().limits;
	renderer->ApplySettings(settings);
	renderer->UpdateHeatRange();
	EXPECT_EQ(renderer->heatMin, GetParam().expectedMin);
	EXPECT_EQ(renderer->heatMax, GetParam().expectedMax);
	EXPECT_FALSE(renderer->heatRangeFound);
}

// Comparisons with NaN are false, so simple bounding would let it through; the table expects such
// limits to end as 0 and 9999.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Limits, FixedHeatRangeTest, ::testing::Values(
	HeatRangeCase{ "MinimumAboveMaximum", { 500.0f, 300.0f }, 300.0f, 300.0f },
	HeatRangeCase{ "MaximumTooHigh", { 0.0f, 20000.0f }, 0.0f, 9999.0f },
	HeatRangeCase{ "MinimumBelowZero", { -50.0f, 9999.0f }, 0.0f, 9999.0f },
	HeatRangeCase{ "MaximumBelowZero", { 10.0f, -5.0f }, 0.0f, 0.0f },
	HeatRangeCase{ "NotNumbers", { NaN, NaN }, 0.0f, 9999.0f }),
	[](const auto &info) { return info.param.name; });

class AutomaticHeatRangeTest : public RenderTest
{
protected:
	RenderSettings settings;

	AutomaticHeatRangeTest()
	{
		ApplyRenderPreset(RenderPresets()[11], settings);
	}

	void Update()
	{
		// The limits and the area must reach the renderer before the range is computed from them.
		renderer->ApplySettings(settings);
		renderer->UpdateHeatRange();
	}
};

TEST_F(AutomaticHeatRangeTest, EmptyWorldWithoutAmbientHeatGivesNothing)
{
	Update();
	EXPECT_FALSE(renderer->heatRangeFound);
	EXPECT_EQ(renderer->heatMin, 0.0f);
	EXPECT_EQ(renderer->heatMax, 0.0f);
}

TEST_F(AutomaticHeatRangeTest, ParticlesAndAirCellsInsideTheAreaCount)
{
	// A single particle supplies both ends of the range.
	state->parts[Place(PT_DUST, 50.0f, 50.0f)].temp = 300.0f;
	Update();
	EXPECT_TRUE(renderer->heatRangeFound);
	EXPECT_EQ(renderer->heatMin, 300.0f);
	EXPECT_EQ(renderer->heatMax, 300.0f);

	state->aheat_enable = 1;
	// Every cell gets the same value, since one with another temperature could become an end of
	// the range itself. The air lowers the minimum to 295.15 while the particle still holds the
	// maximum.
	for (auto &row : state->ambientHeat)
	{
		for (float &cell : row)
		{
			cell = 295.15f;
		}
	}
	Update();
	EXPECT_EQ(renderer->heatMin, 295.15f);
	EXPECT_EQ(renderer->heatMax, 300.0f);
}

TEST_F(AutomaticHeatRangeTest, AreaEdgesUseTheParticlePixel)
{
	// The area covers x from 100 to 109. A particle's pixel is int(x + 0.5), so 99.6 becomes 100
	// and counts, while 109.5 becomes 110 and does not.
	settings.heatDisplayAutoArea = { 100, 100, 10, 10 };
	// Fixes one end only; the maximum is still measured, so a range is still reported as found.
	settings.heatDisplayLimits.minimum = 0.0f;
	state->parts[Place(PT_DUST, 99.6f, 100.0f)].temp = 400.0f;
	state->parts[Place(PT_DUST, 109.5f, 100.0f)].temp = 900.0f;
	Update();
	EXPECT_TRUE(renderer->heatRangeFound);
	EXPECT_EQ(renderer->heatMax, 400.0f);
}

TEST_F(RenderTest, HeatGradientEnds)
{
	EXPECT_EQ(Renderer::heatGradient.size(), 1024U);
	EXPECT_EQ(Renderer::heatGradient[0], RGB(43, 0, 255));
	EXPECT_EQ(Renderer::heatGradient[1023], RGB(255, 0, 219));
	EXPECT_EQ(Renderer::fireGradient.size(), 200U);
	EXPECT_EQ(Renderer::fireworksGradient[0], RGB(255, 0, 255));
}

TEST_F(RenderTest, HeatColourOfAnEmptyRangeIsTheFirstEntry)
{
	// A range of zero width leaves nothing to divide by, so even 1000, far above it, gets the
	// first entry.
	EXPECT_EQ(Renderer::HeatGradientColour(1000.0f, 300.0f, 300.0f), RGB(43, 0, 255));
	EXPECT_EQ(Renderer::HeatGradientColour(NaN, 0.0f, 100.0f), RGB(43, 0, 255));
	EXPECT_EQ(Renderer::HeatGradientColour(50000.0f, 0.0f, 100.0f), RGB(255, 0, 219));
	EXPECT_EQ(Renderer::HeatGradientColour(-5.0f, 0.0f, 100.0f), RGB(43, 0, 255));
	RGB middle = Renderer::heatGradient[512];
	// 50 lies halfway through 0..100, and half of the 1024 entries is index 512. HeatColour takes
	// the same entry and scales each channel by 0.7, cutting off the fraction.
	EXPECT_EQ(Renderer::HeatGradientColour(50.0f, 0.0f, 100.0f), middle);
	EXPECT_EQ(Renderer::HeatColour(50.0f, 0.0f, 100.0f), PixelRGB(int(middle.red * 0.7f), int(middle.green * 0.7f), int(middle.blue * 0.7f)));
}

struct MaskCase
{
	const char *name;
	int pixelMode;
	std::uint32_t renderMode;
	int expected;
};

void PrintTo(const MaskCase &c, std::ostream *os)
{
	*os << c.name;
}

class MaskPixelModeTest : public ::testing::TestWithParam<MaskCase>
{
};

// The order of the fallbacks matters: FIRE_ADD under RENDER_BASC must first become glow and only
// then blend. If glow were handled before fire, the glow made from fire would miss its own
// fallback.
TEST_P(MaskPixelModeTest, FallsBackInOrder)
{
	EXPECT_EQ(Renderer::MaskPixelMode(GetParam().pixelMode, GetParam().renderMode), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, MaskPixelModeTest, ::testing::Values(
	// Glow is not allowed: blend is added, blob forced, glow masked out.
	MaskCase{ "GlowUnderBlob", PMODE_GLOW, RENDER_BLOB, PMODE_BLEND | PMODE_BLOB },
	// Fire without fire bits becomes glow where glow is allowed.
	MaskCase{ "FireAddUnderGlow", FIRE_ADD, RENDER_GLOW, PMODE_GLOW },
	// Fire blend becomes blur, which without blur becomes flat.
	MaskCase{ "FireBlendUnderBasic", FIRE_BLEND | PMODE_FLAT, RENDER_BASC, PMODE_FLAT },
	MaskCase{ "FireBlendUnderBlur", FIRE_BLEND, RENDER_BLUR, PMODE_BLUR },
	// Fire add gives glow, which without glow gives blend, if that is allowed.
	MaskCase{ "FireAddUnderBasic", FIRE_ADD, RENDER_BASC, PMODE_BLEND },
	MaskCase{ "FireAddUnderEffects", FIRE_ADD, RENDER_EFFE, 0 },
	MaskCase{ "KeptUnderDefault", PMODE_FLAT | FIRE_ADD | DECO_FIRE, RENDER_DEFAULT, PMODE_FLAT | FIRE_ADD | DECO_FIRE },
	MaskCase{ "GlowUnderDefaultBecomesBlend", PMODE_GLOW, RENDER_DEFAULT, PMODE_BLEND }),
	[](const auto &info) { return info.param.name; });
