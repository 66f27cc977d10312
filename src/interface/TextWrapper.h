// Lays text out for the built-in font with word wrap and maps between pixel points and
// positions in the text.
#pragma once
#include "common/String.h"
#include "common/Vec2.h"
#include <vector>

// A position is kept three ways: the raw index (in the source text), the wrapped index (in
// the laid-out text, which also holds the inserted line breaks) and the visible index
// (units outside colour escapes), so that texts differing only in escapes can be related.
class TextWrapper
{
public:
	struct Region
	{
		// Left edge of the unit from the left of its line, and the top of its line, in
		// pixels.
		int x;
		int y;
		// Advance; 0 for escape units and inserted breaks; for a newline of the source,
		// the room left on its line.
		int width;
		// Counted from 1.
		int line;
		// 0 for escape units and inserted breaks.
		int rawIndex;
		int wrappedIndex;
		int visibleIndex;
	};

	struct Index
	{
		int rawIndex = 0;
		int wrappedIndex = 0;
		int visibleIndex = 0;

		bool operator==(const Index &other) const = default;
	};

	struct Point
	{
		Vec2<int> position;
		int line;
	};

	// Replaces the layout; without wrap, lines break only at newlines of the text and
	// maximumWidth is unused. Returns the line count.
	int Update(const String &text, bool wrap, int maximumWidth);
	// The position nearest to a point relative to the text's top-left corner.
	Index IndexAt(int x, int y) const;
	Index IndexOfVisible(int visibleIndex) const;
	// (-1, -1) on line -1 for an index outside 0..regions; the end of the text lies just
	// right of its last unit, or at the start of the next line after a line break.
	Point PointOfWrapped(int wrappedIndex) const;
	Index End() const;

	int rawTextSize = 0;
	// Source units outside escapes, spaces dropped at line breaks included.
	int visibleCount = 0;
	String wrappedText;
	int lineCount = 0;
	int widestLine = 0;
	// One per unit of wrappedText.
	std::vector<Region> regions;
};
