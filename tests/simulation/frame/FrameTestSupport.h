// Helpers of the frame tests: placing particles, stepping frames and a hash of the world.
#pragma once
#include "../SimulationTestSupport.h"
#include "simulation/ParticleMath.h"
#include <cstdint>
#include <cstring>

// FNV-1a over every slot up to lastActiveIndex, both particle maps, the air maps, the
// wall charge and the generator state: two worlds with the same hash are the same world
// as far as the frame step is concerned.
inline std::uint64_t WorldHash(const Simulation &sim)
{
	std::uint64_t hash = 1469598103934665603ULL;
	auto add = [&hash](const void *data, std::size_t size) {
		auto bytes = static_cast<const unsigned char *>(data);
		for (std::size_t k = 0; k < size; k++)
		{
			hash = (hash ^ bytes[k]) * 1099511628211ULL;
		}
	};
	add(&sim.lastActiveIndex, sizeof(sim.lastActiveIndex));
	add(sim.parts, sizeof(Particle) * std::size_t(sim.lastActiveIndex + 1));
	add(sim.pmap, sizeof(sim.pmap));
	add(sim.photons, sizeof(sim.photons));
	add(sim.pressure, sizeof(sim.pressure));
	add(sim.velocityX, sizeof(sim.velocityX));
	add(sim.velocityY, sizeof(sim.velocityY));
	add(sim.ambientHeat, sizeof(sim.ambientHeat));
	add(sim.elecMap, sizeof(sim.elecMap));
	RNG::State state = sim.rng.GetState();
	add(state.data(), sizeof(state));
	return hash;
}

class FrameTest : public WorldTest
{
protected:
	// A particle of type t exactly at cell (x, y); fails the test when it cannot be made.
	int Add(int t, int x, int y)
	{
		int i = sim->CreateParticle(-3, x, y, t, -1);
		EXPECT_GE(i, 0) << "could not create type " << t << " at " << x << ", " << y;
		return i;
	}

	void Fill(int t, int x1, int y1, int x2, int y2)
	{
		for (int y = y1; y <= y2; y++)
		{
			for (int x = x1; x <= x2; x++)
			{
				Add(t, x, y);
			}
		}
	}

	// Whole frames through the frame driver.
	void Frames(int count)
	{
		for (int k = 0; k < count; k++)
		{
			sim->UpdateUpTo(MAX_PARTS);
		}
	}

	int TypeAt(int x, int y) const
	{
		return TYP(sim->pmap[y][x]);
	}

	int Count(int t) const
	{
		int count = 0;
		for (int i = 0; i <= sim->lastActiveIndex; i++)
		{
			if (sim->parts[i].type == t)
			{
				count++;
			}
		}
		return count;
	}

	// A record whose particles keep their velocity: no gravity, loss, air or diffusion.
	void MakeInert(int t)
	{
		Element &element = catalog.elements[t];
		element.Gravity = 0.0f;
		element.NewtonianGravity = 0.0f;
		element.Loss = 1.0f;
		element.Advection = 0.0f;
		element.AirDrag = 0.0f;
		element.AirLoss = 1.0f;
		element.Diffusion = 0.0f;
		element.HotAir = 0.0f;
	}
};
