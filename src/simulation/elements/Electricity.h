// How sparks pass between conductors beyond the spark's own rules: the insulation that
// stops them, the electrode's arc to the nearest idle electrode, and the metals that take
// a spark across a gap.
#pragma once
#include <array>

class Simulation;

// Whether INSL or RSSS lies midway between particles i and j, which keeps sparks and
// switch states from passing.
bool InsulatedBetween(Simulation *sim, int i, int j);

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

// Spark pick-up across a gap of GOLD, PTNM and SLCN: a conductor at rest takes a young spark
// exactly four cells away in a straight line.
void PickUpSparkAcrossGap(Simulation *sim, int i, int x, int y);
