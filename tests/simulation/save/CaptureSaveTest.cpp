/*
 * Checks what CaptureSave takes from a live world and how the result is numbered. Tests place
 * particles or write the world's maps directly, capture a rectangle or use CaptureWorld, and then
 * read the returned save. World maps are indexed [y][x] and save maps (x, y), so the same block
 * appears with its numbers swapped. Positions in a save count from the corner of the first covered
 * block, not from the rectangle's corner.
 */
#include "SaveWorldSupport.h"

namespace
{
	using CaptureSaveTest = SaveWorldTest;
}

TEST_F(CaptureSaveTest, AreaCoversWholeBlocksAndTakesOnlyWhatIsInside)
{
	// Cells 10..29 each way: blocks 2..7.
	Rect area(10, 10, 20, 20);
	Place(PT_DUST, 10, 10);
	Place(PT_STNE, 29, 29);
	// In a covered block but outside the rectangle.
	Place(PT_WATR, 9, 10);
	Place(PT_WATR, 30, 12);
	// Place returns the slot, through which the fraction is added afterwards. The first covered
	// block starts at cell 2 * 4 = 8, so 15.4 is saved as 7.4.
	sim->parts[Place(PT_METL, 15, 16)].x = 15.4f;
	sim->wallMap[2][2] = WL_FAN;
	sim->fanVelocityX[2][2] = 0.5f;
	// Walls of covered blocks come along even outside the rectangle's cells.
	sim->wallMap[7][7] = WL_WALL;
	sim->wallMap[8][8] = WL_WALL;
	sim->signs.emplace_back(String("in"), 12, 13, 0);
	sim->signs.emplace_back(String("out"), 9, 13, 0);
	// Inside the rectangle, but a sign without text is not saved: one sign of the three remains.
	sim->signs.emplace_back(String(""), 14, 14, 0);

	auto save = sim->CaptureSave(false, area);
	EXPECT_EQ(save->blockSize, Vec2<int>(6, 6));
	EXPECT_EQ(save->version, currentVersion);
	ASSERT_EQ(save->particleCount, 3);
	EXPECT_EQ(save->particles[0].type, PT_DUST);
	EXPECT_EQ(save->particles[0].x, 2.0f);
	EXPECT_EQ(save->particles[0].y, 2.0f);
	EXPECT_EQ(save->particles[1].type, PT_STNE);
	EXPECT_EQ(save->particles[1].x, 21.0f);
	// Positions keep their fraction.
	EXPECT_EQ(save->particles[2].type, PT_METL);
	EXPECT_FLOAT_EQ(save->particles[2].x, 7.4f);
	EXPECT_EQ(save->particles[2].y, 8.0f);
	EXPECT_EQ(save->wallMap(0, 0), WL_FAN);
	EXPECT_EQ(save->fanVelocityX(0, 0), 0.5f);
	EXPECT_EQ(save->wallMap(5, 5), WL_WALL);
	ASSERT_EQ(save->signs.size(), 1u);
	EXPECT_EQ(save->signs[0].text, String("in"));
	EXPECT_EQ(save->signs[0].x, 4);
	EXPECT_EQ(save->signs[0].y, 5);
}

TEST_F(CaptureSaveTest, DisabledElementsAreLeftOut)
{
	Place(PT_DUST, 10, 10);
	Place(PT_WATR, 11, 10);
	// The water is already in the world when its element is switched off, so the capture itself
	// has to look at the flag.
	catalog.elements[PT_WATR].Enabled = 0;
	auto save = CaptureWorld(false);
	ASSERT_EQ(save->particleCount, 1);
	EXPECT_EQ(save->particles[0].type, PT_DUST);
}

TEST_F(CaptureSaveTest, RectangleBeyondTheWorldIsClipped)
{
	Place(PT_DUST, XRES - 5, YRES - 5);
	// Of the 100 cells asked for each way, 8 lie in the world, which gives 8 / 4 = 2 blocks. The
	// dust sits 3 cells past the corner.
	auto save = sim->CaptureSave(false, Rect(XRES - 8, YRES - 8, 100, 100));
	EXPECT_EQ(save->blockSize, Vec2<int>(2, 2));
	ASSERT_EQ(save->particleCount, 1);
	EXPECT_EQ(save->particles[0].x, 3.0f);

	// With nothing left after clipping, the result is still a save, of no blocks, and not a null
	// pointer.
	auto empty = sim->CaptureSave(false, Rect(XRES + 10, 0, 10, 10));
	EXPECT_EQ(empty->blockSize, Vec2<int>(0, 0));
	EXPECT_EQ(empty->particleCount, 0);
}

