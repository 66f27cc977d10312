/*
 * Checks how a particle gets from one cell to another: the gravity that acts on it, the path
 * planned from its velocity, the move itself, and what it does when the way is blocked. PlanMove
 * gives the wanted end (fin) and the last free point before it (clear), and MoveParticle takes a
 * particle through a whole move, including bounces, slides and sideways walks. After a move, the
 * position in parts and the entry in pmap must agree, so many tests check both. Single draws of
 * the random generator are checked too, because an extra one would shift all later random results.
 * Energy particles are tested with replaced element hooks.
 */
#include "FrameTestSupport.h"
#include "simulation/ElementHooks.h"

namespace
{
	using MovementTest = FrameTest;

	struct EdgeCase
	{
		int edgeMode;
		float fromX;
		float toX;
		// 1 for a particle that has moved, -1 for one that was removed; landedX counts only for 1.
		int result;
		float landedX;
	};

	void PrintTo(const EdgeCase &c, std::ostream *os)
	{
		*os << "edge" << c.edgeMode << "_from" << c.fromX << "_to" << c.toX;
	}

	class EdgeModeTest : public FrameTest, public ::testing::WithParamInterface<EdgeCase>
	{
	};

	struct GravityCase
	{
		int mode;
		int x;
		int y;
		float gx;
		float gy;
	};

	void PrintTo(const GravityCase &c, std::ostream *os)
	{
		*os << "mode" << c.mode << "_at" << c.x << "," << c.y;
	}

	class GravityModeTest : public FrameTest, public ::testing::WithParamInterface<GravityCase>
	{
	};

	struct ReachCase
	{
		bool stagnant;
		int gap;
		bool moves;
		// The row of the empty cells: the particle's own, or the one below it.
		int gapRow = 200;
	};

	void PrintTo(const ReachCase &c, std::ostream *os)
	{
		*os << (c.stagnant ? "stagnant" : "moving") << "_gap" << c.gap << "_row" << c.gapRow;
	}

	class LiquidReachTest : public FrameTest, public ::testing::WithParamInterface<ReachCase>
	{
	};

	// One kind of wall laid across the run on both sides, and whether the particle gets beyond it.
	struct RunWallCase
	{
		int wall;
		bool moves;
	};

	void PrintTo(const RunWallCase &c, std::ostream *os)
	{
		*os << "wall" << c.wall;
	}

	class LiquidRunWallTest : public FrameTest, public ::testing::WithParamInterface<RunWallCase>
	{
	};

	struct InCellCase
	{
		int type;
		bool waterE;
		int draws;
	};

	void PrintTo(const InCellCase &c, std::ostream *os)
	{
		*os << "type" << c.type << (c.waterE ? "_equalising" : "");
	}

	class InCellMoveTest : public FrameTest, public ::testing::WithParamInterface<InCellCase>
	{
	};

	struct RestingCase
	{
		int below;
		int wall;
		int edgeMode;
		bool sinks;
	};

	void PrintTo(const RestingCase &c, std::ostream *os)
	{
		*os << "below" << c.below << "_wall" << c.wall << "_edge" << c.edgeMode;
	}

	class RestingPowderTest : public FrameTest, public ::testing::WithParamInterface<RestingCase>
	{
	};
}

TEST_P(EdgeModeTest, MovesAcrossTheBorderWrapOrRemove)
{
	const EdgeCase &param = GetParam();
	sim->edgeMode = param.edgeMode;
	int x = CellCoordinate(param.fromX);
	int i = Add(PT_DMND, x, 200);
	sim->parts[i].x = param.fromX;
	EXPECT_EQ(sim->PerformMove(i, x, 200, param.toX, 200.0f), param.result);
	if (param.result == 1)
	{
		EXPECT_NEAR(sim->parts[i].x, param.landedX, 1e-4f);
		int landed = CellCoordinate(param.landedX);
		EXPECT_EQ(sim->pmap[200][landed], PMAP(i, PT_DMND));
		EXPECT_EQ(sim->pmap[200][x], 0);
	}
	else
	{
		EXPECT_EQ(sim->parts[i].type, 0);
		EXPECT_EQ(sim->pmap[200][x], 0);
	}
}

