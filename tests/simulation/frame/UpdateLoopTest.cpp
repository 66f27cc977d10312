/*
 * Checks what one pass of StepParticles does to a particle: removal at borders and in walls,
 * freezing in stasis, heat exchange, transitions, sparking, element callbacks and movement. Tests
 * write straight into the particle array and the per-block grids, run a pass and compare the same
 * index afterwards. The two arguments are a half-open index range: the heat tests that step a
 * single particle can work out its average by hand, while the others run everything. Grids are
 * indexed row first with blocks of 4 cells, so cells 100..103 lie in block 25.
 */
#include "FrameTestSupport.h"
#include <limits>

namespace
{
	using UpdateLoopTest = FrameTest;

	struct BorderCase
	{
		// Written into the particle after it was created at a valid cell, so that values no cell
		// can have, such as NaN, reach the pass.
		float x;
		bool survives;
	};

	void PrintTo(const BorderCase &c, std::ostream *os)
	{
		*os << "x" << c.x;
	}

	class BorderTest : public FrameTest, public ::testing::WithParamInterface<BorderCase>
	{
	};

	struct WallCase
	{
		const char *name;
		int wall;
		// Goes into elecMap for the block of the wall; an EWALL removes dust at 0 and lets it live
		// at 5.
		int charge;
		int type;
		bool survives;
	};

	void PrintTo(const WallCase &c, std::ostream *os)
	{
		*os << c.name;
	}

	class WallTest : public FrameTest, public ::testing::WithParamInterface<WallCase>
	{
	};
}

TEST_P(BorderTest, ParticlesOutsideTheLiveAreaAreRemoved)
{
	MakeInert(PT_DMND);
	int i = Add(PT_DMND, 4, 100);
	sim->parts[i].x = GetParam().x;
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_EQ(sim->parts[i].type != 0, GetParam().survives);
	// The index is recorded even when the pass removed the particle.
	EXPECT_EQ(sim->lastUpdatedID, i);
}

INSTANTIATE_TEST_SUITE_P(Positions, BorderTest,
	::testing::Values(BorderCase{ 3.6f, true }, BorderCase{ 3.4f, false }, BorderCase{ 607.4f, true },
		BorderCase{ 607.6f, false }, BorderCase{ std::numeric_limits<float>::quiet_NaN(), false },
		BorderCase{ 1e30f, false }));

TEST_P(WallTest, WallsKeepOutWhatTheyDoNotLetThrough)
{
	const WallCase &param = GetParam();
	sim->wallMap[25][25] = std::uint8_t(param.wall);
	sim->elecMap[25][25] = std::uint8_t(param.charge);
	int i = Add(param.type, 101, 101);
	sim->StepParticles(0, MAX_PARTS);
	// Comparing with the original type, not with zero, also fails a particle that lived on as
	// something else.
	EXPECT_EQ(sim->parts[i].type == param.type, param.survives);
}

INSTANTIATE_TEST_SUITE_P(Walls, WallTest,
	::testing::Values(WallCase{ "LiquidWallWater", WL_ALLOWLIQUID, 0, PT_WATR, true },
		WallCase{ "LiquidWallDust", WL_ALLOWLIQUID, 0, PT_DUST, false },
		WallCase{ "PowderWallDust", WL_ALLOWPOWDER, 0, PT_DUST, true },
		WallCase{ "PowderWallWater", WL_ALLOWPOWDER, 0, PT_WATR, false },
		WallCase{ "GasWallGas", WL_ALLOWGAS, 0, PT_GAS, true },
		WallCase{ "GasWallWater", WL_ALLOWGAS, 0, PT_WATR, false },
		WallCase{ "EnergyWallDust", WL_ALLOWENERGY, 0, PT_DUST, false },
		WallCase{ "PlainWallDust", WL_WALL, 0, PT_DUST, false },
		WallCase{ "PlainWallStickman", WL_WALL, 0, PT_STKM, true },
		WallCase{ "AirWallStone", WL_ALLOWAIR, 0, PT_STNE, false },
		WallCase{ "ConductorDust", WL_WALLELEC, 0, PT_DUST, false },
		WallCase{ "UnchargedEwall", WL_EWALL, 0, PT_DUST, false },
		WallCase{ "ChargedEwall", WL_EWALL, 5, PT_DUST, true },
		WallCase{ "StreamDust", WL_STREAM, 0, PT_DUST, true }),
	[](const ::testing::TestParamInfo<WallCase> &info) { return info.param.name; });

