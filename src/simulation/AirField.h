// The settings, work maps and blocking maps of the air below the particles. The four air
// maps themselves belong to the world (SimulationState).
#pragma once
#include "simulation/SimulationConfig.h"
#include <cstdint>

class Simulation;

constexpr int AIR_ON = 0;
constexpr int AIR_PRESSUREOFF = 1;
constexpr int AIR_VELOCITYOFF = 2;
constexpr int AIR_OFF = 3;
constexpr int AIR_NOUPDATE = 4;
constexpr int NUM_AIRMODES = 5;

class AirField
{
public:
	Simulation &sim;
	int airMode = AIR_ON;
	// Kelvin; the edges of the heat map are held at it.
	float ambientAirTemp = 295.15f;
	float nextVelocityX[YCELLS][XCELLS];
	float nextVelocityY[YCELLS][XCELLS];
	float nextPressure[YCELLS][XCELLS];
	float nextAmbientHeat[YCELLS][XCELLS];
	// Non-zero where air cannot pass.
	std::uint8_t airBlockMap[YCELLS][XCELLS];
	// Bit 3 blocks heat; the values below it count insulating particles of this frame.
	std::uint8_t heatBlockMap[YCELLS][XCELLS];
	// kernel[j + 1][i + 1] for offsets -1..1, a normalised Gaussian.
	float kernel[3][3];

	// Zeroes the world's four air maps, the work maps and the blocking maps.
	explicit AirField(Simulation &sim);

	// The pressure and velocity step of one frame.
	void UpdateAir();
	// The heat step of one frame.
	void UpdateHeat();
	// Adds the particles' contribution to the blocking maps (after a paste without maps).
	void EstimateBlockMaps();
	// Zeroes pressure and both velocity maps; the ambient heat stays.
	void Clear();
};
