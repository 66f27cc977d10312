// Helpers of the tests of the second half's elements (117 to 193): sparks of a given age
// and the element hooks as the engine calls them.
#pragma once
#include "../first/FirstHalfTestSupport.h"
#include "simulation/ElementHooks.h"

class SecondHalfTest : public FirstHalfTest
{
protected:
	// A spark in a conductor of the given type at (x, y), of the given life.
	int Spark(int conductor, int x, int y, int life)
	{
		int i = Add(conductor, x, y);
		sim->ChangeParticleType(i, x, y, PT_SPRK);
		sim->parts[i].ctype = conductor;
		sim->parts[i].life = life;
		return i;
	}

	// As SeedWhere, over generator states spread across both words, so that the first
	// draws cover their whole range.
	void SeedSpread(const std::function<bool(RNG &)> &wanted)
	{
		for (std::uint64_t s = 1; s < 4000000; s++)
		{
			RNG::State state{ s * 0x9E3779B97F4A7C15ULL, s ^ 0xD1B54A32D192ED03ULL };
			RNG probe(state);
			if (wanted(probe))
			{
				sim->rng.SetState(state);
				return;
			}
		}
		ADD_FAILURE() << "no generator state gives the wanted draws";
	}

	int Filter(const Particle &filter, int wavelengths)
	{
		EXPECT_NE(Element_FILT_ApplyFilter, nullptr);
		return Element_FILT_ApplyFilter(sim.get(), filter, wavelengths);
	}
};
