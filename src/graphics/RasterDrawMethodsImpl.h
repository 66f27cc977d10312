// Definitions of the shared drawing operations; included only by the source file of each
// target that instantiates RasterDrawMethods.
#pragma once
#include "graphics/Font.h"
#include "graphics/RasterDrawMethods.h"
#include "graphics/TextCodes.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Draws pixels, outlines, lines, ellipses, images and text straight into a target's pixel memory,
// which is reached through the RasterData, RasterStride and RasterClip functions of the derived
// class. Outlines, lines and ellipses are produced by walkers that work out positions and hand
// them to a callback, and the callback decides how a pixel is combined. Filled rectangles and
// images are cut to the clip rectangle first and then written row by row without further tests.
// Text goes through a glyph routine that tests each covered pixel. BlendPixelUnchecked is the
// exception that leaves the clip test to its caller.
template<class Derived>
bool RasterDrawMethods<Derived>::InClip(int x, int y)
{
	Rect clip = Target().RasterClip();
	return x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
}

// Makes no test of its own, so x and y must already be known to lie inside the buffer. The stride,
// not the clip width, separates rows, so the two may differ.
template<class Derived>
Pixel &RasterDrawMethods<Derived>::At(int x, int y)
{
	return Target().RasterData()[y * Target().RasterStride() + x];
}

// The mask keeps the top byte of the stored pixel zero, whatever alpha the colour carries.
template<class Derived>
void RasterDrawMethods<Derived>::DrawPixel(Vec2<int> position, std::uint32_t colour)
{
	if (InClip(position.x, position.y))
	{
		At(position.x, position.y) = colour & 0xFFFFFF;
	}
}

template<class Derived>
void RasterDrawMethods<Derived>::BlendPixel(Vec2<int> position, std::uint32_t colour)
{
	if (InClip(position.x, position.y))
	{
		BlendPixelUnchecked(position, colour);
	}
}

// Works per channel through BlendPixelValue: a channel of 255 at alpha 128 over 0 gives 128 * 255
// / 255 = 128.
template<class Derived>
void RasterDrawMethods<Derived>::BlendPixelUnchecked(Vec2<int> position, std::uint32_t colour)
{
	Pixel &dest = At(position.x, position.y);
	dest = BlendPixelValue(dest, colour);
}

// The colour's alpha scales what is added before the limit applies: channel 128 at alpha 128 adds
// 128 * 128 / 255 = 64, so a destination of 200 reaches 264 and is stored as 255.
template<class Derived>
void RasterDrawMethods<Derived>::AddPixel(Vec2<int> position, std::uint32_t colour)
{
	if (InClip(position.x, position.y))
	{
		Pixel &dest = At(position.x, position.y);
		dest = AddPixelValue(dest, colour);
	}
}

// This is not a reversible xor. The pixel becomes one of two greys, and a second call gives the
// other grey rather than the first colour, so walkers must visit a pixel once only.
template<class Derived>
void RasterDrawMethods<Derived>::XorPixel(Vec2<int> position)
{
	if (InClip(position.x, position.y))
	{
		Pixel &dest = At(position.x, position.y);
		dest = XorPixelValue(dest);
	}
}

