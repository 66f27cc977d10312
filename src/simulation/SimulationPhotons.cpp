// Surface normals found by walking the boundary of what blocks a particle, the photon
// trace that feeds reflection, the wavelength bands of photons and their refraction in glass.
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include <bit>
#include <cmath>

namespace
{
	// The eight neighbour directions, 0 east and on clockwise (y grows downwards).
	constexpr int NormalDirectionX[8] = { 1, 1, 0, -1, -1, -1, 0, 1 };
	// Row k of the two tables together is one direction: k = 3 is (-1, 1), south-west. The masks
	// and NormalContinuation use bit k for it, so the order of all three must stay the same.
	constexpr int NormalDirectionY[8] = { 0, 1, 1, 1, 0, -1, -1, -1 };
	// After a step in direction k a walker may go on in k - 1, k or k + 1.
	constexpr int NormalContinuation[8] = { 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1 };
	// Or-ing this sign bit into a type makes it negative, which IsBlocking and FindSurfaceNormal
	// take as glass mode.
	constexpr int GlassModeBit = int(0x80000000U);
	constexpr int SpectrumMask = 0x3FFFFFFF;

	bool IsGlassType(int type)
	{
		return type == PT_GLAS || type == PT_BGLA;
	}

	// One of the two boundary walkers of a surface search.
	struct BoundaryWalker
	{
		int x;
		int y;
		int mask;
		// +1: step where the next direction clockwise is free; -1: counter-clockwise.
		int side;
		// -1 until the first step, which may therefore use all of mask; later steps are also held
		// to within one direction of this one.
		int last = -1;
		bool active = true;

		void Step(const Simulation &sim, int t)
		{
			// A walker on the outermost cells stops, so the eight neighbours looked at below lie
			// within the world.
			if (x < 1 || x > XRES - 2 || y < 1 || y > YRES - 2)
			{
				active = false;
				return;
			}
			// Mask applies to later steps too, so a walker does not turn out of its starting
			// half-plane.
			int candidates = last < 0 ? mask : mask & NormalContinuation[last];
			int blocked = 0;
			for (int k = 0; k < 8; k++)
			{
				if ((candidates & (1 << k)) && sim.IsBlocking(t, x + NormalDirectionX[k], y + NormalDirectionY[k]))
				{
					blocked |= 1 << k;
				}
			}
			for (int k = 0; k < 8; k++)
			{
				// The + 8 keeps the index from going negative: k = 0 with side -1 gives 7. A
				// direction outside the candidates has no bit in blocked and so counts as free.
				int beside = (k + side + 8) % 8;
				if ((blocked & (1 << k)) && !(blocked & (1 << beside)))
				{
					x += NormalDirectionX[k];
					y += NormalDirectionY[k];
					last = k;
					return;
				}
			}
			active = false;
		}
	};
}

int Simulation::DirectionMask(float a, float b)
{
	int mask = 0;
	for (int k = 0; k < 8; k++)
	{
		// Keeps the directions within 90 degrees of (a, b), both ends included: (0, 1) gives east
		// through south to west, 0x1F.
		if (float(NormalDirectionX[k]) * a + float(NormalDirectionY[k]) * b >= 0.0f)
		{
			mask |= 1 << k;
		}
	}
	return mask;
}

bool Simulation::IsBlocking(int t, int x, int y) const
{
	if (t < 0)
	{
		return InBounds(x, y) && IsGlassType(TYP(pmap[y][x]));
	}
	return EvaluateMove(t, x, y) == 0;
}

bool Simulation::IsBoundary(int t, int x, int y) const
{
	if (!IsBlocking(t, x, y))
	{
		return false;
	}
	// Only the four straight neighbours count; a cell that is open just at a corner is no
	// boundary.
	return !IsBlocking(t, x, y - 1) || !IsBlocking(t, x, y + 1) || !IsBlocking(t, x - 1, y) || !IsBlocking(t, x + 1, y);
}

SurfaceNormal Simulation::FindSurfaceNormal(int t, int x, int y, float dx, float dy) const
{
	if ((dx == 0.0f && dy == 0.0f) || !IsBoundary(t, x, y))
	{
		return SurfaceNormal{};
	}
	bool glassMode = t < 0;
	// The walkers set out to opposite sides of the travel direction. For a photon flying east at a
	// wall that fills x >= 10, hit at (10, 50), this one gets mask 0x1F and goes south, the other
	// goes north. In glass mode the direction does not limit them; their sides alone part them.
	BoundaryWalker first{ x, y, glassMode ? 0xFF : DirectionMask(-dy, dx), 1 };
	BoundaryWalker second{ x, y, glassMode ? 0xFF : DirectionMask(dy, -dx), -1 };
	int count = 0;
	for (int turn = 0; turn < 10 && (first.active || second.active); turn++)
	{
		if (first.active)
		{
			first.Step(*this, t);
		}
		if (second.active)
		{
			second.Step(*this, t);
		}
		count += int(first.active) + int(second.active);
	}
	// Fewer than three successful steps by both walkers together give too short a surface, and
	// walkers that end in the same cell would make length zero.
	if (count < 3 || (first.x == second.x && first.y == second.y))
	{
		return SurfaceNormal{};
	}
	float ex = float(second.x - first.x);
	float ey = float(second.y - first.y);
	float length = std::sqrt(ex * ex + ey * ey);
	// The line between the ends, turned by a right angle. In the eastward example the ends are
	// (10, 60) and (10, 40), so ex = 0, ey = -20 and the normal is (-1, 0), out of the wall.
	return SurfaceNormal{ true, ey / length, -ex / length, first.x, first.y, second.x, second.y };
}

