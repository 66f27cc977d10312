// The difference between two snapshots, from which either one is rebuilt from the other.
#pragma once
#include "common/RNG.h"
#include "simulation/Particle.h"
#include "simulation/Sign.h"
#include <json/json.h>
#include <cstdint>
#include <memory>
#include <vector>

class Snapshot;

// Runs of consecutive changed elements of one map. Floats are kept as their bits, and
// particles, portal particles and stickmen as the 32-bit words of their storage.
template<typename Item>
struct HunkList
{
	struct Hunk
	{
		// Index of the run's first element in its map.
		std::uint32_t offset;
		// Elements in the run; their pairs follow those of the hunks before it in pairs.
		std::uint32_t count;
	};

	struct Pair
	{
		Item older;
		Item newer;
	};

	std::vector<Hunk> hunks;
	std::vector<Pair> pairs;

	bool Empty() const
	{
		return hunks.empty();
	}
};

using WordHunks = HunkList<std::uint32_t>;
using ByteHunks = HunkList<std::uint8_t>;

// A plain value. A value compares by its bits: a float that turns into or out of NaN, or
// between +0 and -0, is a change, so that every delta rebuilds its snapshots exactly.
struct SnapshotDelta
{
	WordHunks pressure;
	WordHunks velocityX;
	WordHunks velocityY;
	WordHunks ambientHeat;
	// The slots both snapshots have, then the slots beyond that only one of them has (at
	// most one of the two lists is not empty).
	WordHunks particlesCommon;
	std::vector<Particle> olderOnlyParticles;
	std::vector<Particle> newerOnlyParticles;
	WordHunks gravityMass;
	WordHunks gravityMask;
	WordHunks gravityForceX;
	WordHunks gravityForceY;
	ByteHunks wallMap;
	ByteHunks elecMap;
	ByteHunks airBlockMap;
	ByteHunks heatBlockMap;
	WordHunks fanVelocityX;
	WordHunks fanVelocityY;
	WordHunks portalParticles;
	WordHunks wireless;
	WordHunks stickmen;
	// Each side of a flag that is false stays empty.
	bool signsChanged = false;
	std::vector<Sign> olderSigns;
	std::vector<Sign> newerSigns;
	bool frameCountChanged = false;
	std::uint64_t olderFrameCount = 0;
	std::uint64_t newerFrameCount = 0;
	bool rngStateChanged = false;
	RNG::State olderRngState{};
	RNG::State newerRngState{};
	bool authorsChanged = false;
	Json::Value olderAuthors;
	Json::Value newerAuthors;

	static std::unique_ptr<SnapshotDelta> FromSnapshots(const Snapshot &older, const Snapshot &newer);
	// The newer snapshot, rebuilt from the older one.
	std::unique_ptr<Snapshot> Forward(const Snapshot &older) const;
	// The older snapshot, rebuilt from the newer one.
	std::unique_ptr<Snapshot> Restore(const Snapshot &newer) const;
	// The same turned on the snapshot itself, with no second copy of it alive: the older
	// snapshot becomes the newer, or the newer the older. A delta that does not fit throws
	// std::out_of_range and leaves the snapshot as it was.
	void ForwardInPlace(Snapshot &older) const;
	void RestoreInPlace(Snapshot &newer) const;
};