template<class Derived>
template<class Plot>
void RasterDrawMethods<Derived>::WalkRectOutline(Rect rect, Plot plot)
{
	// Top, bottom, left, right, so that no pixel is visited twice. Only the parts inside the
	// clip rectangle are walked, with the far edges in 64 bits.
	Rect clip = Target().RasterClip();
	// The far edges are exclusive: a rectangle at x 10 with width 3 has right = 13 and its last
	// column at 12.
	std::int64_t left = rect.x;
	std::int64_t top = rect.y;
	std::int64_t right = left + rect.w;
	std::int64_t bottom = top + rect.h;
	std::int64_t clipRight = std::int64_t(clip.x) + clip.w;
	std::int64_t clipBottom = std::int64_t(clip.y) + clip.h;
	auto row = [&](std::int64_t y) {
		if (y < clip.y || y >= clipBottom)
		{
			return;
		}
		for (std::int64_t x = std::max<std::int64_t>(left, clip.x); x < std::min(right, clipRight); x++)
		{
			plot(Vec2<int>{ int(x), int(y) });
		}
	};
	// Columns leave out the first and last row, because the row calls have already covered the
	// corners and a second blend there would show.
	auto column = [&](std::int64_t x) {
		if (x < clip.x || x >= clipRight)
		{
			return;
		}
		for (std::int64_t y = std::max<std::int64_t>(top + 1, clip.y); y < std::min(bottom - 1, clipBottom); y++)
		{
			plot(Vec2<int>{ int(x), int(y) });
		}
	};
	row(top);
	// With a height of 1 the top and bottom rows are the same row, so it is walked once; the width
	// test below does the same for columns.
	if (rect.h != 1)
	{
		row(bottom - 1);
	}
	column(left);
	if (rect.w != 1)
	{
		column(right - 1);
	}
}

template<class Derived>
void RasterDrawMethods<Derived>::DrawRect(Rect rect, std::uint32_t colour)
{
	WalkRectOutline(rect, [this, colour](Vec2<int> p) { DrawPixel(p, colour); });
}

template<class Derived>
void RasterDrawMethods<Derived>::BlendRect(Rect rect, std::uint32_t colour)
{
	WalkRectOutline(rect, [this, colour](Vec2<int> p) { BlendPixel(p, colour); });
}

// A pixel is drawn when its column and row offsets from the rectangle's corner add up to an even
// number. For a 5 by 4 rectangle that is columns 0, 2, 4 on top, columns 1, 3 on the bottom row,
// and row 2 on both sides.
template<class Derived>
void RasterDrawMethods<Derived>::XorDottedRect(Rect rect)
{
	// Every second pixel, the phase carried on round the corners.
	int right = rect.x + rect.w;
	int bottom = rect.y + rect.h;
	for (int x = rect.x; x < right; x += 2)
	{
		XorPixel({ x, rect.y });
	}
	if (rect.h != 1)
	{
		// The bottom row is h - 1 rows down, so its first column is shifted by one when h - 1 is
		// odd.
		for (int x = rect.x + (rect.h - 1) % 2; x < right; x += 2)
		{
			XorPixel({ x, bottom - 1 });
		}
	}
	for (int y = rect.y + 2; y < bottom - 1; y += 2)
	{
		XorPixel({ rect.x, y });
	}
	if (rect.w != 1)
	{
		// The right column is w - 1 across: an odd width starts at row offset 2, an even width at
		// 1.
		for (int y = rect.y + 1 + rect.w % 2; y < bottom - 1; y += 2)
		{
			XorPixel({ right - 1, y });
		}
	}
}

// Once the rectangle is intersected with the clip, no pixel needs a test of its own. The empty
// check has to come before At, which would otherwise be given a position that may lie outside the
// buffer.
template<class Derived>
void RasterDrawMethods<Derived>::DrawFilledRect(Rect rect, std::uint32_t colour)
{
	Rect area = rect.Intersect(Target().RasterClip());
	if (area.Empty())
	{
		return;
	}
	Pixel value = colour & 0xFFFFFF;
	for (int y = area.y; y < area.y + area.h; y++)
	{
		std::fill_n(&At(area.x, y), area.w, value);
	}
}

template<class Derived>
void RasterDrawMethods<Derived>::BlendFilledRect(Rect rect, std::uint32_t colour)
{
	Rect area = rect.Intersect(Target().RasterClip());
	if (area.Empty())
	{
		return;
	}
	for (int y = area.y; y < area.y + area.h; y++)
	{
		Pixel *row = &At(area.x, y);
		for (int i = 0; i < area.w; i++)
		{
			row[i] = BlendPixelValue(row[i], colour);
		}
	}
}

