// What the status line shows about one cell.
#pragma once
#include "simulation/Particle.h"

struct SimulationSample
{
	// Type 0 when the cell is empty.
	Particle particle;
	int particleIndex;
	int positionX;
	int positionY;
	float airPressure;
	float airTemperature;
	float airVelocityX;
	float airVelocityY;
	int wallType;
	// The Newtonian force of the block; 0 while Newtonian gravity is off.
	float gravityX;
	float gravityY;
	int particleCount;
	bool insideWorld;
};
