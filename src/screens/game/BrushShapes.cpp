/*
 * Computes the cells each kind of brush covers, as a plane of (2 * radius.x + 1) by (2 * radius.y
 * + 1) bytes where nonzero means set. The ellipse and triangle test cells in whole-number offsets
 * from the centre, the rectangle fills everything, and the picture brush resamples its stored
 * plane. Clone gives an independent brush of the same kind.
 */
#include "screens/game/BrushShapes.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

Brush::Bitmap EllipseBrush::GenerateBitmap() const
{
	int rx = radius.x;
	int ry = radius.y;
	Bitmap result(2 * rx + 1, 2 * ry + 1, 0);
	// A one-cell-wide brush is a full line; the perfect circle's test would keep just its centre
	// cell. A zero ry needs no such case, as each column then fills its single cell.
	if (rx == 0)
	{
		std::fill(result.items.begin(), result.items.end(), 255);
		return result;
	}
	double ex = perfectCircle ? rx - 0.5 : rx;
	double ey = perfectCircle ? ry - 0.5 : ry;
	double limit = double(rx) * rx * double(ry) * ry;
	// The ellipse equation multiplied through by both squared radii, so nothing is divided. At
	// radius (1, 1) the corner gives 1 + 1 = 2 > 1 and is out, but 0.25 + 0.25 = 0.5 for a perfect
	// circle and is in.
	auto inside = [&](int dx, int dy) {
		return ex * ex * dy * dy + ey * ey * dx * dx <= limit;
	};
	// The test only grows with |dy|, so each column's half-height is found by going on
	// from the previous (outer) column's.
	int halfHeight = 0;
	// Walks the left half and mirrors it. Plain radius (2, 2) gives half-heights 0, 1, 2, so the
	// columns are 1, 3, 5, 3, 1 cells high.
	for (int dx = -rx; dx <= 0; dx++)
	{
		while (halfHeight < ry && inside(dx, halfHeight + 1))
		{
			halfHeight++;
		}
		for (int dy = -halfHeight; dy <= halfHeight; dy++)
		{
			result(rx + dx, ry + dy) = 255;
			result(rx - dx, ry + dy) = 255;
		}
	}
	result(rx, 0) = 255;
	result(rx, 2 * ry) = 255;
	return result;
}

std::unique_ptr<Brush> EllipseBrush::Clone() const
{
	return std::make_unique<EllipseBrush>(*this);
}

Brush::Bitmap RectangleBrush::GenerateBitmap() const
{
	return Bitmap(2 * radius.x + 1, 2 * radius.y + 1, 255);
}

std::unique_ptr<Brush> RectangleBrush::Clone() const
{
	return std::make_unique<RectangleBrush>(*this);
}

Brush::Bitmap TriangleBrush::GenerateBitmap() const
{
	int rx = radius.x;
	int ry = radius.y;
	Bitmap result(2 * rx + 1, 2 * ry + 1, 0);
	for (int y = -ry; y <= ry; y++)
	{
		for (int x = -rx; x <= rx; x++)
		{
			// The signed terms for the three edges add up to 4 * rx * ry; outside an edge its term
			// turns negative and the absolute values exceed that sum. With radius (2, 2) the apex
			// (0, -2) gives 0 + 0 + 16 = 16 and is set, while (1, -2) gives 4 + 4 + 16 = 24 and is
			// not.
			int sides = std::abs((rx + 2 * x) * ry + rx * y) + std::abs((rx - 2 * x) * ry + rx * y);
			if (sides + std::abs(2 * rx * (y - ry)) <= 4 * rx * ry)
			{
				result(x + rx, y + ry) = 255;
			}
		}
	}
	return result;
}

std::unique_ptr<Brush> TriangleBrush::Clone() const
{
	return std::make_unique<TriangleBrush>(*this);
}

// origSize must be declared before origBitmap, which is sized from it. A side of 8 becomes 9; 9
// stays 9.
BitmapBrush::BitmapBrush(Vec2<int> size, const std::vector<unsigned char> &data) :
	origSize(size.x | 1, size.y | 1), origBitmap(origSize.x, origSize.y, 0)
{
	for (int y = 0; y < size.y; y++)
	{
		std::copy_n(data.begin() + std::ptrdiff_t(y) * size.x, size.x, &origBitmap(0, y));
	}
}

Brush::Bitmap BitmapBrush::GenerateBitmap() const
{
	int width = 2 * radius.x + 1;
	int height = 2 * radius.y + 1;
	// The stored bytes are returned unchanged here, not reduced to 0 or 255 as below.
	if (width == origSize.x && height == origSize.y)
	{
		return origBitmap;
	}
	Bitmap result(width, height, 0);
	auto original = [this](int x, int y) {
		return float(origBitmap(x, y));
	};
	float scaleX = float(origSize.x) / float(width);
	float scaleY = float(origSize.y) / float(height);
	for (int y = 0; y < height; y++)
	{
		// Bilinear sampling. Going from 3 columns to 5, column 1 reads position 0.6, so neighbours
		// 0 and 255 give 153 and the cell is set. At the far edge both sample indices coincide,
		// and the interpolation is skipped to avoid dividing by zero.
		float sy = float(y) * scaleY;
		int y0 = int(std::floor(sy));
		int y1 = std::min(int(std::floor(sy + 1.0f)), origSize.y - 1);
		for (int x = 0; x < width; x++)
		{
			float sx = float(x) * scaleX;
			int x0 = int(std::floor(sx));
			int x1 = std::min(int(std::floor(sx + 1.0f)), origSize.x - 1);
			float top = original(x0, y0);
			float bottom = original(x0, y1);
			if (x1 != x0)
			{
				top += (original(x1, y0) - original(x0, y0)) / float(x1 - x0) * (sx - float(x0));
				bottom += (original(x1, y1) - original(x0, y1)) / float(x1 - x0) * (sx - float(x0));
			}
			float value = top;
			if (y1 != y0)
			{
				value = top + (bottom - top) / float(y1 - y0) * (sy - float(y0));
			}
			result(x, y) = value > 128.0f ? 255 : 0;
		}
	}
	return result;
}

std::unique_ptr<Brush> BitmapBrush::Clone() const
{
	// The plane already has odd sides, so the constructor adds no further margin.
	std::vector<unsigned char> picture(origBitmap.items.begin(), origBitmap.items.end());
	return std::make_unique<BitmapBrush>(origSize, picture);
}