// The live columns are 4 to 607, a width of 604. 607.6 rounds to column 608, which is outside, and
// wraps to 607.6 - 604 = 3.6, back in column 4; 3.4 rounds to column 3 and wraps to 607.4. Under
// EDGE_VOID the same two moves remove the particle.
INSTANTIATE_TEST_SUITE_P(Edges, EdgeModeTest,
	::testing::Values(EdgeCase{ EDGE_LOOP, 607.0f, 607.6f, 1, 3.6f }, EdgeCase{ EDGE_LOOP, 4.0f, 3.4f, 1, 607.4f },
		EdgeCase{ EDGE_VOID, 607.0f, 607.6f, -1, 0.0f }, EdgeCase{ EDGE_VOID, 4.0f, 3.4f, -1, 0.0f }));

TEST_F(MovementTest, LoopWrapKeepsPositionsInsideTheLiveArea)
{
	EXPECT_NEAR(WrapLoopX(607.6f), 3.6f, 1e-4f);
	EXPECT_NEAR(WrapLoopX(3.4f), 607.4f, 1e-4f);
	EXPECT_NEAR(WrapLoopY(379.6f), 3.6f, 1e-4f);
	EXPECT_NEAR(WrapLoopY(3.4f), 379.4f, 1e-4f);
	EXPECT_FLOAT_EQ(WrapLoopX(300.0f), 300.0f);
	// Far more than one width outside: adding 604 once would still leave it negative.
	EXPECT_EQ(CellCoordinate(WrapLoopX(-5000.25f)) >= CELL, true);
}

TEST_P(GravityModeTest, GravityFollowsTheMode)
{
	const GravityCase &param = GetParam();
	sim->gravityMode = param.mode;
	sim->customGravityX = 0.5f;
	sim->customGravityY = -2.0f;
	Vec2<float> g = sim->GravityAt(param.x, param.y, 0.1f, 0.0f);
	EXPECT_NEAR(g.x, param.gx, 1e-6f);
	EXPECT_NEAR(g.y, param.gy, 1e-6f);
}

// Radial gravity points at (306, 192) and is zero there. Ten columns to the right of it, the pull
// is 0.1 * 10 / (0.01 - 10), about -0.1, so to the left. Custom gravity scales the set vector by
// the element's 0.1, giving 0.05 and -0.2. The unknown mode 7 acts like vertical gravity.
INSTANTIATE_TEST_SUITE_P(Modes, GravityModeTest,
	::testing::Values(GravityCase{ GRAV_VERTICAL, 100, 100, 0.0f, 0.1f }, GravityCase{ GRAV_OFF, 100, 100, 0.0f, 0.0f },
		GravityCase{ GRAV_RADIAL, 306, 192, 0.0f, 0.0f },
		GravityCase{ GRAV_RADIAL, 316, 192, 0.1f * 10.0f / (0.01f - 10.0f), 0.0f },
		GravityCase{ GRAV_CUSTOM, 5, 5, 0.05f, -0.2f }, GravityCase{ 7, 100, 100, 0.0f, 0.1f }));

TEST_F(MovementTest, NewtonianForceAddsScaledByTheElement)
{
	sim->EnableNewtonianGravity(true);
	sim->gravityOutput.forceX[10][20] = 2.0f;
	sim->gravityOutput.forceY[10][20] = -1.0f;
	// Cell (81, 41) lies in block (20, 10), whose force was set above. The factor 0.5 scales it to
	// (1, -0.5), and the vertical 0.1 is added to that.
	Vec2<float> g = sim->GravityAt(81, 41, 0.1f, 0.5f);
	EXPECT_FLOAT_EQ(g.x, 1.0f);
	EXPECT_FLOAT_EQ(g.y, 0.1f - 0.5f);
}

