// The movement step of the particle update: the path along the velocity, then the
// fall-back moves by kind (stick figures, energy particles, bouncing solids and gases,
// sliding powders, spreading liquids).
#include "simulation/Simulation.h"
#include "simulation/ElementHooks.h"
#include "simulation/MoveAttempts.h"
#include "simulation/ParticleMath.h"
#include "simulation/ShortMoveStep.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace MoveStep;

namespace
{
	bool IsGlassAt(const Simulation &sim, int x, int y)
	{
		if (!InGrid(x, y))
		{
			return false;
		}
		int type = TYP(sim.pmap[y][x]);
		return type == PT_GLAS || type == PT_BGLA;
	}

	bool IsUnchargedEhole(const Simulation &sim, int x, int y)
	{
		return sim.wallMap[y / CELL][x / CELL] == WL_EHOLE && !sim.elecMap[y / CELL][x / CELL];
	}

	// The path walk of a particle at least ISTP fast, shared by PlanMove and
	// PlanMovePreview; only the former charges detector walls, so Sim is const for the
	// preview.
	template<typename Sim>
	[[gnu::noinline]] Simulation::MovePlan WalkPath(Sim &sim, int i, int x, int y, float m)
	{
		const Particle &part = sim.parts[i];
		int t = part.type;
		Simulation::MovePlan plan;
		plan.vx = part.vx;
		plan.vy = part.vy;
		if (m > MAX_VELOCITY)
		{
			float scale = MAX_VELOCITY / m;
			plan.vx *= scale;
			plan.vy *= scale;
			m = MAX_VELOCITY;
		}
		const auto &catalog = SimulationCatalog::Ref();
		float dx = plan.vx * ISTP / m;
		float dy = plan.vy * ISTP / m;
		bool loop = sim.edgeMode == EDGE_LOOP;
		bool startEhole = InGrid(x, y) && IsUnchargedEhole(sim, x, y);
		float xf = part.x;
		float yf = part.y;
		float previousXf = xf;
		float previousYf = yf;
		for (;;)
		{
			xf += dx;
			yf += dy;
			m -= ISTP;
			if (loop)
			{
				xf = WrapLoopX(xf);
				yf = WrapLoopY(yf);
			}
			if (m <= 0.0f)
			{
				plan.finXf = part.x + plan.vx;
				plan.finYf = part.y + plan.vy;
				if (loop)
				{
					plan.finXf = WrapLoopX(plan.finXf);
					plan.finYf = WrapLoopY(plan.finYf);
				}
				plan.clearXf = plan.finXf - dx;
				plan.clearYf = plan.finYf - dy;
				break;
			}
			int nx = CellCoordinate(xf);
			int ny = CellCoordinate(yf);
			int occupant;
			int verdict = sim.EvaluateMove(t, nx, ny, &occupant);
			bool blocked = !verdict;
			if (!blocked)
			{
				int wall = sim.wallMap[ny / CELL][nx / CELL];
				blocked = (verdict == 1 && catalog.canMove[t][TYP(occupant)] == CANMOVE_BUILTIN) ||
					(t == PT_PHOT && sim.pmap[ny][nx]) || wall == WL_DESTROYALL ||
					IsUnchargedEhole(sim, nx, ny) != startEhole;
				if (!blocked && wall == WL_DETECT && sim.elecMap[ny / CELL][nx / CELL] < 8)
				{
					if constexpr (!std::is_const_v<Sim>)
					{
						sim.FillWallCharge(nx / CELL, ny / CELL);
					}
				}
			}
			if (blocked)
			{
				plan.finXf = xf;
				plan.finYf = yf;
				plan.clearXf = previousXf;
				plan.clearYf = previousYf;
				break;
			}
			previousXf = xf;
			previousYf = yf;
		}
		plan.finX = CellCoordinate(plan.finXf);
		plan.finY = CellCoordinate(plan.finYf);
		plan.clearX = CellCoordinate(plan.clearXf);
		plan.clearY = CellCoordinate(plan.clearYf);
		return plan;
	}

