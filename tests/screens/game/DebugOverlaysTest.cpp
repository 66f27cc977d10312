// The debug overlays: which bits draw, the particle stepper's keys, the population scale,
// the line guides, the move trace that charges nothing, the air vector, and a picture of
// each overlay.
#include "GameInputSupport.h"
#include "../../graphics/GoldenPictureSupport.h"
#include "graphics/VideoBuffer.h"
#include "screens/game/DebugOverlays.h"

using namespace game_test;

namespace
{
	class DebugOverlaysTest : public GameInputTest
	{
	protected:
		void SetUp() override
		{
			GameInputTest::SetUp();
			StartPaused();
			View().hudShown = false;
			View().brushOutlineShown = false;
		}

		bool F(bool shift = false, bool ctrl = false, bool alt = false)
		{
			return controller->KeyPress('f', ui::ScanF, false, shift, ctrl, alt);
		}

		VideoBuffer World() const
		{
			VideoBuffer picture(XRES, YRES);
			for (int y = 0; y < YRES; y++)
			{
				for (int x = 0; x < XRES; x++)
				{
					picture.Data()[y * XRES + x] = engine.graphics->Data()[y * Graphics::Width + x] | 0xFF000000;
				}
			}
			return picture;
		}

		std::uint32_t WorldPixel(int x, int y) const
		{
			return engine.graphics->Data()[y * Graphics::Width + x] & 0xFFFFFF;
		}

		// A frame drawn with the flags, as the world under it looks without them.
		std::pair<VideoBuffer, VideoBuffer> FrameWith(int flags)
		{
			controller->debugFlags = 0;
			Frame();
			VideoBuffer without = World();
			controller->debugFlags = flags;
			Frame();
			return { without, World() };
		}

		static bool Same(const VideoBuffer &a, const VideoBuffer &b)
		{
			return std::equal(a.Data(), a.Data() + XRES * YRES, b.Data());
		}

		// A scene every overlay has something to show in: dust in the first slots, a
		// diamond wall, a photon before glass, moving air.
		void Scene()
		{
			for (int x = 40; x < 140; x++)
			{
				Sim().CreateParticle(-1, x, 60, PT_DUST, -1);
			}
			for (int y = 190; y <= 210; y++)
			{
				for (int x = 304; x <= 306; x++)
				{
					Sim().CreateParticle(-1, x, y, PT_DMND, -1);
				}
			}
			int dust = Sim().CreateParticle(-1, 300, 200, PT_DUST, -1);
			// Fast enough that the first step of the trace leaves its own cell.
			Sim().parts[dust].vx = 10.0f;
			Sim().velocityX[100 / CELL][400 / CELL] = 2.0f;
			Sim().velocityY[100 / CELL][400 / CELL] = -1.0f;
		}
	};

	TEST_F(DebugOverlaysTest, TheOverlaysInTheirOrder)
	{
		std::vector<int> bits;
		for (auto &overlay : controller->debugOverlays)
		{
			bits.push_back(overlay->bit);
		}
		EXPECT_EQ(bits, (std::vector<int>{ 0x01, 0x02, 0x04, 0x08, 0x10, 0x80 }));
		Scene();
		// The status-line bits select no overlay.
		auto [without, with] = FrameWith(0x60);
		EXPECT_TRUE(Same(without, with));
	}

	TEST_F(DebugOverlaysTest, WithoutItsBitTheStepperLetsTheKeyThrough)
	{
		EXPECT_TRUE(F());
		controller->debugFlags = 0x08;
		Model().SetPaused(false);
		EXPECT_TRUE(F(false, true)) << "Ctrl+F is not the stepper's";
		EXPECT_FALSE(Model().GetPaused());
		int steps = Sim().frameRender;
		EXPECT_FALSE(F());
		EXPECT_TRUE(Model().GetPaused());
		EXPECT_EQ(Sim().frameRender, steps + 1) << "F alone asks for one whole frame";
		// 0x08 alone draws nothing.
		Scene();
		auto [without, with] = FrameWith(0x08);
		EXPECT_TRUE(Same(without, with));
	}

