// A full copy of the state of a world that undo returns to.
#pragma once
#include "common/RNG.h"
#include "common/ZeroPagesAllocator.h"
#include "simulation/Particle.h"
#include "simulation/Sign.h"
#include "simulation/Stickman.h"
#include <json/json.h>
#include <cstdint>
#include <vector>

// Maps of blocks hold YCELLS rows of XCELLS values, row after row. A snapshot built by
// Simulation::CreateSnapshot holds every map whole; a default-constructed one is empty.
class Snapshot
{
public:
	std::vector<float> pressure;
	std::vector<float> velocityX;
	std::vector<float> velocityY;
	std::vector<float> ambientHeat;
	// Slots 0 to the world's lastActiveIndex.
	std::vector<Particle> particles;
	std::vector<float> gravityForceX;
	std::vector<float> gravityForceY;
	std::vector<float> gravityMass;
	std::vector<std::uint32_t> gravityMask;
	std::vector<std::uint8_t> wallMap;
	std::vector<std::uint8_t> elecMap;
	std::vector<std::uint8_t> airBlockMap;
	std::vector<std::uint8_t> heatBlockMap;
	std::vector<float> fanVelocityX;
	std::vector<float> fanVelocityY;
	// Channel by channel, side by side, entry by entry. Portals are mostly empty, and the
	// empty entries of this table and of its copies take no memory.
	std::vector<Particle, ZeroPagesAllocator<Particle>> portalParticles;
	// Per channel the signal of the current and of the next frame.
	std::vector<std::int32_t> wireless;
	// The fighters, then the second and the first stickman. Their filler bytes are zero, so
	// that equal records hash and diff alike.
	std::vector<Stickman> stickmen;
	std::vector<Sign> signs;
	std::uint64_t frameCount = 0;
	RNG::State rngState{};
	// The authorship record of the save being edited; the undo history fills it.
	Json::Value authors;

	Snapshot() = default;
	Snapshot(const Snapshot &) = default;
	Snapshot &operator=(const Snapshot &) = default;
	virtual ~Snapshot() = default;

	// 32-bit FNV-1a over the bytes of every map, the particles, the portals, the wireless
	// table and the stickmen, then the frame count and the generator state. Signs and
	// authors are not covered.
	std::uint32_t Hash() const;
};
