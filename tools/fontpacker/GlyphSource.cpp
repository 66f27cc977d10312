/*
 * Parses the text form of glyphs into a glyph set and writes single glyphs back in that form. The
 * reader takes one block at a time: the header gives the code points and the width, the rows give
 * one picture, which is then stored for each code point of the run. Any error ends the reading
 * with an exception, and glyphs stored before it stay in the caller's set. Both directions use the
 * same table of level characters.
 */
#include "GlyphSource.h"
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

// Format: '#' starts a comment line; blank lines are ignored. A block is a header line
// "U+XXXX W" (or "U+XXXX-U+YYYY W" for a run of code points sharing one picture), then
// glyphHeight rows of exactly W characters, one per pixel: '.' 0, '-' 1, '+' 2, '#' 3.
// A width of 0 has no rows. Anything after the width on the header is a free comment.
namespace
{
	// The position of a character is its level, so the order matters to reader and writer alike.
	constexpr char levelChars[] = ".-+#";

	int LevelOf(char c)
	{
		for (int level = 0; level < 4; level++)
		{
			if (levelChars[level] == c)
			{
				return level;
			}
		}
		return -1;
	}

	// Leaves codePoint alone unless the whole text is valid.
	bool ParseCodePoint(const std::string &text, uint32_t &codePoint)
	{
		if (text.size() < 3 || text.compare(0, 2, "U+") != 0)
		{
			return false;
		}
		size_t used = 0;
		unsigned long value;
		try
		{
			value = std::stoul(text.substr(2), &used, 16);
		}
		catch (const std::exception &)
		{
			return false;
		}
		// All digits must be used: for "U+41G" stoul stops after 2 of the 3 characters, so the
		// text is refused.
		if (used != text.size() - 2 || value >= codePointLimit)
		{
			return false;
		}
		codePoint = uint32_t(value);
		return true;
	}

	bool ParseHeader(const std::string &line, uint32_t &first, uint32_t &last, int &width)
	{
		std::istringstream fields(line);
		std::string range;
		if (!(fields >> range >> width) || width < 0 || width > maxGlyphWidth)
		{
			return false;
		}
		auto dash = range.find('-');
		if (dash == std::string::npos)
		{
			// A single code point is a run of one; the comma expression sets last once first has
			// been parsed.
			return ParseCodePoint(range, first) && (last = first, true);
		}
		return ParseCodePoint(range.substr(0, dash), first) && ParseCodePoint(range.substr(dash + 1), last) && first <= last;
	}
}

void ReadGlyphSource(const std::string &path, GlyphSet &glyphs)
{
	std::ifstream in(path);
	if (!in)
	{
		throw std::runtime_error(path + ": cannot open");
	}
	int lineNumber = 0;
	// Does not return, so the code after each call can rely on the condition it tested.
	auto fail = [&path, &lineNumber](const std::string &why) {
		throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": " + why);
	};
	std::string line;
	while (std::getline(in, line))
	{
		lineNumber++;
		// Applies only between blocks. A pixel row that starts with '#' is read by the loop below
		// and is not taken for a comment.
		if (line.empty() || line[0] == '#')
		{
			continue;
		}
		uint32_t first, last;
		Glyph glyph;
		if (!ParseHeader(line, first, last, glyph.width))
		{
			fail("expected \"U+XXXX width\", got \"" + line + "\"");
		}
		glyph.coverage.reserve(glyph.width * glyphHeight);
		for (int row = 0; glyph.width > 0 && row < glyphHeight; row++)
		{
			if (!std::getline(in, line))
			{
				fail("glyph ends after " + std::to_string(row) + " of " + std::to_string(glyphHeight) + " rows");
			}
			// Counted here as well, so that a message names the row and not the block's header.
			lineNumber++;
			if (int(line.size()) != glyph.width)
			{
				fail("row is " + std::to_string(line.size()) + " wide, the header says " + std::to_string(glyph.width));
			}
			for (char c : line)
			{
				int level = LevelOf(c);
				if (level < 0)
				{
					fail(std::string("unknown pixel character '") + c + "'");
				}
				glyph.coverage.push_back(uint8_t(level));
			}
		}
		for (uint64_t codePoint = first; codePoint <= last; codePoint++)
		{
			// emplace does not replace an existing glyph, which is how a second definition is
			// noticed, including one from an earlier file read into the same set.
			if (!glyphs.emplace(uint32_t(codePoint), glyph).second)
			{
				char name[16];
				std::snprintf(name, sizeof(name), "U+%04X", unsigned(codePoint));
				fail(std::string(name) + " is defined twice");
			}
		}
	}
}

void WriteGlyphSource(std::ostream &out, uint32_t codePoint, const Glyph &glyph)
{
	char header[32];
	// Pads to at least four digits: code point 0x41 with width 5 gives "U+0041 5".
	std::snprintf(header, sizeof(header), "U+%04X %d\n", unsigned(codePoint), glyph.width);
	out << header;
	for (int row = 0; glyph.width > 0 && row < glyphHeight; row++)
	{
		for (int column = 0; column < glyph.width; column++)
		{
			out << levelChars[glyph.At(column, row)];
		}
		out << '\n';
	}
}
