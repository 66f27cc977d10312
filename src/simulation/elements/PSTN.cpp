#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>
#include <cmath>
#include <cstdint>

ELEMENT_NUMBER(PSTN, 168)

static int Element_PSTN_Update(UPDATE_FUNC_ARGS);
static int Element_PSTN_Graphics(GRAPHICS_FUNC_ARGS);
static bool Element_PSTN_CtypeDraw(Simulation *sim, int i, int t, int v);

void Element::Element_PSTN()
{
	Identifier = "DEFAULT_PT_PSTN";
	Name = "PSTN";
	Colour = 0xAA9999;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 0;
	Description = "Piston, pushes particles. PSCN extends, NSCN retracts";

	CarriesTypeIn = 0x4;

	Update = &Element_PSTN_Update;
	Graphics = &Element_PSTN_Graphics;
	OrderFreeGraphics = &Element_PSTN_Graphics;
	CtypeDraw = &Element_PSTN_CtypeDraw;

	DefaultProperties.temp = 283.15f;
}

namespace
{
	// The longest column a stack measurement looks along, one short of the world's width.
	constexpr int maxColumn = XRES - 1;
	// Frame columns on each side of the centre frame that move with it, the centre's
	// column not counted, plus one.
	constexpr int frameReach = 15;

	struct StackRoom
	{
		int particles;
		int spaces;
	};

	// The cells of the column last measured: a particle slot, or -1 for an empty cell.
	// Valid only until the next measurement.
	thread_local int workList[XRES];

	bool InWorld(std::int64_t x, std::int64_t y)
	{
		return x >= 0 && y >= 0 && x < XRES && y < YRES;
	}

	// Cells of travel a base particle adds to its piston per trigger: one for every ten
	// degrees above 268.15 K, negative below. No push reaches across the world, so a script's
	// extreme temperature counts as the world's width, and a row of them cannot overflow.
	int TravelOf(const Particle &part)
	{
		return std::clamp(FloatToInt(std::floor((part.temp - 268.15f) * 0.1f)), -XRES, XRES);
	}

	// Moves particle i from its cell by (ox, oy), snapped to the grid; the energy map is
	// left as it is.
	void Shift(Simulation *sim, int i, int ox, int oy)
	{
		Particle &part = sim->parts[i];
		int x = CellCoordinate(part.x);
		int y = CellCoordinate(part.y);
		if (!InGrid(x, y) || !InGrid(x + ox, y + oy))
		{
			return;
		}
		sim->pmap[y][x] = 0;
		part.x = float(x + ox);
		part.y = float(y + oy);
		sim->pmap[y + oy][x + ox] = PMAP(i, part.type);
	}

	void RemoveAt(Simulation *sim, std::int64_t x, std::int64_t y)
	{
		if (InWorld(x, y) && sim->pmap[y][x])
		{
			sim->RemoveParticle(ID(sim->pmap[y][x]));
		}
	}
}

// How far the column from (x, y) along (dirX, dirY) can move by up to amount cells: the
// particles before the amount-th empty cell, and the empty cells found. A wall, the block
// type or the world's edge ends the column; more than maxSize particles, or when
// retracting any particle but a frame at the start, end it at once. Fills the work list.
static StackRoom Element_PSTN_CanMoveStack(Simulation *sim, int x, int y, int dirX, int dirY, int maxSize, int amount,
	bool retract, int block)
{
	if (amount <= 0)
	{
		return { 0, 0 };
	}
	// Both limits come from particle fields a script may set to anything.
	std::int64_t limit = std::min<std::int64_t>(std::int64_t(maxSize) + amount, maxColumn);
	int spaces = 0;
	int examined = 0;
	for (int k = 0; k < limit; k++)
	{
		int cx = x + k * dirX;
		int cy = y + k * dirY;
		if (!InGrid(cx, cy) || sim->IsWallBlocking(cx, cy, 0))
		{
			break;
		}
		int r = sim->pmap[cy][cx];
		if (block && TYP(r) == block)
		{
			break;
		}
		examined = k + 1;
		if (!r)
		{
			spaces++;
			workList[k] = -1;
			if (spaces >= amount)
			{
				break;
			}
			continue;
		}
		if (k - spaces >= maxSize || (retract && !(TYP(r) == PT_FRME && k == 0)))
		{
			return { k - spaces, spaces };
		}
		workList[k] = ID(r);
	}
	return { examined - spaces, spaces };
}