	// The path of a particle slower than ISTP at cell (x, y): it ends its step within one
	// cell of its start.
	[[gnu::always_inline]] inline Simulation::MovePlan ShortPath(const Particle &part, int x, int y)
	{
		Simulation::MovePlan plan;
		plan.vx = part.vx;
		plan.vy = part.vy;
		plan.finXf = part.x + plan.vx;
		plan.finYf = part.y + plan.vy;
		plan.finX = CellCoordinate(plan.finXf);
		plan.finY = CellCoordinate(plan.finYf);
		plan.clearX = x;
		plan.clearY = y;
		plan.clearXf = part.x;
		plan.clearYf = part.y;
		return plan;
	}

	template<typename Sim>
	Simulation::MovePlan PlanPath(Sim &sim, int i, int x, int y)
	{
		const Particle &part = sim.parts[i];
		float m = std::max(std::fabs(part.vx), std::fabs(part.vy));
		return m >= float(ISTP) ? WalkPath(sim, i, x, y, m) : ShortPath(part, x, y);
	}

	// Moves a stick figure along its velocity without collisions; in loop mode its legs
	// jump with it.
	void MoveStickman(Simulation &sim, int i, int x, int y)
	{
		Particle &part = sim.parts[i];
		float nxf = part.x + part.vx;
		float nyf = part.y + part.vy;
		if (sim.edgeMode == EDGE_LOOP)
		{
			float wrappedX = WrapLoopX(nxf);
			float wrappedY = WrapLoopY(nyf);
			if (wrappedX != nxf || wrappedY != nyf)
			{
				Stickman *figure = nullptr;
				if (part.type == PT_STKM)
				{
					figure = &sim.stickman1;
				}
				else if (part.type == PT_STKM2)
				{
					figure = &sim.stickman2;
				}
				else if (part.tmp >= 0 && part.tmp < MAX_FIGHTERS)
				{
					figure = &sim.fighters[part.tmp];
				}
				if (figure)
				{
					float shiftX = float(CellCoordinate(wrappedX) - CellCoordinate(nxf));
					float shiftY = float(CellCoordinate(wrappedY) - CellCoordinate(nyf));
					for (int k = 0; k < 16; k += 2)
					{
						figure->legPoints[k] += shiftX;
						figure->legPoints[k + 1] += shiftY;
					}
					for (float &acceleration : figure->legAccelerations)
					{
						acceleration *= 0.95f;
					}
				}
				part.vx *= 0.95f;
				part.vy *= 0.95f;
				nxf = wrappedX;
				nyf = wrappedY;
			}
		}
		part.x = nxf;
		part.y = nyf;
		int nx = CellCoordinate(nxf);
		int ny = CellCoordinate(nyf);
		if (nx == x && ny == y)
		{
			return;
		}
		if (InGrid(x, y))
		{
			if (sim.pmap[y][x] && ID(sim.pmap[y][x]) == i)
			{
				sim.pmap[y][x] = 0;
			}
			if (sim.photons[y][x] && ID(sim.photons[y][x]) == i)
			{
				sim.photons[y][x] = 0;
			}
		}
		if (!InLiveArea(nx, ny))
		{
			sim.RemoveParticle(i);
			return;
		}
		sim.pmap[ny][nx] = PMAP(i, part.type);
	}

