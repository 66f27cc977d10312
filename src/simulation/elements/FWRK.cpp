#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/Explosives.h"
#include <algorithm>
#include <cmath>

ELEMENT_NUMBER(FWRK, 98)

static int Element_FWRK_Update(UPDATE_FUNC_ARGS);

void Element::Element_FWRK()
{
	Identifier = "DEFAULT_PT_FWRK";
	Name = "FWRK";
	Colour = 0x666666;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.95f;
	Gravity = 0.4f;
	Falldown = 1;
	Hardness = 1;
	Weight = 97;
	HeatConduct = 100;
	Description = "Original version of fireworks, activated by heat/neutrons.";

	Properties = TYPE_PART | PROP_LIFE_DEC;

	Update = &Element_FWRK_Update;
}

namespace
{
	// Lights the firework: a kick against gravity, spread in strength and sideways.
	void Launch(Simulation *sim, Particle &self, int x, int y)
	{
		Vec2<float> gravity = FireworkLaunchGravity(sim, PT_FWRK, x, y);
		float gx = gravity.x;
		float gy = gravity.y;
		float largest = std::max(std::fabs(gx), std::fabs(gy));
		// Without any gravity (the record's Gravity 0 and no field) there is no direction
		// to launch against: the firework rises nowhere and bursts where it stands.
		bool directed = largest > 0.0f;
		if (directed)
		{
			int ux = FloatToInt(float(x) - gx / largest + 0.5f, -1);
			int uy = FloatToInt(float(y) - gy / largest + 0.5f, -1);
			if (!InGrid(ux, uy) || sim->EvaluateMove(PT_FWRK, ux, uy) == CANMOVE_BOUNCE)
			{
				return;
			}
		}
		float a = float(sim->rng.Between(-100, 100));
		float b = float(sim->rng.Between(-100, 100));
		self.life = sim->rng.Between(18, 27);
		self.ctype = 0;
		if (!directed)
		{
			return;
		}
		float s = 15.0f / std::sqrt(gx * gx + gy * gy);
		float spreadX = (a * gx) * 0.002f + gx;
		float spreadY = (a * gy) * 0.002f + gy;
		float nx = spreadX - (spreadY * b) * 0.005f;
		float ny = (nx * b) * 0.005f + spreadY;
		self.vx -= nx * s;
		self.vy -= ny * s;
	}
}

// life 0 is unlit; after the launch it counts down and the update that finds 1 or 2
// bursts the firework.
static int Element_FWRK_Update(Simulation *sim, int i, int x, int y, int surround_space, int, Particle *parts, int (*)[XRES])
{
	Particle &self = parts[i];
	if (!self.life)
	{
		bool lit = false;
		if (surround_space && self.temp > 400.0f)
		{
			lit = sim->rng.Chance(FloatToInt(self.temp * 0.025f + 9.0f, -1), 100000);
		}
		if (lit || self.ctype == 1)
		{
			Launch(sim, self, x, y);
		}
		return 0;
	}
	if (self.life == 1 || self.life == 2)
	{
		int red = sim->rng.Between(11, 255);
		int green = sim->rng.Between(11, 255);
		int blue = sim->rng.Between(11, 255);
		return FireworkBurst(sim, i, x, y, red << 16 | green << 8 | blue);
	}
	if (self.life >= 45)
	{
		self.life = 0;
	}
	return 0;
}