TEST_F(MovementTest, NoPathIsWalkedBelowASpeedOfTwo)
{
	MakeInert(PT_DUST);
	int i = Add(PT_DUST, 100, 100);
	Add(PT_DMND, 100, 101);
	// From 100 this ends at 101.5, which rounds to row 102, past the diamond in row 101.
	sim->parts[i].vy = 1.5f;
	Simulation::MovePlan plan = sim->PlanMove(i, 100, 100);
	EXPECT_EQ(plan.finY, 102);
	EXPECT_EQ(plan.clearY, 100);
	sim->StepParticles(i, i + 1);
	EXPECT_FLOAT_EQ(sim->parts[i].y, 101.5f) << "the diamond in between is never tested";
	EXPECT_EQ(TypeAt(100, 102), PT_DUST);
}

TEST_F(MovementTest, FastParticlesAreClampedAndStopAtTheFirstBlockingCell)
{
	int i = Add(PT_DUST, 100, 100);
	Add(PT_DMND, 300, 100);
	sim->parts[i].vx = 30000.0f;
	Simulation::MovePlan plan = sim->PlanMove(i, 100, 100);
	EXPECT_FLOAT_EQ(plan.vx, MAX_VELOCITY);
	EXPECT_EQ(plan.finX, 300);
	// The path is walked two cells at a time, so the last free point before column 300 is 298, not
	// 299.
	EXPECT_EQ(plan.clearX, 298);
	EXPECT_FLOAT_EQ(plan.clearXf, 298.0f);
}

TEST_F(MovementTest, FreePathEndsAtPositionPlusVelocity)
{
	int i = Add(PT_DUST, 100, 100);
	sim->parts[i].vx = 5.0f;
	sim->parts[i].vy = 2.5f;
	Simulation::MovePlan plan = sim->PlanMove(i, 100, 100);
	EXPECT_FLOAT_EQ(plan.finXf, 105.0f);
	EXPECT_FLOAT_EQ(plan.finYf, 102.5f);
	// The clear point is one step before the end. A step covers two cells along the faster axis:
	// (105, 102.5) less (2, 1) is (103, 101.5).
	EXPECT_FLOAT_EQ(plan.clearXf, 103.0f);
	EXPECT_FLOAT_EQ(plan.clearYf, 101.5f);
}

TEST_F(MovementTest, DetectorWallOnThePathIsChargedButNotByThePreview)
{
	sim->wallMap[25][27] = WL_DETECT;
	int i = Add(PT_DUST, 100, 101);
	sim->parts[i].vx = 20.0f;
	// The preview has to run first: PlanMove charges the wall, and after it a charge made by the
	// preview could not be told apart.
	sim->PlanMovePreview(i, 100, 101);
	EXPECT_EQ(sim->elecMap[25][27], 0);
	sim->PlanMove(i, 100, 101);
	EXPECT_EQ(sim->elecMap[25][27], 16);
}

TEST_F(MovementTest, GasBouncesOffAWallWithItsCollisionFactor)
{
	int i = Add(PT_GAS, 100, 100);
	Fill(PT_DMND, 102, 95, 102, 105);
	sim->parts[i].vx = 3.0f;
	sim->MoveParticle(i, 100, 100, 8, 8, {});
	// The blocked column 102 mirrored at the start column is 2 * 100 - 102 = 98; a quarter of a
	// cell is added on both axes.
	EXPECT_FLOAT_EQ(sim->parts[i].x, 98.25f);
	EXPECT_FLOAT_EQ(sim->parts[i].y, 100.25f);
	EXPECT_FLOAT_EQ(sim->parts[i].vx, 3.0f * catalog.elements[PT_GAS].Collision);
	EXPECT_FLOAT_EQ(sim->parts[i].vy, 0.0f);
}

TEST_F(MovementTest, SolidThatCannotMoveOrBounceLosesSpeed)
{
	catalog.elements[PT_DMND].Collision = -0.5f;
	int i = Add(PT_DMND, 100, 100);
	// Four strips build a 7 by 7 square of diamond around the particle and leave out its own cell,
	// because Add fails the test on a cell that is already taken.
	Fill(PT_DMND, 97, 97, 103, 99);
	Fill(PT_DMND, 97, 101, 103, 103);
	Fill(PT_DMND, 97, 100, 99, 100);
	Fill(PT_DMND, 101, 100, 103, 100);
	sim->parts[i].vx = 3.0f;
	sim->parts[i].vy = 1.0f;
	sim->MoveParticle(i, 100, 100, 0, 0, {});
	EXPECT_FLOAT_EQ(sim->parts[i].x, 100.0f);
	EXPECT_FLOAT_EQ(sim->parts[i].vx, -1.5f);
	EXPECT_FLOAT_EQ(sim->parts[i].vy, -0.5f);
}