	void MoveEnergy(Simulation &sim, const SimulationCatalog &catalog, int i, int x, int y, const Simulation::MovePlan &plan,
		bool wasStagnant)
	{
		const ElementTable &elements = catalog.elements;
		Particle &part = sim.parts[i];
		int t = part.type;
		if (t == PT_PHOT && (part.flags & FLAG_SKIPMOVE))
		{
			part.flags &= ~(FLAG_SKIPMOVE | FLAG_STAGNANT);
			return;
		}
		float targetX = wasStagnant ? float(plan.finX) : plan.finXf;
		float targetY = wasStagnant ? float(plan.finY) : plan.finYf;
		if (t == PT_PHOT && PhotonRefraction && sim.EvaluateMove(t, plan.finX, plan.finY) &&
			IsGlassAt(sim, x, y) != IsGlassAt(sim, plan.finX, plan.finY))
		{
			if (!PhotonRefraction(&sim, i, targetX, targetY))
			{
				return;
			}
		}
		if (MoveAttempts(sim, catalog, i, x, y).Try(targetX, targetY))
		{
			return;
		}
		part.flags |= FLAG_STAGNANT;
		if (t == PT_NEUT && sim.rng.Chance(1, 10))
		{
			sim.RemoveParticle(i);
			return;
		}
		int target = InGrid(plan.finX, plan.finY) ? sim.pmap[plan.finY][plan.finX] : 0;
		int rt = TYP(target);
		if ((rt == PT_PIPE || rt == PT_PPIP) && !(sim.parts[ID(target)].ctype & PMAPMASK))
		{
			if (Element_PIPE_StoreParticle)
			{
				Element_PIPE_StoreParticle(&sim, part, sim.parts[ID(target)]);
			}
			return;
		}
		if (t == PT_PHOT)
		{
			if (rt == PT_LITH)
			{
				part.ctype &= 0x1F << std::clamp(sim.parts[ID(target)].ctype / 4, 0, 25);
			}
			else
			{
				part.ctype &= elements[rt].PhotonReflectWavelengths;
			}
		}
		SurfaceNormal surface{};
		if (PhotonSurfaceTrace)
		{
			surface = PhotonSurfaceTrace(&sim, t, part.x, part.y, part.vx, part.vy);
		}
		if (!surface.found)
		{
			if (t != PT_NEUT)
			{
				sim.RemoveParticle(i);
			}
			return;
		}
		float nx = surface.nx;
		float ny = surface.ny;
		if (rt == PT_CRMC)
		{
			int a = sim.rng.Between(-50, 50);
			float theta = float(a * a * a) * 1e-6f;
			float turnedX = std::cos(theta) * nx + std::sin(theta) * ny;
			float turnedY = std::cos(theta) * ny - std::sin(theta) * nx;
			nx = turnedX;
			ny = turnedY;
		}
		float dot = part.vx * nx + part.vy * ny;
		part.vx -= 2.0f * dot * nx;
		part.vy -= 2.0f * dot * ny;
		if (t == PT_PHOT && !(part.ctype & 0x3FFFFFFF))
		{
			sim.RemoveParticle(i);
		}
	}

	// One row of the maps as the liquid walks read it; empty outside the grid.
	struct WalkRow
	{
		const int *cells = nullptr;
		const std::uint8_t *walls = nullptr;

		WalkRow(const Simulation &sim, int y)
		{
			if (y >= 0 && y < YRES)
			{
				cells = sim.pmap[y];
				walls = sim.wallMap[unsigned(y) / CELL];
			}
		}

		// x lies in 0..XRES - 1.
		bool Holds(int x, int t) const
		{
			return cells && TYP(cells[x]) == t;
		}

		int Wall(int x) const
		{
			return walls[unsigned(x) / CELL];
		}

		// The cell holds the walker's own liquid in a block without a wall; such cells
		// are walked over rather than tried.
		bool SameLiquidWithoutWall(int x, int t) const
		{
			return Holds(x, t) && !Wall(x);
		}

		// The walk goes on through the own liquid in blocks that have no wall or a stream.
		bool WalkContinues(int x, int t) const
		{
			if (!Holds(x, t))
			{
				return false;
			}
			int wall = Wall(x);
			return !wall || wall == WL_STREAM;
		}
	};

