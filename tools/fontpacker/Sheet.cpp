/*
 * Draws a PNG that shows the font in use: sample lines at the top, then a grid with one row for
 * each block of 16 code points that has a glyph to show. WriteSheet measures first, because the
 * canvas has a fixed size, then draws at one canvas pixel per font pixel; the scale is applied
 * only while saving. Text is decoded to code points and drawn glyph by glyph, the labels included.
 * Colours are 0xRRGGBB throughout.
 */
#include "Sheet.h"
#include <png.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace
{
	constexpr uint32_t background = 0x181818;
	constexpr uint32_t advanceBox = 0x383850;
	constexpr uint32_t ink = 0xFFFFFF;
	constexpr uint32_t labelInk = 0x80C0FF;
	constexpr int cellsPerRow = 16;
	constexpr int labelWidth = 40;
	// Glyphs are drawn 2 rows down in the cell, which leaves 2 empty rows above and 2 below.
	constexpr int cellHeight = glyphHeight + 4;

	const char *const sampleLines[] = {
		"The quick brown fox jumps over the lazy dog. 0123456789",
		"THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG! (1+2=3) [a|b] {x} ~ ^ ` @ # $ % & *",
		"Illegal 1l1 minimum milliliter \"quoted\" 'single' path/to/file.txt; a<b>c, why?",
		"Café naïve Ångström Łódź Straße © 25 °C ½ ¿Qué? «Ça» ÆØÅ æøå ñ ü",
		"Ελληνικά αβγδε ΑΒΓΔΩ Кириллица абвгд АБВГД ┌─┬─┐ ╔═╗ │ ║ └─┴─┘ ╚═╝ \uFFFD",
	};

	// An image in memory, row-major with one colour per pixel. Drawing outside it is cut off, so
	// callers need not check their positions.
	class Canvas
	{
	public:
		Canvas(int width, int height) : width(width), height(height), pixels(size_t(width) * height, background)
		{
		}

		void Fill(int x, int y, int w, int h, uint32_t colour)
		{
			// The limits clip the rectangle: x = -2 with w = 5 fills columns 0 to 2.
			for (int row = std::max(y, 0); row < std::min(y + h, height); row++)
			{
				for (int column = std::max(x, 0); column < std::min(x + w, width); column++)
				{
					pixels[size_t(row) * width + column] = colour;
				}
			}
		}

		void Blend(int x, int y, uint32_t colour, int alpha)
		{
			if (x < 0 || y < 0 || x >= width || y >= height)
			{
				return;
			}
			uint32_t &pixel = pixels[size_t(y) * width + x];
			uint32_t result = 0;
			for (int shift = 0; shift < 24; shift += 8)
			{
				uint32_t over = (colour >> shift) & 0xFF;
				uint32_t under = (pixel >> shift) & 0xFF;
				// Mixes each channel on its own. White at alpha 170 over 0x18 gives (255 * 170 +
				// 24 * 85) / 255 = 178.
				result |= ((over * alpha + under * (255 - alpha)) / 255) << shift;
			}
			pixel = result;
		}

		// The glyph's top row at y, like text drawn at y + 2.
		void DrawGlyph(int x, int y, const Glyph &glyph, uint32_t colour)
		{
			for (int row = 0; row < glyphHeight; row++)
			{
				for (int column = 0; column < glyph.width; column++)
				{
					if (int level = glyph.At(column, row))
					{
						// Levels 1, 2 and 3 become alpha 85, 170 and 255; level 0 leaves the pixel
						// as it is.
						Blend(x + column, y + row, colour, level * 255 / 3);
					}
				}
			}
		}

		void Save(const std::string &path, int scale) const
		{
			// Closes the file on each way out, including the exceptions below.
			std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "wb"), std::fclose);
			if (!file)
			{
				throw std::runtime_error(path + ": cannot open for writing");
			}
			png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
			png_infop info = png ? png_create_info_struct(png) : nullptr;
			if (!info)
			{
				png_destroy_write_struct(&png, nullptr);
				throw std::runtime_error("libpng could not start");
			}
			// Created before setjmp, so the jump back on an error does not skip its construction
			// or its destructor.
			std::vector<png_byte> row(size_t(width) * scale * 3);
			// With no error handler of its own given, libpng reports a failure by jumping back to
			// this point, where it becomes an exception.
			if (setjmp(png_jmpbuf(png)))
			{
				png_destroy_write_struct(&png, &info);
				throw std::runtime_error(path + ": writing the PNG failed");
			}
			png_init_io(png, file.get());
			png_set_IHDR(png, info, width * scale, height * scale, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
			png_write_info(png, info);
			for (int y = 0; y < height * scale; y++)
			{
				for (int x = 0; x < width * scale; x++)
				{
					// Whole-number division repeats pixels: at scale 3 the output columns 3, 4 and
					// 5 all read canvas column 1, and rows do the same.
					uint32_t pixel = pixels[size_t(y / scale) * width + x / scale];
					row[size_t(x) * 3] = png_byte(pixel >> 16);
					row[size_t(x) * 3 + 1] = png_byte(pixel >> 8);
					row[size_t(x) * 3 + 2] = png_byte(pixel);
				}
				png_write_row(png, row.data());
			}
			png_write_end(png, nullptr);
			png_destroy_write_struct(&png, &info);
		}

	private:
		int width, height;
		std::vector<uint32_t> pixels;
	};

	const Glyph *Find(const GlyphSet &glyphs, uint32_t codePoint)
	{
		auto it = glyphs.find(codePoint);
		if (it == glyphs.end())
		{
			// Falls back to the replacement character; the result is null only when the font lacks
			// that too.
			it = glyphs.find(0xFFFD);
		}
		return it == glyphs.end() ? nullptr : &it->second;
	}

	// Decodes UTF-8 well enough for the built-in sample lines.
	std::vector<uint32_t> DecodeUtf8(const char *text)
	{
		std::vector<uint32_t> units;
		for (auto *p = reinterpret_cast<const unsigned char *>(text); *p;)
		{
			// The first byte tells how many bytes follow. For C3 A9 that is one: C3 & 3F = 3, then
			// 3 << 6 | 29 gives E9, the letter é.
			int extra = *p >= 0xF0 ? 3 : *p >= 0xE0 ? 2 : *p >= 0xC0 ? 1 : 0;
			uint32_t unit = *p++ & (0x7F >> extra);
			// Stops at the terminating zero, so a cut-off sequence does not read past the text.
			for (int i = 0; i < extra && *p; i++)
			{
				unit = (unit << 6) | (*p++ & 0x3F);
			}
			units.push_back(unit);
		}
		return units;
	}

	// Returns the x position after the last glyph. The width already includes the spacing, and a
	// character without any glyph takes no room.
	int DrawText(Canvas &canvas, const GlyphSet &glyphs, int x, int y, const std::vector<uint32_t> &units, uint32_t colour)
	{
		for (uint32_t unit : units)
		{
			if (const Glyph *glyph = Find(glyphs, unit))
			{
				canvas.DrawGlyph(x, y, *glyph, colour);
				x += glyph->width;
			}
		}
		return x;
	}
}

