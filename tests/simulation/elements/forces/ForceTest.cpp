/*
 * Exercises gravity bombs, force emitters, repellers and damage bombs, mostly by building a small
 * scene, running a single Update and reading back particles, air and gravity input. Tests driven
 * by a table clear the world for each row, so slots from one row mean nothing in the next. Where
 * an element draws random numbers, a copy of the generator is taken just before the update and
 * replayed in the same order. The last test instead compares a hash of the world, to show that a
 * block of one kind changes nothing.
 */
#include "../ElementTestSupport.h"
#include <climits>
#include <cmath>

namespace
{
	using ForceTest = ElementTest;
}

TEST_F(ForceTest, GravityBombArmsOnTouchingAnythingButBombsClonesAndDiamond)
{
	struct Case
	{
		int neighbour;
		bool arms;
	};
	// PT_BCLN arms this bomb although the other two clone types do not. The damage bomb further
	// down ignores all three.
	const Case cases[] = {
		{ PT_BOMB, false }, { PT_GBMB, false }, { PT_CLNE, false }, { PT_PCLN, false }, { PT_DMND, false },
		{ PT_STNE, true }, { PT_BCLN, true }, { PT_WATR, true },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int bomb = Add(PT_GBMB, 100, 100);
		// The neighbour touches only at a corner, so diagonal contact has to count.
		Add(c.neighbour, 101, 101);
		Update(bomb);
		EXPECT_EQ(sim->parts[bomb].life, c.arms ? 60 : 0) << c.neighbour;
	}
}

TEST_F(ForceTest, GravityBombSetsTheMassOfItsBlockByItsFuse)
{
	struct Case
	{
		int life;
		float mass;
	};
	// The cell starts at 5: the bomb overwrites it, an unarmed one leaves it.
	const Case cases[] = { { 60, 20.0f }, { 21, 20.0f }, { 20, -80.0f }, { 1, -80.0f }, { 0, 5.0f } };
	// The sign changes between fuse values 21 and 20: above 20 the mass is 20, from 20 down to 1
	// it is -80, and at 0 nothing is written.
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int bomb = Add(PT_GBMB, 101, 102);
		sim->parts[bomb].life = c.life;
		sim->gravityInput.mass[102 / CELL][101 / CELL] = 5.0f;
		Update(bomb);
		EXPECT_FLOAT_EQ(sim->gravityInput.mass[102 / CELL][101 / CELL], c.mass) << "life " << c.life;
	}
}

TEST_F(ForceTest, ArmedGravityBombStaysPutAndDies)
{
	int bomb = Add(PT_GBMB, 100, 100);
	int dust = Add(PT_DUST, 100, 99);
	EXPECT_EQ(sim->AttemptMove(dust, 100, 99, 100, 100), 1) << "dust sinks through an unarmed bomb";
	// The first move displaced both particles, so the scene is rebuilt before the armed case.
	sim->ClearAll();
	bomb = Add(PT_GBMB, 100, 100);
	dust = Add(PT_DUST, 100, 99);
	sim->parts[bomb].life = 60;
	EXPECT_EQ(sim->AttemptMove(dust, 100, 99, 100, 100), 0) << "dust on an armed bomb does not swap";
	EXPECT_EQ(TypeAt(100, 100), PT_GBMB);

	sim->ClearAll();
	bomb = Add(PT_GBMB, 100, 100);
	Add(PT_STNE, 100, 101);
	// The stone sets the fuse to 60 in the first step, so 62 frames cover both the arming and the
	// whole countdown.
	Frames(62);
	EXPECT_EQ(Count(PT_GBMB), 0) << "the fuse runs out";
}

TEST_F(ForceTest, GravityBombSparklesOnceArmedAndFlaresBefore)
{
	int bomb = Add(PT_GBMB, 100, 100);
	EXPECT_TRUE(LookOf(bomb).pixelMode & PMODE_FLARE);
	sim->parts[bomb].life = 5;
	Look armed = LookOf(bomb);
	EXPECT_TRUE(armed.pixelMode & PMODE_SPARK);
	EXPECT_FALSE(armed.pixelMode & PMODE_FLARE);
	EXPECT_EQ(armed.result, 0);
}

