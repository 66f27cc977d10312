// Stateless formatting shared by the screens: dates, clean-up of text with colour escapes,
// percent-encoding, and temperatures in the user's scale.
#pragma once
#include "common/String.h"
#include <cstdint>

class StringBuilder;

// strftime pattern applied to the time broken down in local time or UTC; at most 127 bytes.
ByteString FormatDate(std::int64_t unixTime, const ByteString &pattern, bool local);
// A short date relative to now: the time of day for today, day and month for this year,
// day, abbreviated month and year otherwise (the choice made in UTC, the text in local time).
ByteString FormatRelativeDate(std::int64_t unixTime);
ByteString FormatRelativeDate(std::int64_t unixTime, std::int64_t now);

// Removes the colour escapes (U+000F and three units, U+000E, U+0008 and one unit) and,
// by the flags, other units; line breaks become spaces only with newlinesToSpaces and are
// never removed.
String CleanString(String text, bool asciiOnly, bool newlinesToSpaces, bool digitsOnly);

// Every byte but A-Z, a-z and 0-9 as "%" and two upper-case hexadecimal digits.
ByteString URLEncode(const ByteString &source);
// The inverse, "+" giving a space; the empty text when an escape is malformed.
ByteString URLDecode(const ByteString &source);

// Temperatures are kelvin inside the program; a scale is 0 kelvin, 1 Celsius or
// 2 Fahrenheit (any other value formats as kelvin).
// Appends the temperature in the scale with the builder's number format, then "K", "C" or "F".
StringBuilder &FormatTemperature(StringBuilder &builder, float kelvin, int scale);
// An optional trailing "K", "C" or "F" chooses the scale, else defaultScale. Throws
// std::out_of_range "empty string" when no number text is left and std::runtime_error
// "Not a number" when the rest is not exactly one number.
float ParseTemperature(const String &text, int defaultScale);
