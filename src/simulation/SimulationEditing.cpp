// The drawing operations of the world: particles at a cell, under a brush, along a line,
// in a box and by flood fill; walls at a point and by flood fill; clearing and sampling.
#include "simulation/BrushBitmap.h"
#include "simulation/CoordStack.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/tools/BrushWalk.h"
#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
	// Sizes the elements whose drawing depends on the brush radii: lightning takes the
	// life min(radiusX + radiusY, 55) and holds further lightning off for a quarter of it,
	// at least one frame; a coil without a value takes the size 4 (radiusX + radiusY) + 7,
	// at most 300. False, with nothing changed, while lightning is held off.
	bool SizeDrawnElement(Simulation &sim, int &elementValue, int radiusX, int radiusY)
	{
		if ((elementValue & PMAPMASK) == PT_LIGH)
		{
			if (sim.activeFrameCount < sim.nextLightningFrame)
			{
				return false;
			}
			// Radii 4 and 4 give a life of 8 and a wait of 2 frames; the cap of 55 gives a wait of
			// 13.
			int life = std::min(radiusX + radiusY, 55);
			sim.nextLightningFrame = sim.activeFrameCount + std::max(life / 4, 1);
			elementValue = PT_LIGH | life << PMAPBITS;
		}
		// A coil that already carries its size (the rectangle and fill tools size it from
		// the brush) keeps it.
		else if (elementValue == PT_TESC)
		{
			elementValue = PT_TESC | std::min(4 * (radiusX + radiusY) + 7, 300) << PMAPBITS;
		}
		return true;
	}
}

// Returns 1 only when an ordinary creation fails. Cells outside the grid, replacing and deleting
// all return 0. The low nine bits of elementValue are the type and the rest is the value handed to
// CreateParticle.
int Simulation::EditParticleAt(int slot, int x, int y, int elementValue, int flags)
{
	if (!InBounds(x, y))
	{
		return 0;
	}
	int type = elementValue & PMAPMASK;
	int value = elementValue >> PMAPBITS;
	// Without a replaceModeElement any particle qualifies. Otherwise a photon on the cell decides
	// alone, even if the particle beneath it has the wanted type.
	auto qualifies = [this, x, y]() {
		if (!replaceModeElement)
		{
			return pmap[y][x] || photons[y][x];
		}
		if (photons[y][x])
		{
			return TYP(photons[y][x]) == replaceModeElement;
		}
		return pmap[y][x] && TYP(pmap[y][x]) == replaceModeElement;
	};
	auto removeAt = [this, x, y]() {
		if (photons[y][x])
		{
			RemoveParticle(ID(photons[y][x]));
		}
		else if (pmap[y][x])
		{
			RemoveParticle(ID(pmap[y][x]));
		}
	};
	// Tested before the plain erase below, so that erasing in replace mode removes only qualifying
	// particles.
	if (flags & REPLACE_MODE)
	{
		if (qualifies())
		{
			if (!type)
			{
				removeAt();
			}
			else
			{
				// Passes the slot of the existing particle, so the new one takes its place instead
				// of asking for another. Photons come first, as in qualifies.
				int entry = photons[y][x] ? photons[y][x] : pmap[y][x];
				CreateParticle(ID(entry), x, y, type, value);
			}
		}
		return 0;
	}
	if (!type)
	{
		removeAt();
		return 0;
	}
	if (flags & SPECIFIC_DELETE)
	{
		if (qualifies())
		{
			DeleteParticleAt(x, y);
		}
		return 0;
	}
	return CreateParticle(slot, x, y, type, value) == -1 ? 1 : 0;
}

int Simulation::CreateParts(int x, int y, int elementValue, const BrushBitmap &brush, int flags)
{
	// The marker value must be swapped for the real flags before EditParticleAt tests single bits
	// of them.
	if (flags == CURRENT_REPLACE_FLAGS)
	{
		flags = replaceModeFlags;
	}
	if (!SizeDrawnElement(*this, elementValue, brush.rx, brush.ry))
	{
		return 1;
	}
	// Lightning is created once at the centre, because its life already carries the brush size.
	if ((elementValue & PMAPMASK) == PT_LIGH)
	{
		return EditParticleAt(SLOT_USER_DRAWN, x, y, elementValue, flags);
	}
	// Results for single cells are dropped, so the 0 returned below does not mean that every cell
	// succeeded.
	WalkBrush(x, y, brush, [&](int cx, int cy) {
		EditParticleAt(SLOT_USER_DRAWN, cx, cy, elementValue, flags);
	});
	return 0;
}

