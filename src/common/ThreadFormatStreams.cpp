/*
 * Keeps one set of string streams per thread and lends them out for number formatting and parsing.
 * Each use is a Begin call, the stream operation by the caller, then the matching End call. Begin
 * loads the format state or input and clears old error bits; End empties the buffer, so no
 * characters carry over into the next use.
 */
#include "common/ThreadFormatStreams.h"
#include "common/StringBuilder.h"
#include <locale>

const String numberCharacters = "-.+0123456789ABCDEFXabcdefx";
const ByteString numberCharactersNarrow = "-.+0123456789ABCDEFXabcdefx";

namespace
{
	constexpr auto formatFlagsMask = std::ios_base::fmtflags(0xFFFF);
}

ThreadFormatStreams::ThreadFormatStreams()
{
	// Fixes the decimal point as "." and leaves digits ungrouped, whatever the global locale is.
	narrowFormat.imbue(std::locale::classic());
	narrowParse.imbue(std::locale::classic());
	wideFormat.imbue(std::locale::classic());
	wideParse.imbue(std::locale::classic());
}

ThreadFormatStreams &ThreadFormatStreams::Get()
{
	// Built on a thread's first call and destroyed when it ends, so the reference must stay within
	// that thread.
	thread_local ThreadFormatStreams streams;
	return streams;
}

void ThreadFormatStreams::BeginWideFormat(const StringBuilder &builder)
{
	wideFormat.flags(builder.flags & formatFlagsMask);
	wideFormat.width(std::streamsize(builder.width));
	wideFormat.precision(std::streamsize(builder.precision));
	// The formatter works in 16-bit units.
	wideFormat.fill(wchar_t(builder.fill & 0xFFFF));
	wideFormat.clear();
}

void ThreadFormatStreams::EndWideFormat(StringBuilder &builder)
{
	auto text = wideFormat.str();
	for (wchar_t unit : text)
	{
		// Keeps 16 bits per unit, whatever the width of wchar_t.
		builder.units.push_back(char32_t(std::uint32_t(unit) & 0xFFFF));
	}
	wideFormat.str(std::wstring());
}

void ThreadFormatStreams::BeginNarrowFormat(const ByteStringBuilder &builder)
{
	narrowFormat.flags(builder.flags & formatFlagsMask);
	narrowFormat.width(std::streamsize(builder.width));
	narrowFormat.precision(std::streamsize(builder.precision));
	narrowFormat.fill(builder.fill);
	narrowFormat.clear();
}

void ThreadFormatStreams::EndNarrowFormat(ByteStringBuilder &builder)
{
	auto text = narrowFormat.str();
	builder.bytes.insert(builder.bytes.end(), text.begin(), text.end());
	narrowFormat.str(std::string());
}

void ThreadFormatStreams::BeginWideParse(const String &text, std::ios_base::fmtflags flags, std::ios_base::fmtflags mask)
{
	// A mask without dec, such as the empty default, adds decimal. A mask of basefield with hex in
	// flags leaves the base at hex.
	if (!(mask & std::ios_base::dec))
	{
		flags |= std::ios_base::dec;
	}
	wideParse.flags(flags);
	std::wstring input;
	for (char32_t unit : text)
	{
		// Input ends at the first unit that cannot belong to a number: "12 px" passes on "12".
		if (std::uint32_t(unit) > 0xFFFE || numberCharacters.find(unit) == String::npos)
		{
			break;
		}
		input.push_back(wchar_t(unit));
	}
	wideParse.str(input);
	// A number read up to the end of its text leaves eofbit set, which would make the next
	// extraction fail.
	wideParse.clear();
}

void ThreadFormatStreams::EndWideParse()
{
	wideParse.str(std::wstring());
	wideParse.clear();
}

void ThreadFormatStreams::BeginNarrowParse(const ByteString &text)
{
	narrowParse.flags(std::ios_base::dec);
	std::string input;
	for (char byte : text)
	{
		if (numberCharactersNarrow.find(byte) == ByteString::npos)
		{
			break;
		}
		input.push_back(byte);
	}
	narrowParse.str(input);
	narrowParse.clear();
}

void ThreadFormatStreams::EndNarrowParse()
{
	narrowParse.str(std::string());
	narrowParse.clear();
}
