#include "simulation/Simulation.h"
#include "common/WorkerPool.h"
#include "simulation/ParticleMath.h"
#include "simulation/AirField.h"
#include "simulation/CoordStack.h"
#include "simulation/GravitySolver.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/SparkHeating.h"
#include <algorithm>
#include <cstring>
#include <iostream>
#include <limits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
	// Slots and types that name the same particle in a map entry; 0 is never a particle.
	bool EntryNames(int entry, int i)
	{
		return entry && ID(entry) == i;
	}
}

SimulationState &SimulationState::operator=(const SimulationState &other)
{
	if (this == &other)
	{
		return *this;
	}
	gravityInput = other.gravityInput;
	gravityOutput = other.gravityOutput;
	gravityInputDirty = other.gravityInputDirty;
	signs = other.signs;
	activeFrameCount = other.activeFrameCount;
	empFlash = other.empFlash;
	stickman1 = other.stickman1;
	stickman2 = other.stickman2;
	std::copy(std::begin(other.fighters), std::end(other.fighters), std::begin(fighters));
	std::memcpy(velocityX, other.velocityX, sizeof(velocityX));
	std::memcpy(velocityY, other.velocityY, sizeof(velocityY));
	std::memcpy(pressure, other.pressure, sizeof(pressure));
	std::memcpy(ambientHeat, other.ambientHeat, sizeof(ambientHeat));
	std::memcpy(wallMap, other.wallMap, sizeof(wallMap));
	std::memcpy(elecMap, other.elecMap, sizeof(elecMap));
	std::copy(other.parts, other.parts + other.lastActiveIndex + 1, parts);
	lastActiveIndex = other.lastActiveIndex;
	std::memcpy(pmap, other.pmap, sizeof(pmap));
	std::memcpy(photons, other.photons, sizeof(photons));
	aheat_enable = other.aheat_enable;
	useScriptCallbacks = other.useScriptCallbacks;
	return *this;
}

Simulation::Simulation()
{
	airField = std::make_unique<AirField>(*this);
	ClearAll();
	RebuildGravityMask();
}

Simulation::~Simulation()
{
	airField.reset();
	// Stops and joins the gravity worker.
	gravitySolver.reset();
}

void Simulation::ClearAll()
{
	for (int i = 0; i <= lastActiveIndex; i++)
	{
		if (parts[i].type)
		{
			RemoveParticle(i);
		}
	}
	ensureDeterminism = false;
	frameCount = 0;
	nextUpdateIndex = 0;
	lastUpdatedID = -1;
	empFlash = 0;
	empTriggerCount = 0;
	signs.clear();

	std::memset(wallMap, 0, sizeof(wallMap));
	std::memset(elecMap, 0, sizeof(elecMap));
	std::memset(parts, 0, sizeof(parts));
	lastActiveIndex = 0;
	for (int i = 0; i < MAX_PARTS - 1; i++)
	{
		parts[i].life = i + 1;
	}
	parts[MAX_PARTS - 1].life = -1;
	freeListHead = 0;
	partCount = 0;

	std::memset(pmap, 0, sizeof(pmap));
	std::memset(fanVelocityX, 0, sizeof(fanVelocityX));
	std::memset(fanVelocityY, 0, sizeof(fanVelocityY));
	std::memset(photons, 0, sizeof(photons));
	mapsClear = true;
	photonsClear = true;
	std::memset(wireless, 0, sizeof(wireless));
	std::memset(golNeighbours, 0, sizeof(golNeighbours));
	std::memset(portalParticles, 0, sizeof(portalParticles));
	std::fill(std::begin(fighters), std::end(fighters), Stickman{});
	stickman1 = Stickman{};
	stickman2 = Stickman{};
	std::fill(std::begin(elementCount), std::end(elementCount), 0);
	elementRecountPending = true;
	fighterCount = 0;
	for (Stickman *figure : { &stickman1, &stickman2 })
	{
		figure->spawned = 0;
		figure->rocketBoots = false;
		figure->fan = false;
		figure->spawnPoint = -1;
	}

	SetGravityFields(GravityInput(), GravityOutput());

	std::memset(pressure, 0, sizeof(pressure));
	std::memset(velocityX, 0, sizeof(velocityX));
	std::memset(velocityY, 0, sizeof(velocityY));
	std::fill(&ambientHeat[0][0], &ambientHeat[0][0] + NCELL, airField->ambientAirTemp);

	ApplyEdgeMode(edgeMode);
}

