/*
 * Turns times, text and temperatures into display or transfer form and back, keeping no state
 * between calls. Both date functions go through one break-down helper, and the relative one only
 * picks a pattern before handing over to the general one. The text functions walk their input
 * once, and the two temperature functions use the same scale numbers.
 */
#include "common/Format.h"
#include "common/StringBuilder.h"
#include <ctime>
#include <stdexcept>

namespace
{
	std::tm BrokenDown(std::int64_t unixTime, bool local)
	{
		std::time_t time = std::time_t(unixTime);
		std::tm fields{};
		if (local)
		{
			localtime_r(&time, &fields);
		}
		else
		{
			gmtime_r(&time, &fields);
		}
		return fields;
	}

	int HexDigitValue(char digit)
	{
		if (digit >= '0' && digit <= '9')
		{
			return digit - '0';
		}
		if (digit >= 'A' && digit <= 'F')
		{
			return digit - 'A' + 10;
		}
		if (digit >= 'a' && digit <= 'f')
		{
			return digit - 'a' + 10;
		}
		// No digit has a negative value, so the caller can test for a bad digit by sign.
		return -1;
	}
}

ByteString FormatDate(std::int64_t unixTime, const ByteString &pattern, bool local)
{
	std::tm fields = BrokenDown(unixTime, local);
	char buffer[128];
	// strftime returns 0 when the result does not fit, which makes the returned text empty.
	size_t length = std::strftime(buffer, sizeof(buffer), pattern.c_str(), &fields);
	return ByteString(buffer, length);
}

ByteString FormatRelativeDate(std::int64_t unixTime)
{
	return FormatRelativeDate(unixTime, std::int64_t(std::time(nullptr)));
}

ByteString FormatRelativeDate(std::int64_t unixTime, std::int64_t now)
{
	std::tm then = BrokenDown(unixTime, false);
	std::tm current = BrokenDown(now, false);
	const char *pattern = "%d %B";
	// The year is compared first, so the same day and month of another year does not pass for
	// today.
	if (then.tm_year != current.tm_year)
	{
		pattern = "%d %b %Y";
	}
	else if (then.tm_mon == current.tm_mon && then.tm_mday == current.tm_mday)
	{
		pattern = "%H:%M:%S";
	}
	return FormatDate(unixTime, pattern, true);
}

String CleanString(String text, bool asciiOnly, bool newlinesToSpaces, bool digitsOnly)
{
	size_t i = 0;
	while (i < text.size())
	{
		char32_t unit = text[i];
		switch (unit)
		{
		case U'\x0F':
			// After an erase the next unit sits at i, so the loop continues without advancing;
			// stepping on would skip a unit.
			text.erase(i, 4);
			continue;

		case U'\x0E':
			text.erase(i, 1);
			continue;

		case U'\b':
			text.erase(i, 2);
			continue;

		case U'\n':
		case U'\r':
			if (newlinesToSpaces)
			{
				text[i] = U' ';
			}
			break;

		default:
			if ((digitsOnly && (unit < U'0' || unit > U'9')) || (asciiOnly && (unit < U' ' || unit > U'~')))
			{
				text.erase(i, 1);
				continue;
			}
			break;
		}
		i++;
	}
	return text;
}

ByteString URLEncode(const ByteString &source)
{
	static constexpr char hexDigits[] = "0123456789ABCDEF";
	ByteString result;
	for (char byte : source)
	{
		bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
		if (plain)
		{
			result.push_back(byte);
			continue;
		}
		// A plain char may be negative, and shifting it would give a negative table index. Byte
		// 0xE9 becomes 14 and 9, hence "%E9".
		auto value = static_cast<unsigned char>(byte);
		result.push_back('%');
		result.push_back(hexDigits[value >> 4]);
		result.push_back(hexDigits[value & 0x0F]);
	}
	return result;
}

ByteString URLDecode(const ByteString &source)
{
	ByteString result;
	for (size_t i = 0; i < source.size(); i++)
	{
		char byte = source[i];
		// Two more bytes must exist before they are read; a "%" closer to the end is copied as it
		// stands.
		if (byte == '%' && source.size() - i > 2)
		{
			int high = HexDigitValue(source[i + 1]);
			int low = HexDigitValue(source[i + 2]);
			if (high < 0 || low < 0)
			{
				return ByteString();
			}
			result.push_back(char(high << 4 | low));
			// Skipping both digits keeps the decoded byte from being examined again: "%2B" gives
			// "+", not a space.
			i += 2;
		}
		else if (byte == '+')
		{
			result.push_back(' ');
		}
		else
		{
			result.push_back(byte);
		}
	}
	return result;
}

StringBuilder &FormatTemperature(StringBuilder &builder, float kelvin, int scale)
{
	float value = kelvin;
	char unit = 'K';
	if (scale == 1)
	{
		value = kelvin - 273.15f;
		unit = 'C';
	}
	else if (scale == 2)
	{
		// For example, 295.15 K is 22 degrees Celsius, and 22 * 1.8 + 32 gives 71.6F.
		value = (kelvin - 273.15f) * 1.8f + 32.0f;
		unit = 'F';
	}
	return builder.AppendFloat(value).AppendChar(unit);
}

float ParseTemperature(const String &text, int defaultScale)
{
	if (text.empty())
	{
		throw std::out_of_range("empty string");
	}
	// A suffix overrides the default: "20C" with default scale 2 leaves "20" and scale 1, giving
	// 293.15 K.
	int scale = defaultScale;
	String number = text;
	switch (text.back())
	{
	case U'K':
		scale = 0;
		number.pop_back();
		break;

	case U'C':
		scale = 1;
		number.pop_back();
		break;

	case U'F':
		scale = 2;
		number.pop_back();
		break;

	default:
		break;
	}
	// A lone suffix such as "C" passes the first check and is caught here.
	if (number.empty())
	{
		throw std::out_of_range("empty string");
	}
	float value = number.ToNumber<float>();
	if (scale == 1)
	{
		return float(double(value) + 273.15);
	}
	if (scale == 2)
	{
		return (value - 32.0f) * 0.5555556f + 273.15f;
	}
	return value;
}
