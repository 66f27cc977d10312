/*
 * Appends text pieces and formatted numbers to a growing buffer that Build copies out. Numbers go
 * through AppendWide or AppendNarrow, which load the builder's format state into this thread's
 * shared stream, write the value and move the characters to the builder. Text and single
 * characters bypass the streams, so width and fill do not affect them.
 */
#include "common/StringBuilder.h"
#include "common/ThreadFormatStreams.h"
#include <cstring>

namespace
{
	template<class Number>
	void AppendWide(StringBuilder &builder, Number value)
	{
		auto &streams = ThreadFormatStreams::Get();
		// Needed before each number: writing one resets the stream's width, and the stream may
		// last have served another builder.
		streams.BeginWideFormat(builder);
		streams.wideFormat << value;
		streams.EndWideFormat(builder);
	}

	template<class Number>
	void AppendNarrow(ByteStringBuilder &builder, Number value)
	{
		auto &streams = ThreadFormatStreams::Get();
		streams.BeginNarrowFormat(builder);
		streams.narrowFormat << value;
		streams.EndNarrowFormat(builder);
	}
}

StringBuilder &StringBuilder::AppendUnits(const char32_t *data, size_t count)
{
	// data must not point into units itself, because insert may reallocate the buffer.
	units.insert(units.end(), data, data + count);
	return *this;
}

StringBuilder &StringBuilder::AppendString(const String &text)
{
	return AppendUnits(text.data(), text.size());
}

StringBuilder &StringBuilder::AppendCodeUnit(char32_t unit)
{
	units.push_back(unit);
	return *this;
}

StringBuilder &StringBuilder::AppendUtf8(const char *text)
{
	return AppendString(StringFromUtf8(text));
}

StringBuilder &StringBuilder::AppendChar(char c)
{
	// Sign extension turns a byte of 0xE9 into 0xFFFFFFE9, a unit that StringToUtf8 rejects.
	units.push_back(char32_t(std::int32_t(static_cast<signed char>(c))));
	return *this;
}

StringBuilder &StringBuilder::AppendInt(int value)
{
	AppendWide(*this, value);
	return *this;
}

StringBuilder &StringBuilder::AppendUnsigned(unsigned int value)
{
	AppendWide(*this, value);
	return *this;
}

StringBuilder &StringBuilder::AppendInt64(std::int64_t value)
{
	AppendWide(*this, value);
	return *this;
}

StringBuilder &StringBuilder::AppendSize(std::uint64_t value)
{
	AppendWide(*this, value);
	return *this;
}

StringBuilder &StringBuilder::AppendFloat(float value)
{
	AppendWide(*this, double(value));
	return *this;
}

StringBuilder &StringBuilder::AppendFixed(float value, int decimals)
{
	auto savedFlags = flags;
	auto savedPrecision = precision;
	if (!(flags & std::ios_base::floatfield))
	{
		flags |= std::ios_base::fixed;
	}
	// Keeps the point even without decimals: 3 with 0 decimals gives "3.", and 2.5 with 2 gives
	// "2.50".
	flags |= std::ios_base::showpoint;
	precision = decimals;
	AppendFloat(value);
	flags = savedFlags;
	precision = savedPrecision;
	return *this;
}

String StringBuilder::Build() const
{
	// Copies the units, so the builder can be extended and built again.
	return String(units.begin(), units.end());
}

ByteStringBuilder &ByteStringBuilder::AppendBytes(const char *data, size_t count)
{
	bytes.insert(bytes.end(), data, data + count);
	return *this;
}

ByteStringBuilder &ByteStringBuilder::AppendText(const char *text)
{
	// The length ends at the first NUL; data containing zero bytes has to go through AppendBytes.
	return AppendBytes(text, std::strlen(text));
}

ByteStringBuilder &ByteStringBuilder::AppendChar(char c)
{
	bytes.push_back(c);
	return *this;
}

ByteStringBuilder &ByteStringBuilder::AppendInt(int value)
{
	AppendNarrow(*this, value);
	return *this;
}

ByteStringBuilder &ByteStringBuilder::AppendUnsigned(unsigned int value)
{
	AppendNarrow(*this, value);
	return *this;
}

ByteStringBuilder &ByteStringBuilder::AppendSize(std::uint64_t value)
{
	AppendNarrow(*this, value);
	return *this;
}

ByteString ByteStringBuilder::Build() const
{
	return ByteString(bytes.begin(), bytes.end());
}
