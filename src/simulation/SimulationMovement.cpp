// Gravity, the movement primitives (relocating, performing and attempting a move with its
// interactions) and the heat insulator test.
#include "simulation/Simulation.h"
#include "simulation/ElementHooks.h"
#include "simulation/MoveAttempts.h"
#include "simulation/ParticleMath.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>
#include <cmath>

namespace
{
	// Eight neighbour offsets in ring order, paired by index with portalDirectionY; index 1 is (0,
	// -1). The index selects the storage side of a portal, so both tables must change together.
	constexpr int portalDirectionX[PORTAL_DIRECTIONS] = { -1, 0, 1, 1, 1, 0, -1, -1 };
	constexpr int portalDirectionY[PORTAL_DIRECTIONS] = { -1, -1, -1, 0, 1, 1, 1, 0 };

	int SignOf(int value)
	{
		return (value > 0) - (value < 0);
	}

	int SignOf(float value)
	{
		return (value > 0.0f) - (value < 0.0f);
	}

	bool IsGlass(int type)
	{
		return type == PT_GLAS || type == PT_BGLA;
	}

	bool IsCloner(int type)
	{
		return type == PT_CLNE || type == PT_PCLN || type == PT_BCLN || type == PT_PBCN;
	}

	// A pressure of the block inside -limit..limit lets INVIS stop what passes.
	float InvisLimit(const Particle &invis)
	{
		// A tmp of zero or below falls back to a limit of 4.
		return invis.tmp > 0 ? float(invis.tmp) : 4.0f;
	}

	// Length of a velocity as the interactions compare it, in double precision.
	double Speed(const Particle &part)
	{
		return std::sqrt(double(part.vx) * part.vx + double(part.vy) * part.vy);
	}

	// Rescales (vx, vy) to the given length; a zero vector stays zero.
	void SetSpeed(Particle &part, float vx, float vy, float length)
	{
		float current = std::sqrt(vx * vx + vy * vy);
		if (current > 0.0f)
		{
			part.vx = vx * length / current;
			part.vy = vy * length / current;
		}
		else
		{
			part.vx = 0.0f;
			part.vy = 0.0f;
		}
	}
}

// Sums two pulls: the one chosen by gravityMode, scaled by gravity, and the solver's force field,
// scaled by newtonianGravity.
Vec2<float> Simulation::GravityAt(int x, int y, float gravity, float newtonianGravity) const
{
	Vec2<float> result;
	switch (gravityMode)
	{
	case GRAV_OFF:
		break;
	case GRAV_RADIAL:
	{
		int dx = x - XRES / 2;
		int dy = y - YRES / 2;
		if (dx || dy)
		{
			// Off centre the distance is at least 1, so k is negative and positive gravity pulls
			// towards the middle. With dx = 10 and dy = 0, k is about -0.1 and the pull about -1.0
			// * gravity.
			float k = 1.0f / (0.01f - std::sqrt(float(dx * dx + dy * dy)));
			result = { k * float(dx) * gravity, k * float(dy) * gravity };
		}
		break;
	}
	case GRAV_CUSTOM:
		result = { gravity * customGravityX, gravity * customGravityY };
		break;
	default:
		result = { 0.0f, gravity };
		break;
	}
	// Without a solver the force grids hold zeros, so they need not be read.
	if (newtonianGravity != 0.0f && gravitySolver && InGrid(x, y))
	{
		result.x += newtonianGravity * gravityOutput.forceX[y / CELL][x / CELL];
		result.y += newtonianGravity * gravityOutput.forceY[y / CELL][x / CELL];
	}
	return result;
}

bool Simulation::IsHeatInsulator(const Particle &part) const
{
	return IsHeatInsulatorIn(SimulationCatalog::Ref().elements, part);
}

