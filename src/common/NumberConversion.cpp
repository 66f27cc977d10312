// Number parsing of both text types and StringFromNumber, through the per-thread streams.
#include "common/String.h"
#include "common/StringBuilder.h"
#include "common/ThreadFormatStreams.h"
#include <cstdint>
#include <type_traits>

namespace
{
	const char *const notANumber = "Not a number";

	// Accepts a number only if parsing stopped exactly at the end of the text. "12ab" read as int
	// stops at 2 of 4 and is refused; a failed parse reports npos, which differs from the size
	// too, so both cases share one path.
	template<class Number>
	Number WholeText(const String &text, std::ios_base::fmtflags flags, std::ios_base::fmtflags mask, bool noThrow)
	{
		Number value{};
		auto split = text.ParseNumber(value, flags, mask);
		if (split.split != text.size())
		{
			if (noThrow)
			{
				return Number{};
			}
			throw std::runtime_error(notANumber);
		}
		return value;
	}
}

template<typename T>
StringSplit String::ParseNumber(T &value, std::ios_base::fmtflags flags, std::ios_base::fmtflags mask) const
{
	// For int the caller's flags are dropped, so a hexadecimal parse has to go through the
	// unsigned type, as ToHexNumber does.
	if constexpr (std::is_same_v<T, int>)
	{
		flags = std::ios_base::fmtflags();
		mask = std::ios_base::fmtflags();
	}
	auto &streams = ThreadFormatStreams::Get();
	streams.BeginWideParse(*this, flags, mask);
	value = T{};
	streams.wideParse >> value;
	size_t position = npos;
	if (!streams.wideParse.fail())
	{
		// Reaching the end of the input sets end-of-file, which makes tellg fail.
		streams.wideParse.clear();
		// The position must be taken before EndWideParse, while the stream still holds this text.
		// After a failure it stays npos.
		position = size_t(streams.wideParse.tellg());
	}
	streams.EndWideParse();
	return StringSplit(*this, 0, position, position, false);
}

template<typename T>
T String::ToNumber(bool noThrow) const
{
	return WholeText<T>(*this, std::ios_base::fmtflags(), std::ios_base::fmtflags(), noThrow);
}

int String::ToHexNumber() const
{
	// Parsing as unsigned lets all 32 bits through: "FFFFFFFF" would overflow an int, but here it
	// converts to -1.
	auto bits = WholeText<unsigned int>(*this, std::ios_base::hex, std::ios_base::basefield, false);
	return int(bits);
}

template<typename T>
T ByteString::ToNumber(bool noThrow) const
{
	auto &streams = ThreadFormatStreams::Get();
	streams.BeginNarrowParse(*this);
	T value{};
	streams.narrowParse >> value;
	bool whole = false;
	if (!streams.narrowParse.fail())
	{
		streams.narrowParse.clear();
		// The same whole-text rule as for wide text, tested while the narrow stream is still in
		// use. The throw waits until EndNarrowParse has run, so the thread's stream is not left in
		// the middle of a parse.
		whole = size_t(streams.narrowParse.tellg()) == size();
	}
	streams.EndNarrowParse();
	if (!whole)
	{
		if (noThrow)
		{
			return T{};
		}
		throw std::runtime_error(notANumber);
	}
	return value;
}

// The template bodies are visible only in this source, so a number type used elsewhere needs its
// own instantiation here or the program will not link.
template StringSplit String::ParseNumber<int>(int &, std::ios_base::fmtflags, std::ios_base::fmtflags) const;
template StringSplit String::ParseNumber<unsigned int>(unsigned int &, std::ios_base::fmtflags, std::ios_base::fmtflags) const;
template StringSplit String::ParseNumber<float>(float &, std::ios_base::fmtflags, std::ios_base::fmtflags) const;
template int String::ToNumber<int>(bool) const;
template float String::ToNumber<float>(bool) const;
template int ByteString::ToNumber<int>(bool) const;

String StringFromNumber(int value)
{
	return StringBuilder().AppendInt(value).Build();
}

String StringFromNumber(float value)
{
	return StringBuilder().AppendFloat(value).Build();
}
