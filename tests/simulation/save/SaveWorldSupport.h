// Helpers of the capture and paste tests: a world fixture that places particles and finds
// them again by cell, and hand-made saves.
#pragma once
#include "client/save/SaveTestSupport.h"
#include "simulation/SimulationTestSupport.h"
#include "client/save/GameSave.h"
#include "simulation/AirField.h"
#include <memory>

class SaveWorldTest : public WorldTest
{
protected:
	// A forced particle of the type at the cell; its slot.
	int Place(Simulation &world, int type, int x, int y)
	{
		int i = world.CreateParticle(-3, x, y, type, 0);
		EXPECT_GE(i, 0) << "type " << type << " at " << x << "," << y;
		return i;
	}

	int Place(int type, int x, int y)
	{
		return Place(*sim, type, x, y);
	}

	// A SOAP chain of count particles from (x, y) rightwards, each bonded to the next (ctype
	// bit 2, tmp) and to the one before (bit 4, tmp2); slots gets their slots in chain order.
	void PlaceSoapChain(int x, int y, int *slots, int count)
	{
		for (int k = 0; k < count; k++)
		{
			slots[k] = Place(PT_SOAP, x + k, y);
		}
		for (int k = 0; k < count; k++)
		{
			Particle &part = sim->parts[slots[k]];
			if (k < count - 1)
			{
				part.ctype |= 2;
				part.tmp = slots[k + 1];
			}
			if (k > 0)
			{
				part.ctype |= 4;
				part.tmp2 = slots[k - 1];
			}
		}
	}

	// The particle of the world's maps at the cell (photons first when energy is asked
	// for), null when there is none.
	static const Particle *At(const Simulation &world, int x, int y, bool energy = false)
	{
		int entry = energy ? world.photons[y][x] : world.pmap[y][x];
		return entry ? &world.parts[ID(entry)] : nullptr;
	}

	static int CountType(const Simulation &world, int type)
	{
		int count = 0;
		for (int i = 0; i <= world.lastActiveIndex; i++)
		{
			if (world.parts[i].type == type)
			{
				count++;
			}
		}
		return count;
	}

	std::unique_ptr<GameSave> CaptureWorld(bool includePressure)
	{
		return sim->CaptureSave(includePressure, Rect(0, 0, XRES, YRES));
	}

	// The save after a trip through the file format.
	static std::unique_ptr<GameSave> ThroughFile(const GameSave &save)
	{
		auto [newer, bytes] = save.Serialise();
		EXPECT_FALSE(bytes.empty());
		return savetest::Parse(bytes);
	}
};