void Simulation::ClearMapEntries(int i, int x, int y)
{
	if (!InBounds(x, y))
	{
		return;
	}
	if (EntryNames(pmap[y][x], i))
	{
		pmap[y][x] = 0;
	}
	if (EntryNames(photons[y][x], i))
	{
		photons[y][x] = 0;
	}
}

int Simulation::CreateParticle(int p, int x, int y, int t, int v)
{
	auto &elements = SimulationCatalog::Ref().elements;
	if (!InBounds(x, y) || t < 1 || t >= PT_NUM || !elements[t].Enabled)
	{
		return -1;
	}
	if (p < SLOT_FORCED || p >= MAX_PARTS)
	{
		return -1;
	}

	if (t == PT_SPRK && p != SLOT_FORCED)
	{
		int r = pmap[y][x];
		if (!(p == SLOT_USER_DRAWN && elements[TYP(r)].CtypeDraw))
		{
			int type = TYP(r);
			Particle &target = parts[ID(r)];
			if (type == PT_WIRE)
			{
				target.ctype = 1;
				return ID(r);
			}
			if ((type != PT_INST && !(elements[type].Properties & PROP_CONDUCTS)) || target.life != 0)
			{
				return -1;
			}
			if (p == SLOT_USER_DRAWN && type == PT_INST)
			{
				FloodInstantSpark(x, y);
				return ID(r);
			}
			target.type = PT_SPRK;
			target.life = 4;
			target.ctype = type;
			pmap[y][x] = (r & ~PMAPMASK) | PT_SPRK;
			WarmSparkedConductor(target.temp, type, legacyEnable);
			return ID(r);
		}
	}

	if (p == SLOT_USER_DRAWN)
	{
		if (pmap[y][x])
		{
			int occupant = pmap[y][x];
			if (auto ctypeDraw = elements[TYP(occupant)].CtypeDraw)
			{
				ctypeDraw(this, ID(occupant), t, v);
			}
			return -1;
		}
		if (IsWallBlocking(x, y, t))
		{
			return -1;
		}
		if (photons[y][x] && (elements[t].Properties & TYPE_ENERGY))
		{
			return -1;
		}
	}

	if (elements[t].CreateAllowed && !elements[t].CreateAllowed(this, p, x, y, t))
	{
		return -1;
	}

	int i;
	int oldType = 0;
	if (p == SLOT_FREE_CELL)
	{
		if (pmap[y][x])
		{
			if (EvaluateMove(t, x, y) != CANMOVE_ENTER)
			{
				return -1;
			}
		}
		else if (wallMap[y / CELL][x / CELL] && EvaluateMove(t, x, y) == CANMOVE_BOUNCE)
		{
			return -1;
		}
	}
	if (p < 0)
	{
		if (freeListHead == -1)
		{
			return -1;
		}
		i = freeListHead;
		freeListHead = parts[i].life;
		partCount++;
	}
	else
	{
		// Converting a free slot would take it without unlinking it from the free list.
		if (!parts[p].type)
		{
			return -1;
		}
		i = p;
		oldType = parts[p].type;
		int oldX = CellCoordinate(parts[p].x);
		int oldY = CellCoordinate(parts[p].y);
		ClearMapEntries(p, oldX, oldY);
		if (oldType > 0 && oldType < PT_NUM)
		{
			if (auto changeType = elements[oldType].ChangeType)
			{
				changeType(this, p, oldX, oldY, oldType, t);
			}
			if (elementCount[oldType])
			{
				elementCount[oldType]--;
			}
		}
	}

	if (i > lastActiveIndex)
	{
		lastActiveIndex = i;
	}
	// A fighter made anew in its own slot keeps its place in the fighter table, which its
	// tmp names, so that its ChangeType claims no second one.
	int keptFighterSlot = oldType == PT_FIGH && t == PT_FIGH ? parts[i].tmp : 0;
	parts[i] = elements[t].DefaultProperties;
	if (oldType == PT_FIGH && t == PT_FIGH)
	{
		parts[i].tmp = keptFighterSlot;
	}
	parts[i].type = t;
	parts[i].x = float(x);
	parts[i].y = float(y);

	mapsClear = false;
	if (elements[t].Properties & TYPE_ENERGY)
	{
		photons[y][x] = PMAP(i, t);
		photonsClear = false;
	}
	else if (!IsStickmanType(t))
	{
		pmap[y][x] = PMAP(i, t);
	}

	PowderShade(i, t, p);

	if (auto create = elements[t].Create)
	{
		create(this, i, x, y, t, v);
	}
	if (auto changeType = elements[t].ChangeType)
	{
		changeType(this, i, x, y, oldType, t);
	}
	elementCount[t]++;
	return i;
}

