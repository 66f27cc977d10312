// The control codes that text drawn with the built-in font may carry.
#pragma once
#include <cstddef>

constexpr char32_t TextLineBreak = 10;   // the pen returns to the start x, 12 pixels lower
constexpr char32_t TextColourCode = 15;  // followed by red, green and blue (low 8 bits of each unit)
constexpr char32_t TextResetCode = 14;   // back to the caller's colour
constexpr char32_t TextInvertCode = 1;   // toggles inversion and inverts the current colour
constexpr char32_t TextNamedCode = 8;    // followed by a colour letter, or "U" to toggle underline

// How many units after this one belong to the code it starts: a code and its units are
// drawn as one, so a text is cut before a code or after its last unit, never inside.
constexpr size_t TextCodeArguments(char32_t unit)
{
	return unit == TextColourCode ? 3 : unit == TextNamedCode ? 1 : 0;
}
