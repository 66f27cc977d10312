#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/StructProperty.h"
#include "simulation/elements/Explosives.h"

ELEMENT_NUMBER(BANG, 139)

static int Element_BANG_Update(UPDATE_FUNC_ARGS);

void Element::Element_BANG()
{
	Identifier = "DEFAULT_PT_BANG";
	Name = "TNT";
	Colour = 0xC05050;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 88;
	Description = "TNT, explodes all at once.";

	Properties = TYPE_SOLID | PROP_NEUTPENETRATE;

	Update = &Element_BANG_Update;
}

namespace
{
	// The frame number as a particle field, to tell the frame a block was flagged in.
	int FrameStamp(const Simulation *sim)
	{
		return int(std::uint32_t(sim->frameCount));
	}
}

// tmp is the stage: 0 waiting, 1 lit, 2 flagged (tmp2 holds the frame), 3 going off. A lit
// particle flags its whole block at once; every flagged particle waits for the next frame
// and then for one more, so that the block, whichever particle was lit and whatever order
// its particles update in, goes off in one frame.
static int Element_BANG_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	switch (self.tmp)
	{
	case 0:
		if (self.temp >= 673.0f || VisitNeighbours(pmap, x, y, 1, [](int, int, int r) { return IgnitesExplosive(TYP(r)); }))
		{
			self.tmp = 1;
		}
		return 0;
	case 1:
		if (pmap[y][x] == PMAP(i, PT_BANG))
		{
			sim->FloodProperty(x, y, AccessProperty{ FIELD_TMP2, FrameStamp(sim) });
			sim->FloodProperty(x, y, AccessProperty{ FIELD_TMP, 2 });
		}
		self.tmp = 2;
		self.tmp2 = FrameStamp(sim);
		return 0;
	case 2:
		if (self.tmp2 != FrameStamp(sim))
		{
			self.tmp = 3;
		}
		return 0;
	}
	if (self.tmp < 3)
	{
		return 0;
	}
	sim->pressure[y / CELL][x / CELL] += 0.5f;
	self.tmp = 0;
	float temp = self.temp;
	if (sim->rng.Chance(1, 3))
	{
		int type = sim->rng() & 1 ? PT_SMKE : PT_FIRE;
		int j = sim->CreateParticle(i, x, y, type, -1);
		if (j >= 0)
		{
			if (type == PT_SMKE)
			{
				parts[j].life = sim->rng.Between(500, 549);
			}
			parts[j].temp = ClampFloat(temp + 2226.6f, 0.0f, MAX_TEMP);
		}
	}
	else if (sim->rng.Chance(1, 15))
	{
		int j = sim->CreateParticle(i, x, y, PT_EMBR, -1);
		if (j >= 0)
		{
			Particle &ember = parts[j];
			ember.tmp = 0;
			ember.life = 50;
			ember.temp = ClampFloat(temp + 3059.85f, 0.0f, MAX_TEMP);
			ember.vx = float(sim->rng.Between(-10, 10));
			ember.vy = float(sim->rng.Between(-10, 10));
		}
	}
	else
	{
		sim->RemoveParticle(i);
	}
	return 1;
}
