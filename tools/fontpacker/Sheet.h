// A PNG picture of every glyph, for looking at the font.
#pragma once
#include "Glyph.h"
#include <string>

// Draws sample lines of text in the font, then every glyph of shown in rows of 16 labelled
// with the first code point of the row, enlarged scale times. Throws std::runtime_error
// when the file cannot be written.
void WriteSheet(const GlyphSet &font, const GlyphSet &shown, const std::string &path, int scale);
