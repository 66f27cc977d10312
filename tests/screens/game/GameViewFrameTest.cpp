// What the game view draws over the world: the status lines, the log, the selection, the
// save being placed and the zoom window, partly against stored pictures.
#include "GameInputSupport.h"
#include "../../graphics/GoldenPictureSupport.h"
#include "graphics/VideoBuffer.h"
#include "screens/game/GameViewHud.h"

using namespace game_test;

namespace
{
	using GameViewFrameTest = GameInputTest;

	// Copies one rectangle of the frame into a picture of its own, so that a stored picture can
	// cover a part of the screen. The rectangle must lie inside the frame, because the offsets are
	// not checked.
	VideoBuffer Crop(const Graphics &graphics, Rect area)
	{
		VideoBuffer picture(area.w, area.h);
		for (int y = 0; y < area.h; y++)
		{
			for (int x = 0; x < area.w; x++)
			{
				// The frame is addressed by its full width and the copy by the width of the area.
				// The top byte is forced to 0xFF, so the copy is opaque whatever the frame holds
				// there.
				picture.Data()[y * area.w + x] = graphics.Data()[(area.y + y) * Graphics::Width + area.x + x] | 0xFF000000;
			}
		}
		return picture;
	}

	// The name serves twice: it picks the stored file and labels the comparison.
	void CheckPicture(const Graphics &graphics, Rect area, const std::string &name)
	{
		CheckGoldenPicture(Crop(graphics, area), VORLIX_TEST_DATA_DIR "/screens/" + name + ".png", name);
	}

	// Wraps a particle as if the pointer were on it inside the world. The other fields start at
	// zero, which is why the lines expected from it end in "Pressure: 0.00".
	SimulationSample SampleOf(const Particle &part)
	{
		SimulationSample sample{};
		sample.particle = part;
		sample.insideWorld = true;
		return sample;
	}

	TEST_F(GameViewFrameTest, FilterModesOutsideTheTwelveAreUnknown)
	{
		Start();
		// Tests both ends of the range from each side: -1 and 12 are just outside, 0 and 11 are
		// the first and last mode with a name.
		EXPECT_EQ(FilterModeText(-1), String(" (unknown mode)"));
		EXPECT_EQ(FilterModeText(12), String(" (unknown mode)"));
		EXPECT_EQ(FilterModeText(0), String(" (set colour)"));
		EXPECT_EQ(FilterModeText(11), String(" (variable blue shift)"));
		Particle filter{};
		filter.type = PT_FILT;
		// The same bad mode must also survive the way through the full sample line, where tmp
		// picks the text.
		filter.tmp = -1;
		filter.temp = 273.15f;
		auto text = SampleText(SampleOf(filter), true, 1);
		EXPECT_NE(text.find(String("FILT (unknown mode), Temp: 0.00C")), String::npos) << StringToUtf8(text);
	}

	TEST_F(GameViewFrameTest, TheSampleLine)
	{
		Start();
		SimulationSample empty{};
		empty.insideWorld = true;
		empty.airPressure = 1.5f;
		// The pressure of 1.5 stays in the sample for both checks; clearing insideWorld is what
		// removes it from the line.
		EXPECT_EQ(SampleText(empty, false, 1), String("Empty, Pressure: 1.50"));
		empty.insideWorld = false;
		EXPECT_EQ(SampleText(empty, false, 1), String("Empty"));
		Particle lava{};
		lava.type = PT_LAVA;
		lava.ctype = PT_METL;
		lava.temp = 1273.15f;
		lava.life = 3;
		lava.tmp = 2;
		// A last argument of 0 leaves the temperature in kelvin, so 1273.15 is printed as it is.
		// With 1, as for the spark below, 273.15 becomes 0.00C.
		EXPECT_EQ(SampleText(SampleOf(lava), true, 0), String("Molten METL, Temp: 1273.15K, Life: 3, Tmp: 2, Pressure: 0.00"));
		Particle spark{};
		spark.type = PT_SPRK;
		spark.ctype = 600;
		spark.temp = 273.15f;
		// The ctype of 600 comes out as a plain number in brackets, where the lava above named its
		// ctype METL.
		EXPECT_EQ(SampleText(SampleOf(spark), true, 1), String("SPRK (600), Temp: 0.00C, Life: 0, Tmp: 0, Pressure: 0.00"));
	}

	TEST_F(GameViewFrameTest, TheFrameRateLineFlags)
	{
		Start();
		// The values are given by position, so their order matters. Between the two lines the
		// ninth value goes from 1 to 2 and turns REPLACE MODE into SPECIFIC DELETE, while the grid
		// size at the end goes from 3 to 0 and drops the GRID flag.
		FrameRateLine line{ 59.5f, true, 12, 300, false, 0, 0, 1, 1, 3 };
		EXPECT_EQ(FrameRateText(line), String("FPS: 59.50 Parts: 12/300 [REPLACE MODE] [GRID: 3] [FIND]"));
		line = { 60.0f, false, -1, 300, true, 273.15f, 373.15f, 1, 2, 0 };
		EXPECT_EQ(FrameRateText(line), String("FPS: 60.00 [TEMP L:0.00C H:100.00C] [SPECIFIC DELETE]"));
	}

