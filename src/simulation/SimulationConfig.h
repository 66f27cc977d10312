// Dimensions of the world and the limits shared by the simulation, the renderer and saves.
#pragma once

constexpr int XRES = 612;
constexpr int YRES = 384;
constexpr int CELL = 4;
constexpr int XCELLS = XRES / CELL;
constexpr int YCELLS = YRES / CELL;
constexpr int NCELL = XCELLS * YCELLS;
constexpr int XCNTR = XCELLS / 2;
constexpr int YCNTR = YCELLS / 2;
constexpr int MAX_PARTS = XRES * YRES;
// A map entry packs a particle index above nine type bits. The largest index, 235007, still fits
// an int after the shift.
constexpr int PMAPBITS = 9;
constexpr int PMAPMASK = (1 << PMAPBITS) - 1;
constexpr int PT_NUM = 1 << PMAPBITS;
constexpr float MAX_TEMP = 9999.0f;
constexpr float MIN_TEMP = 0.0f;
constexpr float MAX_VELOCITY = 1e4f;
constexpr int ISTP = CELL / 2;

constexpr int ID(int pmapValue)
{
	return pmapValue >> PMAPBITS;
}

constexpr int TYP(int pmapValue)
{
	return pmapValue & PMAPMASK;
}

constexpr int PMAP(int id, int type)
{
	// Masking keeps an oversized type out of the index bits. PMAP(3, 5) is 3 * 512 + 5 = 1541.
	return (id << PMAPBITS) | (type & PMAPMASK);
}
