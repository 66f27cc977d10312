// The record of one stick figure: the head is a particle, the legs are points kept here.
#pragma once
#include <cstdint>

constexpr int MAX_FIGHTERS = 100;

// A plain value: snapshots copy all 102 records of a world.
struct Stickman
{
	// Bits: 1 left, 2 right, 4 up, 8 down (use the element).
	std::uint8_t command;
	// The command as it was when left or right was last released: the facing direction.
	std::uint8_t previousCommand;
	// Element type that the figure shoots or places; written into the head's ctype.
	int element;
	// Knee 1, foot 1, knee 2, foot 2, each as current x, current y, previous x, previous y.
	float legPoints[16];
	// x and y of knee 1, foot 1, knee 2, foot 2; consumed by every Verlet step.
	float legAccelerations[8];
	std::uint8_t spawned;
	// Steps since the element was last used.
	std::uint32_t frameCount;
	bool rocketBoots;
	bool fan;
	// Slot of the spawn-point particle, -1 when none.
	int spawnPoint;
};
