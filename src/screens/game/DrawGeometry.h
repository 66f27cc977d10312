// The geometry of drawing on the game screen: points clamped to the world, snapped line
// ends, squared rectangles, the area between two corners and the block a placed save
// lands on. All in world cells.
#pragma once
#include "common/Rect.h"
#include "common/Vec2.h"

// x limited to 0..611 and y to 0..383.
Vec2<int> ClampToWorld(Vec2<int> point);
// The end of a line from start towards end snapped to horizontal, vertical or a 45-degree
// diagonal.
Vec2<int> SnapLineEnd(Vec2<int> start, Vec2<int> end);
// The end of a rectangle from start towards end made square.
Vec2<int> SquareRectEnd(Vec2<int> start, Vec2<int> end);
// Both corners clamped into the world; the rectangle includes both.
Rect AreaBetween(Vec2<int> corner1, Vec2<int> corner2);
// Non-negative remainder and the quotient rounded down, for nudges that may be negative.
int PositiveMod(int value, int divisor);
int FloorDiv(int value, int divisor);
// The block (4-cell units) at which a save of previewSize cells is pasted so that it is
// centred on the pointer, with the whole blocks of the nudge added; the model moves the save
// by the remaining 0 to 3 cells.
Vec2<int> PlaceSaveBlock(Vec2<int> pointer, Vec2<int> previewSize, Vec2<int> nudge);