void Simulation::PowderShade(int i, int t, int p)
{
	const Element &element = SimulationCatalog::Ref().elements[t];
	if (!(element.Properties & TYPE_PART) || !prettyPowders)
	{
		return;
	}
	int shade = p == SLOT_USER_DRAWN ? powderShadeDraw : powderShadeFrame;
	int offset = int(shade * -1.3);
	std::uint32_t o[7];
	for (auto &draw : o)
	{
		draw = rng();
	}
	auto channel = [offset](int base, std::uint32_t big, std::uint32_t small) {
		return std::clamp(base + int(big % 41) + int(small % 31) - offset - 35, 0, 255);
	};
	int red = channel(element.Colour.Red, o[1], o[0]);
	int green = channel(element.Colour.Green, o[3], o[2]);
	int blue = channel(element.Colour.Blue, o[5], o[4]);
	parts[i].dcolour = (o[6] % 150) << 24 | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue);
}

void Simulation::RemoveParticle(int i)
{
	if (i < 0 || i >= MAX_PARTS)
	{
		return;
	}
	auto &elements = SimulationCatalog::Ref().elements;
	int t = parts[i].type;
	int x = CellCoordinate(parts[i].x);
	int y = CellCoordinate(parts[i].y);
	bool validType = t > 0 && t < PT_NUM;
	if (validType && elements[t].ChangeType)
	{
		elements[t].ChangeType(this, i, x, y, t, 0);
	}
	if (InBounds(x, y))
	{
		if (EntryNames(pmap[y][x], i))
		{
			pmap[y][x] = 0;
		}
		else if (EntryNames(photons[y][x], i))
		{
			photons[y][x] = 0;
		}
	}
	if (t)
	{
		if (validType)
		{
			elementCount[t]--;
		}
		parts[i].type = 0;
		parts[i].life = freeListHead;
		partCount--;
		freeListHead = i;
	}
}

bool Simulation::ChangeParticleType(int i, int x, int y, int t)
{
	if (!InBounds(x, y) || i < 0 || i >= MAX_PARTS || t < 0 || t >= PT_NUM || !parts[i].type)
	{
		return false;
	}
	auto &elements = SimulationCatalog::Ref().elements;
	if (!t || !elements[t].Enabled)
	{
		RemoveParticle(i);
		return true;
	}
	if (elements[t].CreateAllowed && !elements[t].CreateAllowed(this, i, x, y, t))
	{
		return false;
	}
	int oldType = parts[i].type;
	if (oldType > 0 && oldType < PT_NUM && elements[oldType].ChangeType)
	{
		elements[oldType].ChangeType(this, i, x, y, oldType, t);
	}
	if (elements[t].ChangeType)
	{
		elements[t].ChangeType(this, i, x, y, parts[i].type, t);
	}
	int currentType = parts[i].type;
	if (currentType > 0 && currentType < PT_NUM && elementCount[currentType] > 0)
	{
		elementCount[currentType]--;
	}
	elementCount[t]++;
	parts[i].type = t;
	mapsClear = false;
	if (elements[t].Properties & TYPE_ENERGY)
	{
		photons[y][x] = PMAP(i, t);
		photonsClear = false;
		if (EntryNames(pmap[y][x], i))
		{
			pmap[y][x] = 0;
		}
	}
	else
	{
		pmap[y][x] = PMAP(i, t);
		if (EntryNames(photons[y][x], i))
		{
			photons[y][x] = 0;
		}
	}
	return false;
}

void Simulation::DeleteParticleAt(int x, int y)
{
	if (!InBounds(x, y))
	{
		return;
	}
	if (photons[y][x])
	{
		RemoveParticle(ID(photons[y][x]));
	}
	else if (pmap[y][x])
	{
		RemoveParticle(ID(pmap[y][x]));
	}
}