TEST_F(ForceTest, ForceEmitterReachesRangePlusOneCellsPastSolids)
{
	struct Case
	{
		int tmp;
		float temp;
		int reach;
		float push;
	};
	// The reach is tmp + 1, so 3 gives 4; a tmp of 0 or below counts as 10 and gives 11. The push
	// is a tenth of the Celsius temperature: 20 degrees give 2 and -20 give -2, which pulls.
	const Case cases[] = {
		{ 0, 293.15f, 11, 2.0f },
		{ 3, 293.15f, 4, 2.0f },
		{ -5, 293.15f, 11, 2.0f },
		{ 3, 253.15f, 4, -2.0f },
		// A reach of INT_MAX + 1 ends at the world's edge.
		{ INT_MAX, 293.15f, XRES - 1 - 100, 2.0f },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int emitter = Add(PT_FRAY, 100, 100);
		sim->parts[emitter].tmp = c.tmp;
		sim->parts[emitter].temp = c.temp;
		// The spark sits on the left, so the force goes out to the right, where the row of
		// particles lies.
		Spark(PT_METL, 99, 100, 1);
		for (int x = 101; x < XRES; x++)
		{
			// The brick stands inside the reach in each row of the table. It must neither move nor
			// shield the dust behind it.
			Add(x == 103 ? PT_BRCK : PT_DUST, x, 100);
		}
		Update(emitter);
		SCOPED_TRACE(testing::Message() << "tmp " << c.tmp);
		int reached = 0;
		for (int x = 101; x < XRES; x++)
		{
			const Particle &part = sim->parts[ID(sim->pmap[100][x])];
			if (part.vx != 0.0f)
			{
				EXPECT_LE(x - 100, c.reach);
				EXPECT_FLOAT_EQ(part.vx, c.push);
				EXPECT_EQ(part.vy, 0.0f);
				reached = x - 100;
			}
		}
		// The loop forbids any push beyond the reach, and this makes sure that the farthest push
		// lands exactly on it.
		EXPECT_EQ(reached, c.reach);
		EXPECT_EQ(sim->parts[ID(sim->pmap[100][103])].vx, 0.0f) << "solids feel nothing";
	}
}

