// fontpacker: builds the embedded font from the glyph source in data/font, draws a sheet
// of its glyphs, and seeds glyph source from BDF fonts.
#include "BdfImport.h"
#include "FontRecords.h"
#include "GlyphSource.h"
#include "Sheet.h"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
	void Usage()
	{
		// Goes to standard error, since the import command's standard output is glyph source that
		// may be redirected to a file.
		std::cerr << "usage:\n"
			"  fontpacker pack OUTPUT.cpp SOURCE...\n"
			"      pack and compress the glyph sources into a C++ source\n"
			"  fontpacker sheet OUTPUT.png [--scale N] [--range FIRST-LAST] SOURCE...\n"
			"      draw every glyph (or those in the hexadecimal range) into a PNG\n"
			"  fontpacker import-bdf FONT.bdf proportional|wide FIRST-LAST[,FIRST-LAST...]\n"
			"      write glyph source for the BDF font's glyphs in the ranges to standard output\n";
	}

	// "20-7E,A0" gives the pairs (0x20, 0x7E) and (0xA0, 0xA0). Text that is not hexadecimal makes
	// stoul throw, which main reports.
	std::vector<std::pair<uint32_t, uint32_t>> ParseRanges(const std::string &text)
	{
		std::vector<std::pair<uint32_t, uint32_t>> ranges;
		std::istringstream in(text);
		std::string range;
		while (std::getline(in, range, ','))
		{
			auto dash = range.find('-');
			// Without a dash the substring runs to the end, so the whole piece is the number.
			uint32_t first = uint32_t(std::stoul(range.substr(0, dash), nullptr, 16));
			uint32_t last = dash == std::string::npos ? first : uint32_t(std::stoul(range.substr(dash + 1), nullptr, 16));
			ranges.emplace_back(first, last);
		}
		return ranges;
	}

	// All files go into one set, so a code point defined in two of them is an error.
	GlyphSet ReadSources(const std::vector<std::string> &paths)
	{
		GlyphSet glyphs;
		for (const auto &path : paths)
		{
			ReadGlyphSource(path, glyphs);
		}
		return glyphs;
	}

	// Leaves an unchanged output untouched so that its dependants are not rebuilt.
	void WriteIfChanged(const std::string &path, const std::string &content)
	{
		{
			std::ifstream old(path, std::ios::binary);
			std::ostringstream oldContent;
			oldContent << old.rdbuf();
			// A file that does not exist fails this test, so it is written even when the content
			// is empty. The block around it closes the old file before it is opened for writing.
			if (old && oldContent.str() == content)
			{
				return;
			}
		}
		std::ofstream out(path, std::ios::binary | std::ios::trunc);
		out << content;
		// Closing flushes the buffer, so a full disk shows in the test below and not only in the
		// destructor.
		out.close();
		if (!out)
		{
			// A partly written file would be newer than its sources and could pass for a finished
			// one in the next build.
			std::remove(path.c_str());
			throw std::runtime_error(path + ": cannot write");
		}
	}

	int Pack(const std::vector<std::string> &args)
	{
		// The first argument is the output; at least one source must follow.
		if (args.size() < 2)
		{
			Usage();
			return 2;
		}
		GlyphSet glyphs = ReadSources({args.begin() + 1, args.end()});
		std::vector<unsigned char> records = PackRecords(glyphs);
		std::vector<unsigned char> compressed = Bz2Compress(records);
		// Built in memory first, so that it can be compared with the file on disk.
		std::ostringstream source;
		WriteFontDataSource(source, compressed);
		WriteIfChanged(args[0], source.str());
		std::cout << "fontpacker: " << glyphs.size() << " glyphs, " << records.size() << " bytes, " << compressed.size() << " compressed\n";
		return 0;
	}

	int Sheet(const std::vector<std::string> &args)
	{
		if (args.empty())
		{
			Usage();
			return 2;
		}
		int scale = 1;
		std::vector<std::pair<uint32_t, uint32_t>> ranges;
		std::vector<std::string> sources;
		// Index 0 is the output. Options and sources may be mixed after it, and an option's value
		// is skipped by the extra increment.
		for (size_t i = 1; i < args.size(); i++)
		{
			if (args[i] == "--scale" && i + 1 < args.size())
			{
				scale = std::stoi(args[++i]);
			}
			else if (args[i] == "--range" && i + 1 < args.size())
			{
				// Replaces the ranges of an earlier --range; several ranges go into one value,
				// separated by commas.
				ranges = ParseRanges(args[++i]);
			}
			else
			{
				sources.push_back(args[i]);
			}
		}
		if (scale < 1 || scale > 8 || sources.empty())
		{
			Usage();
			return 2;
		}
		GlyphSet all = ReadSources(sources);
		GlyphSet shown;
		for (const auto &[codePoint, glyph] : all)
		{
			// Without ranges each glyph is shown.
			bool inside = ranges.empty();
			for (const auto &[first, last] : ranges)
			{
				inside = inside || (codePoint >= first && codePoint <= last);
			}
			if (inside)
			{
				shown.emplace(codePoint, glyph);
			}
		}
		// The sample lines need the whole font, the grid only the chosen glyphs.
		WriteSheet(all, shown, args[0], scale);
		return 0;
	}

	int ImportBdfCommand(const std::vector<std::string> &args)
	{
		if (args.size() != 3 || (args[1] != "proportional" && args[1] != "wide"))
		{
			Usage();
			return 2;
		}
		auto layout = args[1] == "wide" ? BdfLayout::Wide : BdfLayout::Proportional;
		GlyphSet glyphs = ImportBdf(args[0], ParseRanges(args[2]), layout);
		for (const auto &[codePoint, glyph] : glyphs)
		{
			// The set is ordered by code point, so the blocks come out in ascending order whatever
			// the order in the font.
			WriteGlyphSource(std::cout, codePoint, glyph);
		}
		return 0;
	}
}

int main(int argc, char *argv[])
{
	if (argc < 2)
	{
		Usage();
		return 2;
	}
	// What follows the command's name; with argc at least 2 this range is valid, and empty when
	// nothing follows.
	std::vector<std::string> args(argv + 2, argv + argc);
	try
	{
		// The exit status is 0 for success, 1 for an error while working and 2 for wrong usage.
		if (!std::strcmp(argv[1], "pack"))
		{
			return Pack(args);
		}
		if (!std::strcmp(argv[1], "sheet"))
		{
			return Sheet(args);
		}
		if (!std::strcmp(argv[1], "import-bdf"))
		{
			return ImportBdfCommand(args);
		}
	}
	catch (const std::exception &error)
	{
		// Also reached by the number parsing of the options, whose exceptions derive from
		// std::exception.
		std::cerr << "fontpacker: " << error.what() << "\n";
		return 1;
	}
	Usage();
	return 2;
}