namespace
{
	// The cell of a particle position when it lies in the world: the truncation gives
	// INT_MIN for NaN and for values beyond the int range, which fails the bounds test
	// just as CellCoordinate's -1 does.
	bool CellInWorld(const Particle &part, int &x, int &y)
	{
#ifdef __SSE2__
		x = _mm_cvttss_si32(_mm_set_ss(part.x + 0.5f));
		y = _mm_cvttss_si32(_mm_set_ss(part.y + 0.5f));
#else
		x = CellCoordinate(part.x);
		y = CellCoordinate(part.y);
#endif
		return unsigned(x) < unsigned(XRES) && unsigned(y) < unsigned(YRES);
	}

	// CellInWorld with the coordinates in 64 bits, which address the maps without widening
	// (the wider truncation fails the same positions).
	bool CellInWorld(const Particle &part, std::uint64_t &x, std::uint64_t &y)
	{
#if defined(__SSE2__) && defined(__x86_64__)
		x = std::uint64_t(_mm_cvttss_si64(_mm_set_ss(part.x + 0.5f)));
		y = std::uint64_t(_mm_cvttss_si64(_mm_set_ss(part.y + 0.5f)));
#else
		x = std::uint64_t(std::int64_t(CellCoordinate(part.x)));
		y = std::uint64_t(std::int64_t(CellCoordinate(part.y)));
#endif
		return x < std::uint64_t(XRES) && y < std::uint64_t(YRES);
	}

	// Where the rebuild enters the particles of pmap: the entries, the counts and the rows
	// that hold counts.
	struct CellMaps
	{
		int *entries;
		int *counts;
		bool *rowCounted;

		// (x, y) lies in the grid.
		void Enter(int entry, std::uint64_t x, std::uint64_t y) const
		{
			std::uint64_t cell = y * XRES + x;
			entries[cell] = entry;
			counts[cell]++;
			rowCounted[y] = true;
		}
	};

	// Enters the slots from first on into the maps while they are quiet (a life of at most
	// quietLife of the type, Simulation::RebuildFreeList) and returns the first slot after
	// last or the first that is not quiet. With Recount each adds 1 to typeCounts of its type.
	template <bool Recount>
	int EnterQuietSlots(const Particle *parts, int first, int last, const std::int64_t *quietLife, CellMaps maps,
		int *typeCounts)
	{
		// Enters one particle when it is quiet, slotBits being its entry without the type:
		// the slot number in the bits above the type's.
		auto enterQuiet = [&](const Particle &part, int slotBits) {
			unsigned t = unsigned(part.type);
			if (t >= unsigned(PT_NUM) || std::int64_t(part.life) > quietLife[t])
			{
				return false;
			}
			std::uint64_t x, y;
			if (CellInWorld(part, x, y))
			{
				// t lies in 1..PT_NUM - 1, so the entry needs no mask.
				maps.Enter(slotBits + int(t), x, y);
			}
			if constexpr (Recount)
			{
				typeCounts[t]++;
			}
			return true;
		};
		// Two slots a step: the loop's own work is shared by both.
		const Particle *pair = parts + first;
		const Particle *lastSlot = parts + last;
		int slotBits = first << PMAPBITS;
		for (; pair < lastSlot; pair += 2, slotBits += 2 << PMAPBITS)
		{
			if (!enterQuiet(pair[0], slotBits))
			{
				return int(pair - parts);
			}
			if (!enterQuiet(pair[1], slotBits + (1 << PMAPBITS)))
			{
				return int(pair - parts) + 1;
			}
		}
		if (pair == lastSlot && enterQuiet(*pair, slotBits))
		{
			pair++;
		}
		return int(pair - parts);
	}
}

