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

// Bit of heatBlockMap that stops heat; the values below it count insulating particles.
constexpr std::uint8_t HEAT_BLOCKED = 8;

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
	// HEAT_BLOCKED where heat cannot pass; the values below it count the insulating
	// particles of this frame.
	std::uint8_t heatBlockMap[YCELLS][XCELLS];
	// kernel[j + 1][i + 1] for offsets -1..1, a normalised Gaussian.
	float kernel[3][3];

	// Zeroes the world's four air maps, the work maps and the blocking maps.
	explicit AirField(Simulation &sim);

	// The pressure and velocity step of one frame: the five stages below in order, none
	// of them under AIR_NOUPDATE or while the air is still.
	void UpdateAir();
	// Pressure and velocity are +0.0 everywhere and no fan blows: every stage of the step
	// would give +0.0 again.
	bool IsStill() const;
	// Damps pressure and velocity in the two outermost rows and columns; corners twice.
	void DampEdges();
	// Stops the air on both sides of every blocking block.
	void StopAirAtWalls();
	// Builds pressure from the divergence of the velocity.
	void ApplyDivergence();
	// Accelerates the air down the pressure gradient, then stops it at walls again.
	void ApplyPressureGradient();
	// Smooths the three maps, carries the velocity along itself, adds the fans, clamps
	// to [-256, 256] (NaN becomes 256), applies airMode and installs the result.
	void SmoothAndAdvect();

	// The heat step of one frame; runs under every airMode.
	void UpdateHeat();
	// Adds the particles' contribution to the blocking maps (after a paste without maps).
	void EstimateBlockMaps();
	// Zeroes pressure and both velocity maps; the ambient heat stays.
	void Clear();

private:
	// The block the air that arrives at (x, y) comes from, (x - dx * 0.7, y - dy * 0.7),
	// shortened to the last block before a blocking one on the way when the move spans
	// more than one block. blocked(y, x) tests a block.
#ifdef __SSE2__
	// The carry of SmoothAndAdvect for blocks x..x + 3 of row y at once, bit for bit the
	// scalar result; false, with nothing written, when one of them needs the scalar way
	// (a blocking block or fan, a traced path, a source near the edge).
	bool AdvectFour(int y, int x, bool keepVelocity, bool keepPressure);
#endif
	template<typename Blocked>
	static void TraceSource(int x, int y, float dx, float dy, Blocked blocked, float &tx, float &ty);
};
