// The property and liquid floods, the wall charge fill, particle lines and the type
// between two particles.
#include "simulation/CoordStack.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/StructProperty.h"
#include "simulation/tools/BrushWalk.h"
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <new>

namespace
{
// Spans of the particle floods stay within these columns and rows of the live area.
constexpr int floodLeft = 4;
constexpr int floodRight = XRES - 4;
constexpr int floodTop = 4;
constexpr int floodBottom = YRES - 5;

// A byte per cell, cleared at the start of every flood that needs it. Kept per thread
// and reused, so that floods during a frame do not allocate; null when it could not be
// allocated.
std::uint8_t *ClearedVisitedMap()
{
	thread_local std::unique_ptr<std::uint8_t[]> map;
	if (!map)
	{
		map.reset(new (std::nothrow) std::uint8_t[XRES * YRES]);
		if (!map)
		{
			return nullptr;
		}
	}
	std::memset(map.get(), 0, XRES * YRES);
	return map.get();
}

void ReportFloodFailure(const std::exception &e)
{
	std::cerr << e.what() << std::endl;
}

// The scanline walk of the particle floods over the thread's CoordStack: each popped
// cell grows to the span of qualifying cells on its row within the live area, visit
// (y, x1, x2) acts on the span and returns true to end the walk, then the qualifying
// cells above and below the span are pushed. Returns whether visit ended it; throws
// CoordStackOverflowException when the pending cells do not fit.
template<typename Qualifies, typename Visit>
bool ScanlineFlood(int x, int y, Qualifies qualifies, Visit visit)
{
	CoordStack &stack = CoordStack::Get();
	stack.Clear();
	stack.Push(x, y);
	while (stack.Size())
	{
		int x0, y0;
		stack.Pop(x0, y0);
		int x1 = x0, x2 = x0;
		while (x1 >= floodLeft && qualifies(x1 - 1, y0))
		{
			x1--;
		}
		while (x2 < floodRight && qualifies(x2 + 1, y0))
		{
			x2++;
		}
		if (visit(y0, x1, x2))
		{
			return true;
		}
		if (y0 > floodTop)
		{
			for (int k = x1; k <= x2; k++)
			{
				if (qualifies(k, y0 - 1))
				{
					stack.Push(k, y0 - 1);
				}
			}
		}
		if (y0 < floodBottom)
		{
			for (int k = x1; k <= x2; k++)
			{
				if (qualifies(k, y0 + 1))
				{
					stack.Push(k, y0 + 1);
				}
			}
		}
	}
	return false;
}
}

int Simulation::FloodProperty(int x, int y, const AccessProperty &value)
{
	if (!InBounds(x, y))
	{
		return 0;
	}
	int start = pmap[y][x] ? pmap[y][x] : photons[y][x];
	if (!start)
	{
		return 0;
	}
	int t = TYP(start);
	const auto &map = (SimulationCatalog::Ref().elements[t].Properties & TYPE_ENERGY) ? photons : pmap;
	std::uint8_t *visited = ClearedVisitedMap();
	if (!visited)
	{
		return -1;
	}
	auto matches = [&](int cx, int cy) {
		return TYP(map[cy][cx]) == t && !visited[cy * XRES + cx];
	};
	bool changed = false;
	try
	{
		ScanlineFlood(x, y, matches, [&](int row, int x1, int x2) {
			for (int k = x1; k <= x2; k++)
			{
				int entry = pmap[row][k] ? pmap[row][k] : photons[row][k];
				if (entry)
				{
					value.Set(*this, ID(entry));
					visited[row * XRES + k] = 1;
					changed = true;
				}
			}
			return false;
		});
	}
	catch (const std::exception &e)
	{
		ReportFloodFailure(e);
		return -1;
	}
	return changed ? 1 : 0;
}

bool Simulation::FloodLiquid(int x, int y, int i)
{
	// Particles only move inside the live area; a start outside it would look at the row
	// above the grid.
	if (x < floodLeft || x >= floodRight || y < floodTop || y > floodBottom || !pmap[y][x])
	{
		return false;
	}
	std::uint8_t *visited = ClearedVisitedMap();
	if (!visited)
	{
		return false;
	}
	const auto &elements = SimulationCatalog::Ref().elements;
	auto liquidUnvisited = [&](int cx, int cy) {
		int entry = pmap[cy][cx];
		return entry && elements[TYP(entry)].Falldown == 2 && !visited[cy * XRES + cx];
	};
	int type = parts[i].type;
	try
	{
		return ScanlineFlood(x, y, liquidUnvisited, [&](int row, int x1, int x2) {
			int above = row - 1;
			for (int c = x1; c <= x2; c++)
			{
				if (above < y && !pmap[above][c])
				{
					int j = c + int(rng() % std::uint32_t(x2 - c + 1));
					int target;
					if (!pmap[above][j] && EvaluateMove(type, j, above))
					{
						target = j;
					}
					else if (EvaluateMove(type, c, above))
					{
						target = c;
					}
					else
					{
						continue;
					}
					RelocateParticle(i, x, y, float(target), float(above));
					return true;
				}
				visited[row * XRES + c] = 1;
			}
			return false;
		});
	}
	catch (const std::exception &e)
	{
		ReportFloodFailure(e);
	}
	return false;
}

