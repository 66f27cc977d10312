// The control codes that text drawn with the built-in font may carry, and text measuring.
#pragma once
#include "common/String.h"
#include "common/Vec2.h"
#include <cstdint>

constexpr char32_t TextLineBreak = 10;   // the pen returns to the start x, 12 pixels lower
constexpr char32_t TextColourCode = 15;  // followed by red, green and blue (low 8 bits of each unit)
constexpr char32_t TextResetCode = 14;   // back to the caller's colour
constexpr char32_t TextInvertCode = 1;   // toggles inversion and inverts the current colour
constexpr char32_t TextNamedCode = 8;    // followed by a colour letter, or "U" to toggle underline

// The colour (0xRRGGBB) a letter after TextNamedCode names, or fallback when it names none.
std::uint32_t NamedTextColour(std::uint32_t letter, std::uint32_t fallback);

// Width (the widest line) and height (10, plus 12 per line break) of a text in pixels.
Vec2<int> MeasureText(const String &text);

// The index of the first character of a line whose middle lies at or beyond pixel offset x of
// that line, or the length of the text.
int TextCharIndexAtX(const String &text, int x);