	// Moves to the clear point of the path, or marks the particle settled when the path
	// did not get past its own cell.
	[[gnu::always_inline]] inline void SettleAtClear(Simulation &sim, MoveAttempts &moves, int i, int x, int y,
		const Simulation::MovePlan &plan)
	{
		if (plan.clearX != x || plan.clearY != y)
		{
			moves.Try(plan.clearXf, plan.clearYf);
		}
		else
		{
			sim.parts[i].flags |= FLAG_STAGNANT;
		}
	}

	// The state the spreading liquids share while they look for a place.
	struct FallContext
	{
		Simulation &sim;
		MoveAttempts &moves;
		int i;
		int t;
		int x;
		int y;
		const Simulation::MovePlan &plan;

		bool SameLiquidWithoutWall(int cx, int cy) const
		{
			return cx >= 0 && cx < XRES && WalkRow(sim, cy).SameLiquidWithoutWall(cx, t);
		}

		bool WalkContinues(int cx, int cy) const
		{
			return cx >= 0 && cx < XRES && WalkRow(sim, cy).WalkContinues(cx, t);
		}
	};

	// How many of the `steps` cells from column nx on in direction side (all in the grid)
	// hold the liquid t in a block without a wall, in the first row and, with TwoRows, in
	// the second too, before the first that does not.
	template<bool TwoRows>
	[[gnu::always_inline]] inline int PassableRun(const int *cells, const std::uint8_t *walls, const int *secondCells,
		const std::uint8_t *secondWalls, int t, int nx, int side, int steps)
	{
		auto passable = [t](const int *rowCells, const std::uint8_t *rowWalls, int cx) {
			return TYP(rowCells[cx]) == t && !rowWalls[unsigned(cx) / CELL];
		};
		int run = 0;
#ifdef __SSE2__
		// Four cells at a time; they span at most two blocks.
		const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
		const __m128i wanted = _mm_set1_epi32(t);
		auto fourPassable = [&](const int *rowCells, const std::uint8_t *rowWalls, unsigned low) {
			if (rowWalls[low / CELL] | rowWalls[(low + 3) / CELL])
			{
				return false;
			}
			__m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rowCells + low));
			return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(entries, typeMask), wanted)) == 0xFFFF;
		};
		for (; steps - run >= 4; run += 4)
		{
			unsigned low = unsigned(side > 0 ? nx + run : nx - run - 3);
			if (!fourPassable(cells, walls, low) || (TwoRows && !fourPassable(secondCells, secondWalls, low)))
			{
				break;
			}
		}