TEST_F(MovementTest, SettledPowderIsMarkedStagnant)
{
	int i = Add(PT_DUST, 100, 100);
	// Blocks the cell below and both diagonals, so the dust has nowhere to slide.
	Fill(PT_DMND, 99, 101, 101, 101);
	sim->parts[i].vy = 1.0f;
	sim->MoveParticle(i, 100, 100, 5, 8, { 0.0f, 0.1f });
	EXPECT_FLOAT_EQ(sim->parts[i].y, 100.0f);
	EXPECT_TRUE(sim->parts[i].flags & FLAG_STAGNANT);
}

// A water particle at (150, 200) inside a block of water three rows deep on a diamond
// floor, with an empty cell `gap` columns away on both sides in its row or the row below.
TEST_P(LiquidReachTest, FallingWaterLooksSidewaysWithinItsReach)
{
	const ReachCase &param = GetParam();
	Fill(PT_WATR, 100, 199, 200, 201);
	Fill(PT_DMND, 99, 202, 201, 202);
	int centre = ID(sim->pmap[200][150]);
	// The gap is opened on both sides, so the test holds whichever side the particle tries first;
	// the checks below compare only the distance.
	sim->RemoveParticle(ID(sim->pmap[param.gapRow][150 - param.gap]));
	sim->RemoveParticle(ID(sim->pmap[param.gapRow][150 + param.gap]));
	Particle &part = sim->parts[centre];
	part.vy = 1.0f;
	if (param.stagnant)
	{
		part.flags |= FLAG_STAGNANT;
	}
	sim->MoveParticle(centre, 150, 200, 0, 0, { 0.0f, 0.1f });
	int landed = CellCoordinate(part.x);
	if (param.moves)
	{
		EXPECT_EQ(std::abs(landed - 150), param.gap);
		EXPECT_EQ(CellCoordinate(part.y), param.gapRow);
		EXPECT_EQ(sim->pmap[param.gapRow][landed], PMAP(centre, PT_WATR));
		EXPECT_EQ(sim->pmap[200][150], 0);
	}
	else
	{
		EXPECT_EQ(landed, 150);
		EXPECT_EQ(CellCoordinate(part.y), 200);
		EXPECT_TRUE(part.flags & FLAG_STAGNANT);
	}
	// The fall was blocked either way, so the speed takes the collision factor whether or not a
	// gap was found.
	EXPECT_FLOAT_EQ(part.vy, catalog.elements[PT_WATR].Collision * 1.0f);
}

// The limits are tested from both sides: a moving particle finds a gap 29 columns away but not 30,
// a stagnant one 9 but not 10. Both limits are repeated for a gap in the row below.
INSTANTIATE_TEST_SUITE_P(Reach, LiquidReachTest,
	::testing::Values(ReachCase{ false, 29, true }, ReachCase{ false, 30, false }, ReachCase{ true, 9, true },
		ReachCase{ true, 10, false }, ReachCase{ true, 1, true }, ReachCase{ true, 4, true }, ReachCase{ true, 5, true },
		ReachCase{ true, 8, true }, ReachCase{ false, 12, true }, ReachCase{ false, 25, true },
		ReachCase{ true, 1, true, 201 }, ReachCase{ true, 4, true, 201 }, ReachCase{ true, 9, true, 201 },
		ReachCase{ true, 10, false, 201 }, ReachCase{ false, 13, true, 201 }, ReachCase{ false, 29, true, 201 },
		ReachCase{ false, 30, false, 201 }));