void Simulation::RebuildFreeList(bool applyLifeRules)
{
	bool running = IsRunning();
	bool lifeRules = applyLifeRules && running;
	// What the pass does with each type, from the live records; out-of-range types take
	// entry PT_NUM: own map rules, not enabled, not energy, removed by the life rules.
	enum : std::uint8_t
	{
		// Neither an energy particle nor one of the types with their own map rules.
		plainMap = 1,
		enabledType = 2,
		// The life rules run on it: lifeRules holds, and it is disabled or has a life rule.
		lifePass = 4,
		// With lifePass: without the rule that removes particles whose life has run out.
		noLifeKill = 8,
	};
	std::uint8_t kinds[PT_NUM + 1]{};
	kinds[PT_NUM] = lifeRules ? lifePass : 0;
	// A live slot is quiet when the pass only enters it into pmap and the counts (and the
	// count of its type while the types are recounted): its life is at most quietLife of
	// its type. EnterQuietSlots takes the runs of quiet slots. The types never quiet have
	// the least int64, below every int life.
	constexpr std::int64_t neverQuiet = std::numeric_limits<std::int64_t>::min();
	std::int64_t quietLife[PT_NUM];
	quietLife[0] = neverQuiet;
	std::uint32_t lifeProperties[PT_NUM]{};
	std::uint64_t energy[sizeof(energyTypes) / sizeof(energyTypes[0])]{};
	const auto &elements = SimulationCatalog::Ref().elements;
	for (int t = 1; t < PT_NUM; t++)
	{
		std::uint32_t properties = elements[t].Properties;
		bool enabled = elements[t].Enabled;
		bool isEnergy = properties & TYPE_ENERGY;
		bool ownRules = isEnergy || t == PT_INVIS || t == PT_FILT || t == PT_PLSM || t == PT_THDR || t == PT_EMBR ||
			t == PT_FIGH;
		bool lifeless = enabled && !(properties & (PROP_LIFE_DEC | PROP_LIFE_KILL));
		int life = lifeRules && !lifeless ? lifePass | (properties & PROP_LIFE_KILL ? 0 : noLifeKill) : 0;
		kinds[t] = (ownRules ? 0 : plainMap) | (enabled ? enabledType : 0) | life;
		if (ownRules || !enabled)
		{
			quietLife[t] = neverQuiet;
		}
		else if (!life)
		{
			quietLife[t] = std::numeric_limits<std::int64_t>::max();
		}
		else
		{
			// Without the rule that removes it, a particle whose life is used up is left alone.
			quietLife[t] = life & noLifeKill ? 0 : neverQuiet;
		}
		lifeProperties[t] = properties;
		energy[t / 64] |= std::uint64_t(isEnergy) << (t % 64);
	}
	auto isEnergyType = [&energy](int t) {
		return t > 0 && t < PT_NUM && ((energy[t / 64] >> (t % 64)) & 1);
	};
	// Movement writes photons for the types that are energy types when it runs.
	bool sameEnergyTypes = std::equal(std::begin(energy), std::end(energy), std::begin(energyTypes));
	std::copy(std::begin(energy), std::end(energy), std::begin(energyTypes));
	// The maps are cleared in bands of rows on the worker pool.
	bool clearPmap = !mapsClear;
	bool clearPhotons = !mapsClear && (!photonsClear || !sameEnergyTypes);
	int firstCounted = countRowFirst;
	int lastCounted = countRowLast;
	constexpr int clearBandRows = 32;
	static_assert(YRES % clearBandRows == 0);
	WorkerPool::ForEach(YRES / clearBandRows, [&](int band) {
		int top = band * clearBandRows;
		int bottom = top + clearBandRows;
		if (clearPmap)
		{
			std::memset(pmap[top], 0, sizeof(pmap[0]) * clearBandRows);
		}
		if (clearPhotons)
		{
			std::memset(photons[top], 0, sizeof(photons[0]) * clearBandRows);
		}
		int first = std::max(top, firstCounted);
		int last = std::min(bottom - 1, lastCounted);
		if (first <= last)
		{
			std::memset(pmapCount[first], 0, sizeof(pmapCount[0]) * std::size_t(last - first + 1));
		}
	});
	mapsClear = true;
	photonsClear = true;
	bool anyEnergy = false;
	bool rowCounted[YRES]{};

	auto inUnchargedStasis = [this](int x, int y) {
		return InBounds(x, y) && wallMap[y / CELL][x / CELL] == WL_STASIS && elecMap[y / CELL][x / CELL] < 8;
	};

	// The counters live in locals between calls out: the map stores could alias the
	// members. Callbacks of removed particles may create others, remove more or recount,
	// so the members are handed over around every removal and read back after it.
	// Every visited slot is free or live: the live count after slot i is i + 1 less the
	// free slots visited, less what removals took (or plus what their callbacks made).
	int notLive = 0;
	int last = lastActiveIndex;
	bool recount = elementRecountPending;
	int i = 0;
	auto remove = [&](int slot) {
		partCount = slot + 1 - notLive;
		RemoveParticle(slot);
		notLive = slot + 1 - partCount;
		last = lastActiveIndex;
		recount = elementRecountPending;
	};
	CellMaps maps{ &pmap[0][0], &pmapCount[0][0], rowCounted };
	int lastFree = -1;
	// The last slot before the current run of free slots, which was live.
	int liveBeforeFrees = -1;
	for (; i <= last; i++)
	{
		i = recount ? EnterQuietSlots<true>(parts, i, last, quietLife, maps, elementCount)
		            : EnterQuietSlots<false>(parts, i, last, quietLife, maps, elementCount);
		if (i > last)
		{
			break;
		}
		Particle &part = parts[i];
		int t = part.type;
		if (!t)
		{
			if (lastFree == -1)
			{
				freeListHead = i;
			}
			else
			{
				parts[lastFree].life = i;
			}
			if (lastFree != i - 1)
			{
				liveBeforeFrees = i - 1;
			}
			lastFree = i;
			notLive++;
			continue;
		}
		int x, y;
		bool inWorld = CellInWorld(part, x, y);
		int kind = kinds[unsigned(t) < unsigned(PT_NUM) ? unsigned(t) : unsigned(PT_NUM)];
		if (kind & plainMap)
		{
			if (inWorld)
			{
				// Plain types lie in 1..PT_NUM - 1: the entry needs no mask.
				maps.Enter(i << PMAPBITS | t, std::uint64_t(x), std::uint64_t(y));
			}
		}
		else if (isEnergyType(t))
		{
			anyEnergy = true;
			if (inWorld)
			{
				photons[y][x] = PMAP(i, t);
			}
		}
		else if (inWorld)
		{
			bool written = false;
			if (!(pmap[y][x] && (t == PT_INVIS || t == PT_FILT)))
			{
				pmap[y][x] = PMAP(i, t);
				written = true;
			}
			if (t != PT_PLSM && !(written && (t == PT_THDR || t == PT_EMBR || t == PT_FIGH)))
			{
				pmapCount[y][x]++;
				rowCounted[y] = true;
			}
		}
		if (recount && (kind & enabledType))
		{
			elementCount[t]++;
		}

		if (!(kind & lifePass))
		{
			continue;
		}
		if (!(kind & enabledType))
		{
			remove(i);
			continue;
		}
		// Out of the world x and y fail the stasis test as CellCoordinate's would.
		std::uint32_t properties = lifeProperties[t];
		if (part.life > 0 && (properties & PROP_LIFE_DEC))
		{
			if (!inUnchargedStasis(x, y))
			{
				part.life--;
				if (part.life <= 0 && (properties & (PROP_LIFE_KILL | PROP_LIFE_KILL_DEC)))
				{
					remove(i);
				}
			}
		}
		else if (part.life <= 0 && (properties & PROP_LIFE_KILL) && !inUnchargedStasis(x, y))
		{
			remove(i);
		}
	}
	partCount = i - notLive;
	int lastLive = lastFree == i - 1 ? liveBeforeFrees : i - 1;
	// Particles made by callbacks during the pass cleared the flags themselves.
	mapsClear = mapsClear && lastLive < 0;
	photonsClear = photonsClear && !anyEnergy;
	countRowFirst = int(std::find(std::begin(rowCounted), std::end(rowCounted), true) - std::begin(rowCounted));
	countRowLast = int(std::rend(rowCounted) - std::find(std::rbegin(rowCounted), std::rend(rowCounted), true)) - 1;

	int end = lastActiveIndex == MAX_PARTS - 1 ? -1 : lastActiveIndex + 1;
	if (lastFree == -1)
	{
		freeListHead = end;
	}
	else
	{
		parts[lastFree].life = end;
	}
	lastActiveIndex = std::max(lastLive, 0);
	elementRecountPending = false;
}