// Pushes (or pulls back, retracting) the column at (x, y) along (dirX, dirY) by up to
// amount cells, with the frame columns beside a frame at the start at the first call
// depth; returns how far the column moved.
static int Element_PSTN_MoveStack(Simulation *sim, int x, int y, int dirX, int dirY, int maxSize, int amount, bool retract,
	int block, bool sticky, int callDepth)
{
	if (!callDepth && TYP(sim->pmap[y][x]) == PT_FRME)
	{
		int acrossX = dirY ? 1 : 0;
		int acrossY = dirX ? 1 : 0;
		int realX = retract ? -dirX : dirX;
		int realY = retract ? -dirY : dirY;
		auto reach = [&](int side, int first) {
			for (int c = first; c < frameReach; c++)
			{
				int fx = x + side * c * acrossX;
				int fy = y + side * c * acrossY;
				if (!InGrid(fx, fy) || TYP(sim->pmap[fy][fx]) != PT_FRME)
				{
					return c;
				}
				amount = std::min(amount,
					Element_PSTN_CanMoveStack(sim, fx, fy, realX, realY, maxSize, amount, retract, block).spaces);
			}
			return frameReach;
		};
		int maxRight = reach(1, retract ? 1 : 0);
		int maxLeft = reach(-1, 1);
		for (int side : { 1, -1 })
		{
			int sideReach = side == 1 ? maxRight : maxLeft;
			for (int c = 1; c < sideReach; c++)
			{
				int fx = x + side * c * acrossX;
				int fy = y + side * c * acrossY;
				bool sideSticky = !sim->parts[ID(sim->pmap[fy][fx])].tmp;
				Element_PSTN_MoveStack(sim, fx, fy, dirX, dirY, maxSize, amount, retract, block, sideSticky, 1);
			}
		}
		if (retract)
		{
			for (int j = 1; j <= amount; j++)
			{
				RemoveAt(sim, x - std::int64_t(j) * dirX, y - std::int64_t(j) * dirY);
			}
		}
		sticky = !sim->parts[ID(sim->pmap[y][x])].tmp;
		callDepth = 1;
	}
	if (!retract)
	{
		StackRoom room = Element_PSTN_CanMoveStack(sim, x, y, dirX, dirY, maxSize, amount, false, block);
		int filled = room.particles + room.spaces;
		if (!filled)
		{
			return 0;
		}
		int shift = 0;
		for (int k = filled - 1; k >= 0; k--)
		{
			if (workList[k] < 0)
			{
				shift++;
			}
			else if (shift)
			{
				Shift(sim, workList[k], shift * dirX, shift * dirY);
			}
		}
		return shift;
	}
	if (!callDepth)
	{
		for (int j = 1; j <= amount; j++)
		{
			RemoveAt(sim, x - std::int64_t(j) * dirX, y - std::int64_t(j) * dirY);
		}
	}
	if (maxSize <= 0)
	{
		return 0;
	}
	int found = 0;
	for (int k = 0; k < maxSize && k < maxColumn; k++)
	{
		int cx = x + k * dirX;
		int cy = y + k * dirY;
		if (!InGrid(cx, cy))
		{
			break;
		}
		int r = sim->pmap[cy][cx];
		if (!r || (block && TYP(r) == block) || (!sticky && TYP(r) != PT_FRME))
		{
			break;
		}
		workList[found++] = ID(r);
	}
	for (int k = 0; k < found; k++)
	{
		Shift(sim, workList[k], -amount * dirX, -amount * dirY);
	}
	return found ? amount : 0;
}

namespace
{
	// Arm segments are drawn in the piston's decoration, each channel 0x3C darker.
	std::uint32_t ArmDecoration(std::uint32_t dcolour)
	{
		std::uint32_t colour = dcolour & 0xFF000000U;
		for (int shift : { 16, 8, 0 })
		{
			int channel = int((dcolour >> shift) & 0xFFU) - 0x3C;
			colour |= std::uint32_t(std::max(channel, 0)) << shift;
		}
		return colour;
	}

