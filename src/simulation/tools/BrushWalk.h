// The two walks that drawing operations share: the cells of a brush around a point, and
// the cells of a line between two points.
#pragma once
#include "simulation/BrushBitmap.h"
#include "simulation/SimulationConfig.h"
#include <cstdlib>
#include <utility>

// stamp(x, y) for every set offset of the brush whose cell lies inside the world, rows
// from dy = +ry up to dy = -ry, each row from dx = -rx to +rx.
template<typename Stamp>
void WalkBrush(int x, int y, const BrushBitmap &brush, Stamp stamp)
{
	for (int dy = brush.ry; dy >= -brush.ry; dy--)
	{
		for (int dx = -brush.rx; dx <= brush.rx; dx++)
		{
			int cx = x + dx;
			int cy = y + dy;
			if (brush.Contains(dx, dy) && cx >= 0 && cy >= 0 && cx < XRES && cy < YRES)
			{
				stamp(cx, cy);
			}
		}
	}
}

// The major coordinate runs upward and the minor one follows with an error term.
// stamp(x, y, extra, passedEnd) is called for every cell; extra marks the cell added
// after a minor step, passedEnd whether that step took the minor coordinate beyond the
// end. Each caller decides which extra cells it draws.
template<typename Stamp>
void WalkLine(int x1, int y1, int x2, int y2, Stamp stamp)
{
	bool reverseXY = std::abs(y2 - y1) > std::abs(x2 - x1);
	if (reverseXY)
	{
		std::swap(x1, y1);
		std::swap(x2, y2);
	}
	if (x1 > x2)
	{
		std::swap(x1, x2);
		std::swap(y1, y2);
	}
	float de = x1 == x2 ? 0.0f : float(std::abs(y2 - y1)) / float(x2 - x1);
	int sy = y1 < y2 ? 1 : -1;
	float e = 0.0f;
	int y = y1;
	auto at = [reverseXY, &stamp](int major, int minor, bool extra, bool passedEnd) {
		if (reverseXY)
		{
			stamp(minor, major, extra, passedEnd);
		}
		else
		{
			stamp(major, minor, extra, passedEnd);
		}
	};
	for (int x = x1; x <= x2; x++)
	{
		at(x, y, false, false);
		e += de;
		if (e >= 0.5f)
		{
			y += sy;
			at(x, y, true, sy == 1 ? y > y2 : y < y2);
			e -= 1.0f;
		}
	}
}
