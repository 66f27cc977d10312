// The two text types: String (32-bit code units, shown to the user) and ByteString
// (8-bit units: UTF-8 text at every boundary, identifiers, keys, raw bytes), their
// conversions into each other, splitting and whole-text number conversion.
#pragma once
#include <cstddef>
#include <ios>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class String;

class ByteString : public std::string
{
public:
	using std::string::basic_string;
	ByteString() = default;
	ByteString(const std::string &other) : std::string(other) {}
	ByteString(std::string &&other) : std::string(std::move(other)) {}

	// The whole text must be one decimal int (no blanks, no sign-less junk around it);
	// throws std::runtime_error "Not a number" otherwise, or returns 0 when noThrow is set.
	// Only instantiated for int.
	template<typename T>
	T ToNumber(bool noThrow = false) const;

	// Copies with the ASCII letters changed; every other byte is kept as it is.
	ByteString ToUpper() const;
	ByteString ToLower() const;
};

// Result of a split or of a partial number parse. Positions index `source`, which must
// outlive the record; `split` is npos when nothing was found or parsed.
class StringSplit
{
public:
	static constexpr size_t npos = std::u32string::npos;

	const String &source;
	size_t start;
	size_t split;
	size_t after;
	bool reverse;

	StringSplit(const String &source, size_t start, size_t split, size_t after, bool reverse) :
		source(source), start(start), split(split), after(after), reverse(reverse)
	{
	}

	// Both throw std::out_of_range when the range they would take begins beyond the text.
	String Before() const;
	String After() const;
};

class String : public std::u32string
{
public:
	using std::u32string::basic_string;
	String() = default;
	String(const std::u32string &other) : std::u32string(other) {}
	String(std::u32string &&other) : std::u32string(std::move(other)) {}

	// Widens an ASCII literal: every byte becomes one unit, zero-extended.
	template<size_t N>
	String(const char (&literal)[N])
	{
		reserve(N - 1);
		for (size_t i = 0; i + 1 < N; i++)
		{
			push_back(char32_t(static_cast<unsigned char>(literal[i])));
		}
	}

	// True when the text has exactly the literal's bytes, each zero-extended.
	template<size_t N>
	bool EqualsLiteral(const char (&literal)[N]) const
	{
		if (size() != N - 1)
		{
			return false;
		}
		for (size_t i = 0; i + 1 < N; i++)
		{
			if ((*this)[i] != char32_t(static_cast<unsigned char>(literal[i])))
			{
				return false;
			}
		}
		return true;
	}

	// Parts between U+0020 units (no other whitespace counts); empty parts only when asked.
	std::vector<String> SplitAtSpaces(bool keepEmptyParts) const;

	// Searches for a unit of `units` (or, for FirstNotOf, a unit outside it) at or after
	// `pos`, or for LastOf at or before `pos`; `split` is the position found, `after` one
	// behind it, npos for both when there is none or `pos` is not inside the text.
	StringSplit SplitAtFirstOf(const String &units, size_t pos = 0) const;
	StringSplit SplitAtFirstNotOf(const String &units, size_t pos = 0) const;
	StringSplit SplitAtLastOf(const String &units, size_t pos) const;
	// The first occurrence of `separator` at or after `pos`; `after` lies behind it.
	StringSplit SplitBy(const String &separator, size_t pos = 0) const;
	// The last occurrence of `separator` that begins at or before `pos`.
	StringSplit SplitFromEndBy(const String &separator, size_t pos = npos) const;

	// Reads a number from the start of the text through this thread's classic-locale
	// stream. Only units of NumberCharacters reach the parser, so a leading space stops it.
	// `value` is always written (0 when nothing could be read); the result's split and
	// after are the number of units read, or npos. Instances: int (decimal; flags and
	// mask ignored), unsigned int (the base chosen by flags within mask) and float.
	template<typename T>
	StringSplit ParseNumber(T &value, std::ios_base::fmtflags flags = std::ios_base::fmtflags(),
		std::ios_base::fmtflags mask = std::ios_base::fmtflags()) const;

	// The whole text must be one number, else std::runtime_error "Not a number" (or 0
	// when noThrow is set). Instances: int (decimal) and float.
	template<typename T>
	T ToNumber(bool noThrow = false) const;
	// The whole text read as an unsigned 32-bit number in base 16 (optional 0x prefix),
	// its bits returned as an int; throws "Not a number" like ToNumber.
	int ToHexNumber() const;

	// Copies with the ASCII letters changed, unit by unit.
	String ToUpper() const;
	String ToLower() const;
};

// Thrown by StringToUtf8 for a unit above U+10FFFF.
class ConversionError : public std::runtime_error
{
public:
	ConversionError() : std::runtime_error("Could not convert to UTF-8") {}
};

// Never fails: a byte that does not start a valid sequence becomes the unit of its own
// value; encoded surrogates are let through.
String StringFromUtf8(std::string_view bytes);
// Throws ConversionError when a unit is above U+10FFFF; surrogates are encoded as-is.
ByteString StringToUtf8(const String &text);

// A text of more than maxCharacters characters as its first maxCharacters - 3 followed by
// "...", so that the result holds maxCharacters; a shorter text is kept whole. A font
// control code (TextControlCodes.h) that the cut would split is dropped whole, and the
// "..." follows the text before it. Cutting a cut text changes nothing. CutUtf8 counts
// characters as StringFromUtf8 decodes them and never splits a sequence; it reads no
// further than the cut.
ByteString CutUtf8(std::string_view bytes, size_t maxCharacters);
String CutText(const String &text, size_t maxCharacters);
// At most the first maxCharacters characters, with no mark, and no control code split.
String CutTextWithoutMark(const String &text, size_t maxCharacters);

template<size_t N>
String StringFromLiteral(const char (&literal)[N])
{
	return String(literal);
}

template<size_t N>
String PrependLiteral(const char (&literal)[N], const String &text)
{
	String result(literal);
	result.append(text);
	return result;
}

// Formatted as a fresh default StringBuilder does (decimal; floats with precision 6).
String StringFromNumber(int value);
String StringFromNumber(float value);

template<size_t N>
String operator+(const String &left, const char (&literal)[N])
{
	String result(left);
	result.append(String(literal));
	return result;
}

template<size_t N>
String operator+(const char (&literal)[N], const String &right)
{
	return PrependLiteral(literal, right);
}

template<size_t N>
bool operator==(const String &left, const char (&literal)[N])
{
	return left.EqualsLiteral(literal);
}

template<>
struct std::hash<String> : std::hash<std::u32string>
{
};

template<>
struct std::hash<ByteString> : std::hash<std::string>
{
};
