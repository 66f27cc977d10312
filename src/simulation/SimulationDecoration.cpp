// Decoration colours painted onto particles: at a cell, under a brush, along a line, in a
// box and over a region of similar rendered colour.
#include "simulation/CoordStack.h"
#include "simulation/Simulation.h"
#include "simulation/tools/BrushWalk.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

namespace
{
	// Width of the rendered frame the decoration fill reads: the world and the menu bar.
	constexpr int frameWidth = 629;

	// A colour as floats, nominally 0 to 1, in the order of the packed value with alpha on top.
	// Brace initialisers depend on alpha being the first member.
	struct Channels
	{
		float a, r, g, b;

		static Channels Unpack(std::uint32_t colour)
		{
			return {
				float(colour >> 24 & 0xFF) / 255.0f,
				float(colour >> 16 & 0xFF) / 255.0f,
				float(colour >> 8 & 0xFF) / 255.0f,
				float(colour & 0xFF) / 255.0f,
			};
		}

		std::uint32_t Pack() const
		{
			// Rounds to nearest and clamps, so a channel pushed out of range by the blending modes
			// cannot spill into its neighbour: 1.01 becomes 255 and -0.01 becomes 0.
			auto toByte = [](float v) {
				return std::uint32_t(std::clamp(int(v * 255.0f + 0.5f), 0, 255));
			};
			return toByte(a) << 24 | toByte(r) << 16 | toByte(g) << 8 | toByte(b);
		}

		template<typename Function>
		void ForEach(Function function)
		{
			a = function(a);
			r = function(r);
			g = function(g);
			b = function(b);
		}
	};

	// The colour spaces of decoSpace: 0 sRGB, 1 linear, 2 gamma 2.2, 3 gamma 1.8.
	float ToLinear(float v, int space)
	{
		// Space 0 uses the two-part sRGB curve, a straight line near black and a power above it.
		// Space 1, like any unlisted number, returns the value unchanged.
		switch (space)
		{
		case 0:
			return v <= 0.04045f ? v * 0.0773994f : std::pow(v * 0.947867f + 0.0521327f, 2.4f);
		case 2:
			return std::pow(v, 2.2f);
		case 3:
			return std::pow(v, 1.8f);
		}
		return v;
	}

	// Inverse of ToLinear; the exponents are the reciprocals, so both functions must change
	// together.
	float FromLinear(float v, int space)
	{
		switch (space)
		{
		case 0:
			return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 0.416667f) - 0.055f;
		case 2:
			return std::pow(v, 0.454545f);
		case 3:
			return std::pow(v, 0.555556f);
		}
		return v;
	}
}

// Indexes the maps directly, so the cell must lie inside the world. A photon is painted only where
// pmap has no particle.
void Simulation::ApplyDecoration(int x, int y, int r, int g, int b, int a, int mode)
{
	int entry = pmap[y][x];
	if (!entry)
	{
		entry = photons[y][x];
	}
	if (!entry)
	{
		return;
	}
	Particle &part = parts[ID(entry)];
	if (mode == DECO_CLEAR)
	{
		part.dcolour = 0;
		return;
	}
	Channels colour = Channels::Unpack(part.dcolour);
	Channels tool{ float(a) / 255.0f, float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f };
	switch (mode)
	{
	case DECO_DRAW:
		colour = tool;
		break;
	case DECO_ADD:
		// One application moves a channel by at most 1% of full scale, weighted by the tool's
		// alpha. A full red tool takes a red of 100 to 103 after rounding. Add, subtract, multiply
		// and divide leave the particle's alpha alone.
		colour.r += tool.r * 0.01f * tool.a;
		colour.g += tool.g * 0.01f * tool.a;
		colour.b += tool.b * 0.01f * tool.a;
		break;
	case DECO_SUBTRACT:
		colour.r += tool.r * -0.01f * tool.a;
		colour.g += tool.g * -0.01f * tool.a;
		colour.b += tool.b * -0.01f * tool.a;
		break;
	case DECO_MULTIPLY:
		colour.r *= tool.r * 0.01f * tool.a + 1.0f;
		colour.g *= tool.g * 0.01f * tool.a + 1.0f;
		colour.b *= tool.b * 0.01f * tool.a + 1.0f;
		break;
	case DECO_DIVIDE:
		// With channels from 0 to 255 the divisor lies between 1 and 1.01, so it is never zero.
		colour.r /= tool.r * 0.01f * tool.a + 1.0f;
		colour.g /= tool.g * 0.01f * tool.a + 1.0f;
		colour.b /= tool.b * 0.01f * tool.a + 1.0f;
		break;
	case DECO_SMUDGE:
	{
		// The window below reaches two cells out; this margin keeps its map reads inside the
		// world.
		if (x < CELL || y < CELL || x >= XRES - CELL || y >= YRES - CELL)
		{
			return;
		}
		Channels sum{ 0.0f, 0.0f, 0.0f, 0.0f };
		int count = 0;
		for (int dx = -2; dx <= 2; dx++)
		{
			for (int dy = -2; dy <= 2; dy++)
			{
				// Leaves the twelve outer cells of the 5 by 5 window with |dx| + |dy| of 3 or 4.
				// The centre and its close neighbours are not sampled.
				if (std::abs(dx) + std::abs(dy) < 3)
				{
					continue;
				}
				int neighbour = pmap[y + dy][x + dx];
				// Undecorated neighbours are left out of the count, so they do not pull the
				// average towards black.
				if (!TYP(neighbour) || !parts[ID(neighbour)].dcolour)
				{
					continue;
				}
				Channels near = Channels::Unpack(parts[ID(neighbour)].dcolour);
				// Averages in linear light and converts back afterwards. ForEach includes alpha,
				// so it takes the same curve both ways.
				near.ForEach([this](float v) {
					return ToLinear(v, decoSpace);
				});
				sum.a += near.a;
				sum.r += near.r;
				sum.g += near.g;
				sum.b += near.b;
				count++;
			}
		}
		if (!count)
		{
			return;
		}
		float share = 1.0f / float(count);
		sum.ForEach([this, share](float v) {
			return FromLinear(v * share, decoSpace);
		});
		// Takes 3/255 off the alpha when the colour spreads to an undecorated particle, so it
		// fades as it is dragged: 255 arrives as 252.
		if (!part.dcolour)
		{
			sum.a -= 0.0117647f;
		}
		colour = sum;
		break;
	}
	default:
		return;
	}
	part.dcolour = colour.Pack();
}

