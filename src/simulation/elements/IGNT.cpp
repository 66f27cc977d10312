/*
 * Sets up a cord that burns from cell to cell. An unlit cell only watches its neighbours and sets
 * tmp to 1 once one of them can light it; from the next update on it throws out embers or fire and
 * uses up its life. Life is thus both the burning time and the signal to the next cell.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/Explosives.h"

ELEMENT_NUMBER(IGNT, 140)

static int Element_IGNT_Update(UPDATE_FUNC_ARGS);

void Element::Element_IGNT()
{
	Identifier = "DEFAULT_PT_IGNT";
	Name = "IGNC";
	Colour = 0xC0B050;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 88;
	Description = "Ignition cord. Burns slowly with fire and sparks.";

	Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_KILL | PROP_SPARKSETTLE;

	HighTemperature = 673.0f;
	HighTemperatureTransition = PT_FIRE;

	Update = &Element_IGNT_Update;

	// PROP_LIFE_DEC is not set, so an unlit cell keeps these 3 steps until the update spends them.
	DefaultProperties.life = 3;
}

// tmp 0 unlit, 1 burning: a burning cell throws embers and fire around it for its life
// and lights the next cells of the cord as it burns out.
static int Element_IGNT_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	if (self.tmp == 0)
	{
		bool lit = VisitNeighbours(pmap, x, y, 1, [parts](int, int, int r) {
			int type = TYP(r);
			// A cord cell lights its neighbours only at life 1. From 3 it takes two burning
			// updates to get there, which delays the flame at each cell.
			return IgnitesExplosive(type) || (type == PT_IGNT && parts[ID(r)].life == 1);
		});
		if (lit)
		{
			self.tmp = 1;
		}
		return 0;
	}
	// This leaves spent cells alone, so life is never counted below 0 here.
	if (self.tmp != 1 || self.life <= 0)
	{
		return 0;
	}
	int kind = int(sim->rng.Next() % 3);
	int dy = sim->rng.Between(-1, 1);
	int dx = sim->rng.Between(-1, 1);
	// Two of the three remainders give an ember and the third gives fire.
	if (kind < 2)
	{
		int j = sim->CreateParticle(-1, x + dx, y + dy, PT_EMBR, -1);
		// A negative index means that no particle was created, so there is nothing to set up.
		if (j >= 0)
		{
			Particle &ember = parts[j];
			ember.tmp = 0;
			ember.life = 30;
			ember.vx = float(sim->rng.Between(-10, 10));
			ember.vy = float(sim->rng.Between(-10, 10));
			// Embers leave 126.85 degrees hotter than the cord, capped at MAX_TEMP.
			ember.temp = ClampFloat(self.temp + 126.85f, 0.0f, MAX_TEMP);
		}
	}
	else
	{
		sim->CreateParticle(-1, x + dx, y + dy, PT_FIRE, -1);
	}
	self.life--;
	return 0;
}