template<class Derived>
template<class Plot>
void RasterDrawMethods<Derived>::WalkLine(Vec2<int> start, Vec2<int> end, Plot plot)
{
	// 64-bit throughout: the end points may lie anywhere in the int range.
	std::int64_t dx = std::int64_t(end.x) - start.x;
	std::int64_t dy = std::int64_t(end.y) - start.y;
	// The major axis is the longer one and advances by one pixel a step, so the line has no gaps.
	// Equal lengths count as along x.
	bool alongX = std::abs(dx) >= std::abs(dy);
	// Walk from the end with the smaller major coordinate (the second one on a tie), so that
	// both directions give the same pixels.
	int startMajor = alongX ? start.x : start.y;
	int endMajor = alongX ? end.x : end.y;
	// Direction matters because halves round away from the starting point. From (0, 0) to (4, 2)
	// the rows for x = 0 to 4 are 0, 1, 1, 2, 2; starting at the other end would round the same
	// halves the other way.
	Vec2<int> from = startMajor < endMajor ? start : end;
	Vec2<int> to = startMajor < endMajor ? end : start;
	std::int64_t major = alongX ? from.x : from.y;
	std::int64_t minor = alongX ? from.y : from.x;
	std::int64_t majorDelta = std::abs(alongX ? dx : dy);
	std::int64_t minorDelta = std::abs(alongX ? dy : dx);
	std::int64_t minorStep = (alongX ? std::int64_t(to.y) - from.y : std::int64_t(to.x) - from.x) < 0 ? -1 : 1;
	// Only the steps whose major coordinate lies inside the clip rectangle can draw; the
	// minor coordinate of step i follows from the step count alone (the walk's error term
	// has made floor((2 * minorDelta * i + majorDelta) / (2 * majorDelta)) minor steps).
	Rect clip = Target().RasterClip();
	std::int64_t clipMajor = alongX ? clip.x : clip.y;
	std::int64_t clipMajorSize = alongX ? clip.w : clip.h;
	std::int64_t clipMinor = alongX ? clip.y : clip.x;
	std::int64_t clipMinorSize = alongX ? clip.h : clip.w;
	// Steps before the clip range are jumped over rather than walked, so the cost depends on the
	// clip size and not on the line's length. A line wholly outside the range gets first > last
	// and draws nothing.
	std::int64_t first = std::max<std::int64_t>(0, clipMajor - major);
	std::int64_t last = std::min<std::int64_t>(majorDelta, clipMajor + clipMajorSize - 1 - major);
	for (std::int64_t i = first; i <= last; i++)
	{
		// Both deltas can approach 2^32, so the doubled product can pass 64 bits. A majorDelta of
		// 0 means both ends coincide; the single step then needs no division.
		__int128 steps = majorDelta ? (__int128(2) * minorDelta * i + majorDelta) / (__int128(2) * majorDelta) : 0;
		__int128 at = minor + minorStep * steps;
		if (at < clipMinor || at >= clipMinor + clipMinorSize)
		{
			continue;
		}
		// Narrowing to int loses nothing here, since both coordinates have been limited to the
		// clip rectangle.
		int p = int(major + i);
		int q = int(at);
		plot(alongX ? Vec2<int>{ p, q } : Vec2<int>{ q, p });
	}
}

template<class Derived>
void RasterDrawMethods<Derived>::DrawLine(Vec2<int> start, Vec2<int> end, std::uint32_t colour)
{
	WalkLine(start, end, [this, colour](Vec2<int> p) { DrawPixel(p, colour); });
}

template<class Derived>
void RasterDrawMethods<Derived>::BlendLine(Vec2<int> start, Vec2<int> end, std::uint32_t colour)
{
	WalkLine(start, end, [this, colour](Vec2<int> p) { BlendPixel(p, colour); });
}

template<class Derived>
void RasterDrawMethods<Derived>::XorLine(Vec2<int> start, Vec2<int> end)
{
	WalkLine(start, end, [this](Vec2<int> p) { XorPixel(p); });
}