bool Simulation::IsWallBlocking(int x, int y, int t) const
{
	if (!InBounds(x, y))
	{
		return false;
	}
	int wall = wallMap[y / CELL][x / CELL];
	if (!wall)
	{
		return false;
	}
	std::uint32_t properties = t >= 0 && t < PT_NUM ? SimulationCatalog::Ref().elements[t].Properties : 0;
	switch (wall)
	{
	case WL_ALLOWGAS:
		return !(properties & TYPE_GAS);
	case WL_ALLOWENERGY:
		return !(properties & TYPE_ENERGY);
	case WL_ALLOWLIQUID:
		return !(properties & TYPE_LIQUID);
	case WL_ALLOWPOWDER:
		return !(properties & TYPE_PART);
	case WL_WALL:
	case WL_ALLOWAIR:
	case WL_WALLELEC:
		return true;
	case WL_EWALL:
		return elecMap[y / CELL][x / CELL] == 0;
	case WL_DETECT:
		return properties & TYPE_SOLID;
	}
	return false;
}

int Simulation::EvaluateMove(int t, int nx, int ny, int *occupant) const
{
	if (!InBounds(nx, ny))
	{
		return 0;
	}
	int r = pmap[ny][nx];
	if (r)
	{
		r = PMAP(ID(r), parts[ID(r)].type);
	}
	if (occupant)
	{
		*occupant = r;
	}
	if (t < 0 || t >= PT_NUM)
	{
		return 0;
	}
	const SimulationCatalog &catalog = SimulationCatalog::Ref();
	int occupantType = TYP(r);
	const Particle &other = parts[ID(r)];
	int result = catalog.canMove[t][occupantType];
	if (result == CANMOVE_BUILTIN)
	{
		switch (occupantType)
		{
		case PT_VOID:
		case PT_PVOD:
			if (occupantType == PT_PVOD && other.life != 10)
			{
				result = 0;
			}
			else if (!other.ctype)
			{
				result = 1;
			}
			else
			{
				// A void with a ctype swallows only that type, or with tmp bit 0 all others.
				result = (other.ctype == t) == bool(other.tmp & 1) ? 0 : 1;
			}
			break;
		case PT_LCRY:
			if (t == PT_PHOT)
			{
				result = other.life > 5 ? 2 : 0;
			}
			break;
		case PT_SWCH:
			if (t == PT_TRON)
			{
				return other.life >= 10 ? 2 : 0;
			}
			break;
		case PT_INVIS:
		{
			float limit = other.tmp > 0 ? float(other.tmp) : 4.0f;
			float blockPressure = pressure[ny / CELL][nx / CELL];
			result = blockPressure < -limit || blockPressure > limit ? 2 : 0;
			break;
		}
		case PT_GPMP:
			if (t == PT_PHOT)
			{
				result = other.life < 10 ? 2 : 0;
			}
			break;
		default:
			result = 1;
			break;
		}
	}
	int wall = wallMap[ny / CELL][nx / CELL];
	if (wall)
	{
		if (IsWallBlocking(nx, ny, t))
		{
			return 0;
		}
		if (wall == WL_EHOLE && !elecMap[ny / CELL][nx / CELL] &&
			!(catalog.elements[t].Properties & TYPE_SOLID) && !(catalog.elements[occupantType].Properties & TYPE_SOLID))
		{
			return 2;
		}
	}
	return result;
}

