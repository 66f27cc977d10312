/*
 * Turns pointer positions into line ends, rectangles and save positions with integer arithmetic
 * and no state. Snapping and squaring work on the offset from the start point, and the two
 * division helpers split a nudge into whole blocks and a rest.
 */
#include "screens/game/DrawGeometry.h"
#include "simulation/SimulationConfig.h"
#include <algorithm>
#include <cstdlib>

Vec2<int> ClampToWorld(Vec2<int> point)
{
	return { std::clamp(point.x, 0, XRES - 1), std::clamp(point.y, 0, YRES - 1) };
}

Vec2<int> SnapLineEnd(Vec2<int> start, Vec2<int> end)
{
	int dx = end.x - start.x;
	int dy = end.y - start.y;
	// An offset of (10, 4) becomes horizontal because 4 is less than 5, while (10, 5) goes on to
	// the diagonal.
	if (std::abs(dy) < std::abs(dx) / 2)
	{
		return { end.x, start.y };
	}
	if (std::abs(dx) < std::abs(dy) / 2)
	{
		return { start.x, end.y };
	}
	// With opposite signs the lengths add up through the difference: (10, -6) gives (8, -8), where
	// the plain sum would give 2.
	if (dx * dy <= 0)
	{
		return { start.x + (dx - dy) / 2, start.y + (dy - dx) / 2 };
	}
	int d = (dx + dy) / 2;
	return { start.x + d, start.y + d };
}

Vec2<int> SquareRectEnd(Vec2<int> start, Vec2<int> end)
{
	int dx = end.x - start.x;
	int dy = end.y - start.y;
	if (dx * dy > 0)
	{
		int d = (dx + dy) / 2;
		return { start.x + d, start.y + d };
	}
	return { start.x + (dx - dy) / 2, start.y + (dy - dx) / 2 };
}

Rect AreaBetween(Vec2<int> corner1, Vec2<int> corner2)
{
	auto a = ClampToWorld(corner1);
	auto b = ClampToWorld(corner2);
	auto [x0, x1] = std::minmax(a.x, b.x);
	auto [y0, y1] = std::minmax(a.y, b.y);
	return Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

int PositiveMod(int value, int divisor)
{
	// The % operator keeps the sign of the value: -5 % 4 is -1, corrected here to 3, so
	// FloorDiv(-5, 4) gives -2.
	int rest = value % divisor;
	return rest < 0 ? rest + divisor : rest;
}

int FloorDiv(int value, int divisor)
{
	return (value - PositiveMod(value, divisor)) / divisor;
}

Vec2<int> PlaceSaveBlock(Vec2<int> pointer, Vec2<int> previewSize, Vec2<int> nudge)
{
	auto axis = [](int point, int size, int offset) {
		int rest = PositiveMod(offset, CELL);
		// With blocks of 4, point 20, size 16 and offset 5, the rest is 1 and the span 12, so the
		// position is 20 - 4 + 4 = 20, block 5.
		int span = rest == 0 ? size : size - CELL;
		int position = point - (span - CELL) / 2 + CELL * FloorDiv(offset, CELL);
		return FloorDiv(position, CELL);
	};
	return { axis(pointer.x, previewSize.x, nudge.x), axis(pointer.y, previewSize.y, nudge.y) };
}