	constexpr int directions[4][2] = { { -1, 0 }, { 0, -1 }, { 0, 1 }, { 1, 0 } };
	constexpr int triggerCells[8][2] = { { -2, 0 }, { -1, 0 }, { 0, -2 }, { 0, -1 }, { 0, 1 }, { 0, 2 }, { 1, 0 }, { 2, 0 } };
}

// A base particle (life 0) sparked within two cells in line extends the piston (spark
// from PSCN) or retracts it (any other spark) along the first direction in which the
// piston's body continues and something can move.
static int Element_PSTN_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	if (self.life)
	{
		return 0;
	}
	int maxSize = self.tmp ? self.tmp : 31;
	int armLimit = self.tmp2 ? self.tmp2 : 255;
	int state = 0;
	for (const auto &cell : triggerCells)
	{
		int nx = x + cell[0];
		int ny = y + cell[1];
		int r = InGrid(nx, ny) ? pmap[ny][nx] : 0;
		if (TYP(r) == PT_SPRK && parts[ID(r)].life == 3)
		{
			state = parts[ID(r)].ctype == PT_PSCN ? 1 : -1;
		}
	}
	if (!state)
	{
		return 0;
	}
	for (const auto &direction : directions)
	{
		int dx = direction[0];
		int dy = direction[1];
		int body = pmap[y + dy][x + dx];
		if (TYP(body) != PT_PSTN || parts[ID(body)].life)
		{
			continue;
		}
		int pistonCount = -1;
		int armCount = 0;
		int endX = -1;
		int endY = -1;
		for (int k = 0;; k++)
		{
			int nx = x + k * dx;
			int ny = y + k * dy;
			if (!InGrid(nx, ny))
			{
				break;
			}
			int r = pmap[ny][nx];
			if (TYP(r) == PT_PSTN && parts[ID(r)].life)
			{
				armCount++;
				continue;
			}
			if (TYP(r) == PT_PSTN && !armCount)
			{
				pistonCount += TravelOf(parts[ID(r)]);
				continue;
			}
			if (TYP(r) != PT_PSTN && !k)
			{
				pistonCount += TravelOf(self);
				continue;
			}
			endX = nx;
			endY = ny;
			break;
		}
		if (endX < 0)
		{
			continue;
		}
		if (state > 0)
		{
			int amount = pistonCount;
			if (std::int64_t(armCount) + pistonCount > armLimit)
			{
				amount = int(std::int64_t(armLimit) - armCount);
			}
			if (amount <= 0)
			{
				continue;
			}
			int newSpace = Element_PSTN_MoveStack(sim, endX, endY, dx, dy, maxSize, amount, false, self.ctype, true, 0);
			if (newSpace <= 0)
			{
				continue;
			}
			for (int j = 0; j < newSpace; j++)
			{
				int arm = sim->CreateParticle(-3, endX + dx * j, endY + dy * j, PT_PSTN, -1);
				if (arm >= 0)
				{
					parts[arm].life = 1;
					if (self.dcolour)
					{
						parts[arm].dcolour = ArmDecoration(self.dcolour);
					}
				}
			}
			return 0;
		}
		int amount = std::min(pistonCount, armCount);
		if (armCount > 0 && amount > 0)
		{
			Element_PSTN_MoveStack(sim, endX, endY, dx, dy, maxSize, amount, true, self.ctype, true, 0);
			return 0;
		}
	}
	return 0;
}

// Arm segments are darker than the base.
static int Element_PSTN_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &colg, int &, int &, int &, int &, int &)
{
	if (cpart->life)
	{
		colr -= 60;
		colg -= 60;
	}
	return 0;
}

// The block type may be anything but a frame, which the piston must be able to move.
static bool Element_PSTN_CtypeDraw(Simulation *sim, int i, int t, int v)
{
	return t != PT_FRME && Element::BasicCtypeDraw(sim, i, t, v);
}
