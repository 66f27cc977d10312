// A text sign placed at a cell of the world.
#pragma once
#include "common/String.h"
#include <utility>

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
};