// Writes the new position and moves the map entry along with it. Returns false when the slot is
// free or the particle left the live area and was removed; the index must not be used as a live
// particle after that.
bool Simulation::RelocateParticle(int i, int x, int y, float nxf, float nyf)
{
	Particle &part = parts[i];
	if (!part.type)
	{
		return false;
	}
	part.x = nxf;
	part.y = nyf;
	int nx = CellCoordinate(nxf);
	int ny = CellCoordinate(nyf);
	if (nx == x && ny == y)
	{
		return true;
	}
	if (InGrid(x, y))
	{
		// Clears the entry only if it still names this particle. After a swap the displaced
		// occupant is already recorded here, and an unconditional clear would drop it from the
		// map.
		if (pmap[y][x] && ID(pmap[y][x]) == i)
		{
			pmap[y][x] = 0;
		}
		if (photons[y][x] && ID(photons[y][x]) == i)
		{
			photons[y][x] = 0;
		}
	}
	if (!InLiveArea(nx, ny))
	{
		RemoveParticle(i);
		return false;
	}
	int entry = PMAP(i, part.type);
	if (SimulationCatalog::Ref().elements[part.type].Properties & TYPE_ENERGY)
	{
		photons[ny][nx] = entry;
	}
	else
	{
		pmap[ny][nx] = entry;
	}
	return true;
}

int Simulation::PerformMove(int i, int x, int y, float nxf, float nyf)
{
	return MoveAttempts(*this, SimulationCatalog::Ref(), i, x, y).Try(nxf, nyf);
}

// Returns -1 if the mover is gone, 0 if it was refused and 1 if it moved. A target outside the
// grid skips the interactions and is left to the live area test in RelocateParticle.
int Simulation::FinishMove(int i, int x, int y, float nxf, float nyf, int nx, int ny)
{
	int result = InGrid(nx, ny) ? AttemptEvaluatedMove(i, x, y, nx, ny) : 1;
	// An attempt whose interaction consumed the mover reports it as removed, so that no
	// caller goes on with a free slot.
	if (!parts[i].type)
	{
		return -1;
	}
	if (result && !RelocateParticle(i, x, y, nxf, nyf))
	{
		return -1;
	}
	return result;
}

// Tells whether the mover may enter, without relocating it. Cheap plain outcomes are settled
// first; the rest go through the full interactions.
int Simulation::AttemptMove(int i, int x, int y, int nx, int ny)
{
	if ((nx == x && ny == y) || !InGrid(nx, ny))
	{
		return 1;
	}
	switch (MoveAttempts(*this, SimulationCatalog::Ref(), i, x, y).PlainOutcome(nx, ny))
	{
	case MoveAttempts::Plain::Refused:
		return 0;
	case MoveAttempts::Plain::Enters:
		return 1;
	case MoveAttempts::Plain::Evaluated:
		break;
	}
	return AttemptEvaluatedMove(i, x, y, nx, ny);
}