bool Simulation::IsSameTypeAt(int x, int y, int t) const
{
	if (!t)
	{
		return !pmap[y][x] && !photons[y][x];
	}
	if (t < 0 || t >= PT_NUM)
	{
		return false;
	}
	bool energy = SimulationCatalog::Ref().elements[t].Properties & TYPE_ENERGY;
	int entry = energy ? photons[y][x] : pmap[y][x];
	return entry && TYP(entry) == t;
}

int Simulation::FloodInstantSpark(int x, int y)
{
	auto instAtRest = [this](int cx, int cy) {
		int r = pmap[cy][cx];
		return r && TYP(r) == PT_INST && parts[ID(r)].life == 0;
	};
	auto wireCell = [this](int cx, int cy) {
		int r = pmap[cy][cx];
		if (!r)
		{
			return false;
		}
		int type = TYP(r);
		return type == PT_INST || (type == PT_SPRK && parts[ID(r)].ctype == PT_INST);
	};
	if (!InBounds(x, y) || !instAtRest(x, y))
	{
		return 1;
	}
	int result = 0;
	try
	{
		CoordStack &stack = CoordStack::Get();
		stack.Clear();
		stack.Push(x, y);
		while (stack.Size())
		{
			int x0, y0;
			stack.Pop(x0, y0);
			int x1 = x0;
			int x2 = x0;
			while (x1 >= 4 && instAtRest(x1 - 1, y0))
			{
				x1--;
			}
			while (x2 < 608 && instAtRest(x2 + 1, y0))
			{
				x2++;
			}
			for (int k = x1; k <= x2; k++)
			{
				if (CreateParticle(-1, k, y0, PT_SPRK, -1) != -1)
				{
					result = 1;
				}
			}
			// A one-cell span that meets a one-cell wire crossing it jumps over the crossing
			// row instead of running into the crossing wire.
			auto crossing = [&](int near, int far) {
				return x1 == x0 && x2 == x0 && wireCell(x0 - 1, near) && wireCell(x0, near) && wireCell(x0 + 1, near) &&
					wireCell(x0, far) && !wireCell(x0 - 1, far) && !wireCell(x0 + 1, far);
			};
			auto crossedFrom = [&](int k, int row) {
				return wireCell(k, row) && !wireCell(k - 1, row) && !wireCell(k + 1, row);
			};
			if (y0 > 4)
			{
				if (crossing(y0 - 1, y0 - 2))
				{
					if (instAtRest(x0, y0 - 2))
					{
						stack.Push(x0, y0 - 2);
					}
				}
				else
				{
					for (int k = x1; k <= x2; k++)
					{
						if (instAtRest(k, y0 - 1) && !(x1 < k && k < x2 && y0 < 379 && crossedFrom(k, y0 + 1)))
						{
							stack.Push(k, y0 - 1);
						}
					}
				}
			}
			if (y0 <= 378)
			{
				if (crossing(y0 + 1, y0 + 2))
				{
					if (instAtRest(x0, y0 + 2))
					{
						stack.Push(x0, y0 + 2);
					}
				}
				else
				{
					for (int k = x1; k <= x2; k++)
					{
						if (instAtRest(k, y0 + 1) && !(x1 < k && k < x2 && crossedFrom(k, y0 - 1)))
						{
							stack.Push(k, y0 + 1);
						}
					}
				}
			}
		}
	}
	catch (const std::exception &e)
	{
		std::cerr << e.what() << std::endl;
		return -1;
	}
	return result;
}

