/*
 * Reads a BDF font line by line and turns each wanted bitmap into a glyph of the packer's cell.
 * The encoding, advance and box lines are only remembered; the BITMAP line uses them, so they must
 * come before it. Its rows are drawn into a raw picture as wide as the advance, which is then
 * either trimmed to its ink or widened to 12 columns.
 */
#include "BdfImport.h"
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace
{
	// Rows above the baseline in our cell.
	constexpr int cellAscent = 10;
	constexpr int spaceWidth = 5;
	constexpr int wideWidth = 12;

	// Source cells are 6 columns with single strokes in column 2 and double strokes in
	// columns 1 and 3: the outer columns stretch, the strokes keep their spacing.
	constexpr int wideSourceColumn[wideWidth] = {0, 0, 0, 0, 1, 2, 3, 4, 4, 5, 5, 5};

	// Row-major, glyphHeight rows of width pixels, each 0 or 3 (full coverage).
	struct RawGlyph
	{
		int width = 0;
		std::vector<uint8_t> ink;
	};

	Glyph Proportional(const RawGlyph &raw)
	{
		// Starting values that any inked pixel replaces; right stays -1 for a blank glyph.
		int left = raw.width, right = -1;
		for (int row = 0; row < glyphHeight; row++)
		{
			for (int column = 0; column < raw.width; column++)
			{
				if (raw.ink[row * raw.width + column])
				{
					left = std::min(left, column);
					right = std::max(right, column);
				}
			}
		}
		Glyph glyph;
		if (right < 0)
		{
			glyph.width = spaceWidth;
			glyph.coverage.assign(spaceWidth * glyphHeight, 0);
			return glyph;
		}
		// Ink in columns 1 to 3 gives 3 - 1 + 2 = 4: three columns of ink and an empty one at the
		// right.
		glyph.width = right - left + 2;
		glyph.coverage.assign(glyph.width * glyphHeight, 0);
		for (int row = 0; row < glyphHeight; row++)
		{
			for (int column = left; column <= right; column++)
			{
				glyph.coverage[row * glyph.width + column - left] = raw.ink[row * raw.width + column];
			}
		}
		return glyph;
	}

	Glyph Wide(const RawGlyph &raw)
	{
		Glyph glyph;
		glyph.width = wideWidth;
		glyph.coverage.assign(wideWidth * glyphHeight, 0);
		for (int row = 0; row < glyphHeight; row++)
		{
			for (int column = 0; column < wideWidth; column++)
			{
				// A single stroke in source column 2 lands in column 5, a double one from 1 and 3
				// in columns 4 and 6.
				int source = wideSourceColumn[column];
				// Columns that a narrower source lacks stay blank.
				if (source < raw.width)
				{
					glyph.coverage[row * wideWidth + column] = raw.ink[row * raw.width + source];
				}
			}
		}
		return glyph;
	}
}

GlyphSet ImportBdf(const std::string &path, const std::vector<std::pair<uint32_t, uint32_t>> &ranges, BdfLayout layout)
{
	std::ifstream in(path);
	if (!in)
	{
		throw std::runtime_error(path + ": cannot open");
	}
	auto wanted = [&ranges](long codePoint) {
		return std::any_of(ranges.begin(), ranges.end(), [codePoint](const auto &range) {
			return codePoint >= long(range.first) && codePoint <= long(range.second);
		});
	};
	GlyphSet glyphs;
	std::string line;
	long encoding = -1;
	int advance = 0, boxWidth = 0, boxHeight = 0, boxX = 0, boxY = 0;
	while (std::getline(in, line))
	{
		std::istringstream fields(line);
		std::string keyword;
		fields >> keyword;
		if (keyword == "ENCODING")
		{
			fields >> encoding;
		}
		else if (keyword == "DWIDTH")
		{
			fields >> advance;
		}
		else if (keyword == "BBX")
		{
			fields >> boxWidth >> boxHeight >> boxX >> boxY;
		}
		else if (keyword == "BITMAP")
		{
			RawGlyph raw;
			raw.width = std::clamp(advance, 0, maxGlyphWidth);
			raw.ink.assign(raw.width * glyphHeight, 0);
			for (int i = 0; i < boxHeight && std::getline(in, line); i++)
			{
				// BBX places the box's bottom boxY rows from the baseline. A box 7 high at boxY 0
				// starts at row 10 - 7 = 3 and ends at row 9.
				int row = cellAscent - (boxY + boxHeight) + i;
				unsigned long bits = std::stoul(line, nullptr, 16);
				// Each hex digit holds four pixels, the leftmost in the highest bit: for "A0" the
				// first pixel is bit 7.
				int bitCount = int(line.size()) * 4;
				// Rows outside the cell are cut off, but their lines are still read, so the parser
				// stays in step.
				for (int j = 0; j < boxWidth && row >= 0 && row < glyphHeight; j++)
				{
					int column = boxX + j;
					if (column >= 0 && column < raw.width && (bits >> (bitCount - 1 - j)) & 1)
					{
						raw.ink[row * raw.width + column] = 3;
					}
				}
			}
			if (encoding >= 0 && encoding < long(codePointLimit) && wanted(encoding))
			{
				glyphs[uint32_t(encoding)] = layout == BdfLayout::Wide ? Wide(raw) : Proportional(raw);
			}
			// Without this a glyph lacking its own ENCODING would be stored under the previous
			// one's.
			encoding = -1;
		}
	}
	return glyphs;
}
