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

template<class Derived>
bool RasterDrawMethods<Derived>::InClip(int x, int y)
{
	Rect clip = Target().RasterClip();
	return x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
}

template<class Derived>
Pixel &RasterDrawMethods<Derived>::At(int x, int y)
{
	return Target().RasterData()[y * Target().RasterStride() + x];
}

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

template<class Derived>
void RasterDrawMethods<Derived>::BlendPixelUnchecked(Vec2<int> position, std::uint32_t colour)
{
	Pixel &dest = At(position.x, position.y);
	dest = BlendPixelValue(dest, colour);
}

template<class Derived>
void RasterDrawMethods<Derived>::AddPixel(Vec2<int> position, std::uint32_t colour)
{
	if (InClip(position.x, position.y))
	{
		Pixel &dest = At(position.x, position.y);
		dest = AddPixelValue(dest, colour);
	}
}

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
	// Top, bottom, left, right, so that no pixel is visited twice.
	for (int x = rect.x; x < rect.x + rect.w; x++)
	{
		plot(Vec2<int>{ x, rect.y });
	}
	if (rect.h != 1)
	{
		for (int x = rect.x; x < rect.x + rect.w; x++)
		{
			plot(Vec2<int>{ x, rect.y + rect.h - 1 });
		}
	}
	for (int y = rect.y + 1; y < rect.y + rect.h - 1; y++)
	{
		plot(Vec2<int>{ rect.x, y });
	}
	if (rect.w != 1)
	{
		for (int y = rect.y + 1; y < rect.y + rect.h - 1; y++)
		{
			plot(Vec2<int>{ rect.x + rect.w - 1, y });
		}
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
		for (int y = rect.y + 1 + rect.w % 2; y < bottom - 1; y += 2)
		{
			XorPixel({ right - 1, y });
		}
	}
}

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
	int dx = end.x - start.x;
	int dy = end.y - start.y;
	bool alongX = std::abs(dx) >= std::abs(dy);
	// Walk from the end with the smaller major coordinate (the second one on a tie), so that
	// both directions give the same pixels.
	int startMajor = alongX ? start.x : start.y;
	int endMajor = alongX ? end.x : end.y;
	Vec2<int> from = startMajor < endMajor ? start : end;
	Vec2<int> to = startMajor < endMajor ? end : start;
	int major = alongX ? from.x : from.y;
	int minor = alongX ? from.y : from.x;
	int majorDelta = std::abs(alongX ? dx : dy);
	int minorDelta = std::abs(alongX ? dy : dx);
	int minorStep = (alongX ? to.y - from.y : to.x - from.x) < 0 ? -1 : 1;
	int error = 0;
	for (int i = 0; i <= majorDelta; i++, major++)
	{
		plot(alongX ? Vec2<int>{ major, minor } : Vec2<int>{ minor, major });
		error += 2 * minorDelta;
		if (error >= majorDelta)
		{
			minor += minorStep;
			error -= 2 * majorDelta;
		}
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
	// True while the half-width x still lies outside the ellipse on row offset i.
	inline bool OutsideEllipse(int x, int i, float a, float b)
	{
		return float(x) * float(x) * b + float(i + 1) * float(i + 1) * a > a * b;
	}
}

template<class Derived>
void RasterDrawMethods<Derived>::BlendFilledEllipse(Vec2<int> centre, Vec2<int> radii, std::uint32_t colour)
{
	float a = float(radii.x) * float(radii.x);
	float b = float(radii.y) * float(radii.y);
	int x = int(std::floor(std::sqrt(a)));
	int yMax = int(std::floor(std::sqrt(b)));
	for (int i = 0; i <= yMax; i++)
	{
		int halfWidth = x;
		while (x >= 0 && RasterDetail::OutsideEllipse(x, i, a, b))
		{
			x--;
		}
		BlendFilledRect({ centre.x - halfWidth, centre.y + i, 2 * halfWidth + 1, 1 }, colour);
		if (i != 0)
		{
			BlendFilledRect({ centre.x - halfWidth, centre.y - i, 2 * halfWidth + 1, 1 }, colour);
		}
	}
}

template<class Derived>
void RasterDrawMethods<Derived>::BlendEllipse(Vec2<int> centre, Vec2<int> radii, std::uint32_t colour)
{
	float a = float(radii.x) * float(radii.x);
	float b = float(radii.y) * float(radii.y);
	int x = int(std::floor(std::sqrt(a)));
	int yMax = int(std::floor(std::sqrt(b)));
	for (int i = 0; i <= yMax; i++)
	{
		int old = x;
		while (x >= 0 && RasterDetail::OutsideEllipse(x, i, a, b))
		{
			x--;
		}
		int first = x < old ? x + 1 : x;
		for (int j = first; j <= old; j++)
		{
			BlendPixel({ centre.x + j, centre.y + i }, colour);
			if (j != 0)
			{
				BlendPixel({ centre.x - j, centre.y + i }, colour);
			}
			if (i != 0)
			{
				BlendPixel({ centre.x + j, centre.y - i }, colour);
				if (j != 0)
				{
					BlendPixel({ centre.x - j, centre.y - i }, colour);
				}
			}
		}
	}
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
		const Pixel *source = data + (y - rect.y) * stride + (area.x - rect.x);
		std::copy_n(source, area.w, &At(area.x, y));
	}
}

template<class Derived>
void RasterDrawMethods<Derived>::BlendImage(const Pixel *data, std::uint8_t alpha, Rect rect, int stride)
{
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
			if (text.size() - i < 4)
			{
				break;
			}
			current = (text[i + 1] & 0xFF) << 16 | (text[i + 2] & 0xFF) << 8 | (text[i + 3] & 0xFF);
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
	BlendText({ position.x - 1, position.y - 1 }, text, shadow);
	BlendText({ position.x - 1, position.y + 1 }, text, shadow);
	BlendText({ position.x + 1, position.y - 1 }, text, shadow);
	BlendText({ position.x + 1, position.y + 1 }, text, shadow);
	return BlendText(position, text, colour);
}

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