void Simulation::ApplyEdgeMode(int mode)
{
	if (mode != EDGE_VOID && mode != EDGE_SOLID && mode != EDGE_LOOP)
	{
		mode = EDGE_VOID;
	}
	edgeMode = mode;
	std::uint8_t wall = mode == EDGE_SOLID ? WL_WALL : 0;
	for (int x = 0; x < XCELLS; x++)
	{
		wallMap[0][x] = wall;
		wallMap[YCELLS - 1][x] = wall;
	}
	for (int y = 1; y < YCELLS - 1; y++)
	{
		wallMap[y][0] = wall;
		wallMap[y][XCELLS - 1] = wall;
	}
}

void Simulation::SetGravityFields(const GravityInput &in, const GravityOutput &out)
{
	gravityInput = in;
	if (gravitySolver)
	{
		gravitySolver->Exchange(gravityOutput, gravityInput, gravityInputDirty);
		gravityInputDirty = false;
	}
	// The exchange may have taken the grids.
	gravityInput = in;
	if (gravitySolver)
	{
		gravityOutput = out;
		gravityInputDirty = true;
		gravityWallChanged = true;
	}
}

void Simulation::EnableNewtonianGravity(bool enable)
{
	if (!enable && gravitySolver)
	{
		// Stops and joins the worker.
		gravitySolver.reset();
		gravityOutput = GravityOutput();
		gravityInputDirty = true;
	}
	else if (enable && !gravitySolver)
	{
		gravitySolver = std::make_unique<GravitySolver>();
		// The world keeps its input while the solver takes its own copy.
		GravityInput kept;
		kept.mass = gravityInput.mass;
		kept.mask = gravityInput.mask;
		gravitySolver->Exchange(gravityOutput, gravityInput, gravityInputDirty);
		gravityInputDirty = false;
		gravityInput.mass = kept.mass;
		gravityInput.mask = kept.mask;
	}
}

void Simulation::RebuildGravityMask()
{
	gravityInput.mask.Fill(0);
	CoordStack &stack = CoordStack::Get();
	stack.Clear();
	for (int x = 0; x < XCELLS; x++)
	{
		stack.Push(x, 0);
		stack.Push(x, YCELLS - 1);
	}
	for (int y = 1; y < YCELLS - 1; y++)
	{
		stack.Push(0, y);
		stack.Push(XCELLS - 1, y);
	}
	// Every block is marked once and pushes at most four neighbours, far below the
	// stack's capacity.
	while (stack.Size())
	{
		int x, y;
		stack.Pop(x, y);
		if (wallMap[y][x] == WL_GRAV || gravityInput.mask[y][x])
		{
			continue;
		}
		gravityInput.mask[y][x] = 0xFFFFFFFFU;
		if (x > 0)
		{
			stack.Push(x - 1, y);
		}
		if (x < XCELLS - 1)
		{
			stack.Push(x + 1, y);
		}
		if (y > 0)
		{
			stack.Push(x, y - 1);
		}
		if (y < YCELLS - 1)
		{
			stack.Push(x, y + 1);
		}
	}
}
