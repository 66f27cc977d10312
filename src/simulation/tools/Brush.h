// The shape tools draw with: a bitmap of (2·rx + 1) by (2·ry + 1) cells around the cursor
// and the outline the view draws over the world.
#pragma once
#include "client/save/Plane.h"
#include "common/Vec2.h"
#include "simulation/BrushBitmap.h"
#include <cstdint>
#include <memory>

class Brush
{
public:
	using Bitmap = Plane<unsigned char>;
	static constexpr int maxRadius = 200;

	// A bitmap for the current radius; a cell is set when it is not 0.
	virtual Bitmap GenerateBitmap() const = 0;
	virtual ~Brush() = default;
	// Adds delta to both radii (scaled by a fifth of each radius, at least 1, when
	// logarithmic); keepX keeps rx, keepY keeps ry, both together change nothing.
	virtual void AdjustSize(int delta, bool logarithmic, bool keepX, bool keepY);
	virtual std::unique_ptr<Brush> Clone() const = 0;

	// Each component clamped to 0..maxRadius, then the bitmaps are rebuilt.
	void SetRadius(Vec2<int> newRadius);
	void RebuildBitmaps();

	Vec2<int> GetRadius() const
	{
		return radius;
	}

	const Bitmap &GetBitmap() const
	{
		return bitmap;
	}

	// 255 on the set cells that are not interior: on the border, or beside an unset cell.
	const Bitmap &GetOutline() const
	{
		return outline;
	}

	// The view the world's drawing operations read. A brush whose bitmaps were never built
	// (a copied bitmap brush before SetRadius) is a single unset cell.
	BrushBitmap GetBrushBitmap() const
	{
		static constexpr std::uint8_t unset = 0;
		if (bitmap.width != 2 * radius.x + 1 || bitmap.height != 2 * radius.y + 1)
		{
			return { 0, 0, &unset };
		}
		return { radius.x, radius.y, bitmap.data() };
	}

protected:
	Brush() = default;
	Brush(const Brush &) = default;
	Brush &operator=(const Brush &) = default;

	Vec2<int> radius;
	Bitmap bitmap;
	Bitmap outline;
};