// The sideways walk of a water particle inside a block of water: two wall blocks in the
// run on both sides, starting one and two cells away, and empty cells beyond them, 15
// columns away. The walk tries the walled cells, and goes on past them only through
// streams.
TEST_P(LiquidRunWallTest, FallingWaterWalksOnThroughStreamsOnly)
{
	const RunWallCase &param = GetParam();
	Fill(PT_WATR, 100, 199, 200, 201);
	Fill(PT_DMND, 99, 202, 201, 202);
	int centre = ID(sim->pmap[200][150]);
	sim->RemoveParticle(ID(sim->pmap[200][135]));
	sim->RemoveParticle(ID(sim->pmap[200][165]));
	// Columns 140 to 147 and 152 to 159.
	for (int bx : { 35, 36, 38, 39 })
	{
		// Block row 50 covers cell rows 200 to 203, so the particle's row is walled there, while
		// its own block, columns 148 to 151, stays open.
		sim->wallMap[50][bx] = std::uint8_t(param.wall);
	}
	Particle &part = sim->parts[centre];
	part.vy = 1.0f;
	sim->MoveParticle(centre, 150, 200, 0, 0, { 0.0f, 0.1f });
	int landed = CellCoordinate(part.x);
	if (param.moves)
	{
		EXPECT_EQ(std::abs(landed - 150), 15);
		EXPECT_EQ(sim->pmap[200][landed], PMAP(centre, PT_WATR));
	}
	else
	{
		EXPECT_EQ(landed, 150);
		EXPECT_TRUE(part.flags & FLAG_STAGNANT);
	}
}

// The case without a wall shows that the gap 15 columns away is within reach, so a failure to get
// there is due to the wall alone.
INSTANTIATE_TEST_SUITE_P(Walls, LiquidRunWallTest,
	::testing::Values(RunWallCase{ WL_STREAM, true }, RunWallCase{ WL_WALL, false }, RunWallCase{ WL_ALLOWLIQUID, false },
		RunWallCase{ 0, true }));

// A slow particle whose velocity ends within its own cell moves there and is no longer
// stagnant; only a liquid under the flood setting draws, for the flood.
TEST_P(InCellMoveTest, MoveWithinTheOwnCellIsTaken)
{
	const InCellCase &param = GetParam();
	sim->waterEEnabled = param.waterE;
	Fill(param.type, 98, 98, 102, 102);
	int i = ID(sim->pmap[100][100]);
	Particle &part = sim->parts[i];
	// The target (100.25, 99.625) still rounds to cell (100, 100), so no other cell is entered and
	// the speed must stay unchanged.
	part.vx = 0.25f;
	part.vy = -0.375f;
	part.flags |= FLAG_STAGNANT;
	RNG::State before = sim->rng.GetState();
	sim->MoveParticle(i, 100, 100, 0, 0, { 0.0f, 0.1f });
	EXPECT_FLOAT_EQ(part.x, 100.25f);
	EXPECT_FLOAT_EQ(part.y, 99.625f);
	EXPECT_FLOAT_EQ(part.vx, 0.25f);
	EXPECT_FLOAT_EQ(part.vy, -0.375f);
	EXPECT_FALSE(part.flags & FLAG_STAGNANT);
	EXPECT_EQ(sim->pmap[100][100], PMAP(i, param.type));
	// A second generator started from the saved state makes the expected number of draws; equal
	// states mean that the move drew exactly as often.
	RNG expected(before);
	for (int k = 0; k < param.draws; k++)
	{
		expected.Next();
	}
	EXPECT_EQ(sim->rng.GetState(), expected.GetState());
}

// Stone under the flood setting shows that the setting alone causes no draw; it takes a liquid as
// well.
INSTANTIATE_TEST_SUITE_P(Types, InCellMoveTest,
	::testing::Values(InCellCase{ PT_GAS, false, 0 }, InCellCase{ PT_DUST, false, 0 }, InCellCase{ PT_WATR, false, 0 },
		InCellCase{ PT_STNE, true, 0 }, InCellCase{ PT_WATR, true, 1 }));

