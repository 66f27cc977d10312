// The colours of the built-in font's control codes, and text measuring.
#pragma once
#include "common/String.h"
#include "common/TextControlCodes.h"
#include "common/Vec2.h"
#include <cstdint>

// The colour (0xRRGGBB) a letter after TextNamedCode names, or fallback when it names none.
std::uint32_t NamedTextColour(std::uint32_t letter, std::uint32_t fallback);

// Width (the widest line) and height (10, plus 12 per line break) of a text in pixels.
Vec2<int> MeasureText(const String &text);

// The index of the first character of a line whose middle lies at or beyond pixel offset x of
// that line, or the length of the text.
int TextCharIndexAtX(const String &text, int x);
