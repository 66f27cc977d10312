/*
 * Checks how a save is turned, mirrored and nudged: each test fills a small save, calls Transform
 * once and looks at the same save afterwards. Particles and signs are placed by pixel and the maps
 * by block, with four pixels to a block side, so the expected values follow from two scales. The
 * parameterised suites cover pipe directions, positions too far out for an int, and arguments that
 * must stop the program.
 */
#include "SaveTestSupport.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/SimulationConfig.h"
#include <cmath>
#include <limits>

using namespace savetest;

namespace
{
	constexpr Mat2<int> identity = Mat2<int>::Identity();
	// Maps (x, y) to (-y, x). The result is then shifted back to start at zero: in a save 4 pixels
	// high, (0, 0) lands on (3, 0).
	constexpr Mat2<int> quarterTurn{ 0, -1, 1, 0 };
	constexpr Mat2<int> mirror{ -1, 0, 0, 1 };

	// The pixel a particle is drawn at.
	Vec2<int> Pixel(const Particle &part)
	{
		// Rounds halves upwards, so a pixel n covers n - 0.5 up to but not including n + 0.5: 10.5
		// belongs to pixel 11.
		return { int(std::floor(part.x + 0.5f)), int(std::floor(part.y + 0.5f)) };
	}

	TEST(SaveTransformTest, IdentityKeepsEverythingButPositionsOnAPixelEdge)
	{
		GameSave save(Vec2<int>{ 2, 2 });
		Add(save, MakeParticle(PT_DUST, 10.5f, 3.0f));
		Add(save, MakeParticle(PT_WATR, 2.0f, 6.25f));
		save.wallMap(1, 0) = WL_WALL;
		save.pressure(0, 1) = 3.5f;
		save.gravityMask(1, 1) = 7;
		save.signs.emplace_back("hello", 5, 6, 1);
		save.Transform(identity, { 0, 0 });
		EXPECT_EQ(save.blockSize, (Vec2<int>{ 2, 2 }));
		// 10.5 lies exactly between two pixels and comes back moved by 0.001, while 6.25 below is
		// on no edge and must stay exact.
		EXPECT_FLOAT_EQ(save.particles[0].x, 10.501f);
		EXPECT_EQ(save.particles[0].y, 3.0f);
		EXPECT_EQ(save.particles[1].x, 2.0f);
		EXPECT_EQ(save.particles[1].y, 6.25f);
		EXPECT_EQ(save.wallMap(1, 0), WL_WALL);
		EXPECT_EQ(save.pressure(0, 1), 3.5f);
		EXPECT_EQ(save.gravityMask(1, 1), 7u);
		// A block whose mask was not set holds all ones, not zero, after the transform.
		EXPECT_EQ(save.gravityMask(0, 0), 0xFFFFFFFFu);
		ASSERT_EQ(save.signs.size(), 1u);
		EXPECT_EQ(save.signs[0].x, 5);
		EXPECT_EQ(save.signs[0].y, 6);
		EXPECT_EQ(save.signs[0].text, String("hello"));
	}

	TEST(SaveTransformTest, QuarterTurnSwapsTheSides)
	{
		GameSave save(Vec2<int>{ 2, 1 });
		auto first = MakeParticle(PT_DUST, 0.0f, 0.0f);
		first.vx = 1.0f;
		first.vy = 0.5f;
		Add(save, first);
		// The two particles sit in opposite corners of the 8 by 4 pixels, so a shift that is off
		// by one would push one of them out.
		Add(save, MakeParticle(PT_DUST, 7.0f, 3.0f));
		save.wallMap(1, 0) = WL_WALL;
		save.velocityX(1, 0) = 2.0f;
		save.Transform(quarterTurn, { 0, 0 });
		EXPECT_EQ(save.blockSize, (Vec2<int>{ 1, 2 }));
		EXPECT_EQ(Pixel(save.particles[0]), (Vec2<int>{ 3, 0 }));
		EXPECT_EQ(Pixel(save.particles[1]), (Vec2<int>{ 0, 7 }));
		// Velocities turn without the shift: (1, 0.5) becomes (-0.5, 1).
		EXPECT_EQ(save.particles[0].vx, -0.5f);
		EXPECT_EQ(save.particles[0].vy, 1.0f);
		EXPECT_EQ(save.wallMap(0, 1), WL_WALL);
		// Air vectors keep their direction.
		EXPECT_EQ(save.velocityX(0, 1), 2.0f);
		EXPECT_EQ(save.wallMap.width, 1);
		EXPECT_EQ(save.wallMap.height, 2);
	}