	TEST_F(GameViewFrameTest, TheRenderThreadLine)
	{
		StartPaused();
		controller->debugFlags = 0x40;
		// Builds the debug text afresh on each call and cuts out what stands between "SRT: ", five
		// characters long, and the end of that line.
		auto srt = [this] {
			auto text = View().DebugBlocks();
			auto at = text.find(String("SRT: "));
			return text.substr(at + 5, text.find(String("\n"), at) - at - 5);
		};
		EXPECT_EQ(srt(), String("hindered"));
		Model().SetPaused(false);
		EXPECT_EQ(srt(), String("enabled"));
		// From here the simulation runs, so this flag of the host alone accounts for the change
		// back to "hindered".
		host.beforeSimDraw = true;
		EXPECT_EQ(srt(), String("hindered"));
		host.beforeSimDraw = false;
		host.graphicsType = PT_DUST;
		// Its look not cached yet (an earlier test in this process may have drawn dust).
		SimulationCatalog::Ref().graphicsCache[PT_DUST].isReady = 0;
		// A graphics script for dust does no harm while the world holds no dust. The particle
		// created next is what changes the answer.
		EXPECT_EQ(srt(), String("enabled"));
		Sim().CreateParticle(-1, 10, 10, PT_DUST, -1);
		EXPECT_EQ(srt(), String("hindered"));
		// The dust and its script are still there, so this also shows that "disabled" takes
		// precedence over "hindered".
		Model().SetSeparateThread(false);
		EXPECT_EQ(srt(), String("disabled"));
	}

	TEST_F(GameViewFrameTest, TheLogKeepsTwentyLinesAndFadesThemOut)
	{
		StartPaused();
		for (int i = 0; i < 25; i++)
		{
			Model().Log(StringFromUtf8("line " + std::to_string(i)), false);
		}
		ASSERT_EQ(View().logEntries.size(), 20u);
		EXPECT_EQ(View().logEntries.front().text, String("line 24"));
		EXPECT_EQ(View().logEntries.back().text, String("line 5"));
		Frame();
		// Checked after exactly one frame, so the number depends on both the starting presence and
		// the amount a frame takes off.
		EXPECT_EQ(View().logEntries.front().presence, 597);
		// Once the newest line has faded, every line goes at once.
		View().logEntries.front().presence = 0;
		Frame();
		EXPECT_TRUE(View().logEntries.empty());
	}

	TEST_F(GameViewFrameTest, TheHudOverADustParticle)
	{
		StartPaused();
		Sim().CreateParticle(-1, 300, 200, PT_DUST, -1);
		Model().Log("A line of the log", false);
		Move(300, 200);
		Frame();
		Frame();
		auto pixel = [this](int x, int y) { return engine.graphics->Data()[y * Graphics::Width + x] & 0xFFFFFF; };
		EXPECT_EQ(pixel(300, 200) != 0, true);
		CheckPicture(*engine.graphics, Rect(17, 0, 612, 40), "game-hud");
		CheckPicture(*engine.graphics, Rect(0, 330, 612, 54), "game-log");
		// Hidden with H: the status lines go, the log stays.
		Key(ui::ScanH, 'h');
		Frame();
		// These 40 pixels of row 18 lie inside the area of the "game-hud" picture above, so black
		// here means that the status line is gone.
		for (int x = 560; x < 600; x++)
		{
			EXPECT_EQ(pixel(x, 18), 0u) << x;
		}
	}

	TEST_F(GameViewFrameTest, ASelectionDarkensAllButTheArea)
	{
		StartPaused();
		Sim().CreateParticle(-1, 150, 120, PT_DUST, -1);
		// Keeps the changing status lines out of the stored picture.
		View().hudShown = false;
		Key(ui::ScanC, 'c', false, true);
		Down(100, 100);
		Move(200, 150);
		// Drawn between the press and the release, because the selection is open only while the
		// button is down.
		Frame();
		CheckPicture(*engine.graphics, Rect(0, 0, XRES, YRES), "game-selection");
		Up(200, 150);
	}

	TEST_F(GameViewFrameTest, ASaveBeingPlacedShowsUnderThePointer)
	{
		StartPaused();
		View().hudShown = false;
		// Two rows seven cells apart put particles along the top and bottom edges of the area
		// copied below, 16 by 8 cells with both corners counted.
		for (int x = 100; x < 116; x++)
		{
			Sim().CreateParticle(-1, x, 100, PT_DUST, -1);
			Sim().CreateParticle(-1, x, 107, PT_WATR, -1);
		}
		Key(ui::ScanC, 'c', false, true);
		Drag({ { 100, 100 }, { 115, 107 } });
		Move(300, 200);
		Key(ui::ScanV, 'v', false, true);
		Key(ui::ScanR, 'r');
		Move(301, 201);
		// The save is drawn while it is still being placed; no click has put it into the world.
		Frame();
		CheckPicture(*engine.graphics, Rect(0, 0, XRES, YRES), "game-placing");
	}

	TEST_F(GameViewFrameTest, TheZoomWindowFollowsThePointer)
	{
		StartPaused();
		View().hudShown = false;
		// Puts ten grains on even columns at uneven heights, for instance (90, 106) and (92, 101),
		// so that a shifted or mirrored zoom would show.
		for (int x = 90; x < 110; x += 2)
		{
			Sim().CreateParticle(-1, x, 100 + x % 7, PT_DUST, -1);
		}
		Move(100, 100);
		// Z goes down here and comes up after the picture, since the window follows the pointer
		// while the key is held.
		View().DoKeyPress(0, ui::ScanZ, false, false, false, false);
		Frame();
		Frame();
		CheckPicture(*engine.graphics, Rect(0, 0, XRES, YRES), "game-zoom");
		View().DoKeyRelease(0, ui::ScanZ, false, false, false, false);
	}
}
