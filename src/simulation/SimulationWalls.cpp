// Wall lines and boxes; single stamps and floods of walls live with the other edits.
#include "simulation/Simulation.h"
#include "simulation/tools/BrushWalk.h"
#include <algorithm>

void Simulation::CreateWallLine(int x1, int y1, int x2, int y2, int rx, int ry, int wall, const BrushBitmap *brush)
{
	// Every brush fills the diagonal gaps, as blocks are coarser than the line.
	WalkLine(x1, y1, x2, y2, [&](int x, int y, bool extra, bool passedEnd) {
		if (!extra || !passedEnd)
		{
			CreateWalls(x, y, rx, ry, wall, brush);
		}
	});
}

void Simulation::CreateWallBox(int x1, int y1, int x2, int y2, int wall)
{
	for (int y = std::min(y1, y2); y <= std::max(y1, y2); y++)
	{
		for (int x = std::min(x1, x2); x <= std::max(x1, x2); x++)
		{
			CreateWalls(x, y, 0, 0, wall, nullptr);
		}
	}
}