TEST_F(UpdateLoopTest, UnchargedStasisFreezesEverything)
{
	sim->wallMap[25][25] = WL_STASIS;
	int i = Add(PT_WATR, 101, 101);
	sim->parts[i].temp = 500.0f;
	sim->parts[i].vx = 1.0f;
	Particle before = sim->parts[i];
	RNG::State rngBefore = sim->rng.GetState();
	sim->StepParticles(0, MAX_PARTS);
	// The whole particle is compared byte by byte, so no field may change. The generator state
	// below shows that not even a random number was drawn, and the air velocity that the moving
	// particle did not drag the air along.
	EXPECT_EQ(std::memcmp(&before, &sim->parts[i], sizeof(Particle)), 0);
	EXPECT_EQ(sim->rng.GetState(), rngBefore);
	EXPECT_EQ(sim->velocityX[25][25], 0.0f);

	// The same particle, still at 500, goes through the pass again with only the charge changed.
	sim->elecMap[25][25] = 8;
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_NE(sim->parts[i].type, PT_WATR) << "charged stasis lets hot water boil";
}

TEST_F(UpdateLoopTest, DetectorWallIsChargedByAParticleInside)
{
	sim->wallMap[25][25] = WL_DETECT;
	Add(PT_DMND, 101, 101);
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_EQ(sim->elecMap[25][25], 16);
}

TEST_F(UpdateLoopTest, HeatConductZeroNeverConductsNorChangesByTemperature)
{
	catalog.elements[PT_WATR].HeatConduct = 0;
	int water = Add(PT_WATR, 100, 100);
	int metal = Add(PT_METL, 101, 100);
	sim->parts[water].temp = 500.0f;
	sim->parts[metal].temp = 300.0f;
	for (int k = 0; k < 50; k++)
	{
		sim->StepParticles(0, MAX_PARTS);
	}
	// Far above its boiling point the water stays water: a zero rate switches off the temperature
	// transition as well as the exchange.
	EXPECT_EQ(sim->parts[water].type, PT_WATR);
	EXPECT_FLOAT_EQ(sim->parts[water].temp, 500.0f);
	EXPECT_FLOAT_EQ(sim->parts[metal].temp, 300.0f);
}

TEST_F(UpdateLoopTest, InsulatorsTakeNoPartInTheAverage)
{
	catalog.elements[PT_METL].HeatConduct = 255;
	int hot = Add(PT_METL, 100, 100);
	int insulator = Add(PT_INSL, 101, 100);
	int heatSwitch = Add(PT_HSWC, 99, 100);
	int cold = Add(PT_METL, 100, 101);
	sim->parts[hot].temp = 600.0f;
	sim->parts[insulator].temp = 300.0f;
	sim->parts[heatSwitch].temp = 300.0f;
	sim->parts[cold].temp = 200.0f;
	sim->StepParticles(hot, hot + 1);
	EXPECT_FLOAT_EQ(sim->parts[insulator].temp, 300.0f);
	EXPECT_FLOAT_EQ(sim->parts[heatSwitch].temp, 300.0f) << "HSWC with life other than 10 insulates";
	// Only the two metals count: (600 + 200) / 2 = 400. With both insulators included it would be
	// 350. The step of the hot particle writes the average to the cold one too.
	EXPECT_FLOAT_EQ(sim->parts[hot].temp, 400.0f);
	EXPECT_FLOAT_EQ(sim->parts[cold].temp, 400.0f);
}

TEST_F(UpdateLoopTest, SurroundedByItsOwnKindTheParticleTypesDecideNotTheMap)
{
	catalog.elements[PT_METL].HeatConduct = 255;
	Fill(PT_METL, 99, 99, 101, 101);
	int centre = ID(sim->pmap[100][100]);
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		sim->parts[i].temp = i == centre ? 900.0f : 300.0f;
	}
	// Every map entry around says METL, but one particle has become an insulator.
	int changed = ID(sim->pmap[99][101]);
	sim->parts[changed].type = PT_INSL;
	sim->StepParticles(centre, centre + 1);
	EXPECT_FLOAT_EQ(sim->parts[changed].temp, 300.0f);
	// The centre and seven metal neighbours share (900 + 2100) / 8 = 375. Counting the changed
	// particle as an eighth neighbour would give about 366.7.
	EXPECT_FLOAT_EQ(sim->parts[centre].temp, (900.0f + 7 * 300.0f) / 8.0f);
	EXPECT_FLOAT_EQ(sim->parts[ID(sim->pmap[101][99])].temp, (900.0f + 7 * 300.0f) / 8.0f);
}