	TEST_F(DebugOverlaysTest, AltFWithNoParticlesOnlyPauses)
	{
		controller->debugFlags = 0x08;
		Model().SetPaused(false);
		EXPECT_FALSE(F(false, false, true));
		EXPECT_TRUE(Model().GetPaused());
		EXPECT_EQ(Sim().frameRender, 0);
		EXPECT_TRUE(Model().GetLog().empty());
	}

	TEST_F(DebugOverlaysTest, StepsParticleByParticle)
	{
		controller->debugFlags = 0x08;
		for (int x = 10; x < 20; x++)
		{
			Sim().CreateParticle(-1, x, 300, PT_DMND, -1);
		}
		Sim().parts[3].type = 0;
		Sim().parts[4].type = 0;
		Sim().elementCount[PT_DMND] -= 2;
		Sim().partCount -= 2;
		// Alt: up to the next particle from the start of the frame.
		EXPECT_FALSE(F(false, false, true));
		EXPECT_EQ(Model().GetLog().front(), String("Updated particles from #0 through #0"));
		EXPECT_EQ(Sim().nextUpdateIndex, 1);
		EXPECT_FALSE(F(false, false, true));
		EXPECT_FALSE(F(false, false, true));
		EXPECT_FALSE(F(false, false, true));
		EXPECT_EQ(Model().GetLog().front(), String("Updated particles from #3 through #5")) << "empty slots are skipped";
		// Shift over a particle below the next slot: the rest of the frame.
		Move(12, 300);
		EXPECT_FALSE(F(true));
		EXPECT_EQ(Model().GetLog().front(), String("Updated particles from #6 to end"));
		EXPECT_EQ(Sim().nextUpdateIndex, 0);
		// Shift over empty space with a frame open: the rest of it too.
		EXPECT_FALSE(F(false, false, true));
		Move(500, 100);
		EXPECT_FALSE(F(true));
		EXPECT_EQ(Model().GetLog().front(), String("Updated particles from #1 to end"));
		// F alone with a frame open finishes it.
		EXPECT_FALSE(F(false, false, true));
		EXPECT_FALSE(F());
		EXPECT_EQ(Model().GetLog().front(), String("Updated particles from #1 to end due to frame step"));
		EXPECT_EQ(Sim().nextUpdateIndex, 0);
	}

	TEST_F(DebugOverlaysTest, ThePopulationScaleSettlesAndOverflowShowsThreeDots)
	{
		auto *population = dynamic_cast<PopulationOverlay *>(controller->debugOverlays[1].get());
		ASSERT_TRUE(population);
		EXPECT_EQ(population->smoothedMaximum, 255.0f);
		controller->debugFlags = 0x02;
		Frame();
		EXPECT_FLOAT_EQ(population->smoothedMaximum, 255.0f);
		for (int y = 0; y < 10; y++)
		{
			for (int x = 0; x < 200; x++)
			{
				Sim().CreateParticle(-1, 100 + x, 100 + y, PT_DUST, -1);
			}
		}
		ASSERT_EQ(Sim().elementCount[PT_DUST], 2000);
		Frame();
		EXPECT_FLOAT_EQ(population->smoothedMaximum, 2000 * 0.015f + 255.0f * 0.985f);
		int bar = 0;
		for (int type = 0; type < PT_DUST; type++)
		{
			bar += SimulationCatalog::Ref().elements[type].Enabled != 0;
		}
		std::uint32_t colour = SimulationCatalog::Ref().elements[PT_DUST].Colour.Pack();
		for (int y : { 111, 113, 115 })
		{
			EXPECT_EQ(WorldPixel(10 + bar, y), colour) << y;
		}
		EXPECT_NE(WorldPixel(10 + bar, 112), colour);
		EXPECT_EQ(WorldPixel(10 + bar, 374 - 256), colour);
	}