// Fills the whole rectangle of 2 * radius + 1 cells each way. The result is the reverse of
// EditParticleAt's: 1 when no cell failed, and also when lightning is held off.
int Simulation::CreatePartsRect(int slot, int x, int y, int radiusX, int radiusY, int elementValue, int flags)
{
	if (flags == CURRENT_REPLACE_FLAGS)
	{
		flags = replaceModeFlags;
	}
	if (!SizeDrawnElement(*this, elementValue, radiusX, radiusY))
	{
		return 1;
	}
	if ((elementValue & PMAPMASK) == PT_LIGH)
	{
		radiusX = 0;
		radiusY = 0;
	}
	bool failed = false;
	for (int dy = -radiusY; dy <= radiusY; dy++)
	{
		for (int dx = -radiusX; dx <= radiusX; dx++)
		{
			if (EditParticleAt(slot, x + dx, y + dy, elementValue, flags))
			{
				failed = true;
			}
		}
	}
	return failed ? 0 : 1;
}

void Simulation::CreateBox(int slot, int x1, int y1, int x2, int y2, int elementValue, int flags)
{
	if (x1 > x2)
	{
		std::swap(x1, x2);
	}
	if (y1 > y2)
	{
		std::swap(y1, y2);
	}
	// Every cell is a brush of radius 0: lightning of life 0, at most one a frame, and
	// the smallest coil, whatever value either came with.
	int type = elementValue & PMAPMASK;
	if (type == PT_LIGH || type == PT_TESC)
	{
		elementValue = type;
	}
	// Goes from the bottom row upwards, left to right within each row.
	for (int y = y2; y >= y1; y--)
	{
		for (int x = x1; x <= x2; x++)
		{
			int cellFlags = flags == CURRENT_REPLACE_FLAGS ? replaceModeFlags : flags;
			// A fresh copy for each cell, since SizeDrawnElement writes the size into the value it
			// is given.
			int cellValue = elementValue;
			if (SizeDrawnElement(*this, cellValue, 0, 0))
			{
				EditParticleAt(slot, x, y, cellValue, cellFlags);
			}
		}
	}
}

void Simulation::CreateLine(int x1, int y1, int x2, int y2, int elementValue, const BrushBitmap &brush, int flags)
{
	bool pointBrush = brush.rx + brush.ry == 0;
	WalkLine(x1, y1, x2, y2, [&](int x, int y, bool extra, bool passedEnd) {
		// Larger brushes overlap between steps and do without the extra cells; a point brush takes
		// them to close the diagonal gaps, but not beyond the end.
		if (!extra || (pointBrush && !passedEnd))
		{
			CreateParts(x, y, elementValue, brush, flags);
		}
	});
}

