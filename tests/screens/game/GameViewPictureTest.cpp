// The game screen as the first frames after start show it, against a stored picture.
#include "GameScreenTestSupport.h"
#include "../../graphics/GoldenPictureSupport.h"
#include "graphics/VideoBuffer.h"
#include "simulation/ElementNumbers.h"
#include <algorithm>

using namespace game_test;

namespace
{
	using GameViewPictureTest = GameScreenTest;

	// One quarter of the window buffer, opaque; stored pictures stay within the decoder's
	// size limit of 612 by 384.
	VideoBuffer Quarter(const Graphics &graphics, int quarter)
	{
		int width = Graphics::Width / 2 + 1;
		int height = Graphics::Height / 2;
		int left = quarter % 2 ? Graphics::Width - width : 0;
		int top = quarter / 2 ? Graphics::Height - height : 0;
		return OpaqueCutOut(graphics.Data(), Graphics::Width, { left, top, width, height });
	}
}

TEST_F(GameViewPictureTest, AfterStart)
{
	Start();
	auto &sim = Model().GetSimulation();
	// A few walls and particles show that the world is drawn under the interface.
	sim.CreateParticle(-1, 100, 100, PT_DUST, -1);
	for (int x = 200; x < 260; x++)
	{
		sim.CreateParticle(-1, x, 300, PT_METL, -1);
	}
	sim.wallMap[50][20] = 1;
	Model().SetPaused(true);
	engine.UpdateMousePosition(300, 200);
	for (int frame = 0; frame < 3; frame++)
	{
		engine.Tick();
		engine.activeWindow->DoSimTick();
		engine.Draw();
		now += 16;
	}
	for (int quarter = 0; quarter < 4; quarter++)
	{
		auto name = "game-after-start-" + std::to_string(quarter);
		CheckGoldenPicture(Quarter(*engine.graphics, quarter), VORLIX_TEST_DATA_DIR "/screens/" + name + ".png", name);
	}
	// The frame shows the world, the command row and the tool row with the first powder
	// on the left button.
	auto pixel = [this](int x, int y) { return engine.graphics->Data()[y * Graphics::Width + x] & 0xFFFFFF; };
	EXPECT_NE(pixel(100, 100), 0u);
	EXPECT_EQ(pixel(573, 385), 0xFF0000u);
	EXPECT_EQ(pixel(300, 200), 0u);
}
