// The colour arithmetic that the element looks share: terms and shifts kept within range,
// the shade of a colour variation and the colour of a wavelength mask.
#pragma once
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

// A colour shift min(max(amount, 0), cap) truncated; 0 when that is not finite.
inline int ColourShift(float amount, float cap)
{
	float clamped = std::min(std::max(amount, 0.0f), cap);
	return std::isfinite(clamped) ? int(clamped) : 0;
}

// A colour term computed from a field that a script may have set to anything, within a
// range that keeps every later blend of the renderer in int arithmetic; ordinary values
// pass unchanged.
inline int ColourTerm(std::int64_t value)
{
	return int(std::clamp<std::int64_t>(value, -(1 << 20), 1 << 20));
}

// The shade of a grain or crystal (QRTZ, PQRT, CLST) by its colour variation: 16 per step
// around the record's colour, five steps darker at 0.
inline void ShadeByVariation(int variation, int &colr, int &colg, int &colb)
{
	int shade = ColourTerm(std::int64_t(variation) * 16 - 80);
	colr += shade;
	colg += shade;
	colb += shade;
}

// The colour of a 30-bit wavelength mask (PHOT, FILT, BRAY, C5): three overlapping 12-bit
// windows counted and scaled together.
inline void WavelengthColour(std::uint32_t mask, int &red, int &green, int &blue)
{
	red = std::popcount(mask >> 18 & 0xFFF);
	green = std::popcount(mask >> 9 & 0xFFF);
	blue = std::popcount(mask & 0xFFF);
	int scale = 624 / (red + green + blue + 1);
	red *= scale;
	green *= scale;
	blue *= scale;
}