TEST_F(UpdateLoopTest, ExcludedPairsDoNotExchangeHeat)
{
	struct Pair
	{
		int a;
		int b;
		int bTmp;
		bool exchanges;
	};
	// FILT and BRAY appear in both orders because the exclusion must hold whichever of the two is
	// stepped. The last pair is the control, showing that this setup does exchange heat when
	// nothing excludes it.
	const Pair pairs[] = {
		{ PT_FILT, PT_BRAY, 0, false },
		{ PT_BRAY, PT_FILT, 0, false },
		{ PT_FILT, PT_BIZR, 0, false },
		{ PT_FILT, PT_HSWC, 1, false },
		{ PT_FILT, PT_METL, 0, true },
	};
	for (const Pair &pair : pairs)
	{
		sim->ClearAll();
		catalog.elements[pair.a].HeatConduct = 255;
		int a = Add(pair.a, 100, 100);
		int b = Add(pair.b, 101, 100);
		sim->parts[a].temp = 500.0f;
		sim->parts[b].temp = 300.0f;
		sim->parts[b].tmp = pair.bTmp;
		// HSWC insulates unless its life is 10, so this leaves its tmp of 1 as the reason for the
		// exclusion.
		sim->parts[b].life = 10;
		sim->StepParticles(a, a + 1);
		EXPECT_EQ(sim->parts[b].temp != 300.0f, pair.exchanges) << pair.a << " with " << pair.b;
	}
}

TEST_F(UpdateLoopTest, BoilingPointRisesWithPressure)
{
	catalog.elements[PT_WATR].HeatConduct = 255;
	// At pressure 1.0 the boiling point lies between these two temperatures.
	const std::pair<float, int> cases[] = { { 373.0f, PT_WATR }, { 376.0f, PT_WTRV } };
	for (auto [temp, expected] : cases)
	{
		sim->ClearAll();
		int i = Add(PT_WATR, 100, 100);
		sim->parts[i].temp = temp;
		sim->pressure[25][25] = 1.0f;
		sim->StepParticles(0, MAX_PARTS);
		EXPECT_EQ(sim->parts[i].type, expected) << temp;
	}
}

TEST_F(UpdateLoopTest, TransitionedParticleDoesNotMoveThisFrame)
{
	catalog.elements[PT_WATR].HeatConduct = 255;
	int i = Add(PT_WATR, 100, 100);
	sim->parts[i].temp = 400.0f;
	sim->parts[i].vy = 5.0f;
	sim->StepParticles(0, MAX_PARTS);
	ASSERT_EQ(sim->parts[i].type, PT_WTRV);
	// A move would have carried it to about 105. The map must already show the new type at the old
	// cell.
	EXPECT_FLOAT_EQ(sim->parts[i].y, 100.0f);
	EXPECT_EQ(TypeAt(100, 100), PT_WTRV);
}

TEST_F(UpdateLoopTest, ConductorNextToChargedConductiveWallIsSparked)
{
	// Block column 24 covers cells 96..99, directly left of the metal at 100. Row 101 is inside
	// its block, so only the left edge counts.
	sim->wallMap[25][24] = WL_WALLELEC;
	sim->elecMap[25][24] = 12;
	int i = Add(PT_METL, 100, 101);
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_EQ(sim->parts[i].type, PT_SPRK);
	EXPECT_EQ(sim->parts[i].ctype, PT_METL);
	EXPECT_EQ(sim->parts[i].life, 4);
}

TEST_F(UpdateLoopTest, ConductorIsSparkedOnlyFromTheBlockBeyondItsNearestBlockEdge)
{
	// Cells 100..103 form block 25 in both directions. A cell on the first or last row or
	// column of its block looks into the block beyond that edge, one inside at its own.
	auto shift = [](int place) {
		// With 4 cells to a block, places 0, 1, 2, 3 give -1, 0, 0, 1. The corner cell 0, 0
		// therefore looks only into the diagonal block, not into the one above or to the left.
		return place == 0 ? -1 : place == CELL - 1 ? 1 : 0;
	};
	for (int cy = 0; cy < CELL; cy++)
	{
		for (int cx = 0; cx < CELL; cx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				for (int dx = -1; dx <= 1; dx++)
				{
					// No wall is set: the charge alone decides. One of the nine blocks around and
					// including block 25 is charged at a time, and exactly one of them may spark a
					// given cell.
					sim->elecMap[25 + dy][25 + dx] = 12;
					int i = Add(PT_METL, 100 + cx, 100 + cy);
					sim->StepParticles(0, MAX_PARTS);
					EXPECT_EQ(sim->parts[i].type == PT_SPRK, dx == shift(cx) && dy == shift(cy))
						<< "cell " << cx << ", " << cy << " of its block, charge in block " << dx << ", " << dy;
					// Both are undone before the next combination, since a leftover charge could
					// spark a later particle from the wrong block.
					sim->RemoveParticle(i);
					sim->elecMap[25 + dy][25 + dx] = 0;
				}
			}
		}
	}
}

