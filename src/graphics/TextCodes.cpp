/*
 * Interprets the control codes embedded in a text, for colouring and for measuring. WalkText is
 * the one place that knows how many units each code takes; MeasureText and TextCharIndexAtX pass
 * it callbacks, so both skip the same units and agree on glyph widths.
 */
#include "graphics/TextCodes.h"
#include "graphics/Font.h"
#include <algorithm>

std::uint32_t NamedTextColour(std::uint32_t letter, std::uint32_t fallback)
{
	switch (letter)
	{
	case 'b': return 0x0000FF;
	case 'g': return 0xC0C0C0;
	case 'l': return 0xFF4B4B;
	case 'o': return 0xFFD820;
	case 'r': return 0xFF0000;
	case 't': return 0x20AAFF;
	case 'u': return 0x9353D3;
	case 'w': return 0xFFFFFF;
	default: return fallback;
	}
}

namespace
{
	// Calls visit(index, width) for every drawn character and line() for every line break,
	// skipping control codes, until visit returns true or the text ends (an incomplete control
	// code ends it too).
	template<class Visit, class Line>
	void WalkText(const String &text, Visit visit, Line line)
	{
		for (size_t i = 0; i < text.size(); i++)
		{
			char32_t unit = text[i];
			if (unit == TextLineBreak)
			{
				line();
			}
			else if (unit == TextColourCode)
			{
				if (text.size() - i < 4)
				{
					return;
				}
				// The three units after the code are its operands; the loop's own step then passes
				// the last of them.
				i += 3;
			}
			else if (unit == TextNamedCode)
			{
				if (i + 1 >= text.size())
				{
					return;
				}
				i += 1;
			}
			else if (unit != TextResetCode && unit != TextInvertCode)
			{
				if (visit(i, int(LookupGlyph(unit)[0])))
				{
					return;
				}
			}
		}
	}
}

Vec2<int> MeasureText(const String &text)
{
	int width = 0;
	int lineWidth = 0;
	int height = 10;
	WalkText(
		text,
		[&](size_t, int glyphWidth) {
			lineWidth += glyphWidth;
			width = std::max(width, lineWidth);
			return false;
		},
		[&]() {
			lineWidth = 0;
			height += LineHeight;
		});
	return { width, height };
}

int TextCharIndexAtX(const String &text, int x)
{
	int running = 0;
	int found = int(text.size());
	WalkText(
		text,
		[&](size_t index, int glyphWidth) {
			// With a glyph 8 wide at the line start, x 4 selects it and x 5 moves on to the next.
			if (running + glyphWidth / 2 >= x)
			{
				found = int(index);
				return true;
			}
			running += glyphWidth;
			return false;
		},
		[&]() { running = 0; });
	return found;
}