// Returns 1 if something changed or the start was refused, 0 if no cell changed, and -1 if the
// stack filled up or there was nothing to erase at the start.
int Simulation::FloodParts(int x, int y, int elementValue, int replaceType, int flags, int stackLimit)
{
	int t = elementValue & PMAPMASK;
	if (replaceType == TYPE_AT_START)
	{
		if (t)
		{
			// Drawing keeps four cells away from every edge. Sparks are refused as a fill.
			if (x < 4 || x > XRES - 5 || y < 4 || y > YRES - 5 || t == PT_SPRK)
			{
				return 1;
			}
			replaceType = 0;
		}
		else
		{
			if (!InBounds(x, y))
			{
				return 1;
			}
			if (pmap[y][x])
			{
				replaceType = TYP(pmap[y][x]);
			}
			else if (photons[y][x])
			{
				replaceType = TYP(photons[y][x]);
			}
			else
			{
				// Erasing at a cell without a particle erases the connected walls instead, if
				// there is one here.
				return wallMap[y / CELL][x / CELL] ? FloodWalls(x, y, 0, TYPE_AT_START) : -1;
			}
		}
	}
	// An explicit replaceType skips the range tests above; a start outside the grid is
	// refused.
	if (!InBounds(x, y))
	{
		return 1;
	}
	if (t && IsWallBlocking(x, y, t))
	{
		return 1;
	}
	if (!IsSameTypeAt(x, y, replaceType))
	{
		return 1;
	}

	struct Entry
	{
		std::uint16_t x;
		std::uint16_t y;
	};
	// Cells are marked even when nothing could be created there. Without the marks, a cell that
	// still matches would be pushed again without end.
	auto visited = std::make_unique<std::uint8_t[]>(XRES * YRES);
	stackLimit = std::clamp(stackLimit, 1, MAX_PARTS);
	auto stack = std::make_unique<Entry[]>(stackLimit);
	int size = 0;
	// Energy particles are looked up in photons when erasing. The range test comes first because
	// replaceType may come from the caller.
	bool replacesEnergy = replaceType > 0 && replaceType < PT_NUM && (SimulationCatalog::Ref().elements[replaceType].Properties & TYPE_ENERGY);
	// Drawing stays within columns 4 to 607 and rows 4 to 379; erasing covers the whole grid. The
	// row limits are compared before stepping, hence top is one higher than the first row allowed.
	int lower = t ? 4 : 0;
	int upper = t ? XRES - 5 : XRES - 1;
	int top = t ? 5 : 1;
	int bottom = t ? YRES - 5 : YRES - 1;
	auto qualifies = [&](int cx, int cy) {
		return !visited[cy * XRES + cx] && IsSameTypeAt(cx, cy, replaceType) && !(t && IsWallBlocking(cx, cy, t));
	};
	// False when the stack has filled up.
	auto push = [&](int cx, int cy) {
		// Stores first and then reports whether room is left, so callers must stop at false. With
		// a limit of 4, the fourth waiting entry is stored but ends the fill. The start entry may
		// ignore the result, as it is popped at once.
		stack[size++] = { std::uint16_t(cx), std::uint16_t(cy) };
		return size < stackLimit;
	};
	int result = 0;
	push(x, y);
	while (size)
	{
		size--;
		int x0 = stack[size].x;
		int y0 = stack[size].y;
		int x1 = x0;
		int x2 = x0;
		while (x1 > lower && qualifies(x1 - 1, y0))
		{
			x1--;
		}
		while (x2 < upper && qualifies(x2 + 1, y0))
		{
			x2++;
		}
		for (int cx = x1; cx <= x2; cx++)
		{
			if (elementValue)
			{
				// With zero radii, 1 means that this cell did not fail, so one such cell is enough
				// to make the result 1.
				if (CreatePartsRect(SLOT_USER_DRAWN, cx, y0, 0, 0, elementValue, flags))
				{
					result = 1;
				}
			}
			else
			{
				int entry = replacesEnergy ? photons[y0][cx] : pmap[y0][cx];
				if (entry)
				{
					RemoveParticle(ID(entry));
					result = 1;
				}
			}
			visited[y0 * XRES + cx] = 1;
		}
		if (y0 >= top)
		{
			for (int cx = x1; cx <= x2; cx++)
			{
				if (qualifies(cx, y0 - 1) && !push(cx, y0 - 1))
				{
					// Gives up with the cells changed so far left as they are.
					return -1;
				}
			}
		}
		if (y0 < bottom)
		{
			for (int cx = x1; cx <= x2; cx++)
			{
				if (qualifies(cx, y0 + 1) && !push(cx, y0 + 1))
				{
					return -1;
				}
			}
		}
	}
	return result;
}

