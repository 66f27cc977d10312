// Shared set-up of the simulation tests: the one catalog of the process and a fresh world.
#pragma once
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <gtest/gtest.h>
#include <memory>

// The catalog is a process-wide singleton: every test of this executable shares it.
// Tests that change records or the movement table restore them in their TearDown.
inline SimulationCatalog &TestCatalog()
{
	static std::unique_ptr<SimulationCatalog> catalog;
	if (!SimulationCatalog::Exists())
	{
		catalog = std::make_unique<SimulationCatalog>();
	}
	return SimulationCatalog::Ref();
}

// A fresh world with a fixed generator state; the catalog's records are restored after
// every test.
class WorldTest : public ::testing::Test
{
protected:
	SimulationCatalog &catalog = TestCatalog();
	std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();

	void SetUp() override
	{
		sim->rng.SetState({ 0x12345678ULL, 614 });
	}

	void TearDown() override
	{
		const ElementTable &table = GetElements();
		std::copy(table.begin(), table.end(), catalog.elements.begin());
		catalog.InitCanMove();
	}

	int CountLive() const
	{
		int count = 0;
		for (int i = 0; i <= sim->lastActiveIndex; i++)
		{
			if (sim->parts[i].type)
			{
				count++;
			}
		}
		return count;
	}
};
