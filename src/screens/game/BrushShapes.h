// The kinds of brush: the three built-in shapes and pictures loaded from files.
#pragma once
#include "simulation/tools/Brush.h"
#include <vector>

class EllipseBrush : public Brush
{
public:
	// A perfect circle takes half a cell off each radius in the test, which fills out the
	// rim: radius (1, 1) is the whole 3 by 3 square instead of a plus sign.
	explicit EllipseBrush(bool perfectCircle) : perfectCircle(perfectCircle)
	{
	}

	Bitmap GenerateBitmap() const override;
	std::unique_ptr<Brush> Clone() const override;

	bool IsPerfectCircle() const
	{
		return perfectCircle;
	}

private:
	bool perfectCircle;
};

class RectangleBrush : public Brush
{
public:
	RectangleBrush() = default;

	Bitmap GenerateBitmap() const override;
	std::unique_ptr<Brush> Clone() const override;
};

// Apex at the top centre, base along the whole bottom row.
class TriangleBrush : public Brush
{
public:
	TriangleBrush() = default;

	Bitmap GenerateBitmap() const override;
	std::unique_ptr<Brush> Clone() const override;
};

// A picture drawn as it is at its own size and resampled (set above 128) at any other.
class BitmapBrush : public Brush
{
public:
	// size.x · size.y bytes, row after row. The picture is kept in a plane whose sides are
	// made odd by adding a column or row of zeros, so that it has a centre cell. The
	// radius starts at (0, 0) with empty bitmaps until SetRadius.
	BitmapBrush(Vec2<int> size, const std::vector<unsigned char> &data);

	Bitmap GenerateBitmap() const override;
	// A new brush of the same picture, with radius (0, 0) and no bitmaps yet.
	std::unique_ptr<Brush> Clone() const override;

	Vec2<int> GetOriginalSize() const
	{
		return origSize;
	}

private:
	Vec2<int> origSize;
	Bitmap origBitmap;
};