void Simulation::ClearArea(int x, int y, int width, int height)
{
	int x0 = std::max(x, 0);
	int y0 = std::max(y, 0);
	// Keeps the end from falling before the start when the area lies outside the world.
	int xe = std::max(std::min(x + width, XRES), x0);
	int ye = std::max(std::min(y + height, YRES), y0);
	for (int i = 0; i <= lastActiveIndex; i++)
	{
		const Particle &part = parts[i];
		// Compares real positions with half a cell of slack on both sides, and the end coordinate
		// itself is included.
		if (part.type && part.x >= float(x0) - 0.5f && part.x <= float(xe) + 0.5f && part.y >= float(y0) - 0.5f &&
			part.y <= float(ye) + 0.5f)
		{
			RemoveParticle(i);
		}
	}
	// Walls go by whole blocks, including the one holding the end coordinate: x 0 and width 8
	// clear blocks 0 to 2, which is columns 0 to 11.
	int bxe = std::min(xe / CELL, XCELLS - 1);
	int bye = std::min(ye / CELL, YCELLS - 1);
	for (int by = y0 / CELL; by <= bye; by++)
	{
		for (int bx = x0 / CELL; bx <= bxe; bx++)
		{
			// Has to be checked before the block is overwritten, or the loss of a gravity wall
			// would go unnoticed.
			if (wallMap[by][bx] == WL_GRAV)
			{
				gravityWallChanged = true;
			}
			wallMap[by][bx] = 0;
			elecMap[by][bx] = 0;
		}
	}
	// Runs backwards so that erasing a sign does not shift the ones still to be checked.
	for (int i = int(signs.size()) - 1; i >= 0; i--)
	{
		const Sign &sign = signs[i];
		if (!sign.text.empty() && sign.x >= x0 && sign.x <= xe && sign.y >= y0 && sign.y <= ye)
		{
			signs.erase(signs.begin() + i);
		}
	}
}

SimulationSample Simulation::GetSample(int x, int y) const
{
	SimulationSample sample{};
	sample.positionX = x;
	sample.positionY = y;
	sample.insideWorld = true;
	// As unsigned values, negative coordinates become huge, so one comparison covers both ends.
	// Outside the world only the position and particle count are filled in.
	if (unsigned(x) >= unsigned(XRES) || unsigned(y) >= unsigned(YRES))
	{
		sample.insideWorld = false;
		sample.particleCount = partCount;
		return sample;
	}
	// Where both maps hold a particle, the one in photons is reported.
	int entry = photons[y][x] ? photons[y][x] : pmap[y][x];
	if (entry)
	{
		sample.particle = parts[ID(entry)];
		sample.particleIndex = ID(entry);
	}
	int bx = x / CELL;
	int by = y / CELL;
	sample.airPressure = pressure[by][bx];
	sample.airTemperature = ambientHeat[by][bx];
	sample.airVelocityX = velocityX[by][bx];
	sample.airVelocityY = velocityY[by][bx];
	sample.wallType = wallMap[by][bx];
	if (gravitySolver)
	{
		sample.gravityX = gravityOutput.forceX[by][bx];
		sample.gravityY = gravityOutput.forceY[by][bx];
	}
	sample.particleCount = partCount;
	return sample;
}