// A slow dust particle enclosed in a pile of dust, with the cell below it holding `below`
// inside a block with `wall`: it settles unless it can take that cell.
TEST_P(RestingPowderTest, SlowPowderSettlesOnWhatBouncesIt)
{
	const RestingCase &param = GetParam();
	sim->edgeMode = param.edgeMode;
	Fill(PT_DUST, 96, 96, 104, 100);
	int i = ID(sim->pmap[100][100]);
	sim->RemoveParticle(ID(sim->pmap[101][100]));
	Add(param.below, 100, 101);
	// The block covers rows 100 to 103 and columns 100 to 103, so the particle's own cell lies in
	// it as well as the one below.
	sim->wallMap[101 / CELL][100 / CELL] = std::uint8_t(param.wall);
	Particle &part = sim->parts[i];
	part.vx = 0.25f;
	// The target (100.25, 100.75) rounds to the cell straight below, (100, 101).
	part.vy = 0.75f;
	RNG::State before = sim->rng.GetState();
	sim->MoveParticle(i, 100, 100, 0, 0, { 0.0f, 0.1f });
	float collision = catalog.elements[PT_DUST].Collision;
	if (param.sinks)
	{
		EXPECT_EQ(CellCoordinate(part.y), 101);
		EXPECT_EQ(sim->pmap[101][100], PMAP(i, PT_DUST));
		EXPECT_FALSE(part.flags & FLAG_STAGNANT);
	}
	else
	{
		EXPECT_FLOAT_EQ(part.x, 100.0f);
		EXPECT_FLOAT_EQ(part.y, 100.0f);
		EXPECT_EQ(sim->pmap[100][100], PMAP(i, PT_DUST));
		EXPECT_EQ(TypeAt(100, 101), param.below);
		EXPECT_TRUE(part.flags & FLAG_STAGNANT);
		EXPECT_FLOAT_EQ(part.vx, 0.25f * collision);
		EXPECT_FLOAT_EQ(part.vy, 0.75f * collision);
		// The one draw, for the side, after the refused move and slides.
		RNG expected(before);
		expected.Next();
		EXPECT_EQ(sim->rng.GetState(), expected.GetState());
	}
}

// Water is the occupant that dust can sink through, and a wall that admits powder does not change
// that. Diamond and wood hold it up, also on a looping edge.
INSTANTIATE_TEST_SUITE_P(Occupants, RestingPowderTest,
	::testing::Values(RestingCase{ PT_DMND, 0, EDGE_SOLID, false }, RestingCase{ PT_WOOD, 0, EDGE_SOLID, false },
		RestingCase{ PT_DMND, 0, EDGE_LOOP, false }, RestingCase{ PT_DMND, WL_WALL, EDGE_SOLID, false },
		RestingCase{ PT_WATR, 0, EDGE_SOLID, true }, RestingCase{ PT_WATR, WL_ALLOWPOWDER, EDGE_SOLID, true }));

TEST_F(MovementTest, StickmenMoveFreelyThroughOtherParticles)
{
	int i = Add(PT_STKM, 100, 100);
	Add(PT_DMND, 101, 100);
	// Entered by hand, so that the check below can see the old cell being cleared by the move.
	sim->pmap[100][100] = PMAP(i, PT_STKM);
	sim->parts[i].vx = 1.0f;
	sim->MoveParticle(i, 100, 100, 0, 0, {});
	EXPECT_FLOAT_EQ(sim->parts[i].x, 101.0f);
	// The map cell now names the stickman, although the diamond is still there.
	EXPECT_EQ(sim->pmap[100][101], PMAP(i, PT_STKM));
	EXPECT_EQ(sim->pmap[100][100], 0);
}

namespace
{
	// Puts an element hook in place for one test and restores what the elements installed.
	template<class Hook>
	class HookSwap
	{
		Hook &hook;
		// Copied in the initialiser list, before the constructor body overwrites the hook.
		Hook saved;

	public:
		HookSwap(Hook &hook, Hook replacement) : hook(hook), saved(hook)
		{
			hook = replacement;
		}
		// Runs also when a failed ASSERT leaves the test early, so a replaced hook does not leak
		// into later tests.
		~HookSwap()
		{
			hook = saved;
		}
	};