	TEST_F(DebugOverlaysTest, TheLineGuidesOnlyWhileALineIsDrawn)
	{
		HoldModifiers(true, false);
		Down(100, 100);
		Move(200, 150);
		auto [without, with] = FrameWith(0x04);
		EXPECT_FALSE(Same(without, with));
		EXPECT_NE(with.Data()[100 * XRES + 5], without.Data()[100 * XRES + 5]) << "a guide across the line's start";
		CheckGoldenPicture(with, VORLIX_TEST_DATA_DIR "/screens/overlay-line-guides.png", "overlay-line-guides");
		// Alt snaps the end: the guide runs at the start's height, not the pointer's.
		View().altHeld = true;
		Move(200, 104);
		Frame();
		VideoBuffer snapped = World();
		EXPECT_NE(snapped.Data()[100 * XRES + 400], without.Data()[100 * XRES + 400]);
		Up(200, 104);
		ReleaseModifiers();
		// During a selection there are none.
		Key(ui::ScanC, 'c', false, true);
		auto [plain, selecting] = FrameWith(0x04);
		EXPECT_TRUE(Same(plain, selecting));
	}

	TEST_F(DebugOverlaysTest, TheMoveTraceChargesNoDetectorWall)
	{
		int dust = Sim().CreateParticle(-1, 300, 200, PT_DUST, -1);
		Sim().parts[dust].vx = 12.0f;
		Sim().parts[dust].vy = 0.0f;
		for (int by = 48; by <= 51; by++)
		{
			for (int bx = 76; bx <= 77; bx++)
			{
				Sim().wallMap[by][bx] = WL_DETECT;
			}
		}
		for (int y = 190; y <= 210; y++)
		{
			Sim().CreateParticle(-1, 313, y, PT_DMND, -1);
		}
		Move(300, 200);
		auto [without, with] = FrameWith(0x10);
		EXPECT_FALSE(Same(without, with)) << "the trace reaches the diamond";
		for (int by = 48; by <= 51; by++)
		{
			for (int bx = 76; bx <= 77; bx++)
			{
				EXPECT_EQ(Sim().elecMap[by][bx], 0) << bx << "," << by;
			}
		}
		// Planning the move for real does charge the wall on the way.
		Sim().PlanMove(dust, 300, 200);
		int charged = 0;
		for (int by = 48; by <= 51; by++)
		{
			for (int bx = 76; bx <= 77; bx++)
			{
				charged += Sim().elecMap[by][bx] != 0;
			}
		}
		EXPECT_GT(charged, 0);
	}

	TEST_F(DebugOverlaysTest, TheAirVectorLabelNeedsSomeSpeed)
	{
		Move(400, 100);
		Sim().velocityX[100 / CELL][400 / CELL] = 0.0005f;
		auto [without, with] = FrameWith(0x80);
		// Only the zero-length line: the one pixel under the pointer is inverted.
		int differing = 0;
		for (int i = 0; i < XRES * YRES; i++)
		{
			differing += with.Data()[i] != without.Data()[i];
		}
		EXPECT_EQ(differing, 1);
		EXPECT_NE(with.Data()[100 * XRES + 400], without.Data()[100 * XRES + 400]);
		Sim().velocityX[100 / CELL][400 / CELL] = 2.0f;
		Frame();
		VideoBuffer labelled = World();
		differing = 0;
		for (int i = 0; i < XRES * YRES; i++)
		{
			differing += labelled.Data()[i] != without.Data()[i];
		}
		EXPECT_GT(differing, 21) << "a line of 20 pixels and the label";
	}

	TEST_F(DebugOverlaysTest, PicturesOfEachOverlay)
	{
		Scene();
		struct Case
		{
			int bit;
			const char *name;
			Vec2<int> mouse;
		};
		const Case cases[] = {
			{ 0x01, "overlay-slot-map", { 700, 100 } },
			{ 0x02, "overlay-population", { 700, 100 } },
			{ 0x10, "overlay-move-trace", { 300, 200 } },
			{ 0x80, "overlay-air-vector", { 400, 100 } },
		};
		for (auto &entry : cases)
		{
			Move(entry.mouse.x, entry.mouse.y);
			auto [without, with] = FrameWith(entry.bit);
			EXPECT_FALSE(Same(without, with)) << entry.name;
			CheckGoldenPicture(with, VORLIX_TEST_DATA_DIR "/screens/" + std::string(entry.name) + ".png", entry.name);
		}
	}
}