// Uses only the radii of the brush, not its shape, and returns 1 in every case, even when nothing
// was placed.
int Simulation::CreateWalls(int x, int y, int radiusX, int radiusY, int wall, const BrushBitmap *brush)
{
	if (brush)
	{
		radiusX = brush->rx;
		radiusY = brush->ry;
	}
	int bx = x / CELL;
	int by = y / CELL;
	auto inMap = [](int cx, int cy) {
		return cx >= 0 && cy >= 0 && cx < XCELLS && cy < YCELLS;
	};
	if (wall == WL_STREAM)
	{
		// One stream wall per call, at the centre, never beside another.
		if (!inMap(bx, by))
		{
			return 1;
		}
		for (int ox = -1; ox <= 1; ox++)
		{
			for (int oy = -1; oy <= 1; oy++)
			{
				if (inMap(bx + ox, by + oy) && wallMap[by + oy][bx + ox] == WL_STREAM)
				{
					return 1;
				}
			}
		}
		if (wallMap[by][bx] == WL_GRAV)
		{
			gravityWallChanged = true;
		}
		wallMap[by][bx] = WL_STREAM;
		return 1;
	}
	// Radii are in cells and are cut down to whole blocks: 0 to 3 touch one block, 4 to 7 touch
	// three across.
	for (int wx = bx - radiusX / CELL; wx <= bx + radiusX / CELL; wx++)
	{
		for (int wy = by - radiusY / CELL; wy <= by + radiusY / CELL; wy++)
		{
			if (!inMap(wx, wy))
			{
				continue;
			}
			if (wall == WL_FAN)
			{
				fanVelocityX[wy][wx] = 0.0f;
				fanVelocityY[wy][wx] = 0.0f;
			}
			// Covers both placing a gravity wall and overwriting one.
			if (wall == WL_GRAV || wallMap[wy][wx] == WL_GRAV)
			{
				gravityWallChanged = true;
			}
			// Also removes the particles of the block's sixteen cells and its signs, then stores 0
			// rather than WL_ERASEALL. Plain WL_ERASE is already 0 and needs no case of its own.
			if (wall == WL_ERASEALL)
			{
				for (int i = 0; i < CELL; i++)
				{
					for (int j = 0; j < CELL; j++)
					{
						DeleteParticleAt(wx * CELL + i, wy * CELL + j);
					}
				}
				for (int i = int(signs.size()) - 1; i >= 0; i--)
				{
					const Sign &sign = signs[i];
					if (sign.x >= wx * CELL && sign.x <= wx * CELL + CELL && sign.y >= wy * CELL && sign.y <= wy * CELL + CELL)
					{
						signs.erase(signs.begin() + i);
					}
				}
				wallMap[wy][wx] = 0;
			}
			else
			{
				wallMap[wy][wx] = std::uint8_t(wall);
			}
		}
	}
	return 1;
}

// Works in cell coordinates on a map of blocks: along x it scans cell by cell, along y it steps a
// whole block. Returning 0 means the start was outside the grid or had no wall to erase, and a 0
// from a nested call ends the fill.
int Simulation::FloodWalls(int x, int y, int wall, int replaceWall)
{
	if (!InBounds(x, y))
	{
		return 0;
	}
	if (replaceWall == TYPE_AT_START)
	{
		if (wall == WL_ERASE || wall == WL_ERASEALL)
		{
			replaceWall = wallMap[y / CELL][x / CELL];
			if (!replaceWall)
			{
				return 0;
			}
		}
		else
		{
			replaceWall = 0;
		}
	}
	// A stream fill changes none of the blocks it visits, nor does replacing a wall by
	// itself: either would recurse without end.
	if (wall == WL_STREAM || replaceWall == wall)
	{
		return 1;
	}
	if (wallMap[y / CELL][x / CELL] != replaceWall)
	{
		return 1;
	}
	int x1 = x;
	int x2 = x;
	// Stopping at cell 3 is enough, since any cell of a block stands for all of it. On the right,
	// cell 608 already lies in the last block.
	while (x1 >= 4 && wallMap[y / CELL][(x1 - 1) / CELL] == replaceWall)
	{
		x1--;
	}
	while (x2 < XRES - 4 && wallMap[y / CELL][(x2 + 1) / CELL] == replaceWall)
	{
		x2++;
	}
	for (int cx = x1; cx <= x2; cx++)
	{
		// The recursion relies on this write: a changed block must no longer equal replaceWall.
		// Later cells of the same block just write it again.
		CreateWalls(cx, y, 0, 0, wall, nullptr);
	}
	if (y >= CELL)
	{
		for (int cx = x1; cx <= x2; cx++)
		{
			// Reads the map afresh for each cell, so a block already changed by a nested call is
			// passed over.
			if (wallMap[y / CELL - 1][cx / CELL] == replaceWall && !FloodWalls(cx, y - CELL, wall, replaceWall))
			{
				return 0;
			}
		}
	}
	if (y < YRES - CELL)
	{
		for (int cx = x1; cx <= x2; cx++)
		{
			if (wallMap[y / CELL + 1][cx / CELL] == replaceWall && !FloodWalls(cx, y + CELL, wall, replaceWall))
			{
				return 0;
			}
		}
	}
	return 1;
}
