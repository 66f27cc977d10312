// A text sign placed at a cell of the world.
#pragma once
#include "common/String.h"
#include <utility>

class SimulationState;

constexpr int MAX_SIGNS = 16;
// Texts are cut to this many characters by the code that adds signs.
constexpr int MAX_SIGN_TEXT = 45;

constexpr int JUSTMODE_LEFT = 0;
constexpr int JUSTMODE_MIDDLE = 1;
constexpr int JUSTMODE_RIGHT = 2;
constexpr int JUSTMODE_NONE = 3;
constexpr int NUM_JUSTMODES = 4;

struct Sign
{
	// The cell the sign points at.
	int x;
	int y;
	// One of the JUSTMODE_ values.
	int ju;
	String text;

	Sign(String text, int x, int y, int ju);

	// Link kinds of a whole-text markup: 1 save {c:digits|label}, 2 thread {t:digits|label},
	// 3 spark {b|label}, 4 search {s:query|label}; 0 for any other text.
	// Returns (position of the bar, kind), (0, 0) when the text is not a link.
	std::pair<int, int> SplitLink() const;

	// The text to draw and its box in world pixels (height 15, width 4 plus the widest line
	// in the built-in font). Links show their label, prefixed with their colour escape when
	// colourLinks is set; other texts have their placeholders ({t}, {p}, {a}, {type}, ...)
	// filled from the cell under the sign, or from an empty cell when simulation is null.
	// hasPlaceholders, when given, is set to true when a placeholder was filled and is
	// otherwise left alone, so a caller can gather it over several signs.
	String GetDisplayText(const SimulationState *simulation, int &x0, int &y0, int &width, int &height,
		bool colourLinks = true, bool *hasPlaceholders = nullptr) const;
};

// A text as scripts may store it on a sign: the font's escapes are removed (8 with the
// unit after it, 14 alone, 15 with up to three units after it), line breaks (10, 13)
// become spaces, and the result is cut to MAX_SIGN_TEXT units.
String CleanSignText(const String &text);