#endif
		for (; run < steps; run++)
		{
			int cx = nx + side * run;
			if (!passable(cells, walls, cx) || (TwoRows && !passable(secondCells, secondWalls, cx)))
			{
				break;
			}
		}
		return run;
	}

	// Liquids under plain downward gravity look sideways along their row for a gap, then
	// drop down from it. Callers settle a walk within a body of the own liquid
	// (WalkWithinBody) without it.
	[[gnu::always_inline]] inline int SpreadSideways(const FallContext &fall, int side, int reach)
	{
		Simulation &sim = fall.sim;
		const Simulation::MovePlan &plan = fall.plan;
		int t = fall.t;
		int clearX = plan.clearX;
		int moved = 0;
		WalkRow finRow(sim, plan.finY);
		WalkRow clearRow(sim, plan.clearY);
		bool twoRows = plan.finY != plan.clearY;
		float finYf = plan.finYf;
		float clearYf = plan.clearYf;
		int start = clearX + side;
		int steps = WalkSteps(clearX, side, reach);
		// Runs of cells where every row read holds the own liquid without a wall change
		// nothing and are passed over in one tight loop.
		const int *finCells = finRow.cells;
		const int *clearCells = clearRow.cells;
		const std::uint8_t *finWalls = finRow.walls;
		const std::uint8_t *clearWalls = clearRow.walls;
		for (int nx = start; steps > 0; steps--, nx += side)
		{
			if (finCells && (!twoRows || clearCells))
			{
				int run = twoRows ? PassableRun<true>(finCells, finWalls, clearCells, clearWalls, t, nx, side, steps) :
					PassableRun<false>(finCells, finWalls, nullptr, nullptr, t, nx, side, steps);
				nx += side * run;
				steps -= run;
				if (!steps)
				{
					break;
				}
			}
			bool tried = false;
			if (!finRow.SameLiquidWithoutWall(nx, t))
			{
				moved = fall.moves.Try(float(nx), finYf);
				if (moved)
				{
					break;
				}
				tried = true;
			}
			if (twoRows)
			{
				if (clearRow.SameLiquidWithoutWall(nx, t))
				{
					// Own liquid without a wall, just read: the walk goes on.
					continue;
				}
				moved = fall.moves.Try(float(nx), clearYf);
				if (moved)
				{
					break;
				}
			}
			else if (!tried)
			{
				// The one row held the own liquid without a wall, and nothing has moved since.
				continue;
			}
			if (!clearRow.WalkContinues(nx, t))
			{
				break;
			}
		}
		if (moved == 1)
		{
			const Particle &part = sim.parts[fall.i];
			int cx = CellCoordinate(part.x);
			int cy = CellCoordinate(part.y);
			int direction = part.vy > 0.0f ? 1 : -1;
			for (int ny = cy + direction; std::abs(ny - cy) < reach && ny >= 0 && ny < YRES; ny += direction)
			{
				if (!fall.SameLiquidWithoutWall(cx, ny) && sim.PerformMove(fall.i, cx, cy, float(cx), float(ny)))
				{
					break;
				}
				if (!fall.WalkContinues(cx, ny))
				{
					break;
				}
			}
		}
		return moved;
	}

	// The gravity at a cell scaled so that its larger component is 1; false when it is
	// too weak to give a direction.
	bool UnitGravity(const Simulation &sim, int cx, int cy, float gravity, Vec2<float> &unit)
	{
		Vec2<float> g = sim.GravityAt(cx, cy, gravity, 1.0f);
		float size = std::max(std::fabs(g.x), std::fabs(g.y));
		if (!(size >= 0.0001f))
		{
			return false;
		}
		unit = { g.x / size, g.y / size };
		return true;
	}

	// The unit gravity of every cell the walks below visit. Under plain gravity it is the
	// same everywhere and is worked out once.
	class UnitGravityField
	{
	public:
		UnitGravityField(const Simulation &sim, float gravity) :
			sim(sim), gravity(gravity), plain(sim.HasPlainGravity())
		{
			if (plain)
			{
				plainValid = UnitGravity(sim, 0, 0, gravity, plainUnit);
			}
		}

		bool At(int cx, int cy, Vec2<float> &unit) const
		{
			if (plain)
			{
				unit = plainUnit;
				return plainValid;
			}
			return UnitGravity(sim, cx, cy, gravity, unit);
		}

	private:
		const Simulation &sim;
		float gravity;
		bool plain;
		bool plainValid = false;
		Vec2<float> plainUnit;
	};

	// Liquids under any other gravity walk across the local gravity for a gap, then
	// follow the gravity down from it.
	int SpreadAcrossGravity(const FallContext &fall, int side, int reach, float gravity)
	{
		Simulation &sim = fall.sim;
		UnitGravityField field(sim, gravity);
		float wx = fall.plan.clearXf;
		float wy = fall.plan.clearYf;
		int cellX = fall.plan.clearX;
		int cellY = fall.plan.clearY;
		Vec2<float> previous;
		for (int step = 0; step < reach; step++)
		{
			Vec2<float> g;
			if (!field.At(cellX, cellY, g))
			{
				break;
			}
			if (!step)
			{
				wx += float(side) * g.y;
				wy -= float(side) * g.x;
			}
			else
			{
				wx += float(side) * (2.0f * g.y - previous.y);
				wy += float(side) * (previous.x - 2.0f * g.x);
			}
			previous = g;
			cellX = CellCoordinate(wx);
			cellY = CellCoordinate(wy);
			if (!InGrid(cellX, cellY))
			{
				break;
			}
			if (fall.SameLiquidWithoutWall(cellX, cellY))
			{
				continue;
			}
			int moved = fall.moves.Try(wx, wy);
			if (moved == -1)
			{
				return moved;
			}
			if (moved == 1)
			{
				const Particle &part = sim.parts[fall.i];
				int partX = CellCoordinate(part.x);
				int partY = CellCoordinate(part.y);
				float fx = part.x;
				float fy = part.y;
				int followX = partX;
				int followY = partY;
				for (int down = 0; down < reach; down++)
				{
					Vec2<float> fg;
					if (!field.At(followX, followY, fg))
					{
						break;
					}
					fx += fg.x;
					fy += fg.y;
					followX = CellCoordinate(fx);
					followY = CellCoordinate(fy);
					if (!InGrid(followX, followY))
					{
						break;
					}
					if (!fall.SameLiquidWithoutWall(followX, followY) && sim.PerformMove(fall.i, partX, partY, fx, fy))
					{
						break;
					}
					if (!fall.WalkContinues(followX, followY))
					{
						break;
					}
				}
				return moved;
			}
			WalkRow row(sim, cellY);
			if (!row.Holds(cellX, fall.t) || row.Wall(cellX) != WL_STREAM)
			{
				break;
			}
		}
		return 0;
	}

	// The sideways spread of a liquid whose own move and slides were refused, then its
	// settling when it found no place.
	[[gnu::always_inline]] inline void SpreadAndSettle(Simulation &sim, MoveAttempts &moves, int i, int t, int x, int y,
		const Simulation::MovePlan &plan, int side, int reach)
	{
		FallContext fall{ sim, moves, i, t, x, y, plan };
		if (!SpreadSideways(fall, side, reach))
		{
			SettleAtClear(sim, moves, i, x, y, plan);
		}
	}

	[[gnu::always_inline]] inline void MoveFalling(Simulation &sim, const SimulationCatalog &catalog, const Element &element,
		int i, int x, int y, const Simulation::MovePlan &plan, bool wasStagnant, int emptyNeighbours, int otherTypeNeighbours,
		Vec2<float> gravity)
	{
		MoveAttempts moves(sim, catalog, i, x, y);
		Particle &part = sim.parts[i];
		int t = part.type;
		float collision = element.Collision;
		if (sim.waterEEnabled && element.Falldown == 2 && sim.rng.Chance(1, 200) && sim.FloodLiquid(x, y, i))
		{
			return;
		}
		if (moves.TryKnownCell(plan.finXf, plan.finYf, plan.finX, plan.finY))
		{
			return;
		}
		// A slide that succeeds costs the particle speed; any result other than a refusal
		// ends the step.
		auto slid = [&](int moved) {
			if (moved == 1)
			{
				part.vx *= collision;
				part.vy *= collision;
			}
			return moved != 0;
		};
		if (plan.finX != x && slid(moves.TryKnownCell(plan.finXf, plan.clearYf, plan.finX, CellCoordinate(plan.clearYf))))
		{
			return;
		}
		if (plan.finY != y && slid(moves.TryKnownCell(plan.clearXf, plan.finYf, CellCoordinate(plan.clearXf), plan.finY)))
		{
			return;
		}
		int side = 2 * sim.rng.Between(0, 1) - 1;
		bool enclosed = plan.clearX == x && plan.clearY == y && !otherTypeNeighbours && !emptyNeighbours;
		if (!enclosed && (std::fabs(part.vx) > 0.01f || std::fabs(part.vy) > 0.01f))
		{
			float ax = part.vx - float(side) * part.vy;
			float ay = float(side) * part.vx + part.vy;
			float size = std::max(std::fabs(ax), std::fabs(ay));
			ax /= size;
			ay /= size;
			if (slid(moves.Try(plan.clearXf + ax, plan.clearYf + ay)) ||
				slid(moves.Try(plan.clearXf + float(side) * ay, plan.clearYf - float(side) * ax)))
			{
				return;
			}
		}
		int reach = SpreadReach(wasStagnant, otherTypeNeighbours);
		bool plainGravity = sim.HasPlainGravity();
		if (element.Falldown == 2 && plainGravity && part.vy > std::fabs(part.vx))
		{
			int sidewaysReach = SidewaysReach(part, t, reach);
			if (WalkWithinBody(sim, t, plan.clearX, plan.clearY, plan.finY, side, sidewaysReach))
			{
				SettleAtClear(sim, moves, i, x, y, plan);
			}
			else
			{
				SpreadAndSettle(sim, moves, i, t, x, y, plan, side, sidewaysReach);
			}
		}
		else if (element.Falldown == 2 &&
			std::fabs(gravity.x * part.vx + gravity.y * part.vy) > std::fabs(gravity.y * part.vx - gravity.x * part.vy))
		{
			// A copy of the attempts goes out of line, so that the step's own stay in
			// registers.
			MoveAttempts gravityMoves = moves;
			Simulation::MovePlan gravityPlan = plan;
			FallContext fall{ sim, gravityMoves, i, t, x, y, gravityPlan };
			if (!SpreadAcrossGravity(fall, side, reach, element.Gravity))
			{
				SettleAtClear(sim, gravityMoves, i, x, y, plan);
			}
		}
		else
		{
			SettleAtClear(sim, moves, i, x, y, plan);
		}
		if (part.type)
		{
			part.vx *= collision;
			part.vy *= collision;
		}
	}

	// The step of particle i at cell (x, y) along its planned path.
	[[gnu::always_inline]] inline void MoveAlong(Simulation &sim, int i, int x, int y, const Simulation::MovePlan &plan,
		int emptyNeighbours, int otherTypeNeighbours, Vec2<float> gravity)
	{
		Particle &part = sim.parts[i];
		int t = part.type;
		part.vx = plan.vx;
		part.vy = plan.vy;
		bool wasStagnant = part.flags & FLAG_STAGNANT;
		part.flags &= ~FLAG_STAGNANT;
		if (IsStickmanType(t))
		{
			MoveStickman(sim, i, x, y);
			return;
		}
		const SimulationCatalog &catalog = SimulationCatalog::Ref();
		const Element &element = catalog.elements[t];
		if (element.Properties & TYPE_ENERGY)
		{
			MoveEnergy(sim, catalog, i, x, y, plan, wasStagnant);
			return;
		}
		if (!element.Falldown)
		{
			MoveAttempts moves(sim, catalog, i, x, y);
			if (moves.TryKnownCell(plan.finXf, plan.finYf, plan.finX, plan.finY))
			{
				return;
			}
			int nx = std::clamp(plan.finX, x - 2, x + 2);
			int ny = std::clamp(plan.finY, y - 2, y + 2);
			int moved = moves.Try(float(2 * x - nx) + 0.25f, float(ny) + 0.25f);
			if (moved)
			{
				if (moved == 1)
				{
					part.vx *= element.Collision;
				}
				return;
			}
			moved = moves.Try(float(nx) + 0.25f, float(2 * y - ny) + 0.25f);
			if (moved)
			{
				if (moved == 1)
				{
					part.vy *= element.Collision;
				}
				return;
			}
			part.vx *= element.Collision;
			part.vy *= element.Collision;
			return;
		}
		MoveFalling(sim, catalog, element, i, x, y, plan, wasStagnant, emptyNeighbours, otherTypeNeighbours, gravity);
	}

}