TEST_F(ForceTest, RepellerPushesNonSolidsOfItsCtypeAtElevenRandomCells)
{
	struct Case
	{
		float temp;
		int ctype;
	};
	// The strengths are 100, 100 for sand only, -100, which attracts, and 0, which moves nothing
	// but must still use up the same draws.
	const Case cases[] = { { 373.15f, 0 }, { 373.15f, PT_SAND }, { 173.15f, 0 }, { 273.15f, 0 } };
	const int kinds[] = { PT_DUST, PT_SAND, PT_BRCK };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int repeller = Add(PT_RPEL, 100, 100);
		sim->parts[repeller].temp = c.temp;
		sim->parts[repeller].ctype = c.ctype;
		for (int dx = -10; dx <= 10; dx++)
		{
			for (int dy = -10; dy <= 10; dy++)
			{
				if (dx || dy)
				{
					// The sum of the offsets goes down to -20, and a negative remainder would
					// index before the array, so 30, a multiple of 3, is added first.
					Add(kinds[(dx + dy + 30) % 3], 100 + dx, 100 + dy);
				}
			}
		}
		// Taken after the scene is filled, so that draws made by the creations are not replayed.
		RNG replay = Replay();
		float expectedX[21][21]{};
		float expectedY[21][21]{};
		float strength = c.temp - 273.15f;
		for (int k = 0; k < 11; k++)
		{
			int dx = replay.Between(-10, 10);
			int dy = replay.Between(-10, 10);
			int kind = kinds[(dx + dy + 30) % 3];
			// A cell is skipped only after both of its coordinates were drawn, which keeps the
			// replay in step with the element.
			if ((!dx && !dy) || kind == PT_BRCK || (c.ctype && kind != c.ctype))
			{
				continue;
			}
			auto sign = [](int d) { return d > 0 ? 0.1 : (d < 0 ? -0.1 : 0.0); };
			// References, because the same cell may be drawn more than once and its pushes add up.
			float &vx = expectedX[dx + 10][dy + 10];
			float &vy = expectedY[dx + 10][dy + 10];
			// The sum is made in double and rounded to float after each push, since the results
			// are compared exactly below.
			vx = float(vx + double(strength) * sign(dx));
			vy = float(vy + double(strength) * sign(dy));
		}
		Update(repeller);
		// Eleven cells with two coordinates each; equal states show that no draw was added or left
		// out.
		EXPECT_EQ(sim->rng.GetState(), replay.GetState()) << "22 draws";
		for (int dx = -10; dx <= 10; dx++)
		{
			for (int dy = -10; dy <= 10; dy++)
			{
				const Particle &part = sim->parts[ID(sim->pmap[100 + dy][100 + dx])];
				EXPECT_EQ(part.vx, expectedX[dx + 10][dy + 10]) << c.temp << " at " << dx << ", " << dy;
				EXPECT_EQ(part.vy, expectedY[dx + 10][dy + 10]) << c.temp << " at " << dx << ", " << dy;
			}
		}
	}
}

TEST_F(ForceTest, RepellerAtTheFreezingPointMovesNothing)
{
	int repeller = Add(PT_RPEL, 100, 100);
	sim->parts[repeller].temp = 273.15f;
	Fill(PT_DUST, 90, 90, 110, 99);
	Update(repeller);
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		EXPECT_EQ(sim->parts[i].vx, 0.0f);
		EXPECT_EQ(sim->parts[i].vy, 0.0f);
	}
	EXPECT_TRUE(catalog.elements[PT_RPEL].CtypeDraw(sim.get(), repeller, PT_DUST, 0));
	EXPECT_EQ(sim->parts[repeller].ctype, PT_DUST);
}

TEST_F(ForceTest, DamageBombGoesOffOnAnythingButItsOwnKindDiamondAndClones)
{
	struct Case
	{
		int neighbour;
		bool explodes;
	};
	const Case cases[] = {
		{ PT_DMG, false }, { PT_EMBR, false }, { PT_DMND, false }, { PT_CLNE, false }, { PT_PCLN, false },
		{ PT_BCLN, false }, { PT_STNE, true }, { PT_BOMB, true },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int bomb = Add(PT_DMG, 100, 100);
		Add(c.neighbour, 99, 101);
		// The update returns 1 when the bomb has removed itself and 0 while it is still there.
		EXPECT_EQ(Update(bomb), c.explodes ? 1 : 0) << c.neighbour;
		EXPECT_EQ(sim->parts[bomb].type, c.explodes ? 0 : PT_DMG) << c.neighbour;
	}
}

