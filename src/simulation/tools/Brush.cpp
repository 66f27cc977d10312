/*
 * Resizes a brush and derives its outline from the shape that the concrete brush generates. Every
 * size change goes through SetRadius, which keeps radius and bitmaps in step.
 */
#include "simulation/tools/Brush.h"
#include <algorithm>

void Brush::AdjustSize(int delta, bool logarithmic, bool keepX, bool keepY)
{
	if (keepX && keepY)
	{
		return;
	}
	Vec2<int> next = radius;
	if (logarithmic)
	{
		// Integer division: radius 23 steps by 4, radius 3 by the minimum of 1.
		next.x += delta * std::max(radius.x / 5, 1);
		next.y += delta * std::max(radius.y / 5, 1);
	}
	else
	{
		next.x += delta;
		next.y += delta;
	}
	if (keepY)
	{
		next.y = radius.y;
	}
	if (keepX)
	{
		next.x = radius.x;
	}
	SetRadius(next);
}

void Brush::SetRadius(Vec2<int> newRadius)
{
	radius = { std::clamp(newRadius.x, 0, maxRadius), std::clamp(newRadius.y, 0, maxRadius) };
	RebuildBitmaps();
}

void Brush::RebuildBitmaps()
{
	// A virtual call to a pure function, so this must not run from Brush's constructor.
	bitmap = GenerateBitmap();
	int width = 2 * radius.x + 1;
	int height = 2 * radius.y + 1;
	outline = Bitmap(width, height, 0);
	auto set = [this](int x, int y) {
		return bitmap(x, y) != 0;
	};
	for (int y = 0; y < height; y++)
	{
		for (int x = 0; x < width; x++)
		{
			if (!set(x, y))
			{
				continue;
			}
			// The border tests come first, so set never reads outside the bitmap.
			bool interior = x > 0 && y > 0 && x < width - 1 && y < height - 1 &&
				set(x - 1, y) && set(x + 1, y) && set(x, y - 1) && set(x, y + 1);
			if (!interior)
			{
				outline(x, y) = 255;
			}
		}
	}
}
