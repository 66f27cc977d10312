// Builders that assemble a String or a ByteString from pieces and numbers. Numbers are
// formatted through this thread's classic-locale streams with the builder's own state,
// which stays in force for every later number (unlike a stream, width is not reset).
#pragma once
#include "common/String.h"
#include <cstdint>
#include <ios>
#include <vector>

class StringBuilder
{
public:
	std::vector<char32_t> units;
	// Standard stream format flags; only the low 16 bits reach the formatter.
	std::ios_base::fmtflags flags = std::ios_base::dec | std::ios_base::skipws;
	// Only the low 16 bits reach the formatter.
	char32_t fill = U' ';
	std::int64_t width = 0;
	std::int64_t precision = 6;

	StringBuilder &AppendUnits(const char32_t *data, size_t count);
	StringBuilder &AppendString(const String &text);
	StringBuilder &AppendCodeUnit(char32_t unit);
	// A NUL-terminated UTF-8 text, decoded with StringFromUtf8.
	StringBuilder &AppendUtf8(const char *text);
	// Widened as a signed 8-bit value: callers pass ASCII.
	StringBuilder &AppendChar(char c);
	StringBuilder &AppendInt(int value);
	StringBuilder &AppendUnsigned(unsigned int value);
	StringBuilder &AppendInt64(std::int64_t value);
	StringBuilder &AppendSize(std::uint64_t value);
	// Widened to double and formatted as such.
	StringBuilder &AppendFloat(float value);
	// One float with `decimals` digits after the point (fixed notation unless another
	// float notation is set); flags and precision are restored afterwards.
	StringBuilder &AppendFixed(float value, int decimals);

	String Build() const;
};

class ByteStringBuilder
{
public:
	std::vector<char> bytes;
	std::ios_base::fmtflags flags = std::ios_base::dec | std::ios_base::skipws;
	char fill = ' ';
	std::int64_t width = 0;
	std::int64_t precision = 6;

	ByteStringBuilder &AppendBytes(const char *data, size_t count);
	// A NUL-terminated text.
	ByteStringBuilder &AppendText(const char *text);
	ByteStringBuilder &AppendChar(char c);
	ByteStringBuilder &AppendInt(int value);
	ByteStringBuilder &AppendUnsigned(unsigned int value);
	ByteStringBuilder &AppendSize(std::uint64_t value);

	ByteString Build() const;
};