	TEST(SaveTransformTest, MirrorTurnsFanVelocities)
	{
		GameSave save(Vec2<int>{ 3, 1 });
		Add(save, MakeParticle(PT_DUST, 1.0f, 2.0f));
		Add(save, MakeParticle(PT_DUST, 11.0f, 0.0f));
		save.wallMap(0, 0) = WL_FAN;
		save.fanVelocityX(0, 0) = 0.25f;
		save.fanVelocityY(0, 0) = -0.75f;
		save.wallMap(1, 0) = WL_WALL;
		// Only a fan block carries its fan velocity.
		save.fanVelocityX(1, 0) = 9.0f;
		save.signs.emplace_back("s", 4, 1, 0);
		save.Transform(mirror, { 0, 0 });
		EXPECT_EQ(save.blockSize, (Vec2<int>{ 3, 1 }));
		// The save is 12 pixels wide, so x becomes 11 - x: 1 goes to 10, and the sign's 4 to 7.
		// Blocks go by 2 - x.
		EXPECT_EQ(Pixel(save.particles[0]), (Vec2<int>{ 10, 2 }));
		EXPECT_EQ(Pixel(save.particles[1]), (Vec2<int>{ 0, 0 }));
		EXPECT_EQ(save.signs[0].x, 7);
		EXPECT_EQ(save.wallMap(2, 0), WL_FAN);
		EXPECT_EQ(save.fanVelocityX(2, 0), -0.25f);
		EXPECT_EQ(save.fanVelocityY(2, 0), -0.75f);
		EXPECT_EQ(save.wallMap(1, 0), WL_WALL);
		EXPECT_EQ(save.fanVelocityX(1, 0), 0.0f);
		EXPECT_EQ(save.wallMap(0, 0), 0);
	}

	TEST(SaveTransformTest, NudgeWidensByABlockAndMovesOnlyParticlesAndSigns)
	{
		GameSave save(Vec2<int>{ 2, 2 });
		Add(save, MakeParticle(PT_DUST, 3.0f, 5.0f));
		save.wallMap(1, 1) = WL_WALL;
		save.ambientHeat(1, 1) = 400.0f;
		save.signs.emplace_back("s", 7, 7, 0);
		// The nudge counts pixels and is smaller than a block, so block maps can't follow it. The
		// sign moves from 7 to 9, past the old width of 8, and fits only because the save grows to
		// 12 pixels.
		save.Transform(identity, { 2, 0 });
		EXPECT_EQ(save.blockSize, (Vec2<int>{ 3, 2 }));
		EXPECT_EQ(Pixel(save.particles[0]), (Vec2<int>{ 5, 5 }));
		EXPECT_EQ(save.signs[0].x, 9);
		EXPECT_EQ(save.signs[0].y, 7);
		EXPECT_EQ(save.wallMap(1, 1), WL_WALL);
		EXPECT_EQ(save.ambientHeat(1, 1), 400.0f);
		EXPECT_EQ(save.wallMap(2, 1), 0);
	}

	TEST(SaveTransformTest, WorldSizedSaveStaysWorldSizedAndLosesWhatIsPushedOut)
	{
		GameSave save(Vec2<int>{ XCELLS, YCELLS });
		Add(save, MakeParticle(PT_DUST, float(XRES - 1), 10.0f));
		Add(save, MakeParticle(PT_DUST, 10.0f, float(YRES - 1)));
		Add(save, MakeParticle(PT_DUST, float(XRES - 2), float(YRES - 2)));
		save.signs.emplace_back("edge", XRES - 1, 5, 0);
		save.signs.emplace_back("kept", 5, 5, 0);
		save.Transform(identity, { 1, 1 });
		EXPECT_EQ(save.blockSize, (Vec2<int>{ XCELLS, YCELLS }));
		// A particle pushed out keeps its slot with type 0, so the count and the indices of the
		// others don't change.
		EXPECT_EQ(save.particleCount, 3);
		EXPECT_EQ(save.particles[0].type, 0);
		EXPECT_EQ(save.particles[1].type, 0);
		EXPECT_EQ(save.particles[2].type, PT_DUST);
		EXPECT_EQ(Pixel(save.particles[2]), (Vec2<int>{ XRES - 1, YRES - 1 }));
		EXPECT_EQ(save.signs[0].text, String(""));
		// A sign pushed out stays in the list with its old position and an empty text.
		EXPECT_EQ(save.signs[0].x, XRES - 1);
		EXPECT_EQ(save.signs[1].text, String("kept"));
		EXPECT_EQ(save.signs[1].x, 6);
	}

	// With 0x200 set, the index from bit 10 is turned; with 0x2000 set, the one from bit 14. Other
	// bits stay: 0x1200 holds index 4 and becomes 0x600, index 1. Without its flag, or on another
	// type, an index is left alone.
	struct PipeCase
	{
		int type;
		int tmp;
		int expected;
	};

	void PrintTo(const PipeCase &c, std::ostream *os)
	{
		*os << "type" << c.type << "_tmp" << std::hex << std::showbase << c.tmp;
	}

	class SavePipeTransformTest : public testing::TestWithParam<PipeCase>
	{
	};

	TEST_P(SavePipeTransformTest, DirectionsTurnWithTheSave)
	{
		GameSave save(Vec2<int>{ 2, 2 });
		// (3, 3) turns to (4, 3), inside the 8 by 8 pixels, so the particle survives to be
		// compared.
		auto part = MakeParticle(GetParam().type, 3.0f, 3.0f);
		part.tmp = GetParam().tmp;
		Add(save, part);
		save.Transform(quarterTurn, { 0, 0 });
		EXPECT_EQ(save.particles[0].tmp, GetParam().expected);
	}

