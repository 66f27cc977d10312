// Small helpers of the particle step: conversions that stay defined for any float
// (positions to cells, floats to ints, the float and temperature clamps), area tests, the
// loop edge wrap and the heat insulator test.
#pragma once
#include "simulation/Element.h"
#include "simulation/SimulationConfig.h"
#include <bit>
#include <cmath>
#include <cstdint>
#ifdef __SSE2__
#include <xmmintrin.h>
#endif

// Truncation toward zero of a float that may be NaN, infinite or beyond the int range;
// such values give `fallback`.
inline int FloatToInt(float value, int fallback = 0)
{
#ifdef __SSE2__
	// The hardware truncation gives INT_MIN for NaN and values out of range, and within
	// the open float range (-2147483520, 2147483520) truncation stays within the same
	// integer range: testing the integer gives exactly the float test, without branches.
	int truncated = _mm_cvttss_si32(_mm_set_ss(value));
	return truncated > -2147483520 && truncated < 2147483520 ? truncated : fallback;
#else
	if (!(value > -2147483520.0f && value < 2147483520.0f))
	{
		return fallback;
	}
	return int(value);
#endif
}

// The cell of a particle coordinate, (int)(position + 0.5). A position that has no cell
// (NaN, infinite, huge) gives -1, which lies outside the grid.
inline int CellCoordinate(float position)
{
	return FloatToInt(position + 0.5f, -1);
}

// CellCoordinate(position) wherever that lies in the grid; a position without a cell
// gives some value outside the grid (INT_MIN, or one beyond any grid coordinate). For
// positions that are tested against the grid before their cell is used.
inline int RawCellCoordinate(float position)
{
#ifdef __SSE2__
	return _mm_cvttss_si32(_mm_set_ss(position + 0.5f));
#else
	return CellCoordinate(position);
#endif
}

// value clamped to low..high; NaN and infinities, which scripts may set, become low.
inline float ClampFloat(float value, float low, float high)
{
	if (!std::isfinite(value))
	{
		return low;
	}
	return value < low ? low : (value > high ? high : value);
}

// Temperatures are kept in MIN_TEMP..MAX_TEMP; NaN and infinities become MIN_TEMP.
inline float ClampTemperature(float temp)
{
	// Read as unsigned numbers, the bits of the floats from +0 to MAX_TEMP are exactly
	// those up to the bits of MAX_TEMP: negative values, -0 included, larger ones, NaN and
	// infinities lie above. Such a temperature, the usual case, stays as it is.
	static_assert(MIN_TEMP == 0.0f && MAX_TEMP > 0.0f);
	if (std::bit_cast<std::uint32_t>(temp) <= std::bit_cast<std::uint32_t>(MAX_TEMP))
	{
		return temp;
	}
	return ClampFloat(temp, MIN_TEMP, MAX_TEMP);
}

// Addition on particle fields with the two's-complement wrap that saves and scripts may
// rely on instead of undefined overflow.
inline int WrappingAdd(int a, int b)
{
	return int(unsigned(a) + unsigned(b));
}

inline bool InLiveArea(int x, int y)
{
	return x >= CELL && y >= CELL && x < XRES - CELL && y < YRES - CELL;
}

inline bool InGrid(int x, int y)
{
	return x >= 0 && y >= 0 && x < XRES && y < YRES;
}

// The loop edge mode joins opposite sides of the live area (604 by 376 cells): a
// coordinate outside 3.5 <= x < 607.5 (3.5 <= y < 379.5) wraps into it.
inline float WrapLoopCoordinate(float position, float span)
{
	float offset = position - 3.5f;
	if (offset >= 0.0f && offset < span)
	{
		return position;
	}
	float wrapped = std::fmod(offset, span);
	if (offset < 0.0f)
	{
		wrapped += span;
	}
	return wrapped + 4.0f - 0.5f;
}

inline float WrapLoopX(float x)
{
	return WrapLoopCoordinate(x, float(XRES - 2 * CELL));
}

inline float WrapLoopY(float y)
{
	return WrapLoopCoordinate(y, float(YRES - 2 * CELL));
}

// Simulation::IsHeatInsulator on a given view of the records (the update loop passes its
// own, so that the neighbour scan stays inline): no conduction, HSWC not switched on, or
// a pipe that is not yet closed.
inline bool IsHeatInsulatorIn(const ElementTable &elements, const Particle &part)
{
	int t = part.type;
	if (t < 0 || t >= PT_NUM || !elements[t].HeatConduct)
	{
		return true;
	}
	if (t == PT_HSWC)
	{
		return part.life != 10;
	}
	return (t == PT_PIPE || t == PT_PPIP) && !(part.tmp & 1);
}