namespace MoveStep
{
	// Whether the sideways walk of the liquid particle i at rest at its cell (clearX,
	// clearY), reading rows finY and clearY (finY != clearY), first leaves the own liquid
	// without a wall at a column where walls that stop every type refuse both rows plainly
	// and so end the walk without any effect, as beside a wall.
	[[gnu::noinline]] bool WalkEndsAtWall(const Simulation &sim, int i, int clearX, int clearY, int finY, int side,
		int reach)
	{
		// The walk tries the own row at the row of the position.
		if (unsigned(finY) >= unsigned(YRES) || unsigned(clearY) >= unsigned(YRES) ||
			CellCoordinate(sim.parts[i].y) != clearY)
		{
			return false;
		}
		int t = sim.parts[i].type;
		int steps = WalkSteps(clearX, side, reach);
		if (!steps)
		{
			return true;
		}
		// Most walks that leave the own liquid meet something other than a wall.
		int farX = clearX + side * steps;
		unsigned nearBlock = unsigned(std::min(clearX + side, farX)) / CELL;
		unsigned farBlock = unsigned(std::max(clearX + side, farX)) / CELL;
		if (NoWallIn(sim.wallMap[unsigned(finY) / CELL], nearBlock, farBlock))
		{
			return false;
		}
		WalkRow finRow(sim, finY);
		WalkRow clearRow(sim, clearY);
		auto plainlyRefused = [&sim, t](const WalkRow &row, int cx) {
			return MoveAttempts::StopsEveryType(row.Wall(cx)) && MoveAttempts::WallRefusesPlainly(sim, t, row.cells[cx]);
		};
		for (int cx = clearX + side; steps > 0; steps--, cx += side)
		{
			if (!finRow.SameLiquidWithoutWall(cx, t) || !clearRow.SameLiquidWithoutWall(cx, t))
			{
				return plainlyRefused(finRow, cx) && plainlyRefused(clearRow, cx);
			}
		}
		return true;
	}