void Simulation::ApplyDecorationPoint(int x, int y, int r, int g, int b, int a, int mode, const BrushBitmap &brush)
{
	WalkBrush(x, y, brush, [&](int cx, int cy) {
		ApplyDecoration(cx, cy, r, g, b, a, mode);
	});
}

void Simulation::ApplyDecorationLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a, int mode, const BrushBitmap &brush)
{
	// Only a point brush takes the extra cell, and without the end test: such a line can
	// reach one cell beyond its end.
	bool pointBrush = brush.rx + brush.ry == 0;
	WalkLine(x1, y1, x2, y2, [&](int x, int y, bool extra, bool) {
		if (!extra || pointBrush)
		{
			ApplyDecorationPoint(x, y, r, g, b, a, mode, brush);
		}
	});
}

// The corners may come in any order and both edges are included.
void Simulation::ApplyDecorationBox(int x1, int y1, int x2, int y2, int r, int g, int b, int a, int mode)
{
	for (int y = std::min(y1, y2); y <= std::max(y1, y2); y++)
	{
		for (int x = std::min(x1, x2); x <= std::max(x1, x2); x++)
		{
			ApplyDecoration(x, y, r, g, b, a, mode);
		}
	}
}

// Spreads by the rendered colour, not by particle type, painting runs of matching pixels row by
// row. The frame does not change while the fill runs, so only the visited map stops it from
// returning to painted cells.
void Simulation::ApplyDecorationFill(const std::uint32_t *frame, int x, int y, int r, int g, int b, int a, int rr, int rg, int rb)
{
	// The frame is wider than the world: a start on the menu bar has no cell to paint.
	if (!InBounds(x, y))
	{
		return;
	}
	auto matches = [frame, rr, rg, rb](int cx, int cy) {
		std::uint32_t pixel = frame[cy * frameWidth + cx];
		// Sums the three channel differences: 5 + 5 + 4 = 14 matches, 5 + 5 + 5 = 15 does not.
		int distance = std::abs(rb - int(pixel & 0xFF)) + std::abs(rg - int(pixel >> 8 & 0xFF)) + std::abs(rr - int(pixel >> 16 & 0xFF));
		return distance < 15;
	};
	if (!matches(x, y))
	{
		return;
	}
	std::unique_ptr<std::uint8_t[]> visitedCells(new (std::nothrow) std::uint8_t[XRES * YRES]());
	if (!visitedCells)
	{
		return;
	}
	auto visited = [&visitedCells](int cx, int cy) -> std::uint8_t & {
		return visitedCells[cy * XRES + cx];
	};
	// The stack is shared, so entries left by an earlier use have to go first.
	CoordStack &stack = CoordStack::Get();
	stack.Clear();
	stack.Push(x, y);
	while (stack.Size())
	{
		stack.Pop(x, y);
		int x1 = x;
		int x2 = x;
		while (x1 > 0 && !visited(x1 - 1, y) && matches(x1 - 1, y))
		{
			x1--;
		}
		while (x2 < XRES - 1 && !visited(x2 + 1, y) && matches(x2 + 1, y))
		{
			x2++;
		}
		for (int cx = x1; cx <= x2; cx++)
		{
			// A matching cell without a particle is not painted but is still marked, so the fill
			// can cross it.
			ApplyDecoration(cx, y, r, g, b, a, DECO_DRAW);
			visited(cx, y) = 1;
		}
		for (int ny : { y - 1, y + 1 })
		{
			if (ny < 0 || ny >= YRES)
			{
				continue;
			}
			for (int cx = x1; cx <= x2; cx++)
			{
				// A cell can be pushed more than once before it is visited. The repeat only
				// redraws the same colour.
				if (!visited(cx, ny) && matches(cx, ny))
				{
					stack.Push(cx, ny);
				}
			}
		}
	}
}
