#include "SaveWorldSupport.h"
#include "client/save/LegacySaveWriter.h"
#include "simulation/ElementNumbers.h"

using LegacyPasteTest = SaveWorldTest;

// A stamp of the older format, read through the same entry as any save and pasted away from
// the world's corner, lands block for block and pixel for pixel.
TEST_F(LegacyPasteTest, AStampPutsItsWallsAndParticlesInTheirCells)
{
	legacytest::LegacySaveWriter stamp;
	stamp.psv = true;
	stamp.version = 60;
	stamp.width = 3;
	stamp.height = 2;
	stamp.walls = { { { 1, 0 }, 1 }, { { 2, 1 }, 4 } };
	stamp.fanX = { { { 2, 1 }, 127 + 32 } };
	stamp.particles = {
		{ .x = 5, .y = 3, .type = PT_DUST, .temperature = 350 },
		{ .x = 9, .y = 6, .type = PT_CLNE, .temperature = 300, .ctype = PT_WATR },
	};
	testing::internal::CaptureStdout();
	GameSave save(stamp.File());
	testing::internal::GetCapturedStdout();

	sim->PasteSave(save, false, { 10, 5 });
	EXPECT_EQ(sim->wallMap[5][11], WL_WALL);
	EXPECT_EQ(sim->wallMap[6][12], WL_FAN);
	EXPECT_EQ(sim->fanVelocityX[6][12], 0.5f);
	EXPECT_EQ(sim->wallMap[5][10], 0);
	auto dust = At(*sim, 45, 23);
	ASSERT_TRUE(dust);
	EXPECT_EQ(dust->type, PT_DUST);
	EXPECT_EQ(dust->temp, 350.0f);
	auto clone = At(*sim, 49, 26);
	ASSERT_TRUE(clone);
	EXPECT_EQ(clone->type, PT_CLNE);
	EXPECT_EQ(clone->ctype, PT_WATR);
	EXPECT_EQ(CountType(*sim, PT_DUST) + CountType(*sim, PT_CLNE), 2);
}