	// The rest of the step of a liquid at rest whose sideways walk on the drawn side finds
	// more than its own body, as MoveFalling ends it.
	[[gnu::noinline]] void SpreadAtRest(Simulation &sim, const SimulationCatalog &catalog, int i, int x, int y, int side,
		int reach)
	{
		Particle &part = sim.parts[i];
		int t = part.type;
		part.flags &= ~FLAG_STAGNANT;
		MoveAttempts moves(sim, catalog, i, x, y);
		SpreadAndSettle(sim, moves, i, t, x, y, ShortPath(part, x, y), side, reach);
		if (part.type)
		{
			part.vx *= catalog.elements[t].Collision;
			part.vy *= catalog.elements[t].Collision;
		}
	}

	// The step along a walked path stays out of line: the inline copy is for the slow
	// particles, the common case.
	[[gnu::noinline]] void MoveAlongWalk(Simulation &sim, int i, int x, int y, float m, int emptyNeighbours,
		int otherTypeNeighbours, Vec2<float> gravity)
	{
		MoveAlong(sim, i, x, y, WalkPath(sim, i, x, y, m), emptyNeighbours, otherTypeNeighbours, gravity);
	}

	// The step along the short path of a particle not at rest, out of line so that the
	// step at rest needs few registers.
	[[gnu::noinline]] void MoveAlongShort(Simulation &sim, int i, int x, int y, int emptyNeighbours,
		int otherTypeNeighbours, Vec2<float> gravity)
	{
		MoveAlong(sim, i, x, y, ShortPath(sim.parts[i], x, y), emptyNeighbours, otherTypeNeighbours, gravity);
	}
}

void Simulation::MoveParticle(int i, int x, int y, int emptyNeighbours, int otherTypeNeighbours, Vec2<float> gravity)
{
	MoveStep::Move(*this, SimulationCatalog::Ref(), i, x, y, emptyNeighbours, otherTypeNeighbours, gravity);
}

Simulation::MovePlan Simulation::PlanMove(int i, int x, int y)
{
	return PlanPath(*this, i, x, y);
}

Simulation::MovePlan Simulation::PlanMovePreview(int i, int x, int y) const
{
	return PlanPath(*this, i, x, y);
}
