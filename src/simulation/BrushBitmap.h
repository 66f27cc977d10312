// A brush as the editing operations see it: its radius and a bitmap the caller owns.
#pragma once
#include <cstdint>

struct BrushBitmap
{
	int rx;
	int ry;
	// 2·ry+1 rows of 2·rx+1 bytes; row 0 is dy = -ry, column 0 is dx = -rx. A non-zero
	// byte means the offset belongs to the brush.
	const std::uint8_t *bitmap;

	bool Contains(int dx, int dy) const
	{
		return bitmap[(dy + ry) * (2 * rx + 1) + dx + rx] != 0;
	}
};