namespace RasterDetail
{
	// Calls visit(v) once for every v of [low, high] for which centre + v or centre - v lies
	// in [clipLow, clipHigh): the offsets of a symmetric shape that can reach the clip range.
	template<class Visit>
	void ForVisibleOffsets(std::int64_t low, std::int64_t high, std::int64_t centre, std::int64_t clipLow, std::int64_t clipHigh, Visit visit)
	{
		// Offsets reaching the range on the positive side, then the negative side.
		std::int64_t aLow = std::max(low, clipLow - centre);
		// With offsets 0 to 10, centre 5 and clip range [0, 8), the positive side gives 0 to 2 and
		// the negative side 0 to 5, which are merged below into one run of 0 to 5.
		std::int64_t aHigh = std::min(high, clipHigh - 1 - centre);
		std::int64_t bLow = std::max(low, centre - clipHigh + 1);
		std::int64_t bHigh = std::min(high, centre - clipLow);
		// Nothing is visible on the positive side, so the negative run takes its place. The bounds
		// 1 and 0 mark the second run as empty.
		if (aLow > aHigh)
		{
			aLow = bLow;
			aHigh = bHigh;
			bLow = 1;
			bHigh = 0;
		}
		else if (bLow <= bHigh && bLow <= aHigh + 1 && aLow <= bHigh + 1)
		{
			// Runs that overlap or touch are joined; visiting them separately would pass shared
			// offsets twice and blend their pixels twice.
			aLow = std::min(aLow, bLow);
			aHigh = std::max(aHigh, bHigh);
			bLow = 1;
			bHigh = 0;
		}
		else if (bLow < aLow)
		{
			// The runs stay separate here, and the swap makes the offsets reach visit in ascending
			// order.
			std::swap(aLow, bLow);
			std::swap(aHigh, bHigh);
		}
		for (std::int64_t v = aLow; v <= aHigh; v++)
		{
			visit(v);
		}
		for (std::int64_t v = bLow; v <= bHigh; v++)
		{
			visit(v);
		}
	}

	// Walks the rows of an ellipse that can reach the clip rows [clipTop, clipBottom) around
	// centreY: for each such row offset i from 0 to the vertical radius, row(i, widest,
	// narrowest) gets the half-width before and after shrinking it until it fits inside row
	// i + 1 (narrowest may end at -1). Negative radii act as their magnitudes. The half-width
	// of a row is the largest one whose cell passes the row's float test; it is found by
	// bisection, which gives what shrinking one step at a time gives, because the test only
	// gets harder as the width or the row grows.
	template<class Row>
	void WalkEllipseRows(Vec2<int> radii, std::int64_t centreY, std::int64_t clipTop, std::int64_t clipBottom, Row row)
	{
		// For radii 5 and 3 the callback receives (0, 5, 4), (1, 4, 3), (2, 3, 0) and (3, 0, -1)
		// when all rows are visible.
		float a = float(radii.x) * float(radii.x);
		float b = float(radii.y) * float(radii.y);
		// This is x²/a + i²/b > 1 multiplied out by a * b, so a radius of zero causes no division
		// by zero.
		auto outside = [a, b](std::int64_t x, std::int64_t i) {
			return float(x) * float(x) * b + float(i) * float(i) * a > a * b;
		};
		std::int64_t x0 = std::int64_t(std::floor(std::sqrt(a)));
		std::int64_t yMax = std::int64_t(std::floor(std::sqrt(b)));
		// The widest half-width not outside row i, at most limit; -1 when there is none.
		auto widestFitting = [&](std::int64_t i, std::int64_t limit) {
			if (limit < 0 || !outside(limit, i))
			{
				return limit;
			}
			// Throughout the search, fits is a width that passes, or -1 for none yet, and fails is
			// one that does not. Row 1 of radii 5 and 3 starts with -1 and 5, tries 2, 3 and 4,
			// which all pass, and returns 4.
			std::int64_t fits = -1;
			std::int64_t fails = limit;
			while (fails - fits > 1)
			{
				std::int64_t middle = fits + (fails - fits) / 2;
				if (outside(middle, i))
				{
					fails = middle;
				}
				else
				{
					fits = middle;
				}
			}
			return fits;
		};
		// No offset equals -2, so the first visited row always works out its own half-width.
		std::int64_t next = -2;
		std::int64_t x = x0;
		ForVisibleOffsets(0, yMax, centreY, clipTop, clipBottom, [&](std::int64_t i) {
			// For consecutive rows x already holds this row's half-width from the previous call.
			// After a jump it is searched afresh from x0, so hidden rows need not be walked.
			if (i != next)
			{
				x = i == 0 ? x0 : widestFitting(i, x0);
			}
			std::int64_t widest = x;
			x = widestFitting(i + 1, x);
			row(i, widest, x);
			next = i + 1;
		});
	}
}

