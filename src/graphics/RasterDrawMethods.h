// The drawing operations shared by every pixel buffer. A target derives from
// RasterDrawMethods<Target> and provides, to this class, `Pixel *RasterData()`,
// `int RasterStride() const` and `Rect RasterClip() const` (the rectangle every write is
// tested against, always inside the buffer). The definitions are in RasterDrawMethodsImpl.h;
// a target instantiates them once in its own source file.
#pragma once
#include "common/Rect.h"
#include "common/String.h"
#include "common/Vec2.h"
#include "graphics/Font.h"
#include "graphics/Pixel.h"
#include <cstdint>

template<class Derived>
class RasterDrawMethods
{
public:
	// Draw operations are opaque (the colour's alpha is ignored), Blend operations alpha-blend,
	// Add operations add, Xor operations store the luminance-inverting grey.
	void DrawPixel(Vec2<int> position, std::uint32_t colour);
	void BlendPixel(Vec2<int> position, std::uint32_t colour);
	// For callers that have already tested the position against the buffer.
	void BlendPixelUnchecked(Vec2<int> position, std::uint32_t colour);
	void AddPixel(Vec2<int> position, std::uint32_t colour);
	void XorPixel(Vec2<int> position);

	void DrawRect(Rect rect, std::uint32_t colour);
	void BlendRect(Rect rect, std::uint32_t colour);
	void XorDottedRect(Rect rect);
	void DrawFilledRect(Rect rect, std::uint32_t colour);
	void BlendFilledRect(Rect rect, std::uint32_t colour);

	// Both directions of a line give the same pixels.
	void DrawLine(Vec2<int> start, Vec2<int> end, std::uint32_t colour);
	void BlendLine(Vec2<int> start, Vec2<int> end, std::uint32_t colour);
	void XorLine(Vec2<int> start, Vec2<int> end);

	void BlendEllipse(Vec2<int> centre, Vec2<int> radii, std::uint32_t colour);
	void BlendFilledEllipse(Vec2<int> centre, Vec2<int> radii, std::uint32_t colour);

	// The source pixel for target (x, y) is data[(y - rect.y) * stride + (x - rect.x)]; only
	// the part of rect inside the clip rectangle is read.
	void DrawImage(const Pixel *data, Rect rect, int stride);
	void BlendImage(const Pixel *data, std::uint8_t alpha, Rect rect, int stride);
	void BlendRGBAImage(const std::uint32_t *data, Rect rect, int stride);
	void XorImage(const unsigned char *mask, Rect rect, int stride);

	// Glyphs cover columns x to x + width - 1 and rows y - 2 to y + 9; the result is the width.
	int BlendChar(Vec2<int> position, std::uint32_t codePoint, std::uint32_t colour);
	int AddChar(Vec2<int> position, std::uint32_t codePoint, std::uint32_t colour);
	// The same for a glyph already looked up (in the built-in font or another).
	int BlendGlyph(Vec2<int> position, Glyph glyph, std::uint32_t colour);
	int AddGlyph(Vec2<int> position, Glyph glyph, std::uint32_t colour);

	// Draws text with its control codes; the result is the pen's offset from the position
	// after the last character (x from the start of the last line, y 12 per line break).
	Vec2<int> BlendText(Vec2<int> position, const String &text, std::uint32_t colour);
	// The text over a shadow of black at alpha 120 offset diagonally in four directions.
	Vec2<int> BlendTextOutline(Vec2<int> position, const String &text, std::uint32_t colour);

	// Width and height of a text in pixels, control codes skipped; height 10 plus 12 per line break.
	static Vec2<int> TextSize(const String &text);
	// Index of the character under pixel offset x of its line, or the text's length.
	static int CharIndexAtX(const String &text, int x);

private:
	Derived &Target()
	{
		return static_cast<Derived &>(*this);
	}

	bool InClip(int x, int y);
	Pixel &At(int x, int y);

	template<class Plot>
	void WalkLine(Vec2<int> start, Vec2<int> end, Plot plot);
	template<class Plot>
	void WalkRectOutline(Rect rect, Plot plot);
	template<bool Add>
	int DrawGlyph(Vec2<int> position, Glyph glyph, std::uint32_t colour);
};
