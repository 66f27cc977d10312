// Helpers of the tests of the elements 117 to 156: sparks of a given age and the
// element hooks as the engine calls them.
#pragma once
#include "../middle/MiddleTestSupport.h"
#include "simulation/ElementHooks.h"

class SecondHalfTest : public MiddleTest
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

	int Filter(const Particle &filter, int wavelengths)
	{
		EXPECT_NE(Element_FILT_ApplyFilter, nullptr);
		return Element_FILT_ApplyFilter(sim.get(), filter, wavelengths);
	}
};