template<class Derived>
void RasterDrawMethods<Derived>::BlendFilledEllipse(Vec2<int> centre, Vec2<int> radii, std::uint32_t colour)
{
	Rect clip = Target().RasterClip();
	// The span is cut to the clip in 64 bits before it is narrowed to int, as centre plus or minus
	// half-width can leave the int range.
	auto span = [&](std::int64_t y, std::int64_t halfWidth) {
		std::int64_t left = std::max<std::int64_t>(std::int64_t(centre.x) - halfWidth, clip.x);
		std::int64_t right = std::min<std::int64_t>(std::int64_t(centre.x) + halfWidth, std::int64_t(clip.x) + clip.w - 1);
		if (left <= right && y >= clip.y && y < std::int64_t(clip.y) + clip.h)
		{
			BlendFilledRect({ int(left), int(y), int(right - left + 1), 1 }, colour);
		}
	};
	RasterDetail::WalkEllipseRows(radii, centre.y, clip.y, std::int64_t(clip.y) + clip.h, [&](std::int64_t i, std::int64_t halfWidth, std::int64_t) {
		span(centre.y + i, halfWidth);
		// Row 0 is its own mirror image; drawing it twice would blend it twice.
		if (i != 0)
		{
			span(centre.y - i, halfWidth);
		}
	});
}

template<class Derived>
void RasterDrawMethods<Derived>::BlendEllipse(Vec2<int> centre, Vec2<int> radii, std::uint32_t colour)
{
	Rect clip = Target().RasterClip();
	// The test is made on 64-bit values because the int conversion for BlendPixel could otherwise
	// wrap a far position into view.
	auto plot = [&](std::int64_t x, std::int64_t y) {
		if (x >= clip.x && x < std::int64_t(clip.x) + clip.w && y >= clip.y && y < std::int64_t(clip.y) + clip.h)
		{
			BlendPixel({ int(x), int(y) }, colour);
		}
	};
	RasterDetail::WalkEllipseRows(radii, centre.y, clip.y, std::int64_t(clip.y) + clip.h, [&](std::int64_t i, std::int64_t widest, std::int64_t narrowest) {
		// The run the outline skipped while narrowing, or the single offset that fits.
		std::int64_t first = narrowest < widest ? narrowest + 1 : narrowest;
		// For radii 5 and 3, row 2 has widest 3 and narrowest 0, so offsets 1 to 3 are drawn and
		// the outline stays joined to row 3, which draws offset 0.
		RasterDetail::ForVisibleOffsets(first, widest, centre.x, clip.x, std::int64_t(clip.x) + clip.w, [&](std::int64_t j) {
			plot(centre.x + j, centre.y + i);
			// Offsets of 0 lie on an axis, where mirrored points coincide, so these tests keep a
			// pixel from being blended twice.
			if (j != 0)
			{
				plot(centre.x - j, centre.y + i);
			}
			if (i != 0)
			{
				plot(centre.x + j, centre.y - i);
				if (j != 0)
				{
					plot(centre.x - j, centre.y - i);
				}
			}
		});
	});
}

template<class Derived>
void RasterDrawMethods<Derived>::DrawImage(const Pixel *data, Rect rect, int stride)
{
	Rect area = rect.Intersect(Target().RasterClip());
	if (area.Empty())
	{
		return;
	}
	for (int y = area.y; y < area.y + area.h; y++)
	{
		// The source position is measured from the uncut rectangle: with rect.x = -3 and a clip
		// starting at 0, reading begins at source column 3. The stride counts pixels, not bytes.
		const Pixel *source = data + (y - rect.y) * stride + (area.x - rect.x);
		std::copy_n(source, area.w, &At(area.x, y));
	}
}