// Runs the interactions for a target that must lie in the grid, since its wall and pressure blocks
// are read unchecked. EvaluateMove gives 0 for a refusal and 2 for passing through; other values
// mean entering and displacing the occupant. Returns 0 or 1, and the mover may have been removed
// in either case.
int Simulation::AttemptEvaluatedMove(int i, int x, int y, int nx, int ny)
{
	const SimulationCatalog &catalog = SimulationCatalog::Ref();
	const auto &elements = catalog.elements;
	Particle &mover = parts[i];
	int t = mover.type;
	int r;
	int e = EvaluateMove(t, nx, ny, &r);
	int rt = TYP(r);
	Particle &occupant = parts[ID(r)];
	// The map entry of the mover's own cell; only photons and neutrons look at it.
	auto ownEntry = [&]() { return InGrid(x, y) ? pmap[y][x] : 0; };

	if (!e && t == PT_PHOT)
	{
		// The random number is drawn only when the target is PT_BMTL, giving an even chance; a
		// photon whose own cell holds PT_BMTL passes regardless.
		bool passes = rt == PT_BMTL && !(rng.Next() & 1);
		if (passes || TYP(ownEntry()) == PT_BMTL)
		{
			e = 2;
		}
	}

	if (!e)
	{
		// Applies to movers of every type, which is why it precedes the energy test. A velocity of
		// (3, 4) has length exactly 5 and is not enough.
		if (rt == PT_WOOD && Speed(mover) > 5.0)
		{
			ChangeParticleType(ID(r), nx, ny, PT_SAWD);
		}
		if (!(elements[t].Properties & TYPE_ENERGY))
		{
			return 0;
		}
		if (t == PT_PHOT && !legacyEnable && r)
		{
			if (rt == PT_COAL || rt == PT_BCOL)
			{
				// Taking the mover's temperature first makes the average below equal to it, so the
				// photon loses no heat here.
				occupant.temp = mover.temp;
			}
			if (!IsHeatInsulator(occupant))
			{
				if (rt == PT_FILT)
				{
					return 0;
				}
				// Both sides end at the mean: 300 and 500 become 400 each.
				float average = ClampTemperature((occupant.temp + mover.temp) * 0.5f);
				occupant.temp = average;
				mover.temp = average;
			}
		}
		if ((t == PT_NEUT || t == PT_ELEC) && IsCloner(rt) && !occupant.ctype)
		{
			occupant.ctype = t;
		}
		if (rt == PT_PRTI)
		{
			int side = 0;
			for (int k = 0; k < PORTAL_DIRECTIONS; k++)
			{
				// Finds the side of the portal the mover comes from. A mover directly left of it
				// gives signs (-1, 0), which is index 7.
				if (SignOf(x - nx) == SignOf(portalDirectionX[k]) && SignOf(y - ny) == SignOf(portalDirectionY[k]))
				{
					side = k;
					break;
				}
			}
			// Each 100 degrees is one channel: 295.15 gives 3.22, so channel 3. The clamp keeps
			// the array index valid.
			int channel = std::clamp(FloatToInt((occupant.temp - 73.15f) * 0.01f + 1.0f), 0, CHANNELS - 1);
			occupant.tmp = channel;
			for (Particle &stored : portalParticles[channel][side])
			{
				if (!stored.type)
				{
					// The copy must come before the removal. If no stored slot is free, the mover
					// stays alive and is merely refused.
					stored = mover;
					RemoveParticle(i);
					break;
				}
			}
		}
		return 0;
	}

	if (e != 2)
	{
		switch (rt)
		{
		case PT_BHOL:
		case PT_NBHL:
			if (!legacyEnable)
			{
				// Half of the mover's temperature is added: a mover at 400 raises an occupant at
				// 300 to 500.
				occupant.temp = ClampTemperature(mover.temp * 0.5f + occupant.temp);
			}
			RemoveParticle(i);
			return 0;
		case PT_WHOL:
		case PT_NWHL:
			if (t == PT_ANAR)
			{
				if (!legacyEnable)
				{
					// Cools by half the mover's distance from MAX_TEMP, so a hotter mover takes
					// away less.
					occupant.temp = ClampTemperature(occupant.temp - (MAX_TEMP - mover.temp) * 0.5f);
				}
				RemoveParticle(i);
				return 0;
			}
			break;
		case PT_DEUT:
			if (t == PT_ELEC)
			{
				if (occupant.life < 6000)
				{
					occupant.life++;
				}
				occupant.temp = 0.0f;
				RemoveParticle(i);
				return 0;
			}
			break;
		case PT_VIBR:
		case PT_BVBR:
			if (elements[t].Properties & TYPE_ENERGY)
			{
				occupant.tmp = WrappingAdd(occupant.tmp, 20);
				RemoveParticle(i);
				return 0;
			}
			break;
		case PT_VOID:
		case PT_PVOD:
			RemoveParticle(i);
			return 0;
		}

		if (t == PT_NEUT && (elements[rt].Properties & PROP_NEUTABSORB))
		{
			RemoveParticle(i);
			return 0;
		}
		if (t == PT_CNCT)
		{
			float cnctGravity = elements[PT_CNCT].Gravity;
			Vec2<float> g = GravityAt(x, y, cnctGravity, cnctGravity);
			int sx = SignOf(g.x);
			int sy = SignOf(g.y);
			// Applies only when gravity acts along a single axis and the step has a part along it,
			// diagonal steps included. With gravity (0, 1), any step to a larger y is refused
			// while PT_CNCT or PT_ROCK lies directly below.
			if ((sx != 0) != (sy != 0) && ((nx - x) * sx > 0 || (ny - y) * sy > 0) && InGrid(x + sx, y + sy))
			{
				int below = TYP(pmap[y + sy][x + sx]);
				if (below == PT_CNCT || below == PT_ROCK)
				{
					return 0;
				}
			}
		}
		if (rt == PT_GBMB && occupant.life > 0)
		{
			return 0;
		}
		// From a WL_EHOLE block with no elecMap charge, the mover may only go to another such
		// block.
		if (InGrid(x, y) && wallMap[y / CELL][x / CELL] == WL_EHOLE && !elecMap[y / CELL][x / CELL] &&
			!(wallMap[ny / CELL][nx / CELL] == WL_EHOLE && !elecMap[ny / CELL][nx / CELL]))
		{
			return 0;
		}
		if (!r)
		{
			return 1;
		}
		if (t == PT_NEUT)
		{
			int carried = ownEntry();
			bool penetrable = !carried || (elements[TYP(carried)].Properties & PROP_NEUTPENETRATE);
			// The neutron itself is not swapped: the occupant trades places with whatever pmap
			// records in the neutron's cell. If that particle lacks PROP_NEUTPENETRATE, nothing is
			// displaced, yet the move is still allowed.
			if (penetrable && InGrid(x, y) && wallMap[y / CELL][x / CELL] != WL_ALLOWENERGY)
			{
				if (carried)
				{
					parts[ID(carried)].x = float(nx);
					parts[ID(carried)].y = float(ny);
					pmap[ny][nx] = carried;
				}
				else
				{
					pmap[ny][nx] = 0;
				}
				occupant.x = float(x);
				occupant.y = float(y);
				pmap[y][x] = r;
			}
			return 1;
		}
		if (ID(pmap[ny][nx]) == ID(r))
		{
			pmap[ny][nx] = 0;
		}
		// The occupant takes the mover's exact position, and its map entry follows from that
		// position rather than from x and y. The caller relocates the mover afterwards.
		occupant.x = mover.x;
		occupant.y = mover.y;
		int mx = CellCoordinate(mover.x);
		int my = CellCoordinate(mover.y);
		if (InGrid(mx, my))
		{
			pmap[my][mx] = r;
		}
		return 1;
	}

	switch (t)
	{
	case PT_NEUT:
		// Needs glass in both cells, a one in ten draw, a free slot and enough speed.
		if (IsGlass(rt) && !(rng.Next() % 10) && freeListHead != -1 && IsGlass(TYP(ownEntry())) && Speed(mover) >= 1.44)
		{
			int np = CreateParticle(-3, x, y, PT_PHOT, -1);
			if (np >= 0)
			{
				Particle &photon = parts[np];
				photon.ctype = 0xF80;
				photon.x = mover.x;
				photon.y = mover.y;
				photon.temp = occupant.temp;
				float s = (rng.Next() & 1) ? 1.0f : -1.0f;
				float turn = 2.5f * s;
				// Turns the neutron's direction by about 68 degrees to either side, then fixes the
				// length. A velocity of (2, 0) with s = 1 gives (2, 5), rescaled to about (0.47,
				// 1.18).
				SetSpeed(photon, mover.vx - turn * mover.vy, turn * mover.vx + mover.vy, 1.269f);
			}
		}
		break;
	case PT_PHOT:
		switch (rt)
		{
		case PT_GLOW:
			if (!occupant.life && !(rng.Next() % 30))
			{
				// Set even if no photon follows; a nonzero life blocks another trigger.
				occupant.life = 120;
				if (freeListHead != -1)
				{
					float s = (rng.Next() & 1) ? 1.0f : -1.0f;
					// Shifts the start sideways, at right angles to the motion: velocity (3, 0)
					// moves it 0.9 along y. The shifted point must still lie in PT_GLOW.
					float px = mover.x - 0.3f * s * mover.vy;
					float py = mover.y + 0.3f * s * mover.vx;
					int cx = CellCoordinate(px);
					int cy = CellCoordinate(py);
					if (InGrid(cx, cy) && TYP(pmap[cy][cx]) == PT_GLOW)
					{
						float glowTemp = parts[ID(pmap[cy][cx])].temp;
						int np = CreateParticle(-3, cx, cy, PT_PHOT, -1);
						if (np >= 0)
						{
							Particle &photon = parts[np];
							photon.x = px;
							photon.y = py;
							photon.vx = mover.vx;
							photon.vy = mover.vy;
							photon.temp = glowTemp;
							// Five adjacent bits slide up with temperature: 313 gives a shift of
							// 10. The cap of 25 keeps the top bit at 29, clear of the sign bit.
							photon.ctype = 0x1F << std::clamp(FloatToInt((glowTemp - 273.0f) * 0.25f), 0, 25);
						}
					}
				}
			}
			break;
		case PT_C5:
			// A stored photon meets a second one. Requiring a shared bit above the lowest six
			// ensures that the shift by 6 below leaves a nonzero ctype.
			if (occupant.life > 0 && (mover.ctype & occupant.ctype & ~0x3F))
			{
				// Each 16-bit half is read back as signed: -1.0 was packed as 0xFF01, which is
				// -255, and returns as -1.0.
				float storedX = float(std::int16_t(occupant.tmp & 0xFFFF)) / 255.0f;
				float storedY = float(std::int16_t((occupant.tmp >> 16) & 0xFFFF)) / 255.0f;
				float vx = mover.vx + storedX;
				float vy = mover.vy + storedY;
				if (vx != 0.0f || vy != 0.0f)
				{
					float speed = std::sqrt(mover.vx * mover.vx + mover.vy * mover.vy);
					mover.ctype = (mover.ctype & occupant.ctype) >> 6;
					// The sum of both velocities gives only the direction; the mover keeps its own
					// speed.
					SetSpeed(mover, vx, vy, speed);
				}
				else
				{
					// Opposite velocities cancel and leave no direction, so the stored one is
					// turned by a right angle instead.
					mover.vx = storedY;
					mover.vy = -storedX;
				}
				occupant.life = 0;
				occupant.ctype = 0;
			}
			else if (!occupant.ctype && (mover.ctype & ~0x3F))
			{
				occupant.life = 1;
				occupant.ctype = mover.ctype;
				// Packs vx into the low half and vy into the high half, in steps of 1/255. tmp2
				// holds the offset from the cell in the same layout. All of it must be saved
				// before the mover is removed.
				occupant.tmp = (FloatToInt(mover.vx * 255.0f) & 0xFFFF) |
					(FloatToInt(mover.vy * 255.0f * 65536.0f) & int(0xFFFF0000));
				occupant.tmp2 = (FloatToInt((mover.x - float(nx)) * 255.0f) & 0xFFFF) |
					(FloatToInt((mover.y - float(ny)) * 255.0f * 65536.0f) & int(0xFFFF0000));
				RemoveParticle(i);
			}
			break;
		case PT_INVIS:
		{
			float blockPressure = pressure[ny / CELL][nx / CELL];
			float limit = InvisLimit(occupant);
			if (blockPressure >= -limit && blockPressure <= limit)
			{
				ChangeParticleType(i, x, y, PT_NEUT);
				mover.ctype = 0;
			}
			break;
		}
		case PT_BIZR:
		case PT_BIZRG:
		case PT_BIZRS:
			ChangeParticleType(i, x, y, PT_ELEC);
			mover.ctype = 0;
			break;
		case PT_H2:
			// A photon with the lowest bit of tmp set passes unchanged.
			if (!(mover.tmp & 1))
			{
				ChangeParticleType(i, x, y, PT_PROT);
				mover.ctype = 0;
				mover.tmp2 = 1;
				CreateParticle(ID(r), x, y, PT_ELEC, -1);
			}
			break;
		case PT_GPMP:
			if (!occupant.life)
			{
				int pumpTemp = FloatToInt(occupant.temp - 273.15f);
				ChangeParticleType(i, x, y, PT_GRVT);
				mover.tmp = pumpTemp;
			}
			break;
		case PT_FILT:
			if (Element_FILT_ApplyFilter)
			{
				mover.ctype = Element_FILT_ApplyFilter(this, occupant, mover.ctype);
			}
			break;
		}
		break;
	case PT_ELEC:
		if (rt == PT_GLOW)
		{
			ChangeParticleType(i, x, y, PT_PHOT);
			// Sets all thirty low bits, once the type has changed.
			mover.ctype = 0x3FFFFFFF;
		}
		break;
	case PT_PROT:
		if (rt == PT_INVIS)
		{
			ChangeParticleType(i, x, y, PT_NEUT);
		}
		break;
	case PT_BIZR:
	case PT_BIZRG:
		if (rt == PT_FILT && Element_FILT_ApplyFilter)
		{
			mover.ctype = Element_FILT_ApplyFilter(this, occupant, mover.ctype);
		}
		break;
	}
	// Passing through succeeds even if PT_C5 has just absorbed the photon; FinishMove detects that
	// by the cleared type.
	return 1;
}