TEST_F(UpdateLoopTest, PressureSetsOffExplosives)
{
	int i = Add(PT_PLEX, 100, 100);
	sim->pressure[25][25] = 3.0f;
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_EQ(sim->parts[i].type, PT_FIRE);
	EXPECT_GE(sim->parts[i].life, 120);
	// The explosion adds 0.25 to the pressure of its block.
	EXPECT_FLOAT_EQ(sim->pressure[25][25], 3.25f);
}

TEST_F(UpdateLoopTest, ElementUpdateRunsAfterTheEngineSteps)
{
	// Update takes a plain function, so the lambda cannot capture and counts through statics. They
	// outlive a run of the test, hence the reset before use.
	static int calls;
	static int seenType;
	calls = 0;
	catalog.elements[PT_DMND].Update = [](Simulation *, int i, int, int, int, int, Particle *parts, int(*)[XRES]) -> int {
		calls++;
		seenType = parts[i].type;
		return 1;
	};
	int i = Add(PT_DMND, 100, 100);
	sim->parts[i].vx = 3.0f;
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(seenType, PT_DMND);
	// With vx at 3 a move would have taken it to about 103.
	EXPECT_FLOAT_EQ(sim->parts[i].x, 100.0f) << "a non-zero result skips the movement";
}

TEST_F(UpdateLoopTest, FrameRenderCountsDownAfterEachPass)
{
	sim->paused = 1;
	sim->frameRender = 2;
	// An empty range updates no particle but still counts as a pass. The counter goes 2, 1, 0 and
	// then stays at 0.
	sim->StepParticles(0, 0);
	EXPECT_EQ(sim->frameRender, 1);
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_EQ(sim->frameRender, 0);
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_EQ(sim->frameRender, 0);
}

TEST_F(UpdateLoopTest, NewTypeUpdatesInTheFrameOfItsTransition)
{
	static int wtrvUpdates;
	wtrvUpdates = 0;
	catalog.elements[PT_WTRV].Update = [](Simulation *, int, int, int, int, int, Particle *, int(*)[XRES]) -> int {
		wtrvUpdates++;
		return 0;
	};
	catalog.elements[PT_WATR].HeatConduct = 255;
	int i = Add(PT_WATR, 100, 100);
	sim->parts[i].temp = 400.0f;
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_EQ(sim->parts[i].type, PT_WTRV);
	// The particle began the pass as water, so the callback has to be looked up by the type it has
	// after the transition.
	EXPECT_EQ(wtrvUpdates, 1);
}

TEST_F(UpdateLoopTest, QuietCallbackIsSkippedOnlyAmongItsOwnKind)
{
	static int calls;
	// A callback marked quiet among its own kind, counting the calls it gets.
	auto counting = [](Simulation *, int, int, int, int, int, Particle *, int(*)[XRES]) -> int {
		calls++;
		return 0;
	};
	catalog.elements[PT_DMND].Update = counting;
	// The skip depends on both fields holding the same function. The later lambda has the same
	// body but is another function, so all nine particles call it although this field is still
	// set.
	catalog.elements[PT_DMND].QuietAmongOwnKind = counting;
	Fill(PT_DMND, 99, 99, 101, 101);
	calls = 0;
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_EQ(calls, 8) << "only the centre has nothing but diamond around it";

	// A callback that replaced the quiet one (as a script does) is always called.
	catalog.elements[PT_DMND].Update = [](Simulation *, int, int, int, int, int, Particle *, int(*)[XRES]) -> int {
		calls++;
		return 0;
	};
	calls = 0;
	sim->StepParticles(0, MAX_PARTS);
	EXPECT_EQ(calls, 9);
}