template<class Derived>
void RasterDrawMethods<Derived>::BlendImage(const Pixel *data, std::uint8_t alpha, Rect rect, int stride)
{
	// At full alpha the blend would just replace the pixels, so whole rows are copied instead.
	// That copy keeps the source's top byte as it is, while the loop below stores zero there.
	if (alpha == 255)
	{
		DrawImage(data, rect, stride);
		return;
	}
	Rect area = rect.Intersect(Target().RasterClip());
	if (area.Empty())
	{
		return;
	}
	std::uint32_t alphaBits = std::uint32_t(alpha) << 24;
	for (int y = area.y; y < area.y + area.h; y++)
	{
		const Pixel *source = data + (y - rect.y) * stride + (area.x - rect.x);
		Pixel *row = &At(area.x, y);
		for (int i = 0; i < area.w; i++)
		{
			// The source's own top byte is discarded, so one alpha holds for the whole image.
			row[i] = BlendPixelValue(row[i], (source[i] & 0xFFFFFF) | alphaBits);
		}
	}
}

template<class Derived>
void RasterDrawMethods<Derived>::BlendRGBAImage(const std::uint32_t *data, Rect rect, int stride)
{
	Rect area = rect.Intersect(Target().RasterClip());
	if (area.Empty())
	{
		return;
	}
	for (int y = area.y; y < area.y + area.h; y++)
	{
		const std::uint32_t *source = data + (y - rect.y) * stride + (area.x - rect.x);
		Pixel *row = &At(area.x, y);
		for (int i = 0; i < area.w; i++)
		{
			// The top byte of each source value is its alpha. Colours must not be premultiplied,
			// because BlendPixelValue multiplies them by alpha itself.
			row[i] = BlendPixelValue(row[i], source[i]);
		}
	}
}

template<class Derived>
void RasterDrawMethods<Derived>::XorImage(const unsigned char *mask, Rect rect, int stride)
{
	Rect area = rect.Intersect(Target().RasterClip());
	if (area.Empty())
	{
		return;
	}
	for (int y = area.y; y < area.y + area.h; y++)
	{
		const unsigned char *source = mask + (y - rect.y) * stride + (area.x - rect.x);
		Pixel *row = &At(area.x, y);
		for (int i = 0; i < area.w; i++)
		{
			// The mask holds one byte per pixel; any non-zero value selects the pixel and its size
			// has no effect.
			if (source[i])
			{
				row[i] = XorPixelValue(row[i]);
			}
		}
	}
}

template<class Derived>
template<bool Add>
int RasterDrawMethods<Derived>::DrawGlyph(Vec2<int> position, Glyph glyph, std::uint32_t colour)
{
	// The glyph's first entry is its width; k then counts pixels row by row and must advance for
	// clipped pixels too, or the rest of the glyph would be read out of place.
	int width = glyph[0];
	int alpha = ColourAlpha(colour);
	std::uint32_t rgb = colour & 0xFFFFFF;
	for (int row = 0, k = 0; row < GlyphHeight; row++)
	{
		for (int column = 0; column < width; column++, k++)
		{
			int coverage = GlyphCoverage(glyph, k);
			int x = position.x + column;
			int y = position.y - 2 + row;
			if (coverage && InClip(x, y))
			{
				Pixel &dest = At(x, y);
				// Coverage counts in thirds of the colour's alpha: coverage 2 at alpha 120 gives
				// 80, and coverage 3 gives the full 120.
				std::uint32_t shaded = rgb | std::uint32_t(coverage * alpha / 3) << 24;
				dest = Add ? AddPixelValue(dest, shaded) : BlendPixelValue(dest, shaded);
			}
		}
	}
	return width;
}

template<class Derived>
int RasterDrawMethods<Derived>::BlendChar(Vec2<int> position, std::uint32_t codePoint, std::uint32_t colour)
{
	return DrawGlyph<false>(position, LookupGlyph(codePoint), colour);
}

