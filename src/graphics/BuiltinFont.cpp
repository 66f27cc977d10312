/*
 * Keeps one font for the process, decompressed from the embedded data on first use. LoadFontData
 * turns the loader's failure into false, while LookupGlyph lets the exception through.
 */
#include "graphics/Font.h"
#include "graphics/FontData.h"
#include <stdexcept>

namespace
{
	LazyFont &BuiltinFont()
	{
		static LazyFont font([](Font &target) {
			return target.Load(reinterpret_cast<const char *>(compressedFontData), compressedFontDataSize);
		});
		return font;
	}
}

bool LoadFontData()
{
	try
	{
		BuiltinFont().Get();
		return true;
	}
	catch (const std::runtime_error &)
	{
		return false;
	}
}

Glyph LookupGlyph(std::uint32_t codePoint)
{
	return BuiltinFont().Get().Lookup(codePoint);
}