bool Simulation::IsConductiveWall(int bx, int by) const
{
	if (bx < 0 || by < 0 || bx >= XCELLS || by >= YCELLS)
	{
		return false;
	}
	switch (wallMap[by][bx])
	{
	case WL_WALLELEC:
	case WL_EWALL:
	case WL_DETECT:
	case WL_ALLOWLIQUID:
	case WL_ALLOWALLELEC:
	case WL_EHOLE:
	case WL_STASIS:
		return true;
	default:
		return false;
	}
}

void Simulation::FillWallCharge(int bx, int by)
{
	auto chargeable = [this](int cx, int cy) {
		return IsConductiveWall(cx, cy) && elecMap[cy][cx] < 8;
	};
	// A one-block-wide wire l in row `row` whose neighbours there are not conductive.
	auto lone = [this](int l, int row) {
		return IsConductiveWall(l, row) && !IsConductiveWall(l - 1, row) && !IsConductiveWall(l + 1, row);
	};
	// A single-block span meets a crossing wire in row `near` and its own wire goes on
	// in row `far`: the charge jumps the crossing instead of entering it.
	auto crossing = [&](int x, int near, int far) {
		return IsConductiveWall(x - 1, near) && IsConductiveWall(x, near) && IsConductiveWall(x + 1, near) &&
		       lone(x, far);
	};
	while (chargeable(bx, by))
	{
		int x1 = bx, x2 = bx;
		while (x1 > 0 && chargeable(x1 - 1, by))
		{
			x1--;
		}
		while (x2 < XCELLS - 1 && chargeable(x2 + 1, by))
		{
			x2++;
		}
		for (int x = x1; x <= x2; x++)
		{
			elecMap[by][x] = 16;
		}

		if (by >= 1)
		{
			if (by >= 2 && x1 == x2 && crossing(x1, by - 1, by - 2))
			{
				FillWallCharge(x1, by - 2);
			}
			else
			{
				for (int l = x1; l <= x2; l++)
				{
					bool crossedWire = x1 < l && l < x2 && by < YCELLS - 1 && !IsConductiveWall(l - 1, by - 1) &&
					                   !IsConductiveWall(l + 1, by - 1) && lone(l, by + 1);
					if (chargeable(l, by - 1) && !crossedWire)
					{
						FillWallCharge(l, by - 1);
					}
				}
			}
		}

		if (by <= YCELLS - 2)
		{
			if (by <= YCELLS - 3 && x1 == x2 && crossing(x1, by + 1, by + 2))
			{
				bx = x1;
				by += 2;
				continue;
			}
			for (int l = x1; l <= x2; l++)
			{
				bool crossedWire = x1 < l && l < x2 && !IsConductiveWall(l - 1, by + 1) &&
				                   !IsConductiveWall(l + 1, by + 1) && lone(l, by - 1);
				if (chargeable(l, by + 1) && !crossedWire)
				{
					FillWallCharge(l, by + 1);
				}
			}
		}
		return;
	}
}

void Simulation::CreateParticleLine(int x1, int y1, int x2, int y2, int c)
{
	int type = c & PMAPMASK;
	int v = c >> PMAPBITS;
	WalkLine(x1, y1, x2, y2, [&](int x, int y, bool extra, bool passedEnd) {
		if (!extra || !passedEnd)
		{
			CreateParticle(-1, x, y, type, v);
		}
	});
}

int Simulation::MidpointType(int i, int j, int t) const
{
	const Particle &a = parts[i];
	const Particle &b = parts[j];
	if (t == PT_INSL)
	{
		int x = (CellCoordinate(a.x) + CellCoordinate(b.x)) / 2;
		int y = (CellCoordinate(a.y) + CellCoordinate(b.y)) / 2;
		return TYP(pmap[y][x]);
	}
	int x = int((a.x + b.x + 1.0f) * 0.5f);
	int y = int((a.y + b.y + 1.0f) * 0.5f);
	return TYP(pmap[y][x]) == t ? t : 0;
}
