/*
 * Sets up an energy particle that feeds the Newtonian gravity input. Creation gives it a random
 * heading and lifetime; each update then limits its mass in tmp and writes it to the block it is
 * in, unless resist absorbs it first. The graphics use fixed values.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include <algorithm>
#include <cmath>

ELEMENT_NUMBER(GRVT, 177)

static int Element_GRVT_Update(UPDATE_FUNC_ARGS);
static int Element_GRVT_Graphics(GRAPHICS_FUNC_ARGS);
static void Element_GRVT_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_GRVT()
{
	Identifier = "DEFAULT_PT_GRVT";
	Name = "GRVT";
	Colour = 0x00EE76;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Collision = -0.99f;
	Hardness = 1;
	Weight = -1;
	HeatConduct = 61;
	Description = "Gravitons. Create Newtonian Gravity.";

	Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;

	Update = &Element_GRVT_Update;
	Graphics = &Element_GRVT_Graphics;
	OrderFreeGraphics = &Element_GRVT_Graphics;
	Create = &Element_GRVT_Create;

	// Without a changed tmp a graviton writes a mass of 7 * 0.2 = 1.4.
	DefaultProperties.tmp = 7;
}

// tmp is the graviton's mass, -100 to 100; it sets the Newtonian mass of its block, which
// solidified resist may swallow.
static int Element_GRVT_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	// The clamp has to come before the write below, as it keeps the block's mass between -20 and
	// 20.
	self.tmp = std::clamp(self.tmp, -100, 100);
	if (TYP(pmap[y][x]) == PT_RSSS && sim->rng.Chance(1, 5))
	{
		sim->RemoveParticle(i);
		// The particle is gone after this, so the function leaves before index i is used for the
		// mass.
		return 1;
	}
	// This assigns rather than adds: of several gravitons in one block, the last one updated
	// decides the mass.
	sim->gravityInput.mass[y / CELL][x / CELL] = float(self.tmp) * 0.2f;
	return 0;
}

static int Element_GRVT_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &, int &, int &, int &firea, int &firer, int &fireg, int &fireb)
{
	firea = 5;
	firer = 0;
	fireg = 250;
	fireb = 170;
	pixel_mode |= FIRE_BLEND;
	return 1;
}

// A drawn graviton flies off at speed 2 in a whole-degree direction and lives 250 to 449
// frames.
static void Element_GRVT_Create(Simulation *sim, int i, int, int, int, int)
{
	Particle &part = sim->parts[i];
	// The factor turns degrees into radians: 90 becomes about 1.5708.
	float angle = float(sim->rng.Between(0, 359)) * 0.01745328f;
	part.life = 250 + sim->rng.Between(0, 199);
	part.vx = 2.0f * std::cos(angle);
	part.vy = 2.0f * std::sin(angle);
}