SurfaceNormal Simulation::TracePhotonBoundary(int t, float x, float y, float vx, float vy)
{
	float sx = vx * 0.0625f;
	float sy = vy * 0.0625f;
	// The samples start at the given position and go on in sixteenths of the velocity, so the last
	// lies 19/16 of a move ahead.
	for (int sample = 0; sample < 20; sample++)
	{
		int cx = CellCoordinate(x);
		int cy = CellCoordinate(y);
		if (!InBounds(cx, cy))
		{
			return SurfaceNormal{};
		}
		if (IsBoundary(t, cx, cy))
		{
			// A glass-mode t has the sign bit set and fails this test, so tracing for refraction
			// does not spark anything.
			if (t == PT_PHOT)
			{
				int r = pmap[cy][cx];
				auto nscnAt = [this](int nx, int ny) {
					return InBounds(nx, ny) && TYP(pmap[ny][nx]) == PT_NSCN;
				};
				if (TYP(r) == PT_PSCN && parts[ID(r)].life == 0 &&
					(nscnAt(cx - 1, cy) || nscnAt(cx + 1, cy) || nscnAt(cx, cy - 1) || nscnAt(cx, cy + 1)))
				{
					parts[ID(r)].ctype = PT_PSCN;
					if (!ChangeParticleType(ID(r), cx, cy, PT_SPRK))
					{
						parts[ID(r)].life = 4;
					}
				}
			}
			return FindSurfaceNormal(t, cx, cy, sx, sy);
		}
		x += sx;
		y += sy;
	}
	return SurfaceNormal{};
}

int Simulation::WavelengthBin(int &ctype)
{
	// Bits 30 and 31 are dropped, so lo and hi stay within 0 to 29. Zero must leave first, as it
	// has no lowest or highest bit.
	std::uint32_t spectrum = std::uint32_t(ctype & SpectrumMask);
	if (!spectrum)
	{
		return -1;
	}
	int lo = std::countr_zero(spectrum);
	int hi = 31 - std::countl_zero(spectrum);
	if (hi - lo < 5)
	{
		// Bins are twice the middle bit of the band, which keeps half steps whole: bits 10 to 13
		// give 23. A band this narrow leaves ctype as it is.
		return lo + hi;
	}
	std::uint32_t r = rng() & 0x7FFFFFFF;
	// Bit 0 of r picks the width and the rest the place. Here hi - lo is at least 5, so the
	// divisor is at least 1; lo = 0 and hi = 29 give q from 0 to 24.
	int q = lo + int((r >> 1) % std::uint32_t(hi - lo - 4));
	if (r & 1)
	{
		ctype &= 0x1F << q;
		return 2 * q + 4;
	}
	ctype &= 0xF << q;
	return 2 * q + 3;
}

bool Simulation::RefractPhoton(int i, float &targetX, float &targetY)
{
	Particle &part = parts[i];
	SurfaceNormal surface = TracePhotonBoundary(PT_PHOT | GlassModeBit, part.x, part.y, part.vx, part.vy);
	if (!surface.found)
	{
		RemoveParticle(i);
		return false;
	}
	int bin = WavelengthBin(part.ctype);
	// WavelengthBin narrows the photon's own ctype. A spectrum with gaps can lose all its bits
	// that way: with only bits 0 and 29 set, q = 10 leaves none, and the photon is removed.
	if (bin == -1 || !(part.ctype & SpectrumMask))
	{
		RemoveParticle(i);
		return false;
	}
	// Bin 30 gives 1.9 and lower bins bend more: bin 0 gives 1.97, bin 58 about 1.835.
	float index = 1.9f - float(bin - 30) * 0.0023333335f;
	float eta = index * index;
	float nx = surface.nx;
	float ny = surface.ny;
	int ownX = CellCoordinate(part.x);
	int ownY = CellCoordinate(part.y);
	int targetCellX = CellCoordinate(targetX);
	int targetCellY = CellCoordinate(targetY);
	bool ownGlass = InBounds(ownX, ownY) && IsGlassType(TYP(pmap[ownY][ownX]));
	bool targetGlass = InBounds(targetCellX, targetCellY) && IsGlassType(TYP(pmap[targetCellY][targetCellX]));
	// The traced normal points out of the glass. On entry it is flipped to point into the glass
	// and the ratio is inverted; other cases keep both.
	if (!ownGlass && targetGlass)
	{
		nx = -nx;
		ny = -ny;
		eta = 1.0f / eta;
	}
	float c1 = part.vx * nx + part.vy * ny;
	float c2 = 1.0f - eta * eta * (1.0f - c1 * c1);
	// No refracted direction exists, as the root below would be of a negative number. The velocity
	// is mirrored at the surface and the target becomes the photon's present position, so it does
	// not cross.
	if (c2 < 0.0f)
	{
		part.vx -= 2.0f * c1 * nx;
		part.vy -= 2.0f * c1 * ny;
		targetX = part.x;
		targetY = part.y;
		return true;
	}
	float along = std::sqrt(c2) - eta * c1;
	part.vx = eta * part.vx + along * nx;
	part.vy = eta * part.vy + along * ny;
	return true;
}