template<class Derived>
int RasterDrawMethods<Derived>::AddChar(Vec2<int> position, std::uint32_t codePoint, std::uint32_t colour)
{
	return DrawGlyph<true>(position, LookupGlyph(codePoint), colour);
}

template<class Derived>
int RasterDrawMethods<Derived>::BlendGlyph(Vec2<int> position, Glyph glyph, std::uint32_t colour)
{
	return DrawGlyph<false>(position, glyph, colour);
}

template<class Derived>
int RasterDrawMethods<Derived>::AddGlyph(Vec2<int> position, Glyph glyph, std::uint32_t colour)
{
	return DrawGlyph<true>(position, glyph, colour);
}

template<class Derived>
Vec2<int> RasterDrawMethods<Derived>::BlendText(Vec2<int> position, const String &text, std::uint32_t colour)
{
	// Alpha is kept apart from the colour because the codes in the text change only red, green and
	// blue.
	std::uint32_t alphaBits = colour & 0xFF000000;
	std::uint32_t argument = colour & 0xFFFFFF;
	std::uint32_t current = argument;
	bool inverted = false;
	bool underline = false;
	int x = position.x;
	int y = position.y;
	for (size_t i = 0; i < text.size(); i++)
	{
		std::uint32_t unit = text[i];
		if (unit == TextLineBreak)
		{
			x = position.x;
			y += LineHeight;
		}
		else if (unit == TextColourCode)
		{
			// A colour code needs three more units; if the text ends before them, drawing stops
			// and the pen offset reached so far is returned.
			if (text.size() - i < 4)
			{
				break;
			}
			current = (text[i + 1] & 0xFF) << 16 | (text[i + 2] & 0xFF) << 8 | (text[i + 3] & 0xFF);
			// Steps over the three colour units, which would otherwise be drawn as characters.
			i += 3;
		}
		else if (unit == TextResetCode)
		{
			current = argument;
		}
		else if (unit == TextInvertCode)
		{
			inverted = !inverted;
			current ^= 0xFFFFFF;
		}
		else if (unit == TextNamedCode)
		{
			if (i + 1 >= text.size())
			{
				break;
			}
			std::uint32_t letter = text[++i];
			if (letter == 'U')
			{
				underline = !underline;
			}
			else
			{
				current = NamedTextColour(letter, current);
				if (inverted)
				{
					current ^= 0xFFFFFF;
				}
			}
		}
		else
		{
			int width = BlendChar({ x, y }, unit, current | alphaBits);
			if (underline)
			{
				// The underline is as wide as the glyph just drawn, so it runs on without gaps
				// between characters, and BlendPixel clips it pixel by pixel.
				for (int j = 0; j < width; j++)
				{
					BlendPixel({ x + j, y + LineHeight }, current | alphaBits);
				}
			}
			x += width;
		}
	}
	return { x - position.x, y - position.y };
}

template<class Derived>
Vec2<int> RasterDrawMethods<Derived>::BlendTextOutline(Vec2<int> position, const String &text, std::uint32_t colour)
{
	constexpr std::uint32_t shadow = 0x78000000;
	// The shadows have to come first so that the text lies on top. Where the four passes overlap
	// their alpha builds up, making the shadow denser there.
	BlendText({ position.x - 1, position.y - 1 }, text, shadow);
	BlendText({ position.x - 1, position.y + 1 }, text, shadow);
	BlendText({ position.x + 1, position.y - 1 }, text, shadow);
	BlendText({ position.x + 1, position.y + 1 }, text, shadow);
	return BlendText(position, text, colour);
}

// Uses no target state, so a text can be measured before there is a buffer to draw on.
template<class Derived>
Vec2<int> RasterDrawMethods<Derived>::TextSize(const String &text)
{
	return MeasureText(text);
}

template<class Derived>
int RasterDrawMethods<Derived>::CharIndexAtX(const String &text, int x)
{
	return TextCharIndexAtX(text, x);
}