TEST_F(ForceTest, DamageBombThrowsEverythingBelowTwentySixCellsOutward)
{
	int bomb = Add(PT_DMG, 200, 200);
	// Diamond alone would not set the bomb off; the stone on the other side does.
	Add(PT_DMND, 201, 200);
	Add(PT_STNE, 199, 200);
	// At 25.96 cells and at exactly 26.
	int inside = Add(PT_DUST, 225, 207);
	// The squares are 24 * 24 + 10 * 10 = 676 = 26 * 26, so this one lies exactly on the limit,
	// which is excluded. For the inner one they are 625 + 49 = 674.
	int outside = Add(PT_DUST, 224, 210);
	int above = Add(PT_DUST, 200, 180);
	float airBefore = Pressure(225, 207);
	Update(bomb);
	// The speed is 7 whatever the distance, split along the line from the bomb, so at (25, 7) the
	// particle gets about 6.74 across and 1.89 down.
	double angle = std::atan2(7.0, 25.0);
	EXPECT_FLOAT_EQ(sim->parts[inside].vx, float(7.0 * std::cos(angle)));
	EXPECT_FLOAT_EQ(sim->parts[inside].vy, float(7.0 * std::sin(angle)));
	EXPECT_EQ(sim->parts[outside].vx, 0.0f);
	EXPECT_NEAR(sim->parts[above].vy, -7.0f, 1e-5f);
	EXPECT_NEAR(sim->parts[above].vx, 0.0f, 1e-5f);
	EXPECT_FLOAT_EQ(Pressure(225, 207), airBefore + 1.0f);
	EXPECT_FLOAT_EQ(sim->velocityX[207 / CELL][225 / CELL], float(7.0 * std::cos(angle)));
	EXPECT_EQ(Pressure(224, 210) == 0.0f, true) << "no particle, no push";
}

TEST_F(ForceTest, DamageBombBreaksWhatItHits)
{
	struct Case
	{
		int type;
		int broken;
		int ctype;
	};
	// Tungsten breaks into the same type as PT_BMTL and keeps its origin in ctype. Dust has
	// nothing to break into and stays. The brick's result is read from its element record, so the
	// row follows that record.
	const Case cases[] = {
		{ PT_BMTL, PT_BRMT, 0 }, { PT_GLAS, PT_BGLA, 0 }, { PT_COAL, PT_BCOL, 0 }, { PT_QRTZ, PT_PQRT, 0 },
		{ PT_WOOD, PT_SAWD, 0 }, { PT_TUNG, PT_BRMT, PT_TUNG }, { PT_DUST, PT_DUST, 0 },
		{ PT_BRCK, catalog.elements[PT_BRCK].HighPressureTransition, 0 },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int bomb = Add(PT_DMG, 100, 100);
		// The stone only triggers the bomb; the particle under test stands 10 cells away, well
		// inside the blast.
		Add(PT_STNE, 101, 100);
		int hit = Add(c.type, 110, 100);
		Update(bomb);
		EXPECT_EQ(sim->parts[hit].type, c.broken) << c.type;
		if (c.ctype)
		{
			EXPECT_EQ(sim->parts[hit].ctype, c.ctype);
		}
	}
	// A negative entry would name no element to break into, which would leave the brick's row
	// without meaning.
	EXPECT_GE(catalog.elements[PT_BRCK].HighPressureTransition, 0) << "the table row above breaks by its record";
}

TEST_F(ForceTest, DamageBombFlaresLikeABomb)
{
	int bomb = Add(PT_DMG, 100, 100);
	Look look = LookOf(bomb);
	EXPECT_TRUE(look.pixelMode & PMODE_FLARE);
	EXPECT_EQ(look.result, 1);
}

TEST_F(ForceTest, EmittersBombsAndRaysAreQuietAmongTheirOwnKind)
{
	struct Case
	{
		int type;
		int ctype;
	};
	const Case cases[] = { { PT_FRAY, 0 }, { PT_DMG, 0 }, { PT_CRAY, 0 }, { PT_CRAY, PT_DUST } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		const Element &element = catalog.elements[c.type];
		EXPECT_EQ(element.QuietAmongOwnKind, element.Update) << c.type;
		// The centre of this 3 by 3 block has eight neighbours of its own type, which is the
		// situation the flag is about.
		Fill(c.type, 99, 99, 101, 101);
		// The ctype is given to the whole block, so that the ray is tried both with and without
		// one set.
		for (int i = 0; i <= sim->lastActiveIndex; i++)
		{
			sim->parts[i].ctype = c.ctype;
		}
		std::uint64_t before = WorldHash(*sim);
		EXPECT_EQ(Update(ID(sim->pmap[100][100])), 0);
		EXPECT_EQ(WorldHash(*sim), before) << c.type << " " << c.ctype;
	}
}
