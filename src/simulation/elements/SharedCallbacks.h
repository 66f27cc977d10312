// Element callbacks that more than one element file uses, and the small helpers the
// element updates share.
#pragma once
#include "common/RGB.h"
#include "simulation/ElementDefs.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

class Simulation;
struct Particle;

// The combustion step of FIRE, LAVA and PLSM; SPRK, NEUT and PHOT run it with their own
// particle to ignite what lies around them. Always 0.
int Element_FIRE_Update(UPDATE_FUNC_ARGS);
// Melting and quenching of legacy mode; 1 when it removed the particle or turned it into
// STNE.
int Element_FIRE_UpdateLegacy(UPDATE_FUNC_ARGS);
// Plasma life; also the Create of HFLM.
void Element_PLSM_Create(Simulation *sim, int i, int x, int y, int t, int v);
// Remembers the pressure a pane was made in; also the Create of TUNG.
void Element_GLAS_Create(Simulation *sim, int i, int x, int y, int t, int v);
// The self-cooling of NTCT and PTCT.
int Element_NTCT_Update(UPDATE_FUNC_ARGS);
// The look of PLNT and VINE.
int Element_PLNT_Graphics(GRAPHICS_FUNC_ARGS);

// One candidate offset of the electrode search; d is the integer part of its length.
struct ETRDOffset
{
	int dx;
	int dy;
	int d;
};
// Every offset with |dx| + |dy| <= 12, stably sorted by d.
constexpr int ETRDOffsetCount = 313;
extern std::array<ETRDOffset, ETRDOffsetCount> Element_ETRD_nearbyOffsets;
void Element_ETRD_BuildOffsetList();
// The idle electrode that the electrode spark i arcs to, or -1.
int Element_ETRD_FindNearest(Simulation *sim, int i);

// Changes particle i at (x, y) to t; false when the change removed it (t is disabled),
// so that the caller writes nothing into the freed slot.
bool RetypeKeeps(Simulation *sim, int i, int x, int y, int t);

// The gravity a firework of type t at (x, y) launches against: the field there for the
// record's Gravity, pushed half that strength in a random direction where it is nearly zero.
Vec2<float> FireworkLaunchGravity(Simulation *sim, int t, int x, int y);
// Bursts firework i at (x, y) into up to 40 embers of the colour (0xRRGGBB) that keep the
// firework's decoration and half its velocity, then removes it. Always 1.
int FireworkBurst(Simulation *sim, int i, int x, int y, int colour);

// A colour shift min(max(amount, 0), cap) truncated; 0 when that is not finite.
inline int ColourShift(float amount, float cap)
{
	float clamped = std::min(std::max(amount, 0.0f), cap);
	return std::isfinite(clamped) ? int(clamped) : 0;
}

// Visits the particle map entries within radius cells of (x, y) column by column (dx outer,
// dy inner, each from the lowest offset up), skipping the own cell and empty cells.
// visit(dx, dy, entry) returns true to end the visit; the result says whether it did.
template<typename Visit>
bool VisitNeighbours(int (*pmap)[XRES], int x, int y, int radius, Visit &&visit)
{
	for (int dx = -radius; dx <= radius; dx++)
	{
		for (int dy = -radius; dy <= radius; dy++)
		{
			if (!dx && !dy)
			{
				continue;
			}
			int r = pmap[y + dy][x + dx];
			if (r && visit(dx, dy, r))
			{
				return true;
			}
		}
	}
	return false;
}

// The look of a flame whose colour comes from a renderer table indexed by its life,
// clamped to the table: the colour is both the particle's and the fire layer's.
void FlameLook(const std::vector<RGB> &table, int life, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb);

// The colour of a 30-bit wavelength mask (PHOT, FILT, BRAY, C5): three overlapping 12-bit
// windows counted and scaled together.
inline void WavelengthColour(std::uint32_t mask, int &red, int &green, int &blue)
{
	red = std::popcount(mask >> 18 & 0xFFF);
	green = std::popcount(mask >> 9 & 0xFFF);
	blue = std::popcount(mask & 0xFFF);
	int scale = 624 / (red + green + blue + 1);
	red *= scale;
	green *= scale;
	blue *= scale;
}

// The power of a switched-on particle i of type t (PUMP, PBCN, GPMP; life 10) within two
// cells: one of its kind that is switching off (life 1 to 9) switches it off too, and one
// that is off (life 0) is switched on.
void SpreadPower(Simulation *sim, int i, int x, int y, int t);
