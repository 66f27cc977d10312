// The pipe's neighbour table and its callbacks, which the powered pipe shares.
#pragma once
#include "common/Vec2.h"
#include "simulation/ElementDefs.h"
#include <array>

// The eight neighbours, dx outer and dy inner; entries k and 7 - k are opposite. Pipes
// store indices into this table and saves carry them, so the order is fixed.
inline constexpr std::array<Vec2<int>, 8> Element_PIPE_offsets = { {
	{ -1, -1 }, { -1, 0 }, { -1, 1 }, { 0, -1 }, { 0, 1 }, { 1, -1 }, { 1, 0 }, { 1, 1 },
} };

// Casing, colouring and transport of PIPE and PPIP; always 0.
int Element_PIPE_Update(UPDATE_FUNC_ARGS);
// The colour phase of an empty pipe, else the look of the carried particle; not cached.
int Element_PIPE_Graphics(GRAPHICS_FUNC_ARGS);