TEST_F(CaptureSaveTest, SoapLinksFollowTheCapturedChainAndBreakAtItsEdge)
{
	// Something unrelated first, so that save positions differ from slots.
	Place(PT_DUST, 16, 16);
	// A chain of four across x = 20..23; the capture takes the first three.
	int slots[4];
	PlaceSoapChain(20, 20, slots, 4);

	// The columns taken are 16..22. The fourth soap, at x = 23, shares a block with the third but
	// lies outside the rectangle.
	auto save = sim->CaptureSave(false, Rect(16, 16, 7, 8));
	ASSERT_EQ(save->particleCount, 4);
	auto &saved = save->particles;
	EXPECT_EQ(saved[0].type, PT_DUST);
	// In a soap's ctype, bit 2 marks a forward link held in tmp and bit 4 a backward link held in
	// tmp2; 6 is both. The dust takes position 0, so the chain becomes 1, 2, 3 and the links name
	// these positions, not slots.
	EXPECT_EQ(saved[1].ctype, 2);
	EXPECT_EQ(saved[1].tmp, 2);
	EXPECT_EQ(saved[2].ctype, 6);
	EXPECT_EQ(saved[2].tmp, 3);
	EXPECT_EQ(saved[2].tmp2, 1);
	EXPECT_EQ(saved[3].tmp2, 2);
	// The link to the fourth, which stayed behind, is cut.
	EXPECT_EQ(saved[3].ctype, 4);
	EXPECT_EQ(saved[3].tmp, 0);
}

TEST_F(CaptureSaveTest, AirMapsFlags)
{
	struct Case
	{
		const char *name;
		bool includePressure;
		bool determinism;
		bool airMaps;
		bool blockMaps;
	};
	// Either flag is enough for the air maps, while the block maps follow includePressure alone.
	const Case cases[] = {
		{ "neither", false, false, false, false },
		{ "pressure", true, false, true, true },
		{ "determinism", false, true, true, false },
		{ "both", true, true, true, true },
	};
	sim->pressure[3][4] = 7.5f;
	sim->velocityX[3][4] = -2.0f;
	sim->velocityY[3][4] = 1.25f;
	sim->ambientHeat[3][4] = 350.0f;
	sim->airField->airBlockMap[3][4] = 1;
	for (auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		sim->ensureDeterminism = c.determinism;
		auto save = CaptureWorld(c.includePressure);
		EXPECT_EQ(save->hasPressure, c.airMaps);
		EXPECT_EQ(save->hasAmbientHeat, c.airMaps);
		EXPECT_EQ(save->hasBlockAirMaps, c.blockMaps);
		EXPECT_EQ(save->ensureDeterminism, c.determinism);
		EXPECT_FALSE(save->hasGravity);
		// A save that says it carries the air carries the world's air, never zeroes.
		EXPECT_EQ(save->pressure(4, 3), c.airMaps ? 7.5f : 0.0f);
		EXPECT_EQ(save->velocityX(4, 3), c.airMaps ? -2.0f : 0.0f);
		EXPECT_EQ(save->velocityY(4, 3), c.airMaps ? 1.25f : 0.0f);
		EXPECT_EQ(save->ambientHeat(4, 3), c.airMaps ? 350.0f : 0.0f);
		EXPECT_EQ(save->ambientHeat(0, 0), c.airMaps ? sim->ambientHeat[0][0] : 0.0f);
		EXPECT_EQ(save->blockAir(4, 3), c.blockMaps ? 1 : 0);
	}
}

TEST_F(CaptureSaveTest, DeterministicWorldWithoutPressureKeepsItsAirThroughAFile)
{
	sim->ensureDeterminism = true;
	sim->aheat_enable = 1;
	sim->pressure[10][10] = 5.0f;
	sim->ambientHeat[10][10] = 400.0f;
	auto read = ThroughFile(*CaptureWorld(false));
	ASSERT_TRUE(read->hasPressure);
	auto other = std::make_unique<Simulation>();
	other->PasteSave(*read, true, { 0, 0 });
	EXPECT_NEAR(other->pressure[10][10], 5.0f, 1.0 / 128);
	EXPECT_NEAR(other->ambientHeat[10][10], 400.0f, 0.5);
	// A block the test did not set, to show that the rest of the map came through the file too and
	// not as zeroes.
	EXPECT_NEAR(other->ambientHeat[50][50], sim->ambientHeat[50][50], 0.5);
}

TEST_F(CaptureSaveTest, StickmanEquipmentAndSettings)
{
	sim->stickman1.rocketBoots = true;
	sim->stickman2.fan = true;
	sim->fighters[3].rocketBoots = true;
	// Slot 7 has both items and must appear in both lists, 3 and 99 in one each. The test marks no
	// figure as spawned; the equipment flags are enough.
	sim->fighters[7].rocketBoots = true;
	sim->fighters[7].fan = true;
	sim->fighters[99].fan = true;
	sim->legacyEnable = 1;
	sim->frameCount = 42;
	sim->rng.SetState({ 5, 6 });
	auto save = CaptureWorld(false);
	EXPECT_TRUE(save->stkm.rocketBoots1);
	EXPECT_FALSE(save->stkm.fan1);
	EXPECT_FALSE(save->stkm.rocketBoots2);
	EXPECT_TRUE(save->stkm.fan2);
	EXPECT_EQ(save->stkm.rocketBootsFigh, (std::vector<unsigned int>{ 3, 7 }));
	EXPECT_EQ(save->stkm.fanFigh, (std::vector<unsigned int>{ 7, 99 }));
	EXPECT_TRUE(save->legacyEnable);
	EXPECT_EQ(save->frameCount, 42u);
	EXPECT_EQ(save->rngState, (std::pair<uint64_t, uint64_t>(5, 6)));
	EXPECT_EQ(save->pmapbits, 9);
	EXPECT_FALSE(save->gravityEnable);
}