	// Index 4 is (0, 1), turned (-1, 0): index 1. Index 6 is (1, 0), turned (0, 1): index 4.
	INSTANTIATE_TEST_SUITE_P(Pipes, SavePipeTransformTest, testing::Values(
		PipeCase{ PT_PIPE, 0x200 | (4 << 10), 0x200 | (1 << 10) },
		PipeCase{ PT_PPIP, 0x200 | (4 << 10) | 0x1FF, 0x200 | (1 << 10) | 0x1FF },
		PipeCase{ PT_PIPE, 0x2000 | (6 << 14), 0x2000 | (4 << 14) },
		PipeCase{ PT_PIPE, 0x200 | (4 << 10) | 0x2000 | (6 << 14), 0x200 | (1 << 10) | 0x2000 | (4 << 14) },
		PipeCase{ PT_PIPE, 4 << 10, 4 << 10 },
		PipeCase{ PT_DUST, 0x200 | (4 << 10), 0x200 | (4 << 10) }));

	class SaveFarPositionTest : public testing::TestWithParam<float>
	{
	};

	TEST_P(SaveFarPositionTest, ParticleIsDroppedAsOutside)
	{
		GameSave save(Vec2<int>{ 2, 2 });
		// The value is tried in x and in y because the turn swaps the axes. Converting NaN or a
		// float beyond the range of int to int is undefined, so such positions have to be sorted
		// out before any conversion.
		Add(save, MakeParticle(PT_DUST, GetParam(), 1.0f));
		Add(save, MakeParticle(PT_DUST, 1.0f, GetParam()));
		Add(save, MakeParticle(PT_DUST, 2.0f, 2.0f));
		save.Transform(quarterTurn, { 3, 3 });
		EXPECT_EQ(save.particles[0].type, 0);
		EXPECT_EQ(save.particles[1].type, 0);
		// (2, 2) turns to (5, 2) and is nudged to (8, 5), which is inside only because the save
		// widens to 12 pixels.
		EXPECT_EQ(save.particles[2].type, PT_DUST);
	}

	INSTANTIATE_TEST_SUITE_P(Positions, SaveFarPositionTest, testing::Values(
		std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
		-std::numeric_limits<float>::infinity(), 3e9f, -3e9f, 1e30f, -1e30f, std::numeric_limits<float>::max()));

	TEST(SaveTransformTest, SignFarOutIsEmptiedWithoutOverflow)
	{
		GameSave save(Vec2<int>{ 2, 2 });
		// Negating the smallest int gives 2147483648, one more than an int can hold, so the mirror
		// can't be computed in int.
		save.signs.emplace_back("far", std::numeric_limits<int>::min(), 3, 0);
		save.Transform(mirror, { 1, 0 });
		EXPECT_EQ(save.signs[0].text, String(""));
		EXPECT_EQ(save.signs[0].x, std::numeric_limits<int>::min());
	}

	struct RefusedCase
	{
		Mat2<int> matrix;
		Vec2<int> nudge;
		// A regular expression matched against the child's standard error, which is why the
		// parentheses are escaped.
		const char *assertion;
	};

	void PrintTo(const RefusedCase &c, std::ostream *os)
	{
		*os << "matrix" << c.matrix.a << "," << c.matrix.b << "," << c.matrix.c << "," << c.matrix.d << "_nudge" << c.nudge.x << "," << c.nudge.y;
	}

	// googletest runs suites whose names end in DeathTest before the others, while fewer threads
	// are likely to exist.
	class SaveTransformDeathTest : public testing::TestWithParam<RefusedCase>
	{
	};

	TEST_P(SaveTransformDeathTest, OnlySymmetriesAndSmallNudges)
	{
		// This style starts the test program afresh for the dying statement instead of continuing
		// in a bare fork, which matters when other threads exist.
		GTEST_FLAG_SET(death_test_style, "threadsafe");
		// The save has no particles, so a bad matrix must be refused even with no pipe to turn.
		GameSave save(Vec2<int>{ 1, 1 });
		EXPECT_DEATH(save.Transform(GetParam().matrix, GetParam().nudge), GetParam().assertion);
	}

	// Nudges of 4 and -1 lie just outside the accepted 0 to 3. The matrices are a stretch and a
	// shear; the stretch takes direction (1, 0) to (2, 0), which is not a pipe offset.
	INSTANTIATE_TEST_SUITE_P(Preconditions, SaveTransformDeathTest, testing::Values(
		RefusedCase{ identity, { 4, 0 }, "Contains\\(nudge\\)" },
		RefusedCase{ identity, { 0, -1 }, "Contains\\(nudge\\)" },
		RefusedCase{ { 2, 0, 0, 1 }, { 0, 0 }, "it != Element_PIPE_offsets.end\\(\\)" },
		RefusedCase{ { 1, 1, 0, 1 }, { 0, 0 }, "it != Element_PIPE_offsets.end\\(\\)" }));
}