void WriteSheet(const GlyphSet &font, const GlyphSet &shown, const std::string &path, int scale)
{
	std::vector<uint32_t> blocks;
	int widest = 1;
	for (const auto &[codePoint, glyph] : shown)
	{
		// The set is in ascending order, so comparing with the last block is enough to list each
		// once: 0x41 and 0x4F are both in block 4, 0x50 in block 5.
		if (blocks.empty() || blocks.back() != codePoint / cellsPerRow)
		{
			blocks.push_back(codePoint / cellsPerRow);
		}
		widest = std::max(widest, glyph.width);
	}
	int cellWidth = widest + 3;
	int sampleCount = int(std::size(sampleLines));
	// With a widest glyph of 12 the grid needs 40 + 16 * 15 = 280 columns, so the minimum of 480
	// applies.
	int width = std::max(labelWidth + cellsPerRow * cellWidth, 480);
	// The extra line is a gap between the samples and the grid; y starts below it with the same
	// sum.
	int height = (sampleCount + 1) * glyphHeight + int(blocks.size()) * cellHeight;
	Canvas canvas(width, height);
	for (int line = 0; line < sampleCount; line++)
	{
		DrawText(canvas, font, 2, line * glyphHeight, DecodeUtf8(sampleLines[line]), ink);
	}
	int y = (sampleCount + 1) * glyphHeight;
	for (uint32_t block : blocks)
	{
		char label[16];
		std::snprintf(label, sizeof(label), "%04X", unsigned(block * cellsPerRow));
		// Drawn with the whole font, as the digits may lie outside the chosen glyphs.
		DrawText(canvas, font, 2, y + 2, DecodeUtf8(label), labelInk);
		for (int column = 0; column < cellsPerRow; column++)
		{
			auto it = shown.find(block * cellsPerRow + column);
			if (it == shown.end())
			{
				continue;
			}
			int x = labelWidth + column * cellWidth;
			// Filled before the glyph is drawn over it, so that the full width shows, blank
			// columns included.
			canvas.Fill(x, y + 2, it->second.width, glyphHeight, advanceBox);
			canvas.DrawGlyph(x, y + 2, it->second, ink);
		}
		y += cellHeight;
	}
	canvas.Save(path, scale);
}
