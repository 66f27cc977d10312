// The outputs the sensors (DTEC, TSNS, PSNS, LSNS, VSNS) share, and the scan radius they
// read from tmp2.
#pragma once
#include "simulation/ElementDefs.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Particle.h"
#include "simulation/Simulation.h"
#include <algorithm>
#include <cstdint>

// The largest scan radius; a larger tmp2 is written back as this.
constexpr int sensorMaxRadius = 25;

// Sparks every resting conductor in the 5x5 block around the sensor i at (x, y) that is
// not shielded by INSL or RSSS at the midpoint, except the conductors that only take
// sparks of certain kinds. eitherMap also looks at energy particles where a cell holds
// no matter.
void Element_DTEC_SparkOut(Simulation *sim, int i, int x, int y, bool eitherMap);
// Writes value into the ctype of every FILT in the eight straight lines of FILT that
// start beside (x, y).
void Element_DTEC_WriteFilters(Simulation *sim, int x, int y, int value);
// What a scanning sensor (DTEC, TSNS, LSNS, VSNS) i at (x, y) does first: clamps its
// radius in tmp2 to sensorMaxRadius and, when it detected something last frame (life 1),
// clears life and sparks its conductors. Returns the radius.
int Element_DTEC_BeginScan(Simulation *sim, int i, int x, int y, bool eitherMap);
// A measured number as a FILT stores it: offset by 0x10000000, wrapping.
inline int FilterNumber(std::int64_t value)
{
	return int(std::uint32_t(value) + 0x10000000U);
}

// Visits the occupied cells within radius of (x, y), columns outer and rows inner from
// the lowest offset up, the own cell and cells outside the world skipped: visit(entry)
// gets the particle map entry, or the energy map entry where the cell holds no matter.
template<typename Visit>
void VisitSensorRange(const Simulation *sim, int x, int y, int radius, Visit &&visit)
{
	int left = std::max(x - radius, 0);
	int right = std::min(x + radius, XRES - 1);
	int top = std::max(y - radius, 0);
	int bottom = std::min(y + radius, YRES - 1);
	for (int nx = left; nx <= right; nx++)
	{
		for (int ny = top; ny <= bottom; ny++)
		{
			int r = sim->pmap[ny][nx];
			if (!r)
			{
				r = sim->photons[ny][nx];
			}
			if (r && (nx != x || ny != y))
			{
				visit(r);
			}
		}
	}
}

// What LSNS and VSNS do once their scan saw a number, by their mode: tmp 1 writes
// filterNumber into the FILT lines beside (x, y); tmp 3 hands the number to the neighbours
// that hold a particle other than FILT (matter, else energy), columns outer and rows inner
// from the lowest offset: hand(entry) returns true to pass over the rest of its column.
template<typename Hand>
void FinishSensorScan(Simulation *sim, int x, int y, int mode, int filterNumber, Hand &&hand)
{
	if (mode == 1)
	{
		Element_DTEC_WriteFilters(sim, x, y, filterNumber);
		return;
	}
	if (mode != 3)
	{
		return;
	}
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			int r = (rx || ry) ? MatterOrEnergyAt(sim, x + rx, y + ry) : 0;
			if (r && TYP(r) != PT_FILT && hand(r))
			{
				break;
			}
		}
	}
}
