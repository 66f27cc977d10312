#include "simulation/AirField.h"
#include "simulation/Simulation.h"
#include <cmath>
#include <cstring>

AirField::AirField(Simulation &sim) : sim(sim)
{
	float sum = 0.0f;
	for (int j = -1; j <= 1; j++)
	{
		for (int i = -1; i <= 1; i++)
		{
			kernel[j + 1][i + 1] = std::exp(-2.0f * float(i * i + j * j));
			sum += kernel[j + 1][i + 1];
		}
	}
	float scale = 1.0f / sum;
	for (auto &row : kernel)
	{
		for (float &value : row)
		{
			value *= scale;
		}
	}
	std::memset(airBlockMap, 0, sizeof(airBlockMap));
	std::memset(heatBlockMap, 0, sizeof(heatBlockMap));
	std::memset(nextVelocityX, 0, sizeof(nextVelocityX));
	std::memset(nextVelocityY, 0, sizeof(nextVelocityY));
	std::memset(nextPressure, 0, sizeof(nextPressure));
	std::memset(nextAmbientHeat, 0, sizeof(nextAmbientHeat));
	std::memset(sim.velocityX, 0, sizeof(sim.velocityX));
	std::memset(sim.velocityY, 0, sizeof(sim.velocityY));
	std::memset(sim.pressure, 0, sizeof(sim.pressure));
	std::memset(sim.ambientHeat, 0, sizeof(sim.ambientHeat));
}

void AirField::Clear()
{
	std::memset(sim.pressure, 0, sizeof(sim.pressure));
	std::memset(sim.velocityY, 0, sizeof(sim.velocityY));
	std::memset(sim.velocityX, 0, sizeof(sim.velocityX));
}