	SurfaceNormal NoSurface(Simulation *, int, float, float, float, float)
	{
		// The leading false reports that no surface was found.
		return { false, 0.0f, 0.0f, 0, 0, 0, 0 };
	}
}

TEST_F(MovementTest, EnergyParticleWithoutASurfaceIsRemovedButNeutronsStay)
{
	HookSwap trace(PhotonSurfaceTrace, &NoSurface);
	Fill(PT_DMND, 102, 95, 103, 105);
	int photon = Add(PT_PHOT, 100, 100);
	sim->parts[photon].vx = 3.0f;
	sim->parts[photon].vy = 0.0f;
	sim->parts[photon].ctype = 0x3FFFFFFF;
	sim->MoveParticle(photon, 100, 100, 0, 0, {});
	EXPECT_EQ(sim->parts[photon].type, 0);

	// A stuck neutron decays about once in ten times; the fixed seed makes this single trial come
	// out the same on each run.
	sim->rng.SetState({ 1, 2 });
	int neutron = Add(PT_NEUT, 100, 100);
	sim->parts[neutron].vx = 3.0f;
	sim->MoveParticle(neutron, 100, 100, 0, 0, {});
	EXPECT_EQ(sim->parts[neutron].type, PT_NEUT);
	EXPECT_TRUE(sim->parts[neutron].flags & FLAG_STAGNANT);
}

namespace
{
	SurfaceNormal WallToTheRight(Simulation *, int, float, float, float, float)
	{
		// A surface whose normal points left, back at a particle that comes from the left.
		return { true, -1.0f, 0.0f, 0, 0, 0, 0 };
	}

	int storedIn = -1;
	void RecordPipeStore(Simulation *sim, Particle &, Particle &pipe)
	{
		// The distance from the start of the particle array is the slot of the pipe.
		storedIn = int(&pipe - sim->parts);
	}
}

TEST_F(MovementTest, EnergyParticleReflectsOffTheSurfaceItFinds)
{
	HookSwap trace(PhotonSurfaceTrace, &WallToTheRight);
	Fill(PT_DMND, 102, 95, 103, 105);
	int photon = Add(PT_PHOT, 100, 100);
	sim->parts[photon].vx = 3.0f;
	sim->parts[photon].vy = 0.5f;
	sim->parts[photon].ctype = 0x3FFFFFFF;
	sim->MoveParticle(photon, 100, 100, 0, 0, {});
	ASSERT_EQ(sim->parts[photon].type, PT_PHOT);
	// Mirrored at the normal (-1, 0): only the part of the velocity along it changes sign, so vx
	// turns from 3 to -3 and vy stays 0.5.
	EXPECT_FLOAT_EQ(sim->parts[photon].vx, -3.0f);
	EXPECT_FLOAT_EQ(sim->parts[photon].vy, 0.5f);
	// Reflection keeps only the wavelength bits that the diamond reflects; the photon started with
	// all 30 bits set.
	EXPECT_EQ(sim->parts[photon].ctype, int(0x3FFFFFFF & catalog.elements[PT_DMND].PhotonReflectWavelengths));
	EXPECT_TRUE(sim->parts[photon].flags & FLAG_STAGNANT);
}

TEST_F(MovementTest, EnergyParticleBlockedByAnEmptyPipeIsCopiedIntoIt)
{
	// Reset because the variable outlives a single test; -1 is no valid slot.
	storedIn = -1;
	HookSwap store(Element_PIPE_StoreParticle, &RecordPipeStore);
	int pipe = Add(PT_PIPE, 102, 100);
	int photon = Add(PT_PHOT, 100, 100);
	sim->parts[photon].vx = 3.0f;
	sim->parts[photon].vy = 0.0f;
	sim->parts[photon].ctype = 0x3FFFFFFF;
	sim->MoveParticle(photon, 100, 100, 0, 0, {});
	EXPECT_EQ(storedIn, pipe);
	EXPECT_EQ(sim->parts[photon].type, PT_PHOT) << "the particle stays where it is";
	EXPECT_FLOAT_EQ(sim->parts[photon].x, 100.0f);
}
