/*
 * Makes a powder that waits for a flame, shoots off against gravity and bursts into coloured
 * embers. The stage is kept in tmp and only moves forward, while life times the rise. The launch
 * direction and the burst are separate functions that take the type or colour, so other fireworks
 * can share them.
 */
#include "simulation/ElementCommon.h"
#include "graphics/renderer/Renderer.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/Explosives.h"
#include <algorithm>
#include <cmath>

ELEMENT_NUMBER(FIRW, 69)

static int Element_FIRW_Update(UPDATE_FUNC_ARGS);
static int Element_FIRW_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_FIRW()
{
	Identifier = "DEFAULT_PT_FIRW";
	Name = "FIRW";
	Colour = 0xFFA040;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = 0.2f;
	AirDrag = 0.01f;
	AirLoss = 0.96f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.1f;
	Falldown = 1;
	Weight = 55;
	HeatConduct = 70;
	Description = "Fireworks! Colorful, set off by fire.";

	Properties = TYPE_PART | PROP_LIFE_DEC;

	Update = &Element_FIRW_Update;
	Graphics = &Element_FIRW_Graphics;
	OrderFreeGraphics = &Element_FIRW_Graphics;
}

Vec2<float> FireworkLaunchGravity(Simulation *sim, int t, int x, int y)
{
	float strength = SimulationCatalog::Ref().elements[t].Gravity;
	Vec2<float> gravity = sim->GravityAt(x, y, strength, 1.0f);
	// Compares squared length, so a field weaker than about 0.03 counts as none. The push scales
	// with the element's Gravity, so a Gravity of zero can still return a zero vector.
	if (gravity.x * gravity.x + gravity.y * gravity.y < 0.001f)
	{
		float angle = float(sim->rng.Between(0, 6283)) * 0.001f;
		gravity.x += std::sin(angle) * strength * 0.5f;
		gravity.y += std::cos(angle) * strength * 0.5f;
	}
	return gravity;
}

int FireworkBurst(Simulation *sim, int i, int x, int y, int colour)
{
	const Particle &self = sim->parts[i];
	for (int spark = 0; spark < 40; spark++)
	{
		int j = sim->CreateParticle(-3, x, y, PT_EMBR, -1);
		// A failed creation only costs that ember; the pressure and the removal below still
		// happen.
		if (j < 0)
		{
			continue;
		}
		float speed = float(sim->rng.Between(40, 99)) * 0.05f;
		float angle = float(sim->rng.Between(0, 6283)) * 0.001f;
		Particle &ember = sim->parts[j];
		ember.vx = std::cos(angle) * speed + self.vx * 0.5f;
		ember.vy = std::sin(angle) * speed + self.vy * 0.5f;
		ember.ctype = colour;
		ember.tmp = 1;
		ember.life = sim->rng.Between(70, 109);
		ember.temp = float(sim->rng.Between(5750, 6249));
		ember.dcolour = self.dcolour;
	}
	sim->pressure[y / CELL][x / CELL] += 8.0f;
	// Comes last because the loop reads the velocity and decoration through a reference to this
	// particle.
	sim->RemoveParticle(i);
	return 1;
}

// tmp: 0 waiting for fire, 1 rising while life counts down, 2 bursting into embers.
static int Element_FIRW_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	if (self.tmp <= 0)
	{
		for (int rx = -1; rx <= 1; rx++)
		{
			for (int ry = -1; ry <= 1; ry++)
			{
				int rt = TYP(pmap[y + ry][x + rx]);
				if ((!rx && !ry) || (rt != PT_FIRE && rt != PT_THDR && rt != PT_PLSM))
				{
					continue;
				}
				Vec2<float> gravity = FireworkLaunchGravity(sim, PT_FIRW, x, y);
				float gx = gravity.x;
				float gy = gravity.y;
				self.tmp = 1;
				self.life = sim->rng.Between(20, 29);
				// Without any gravity there is no direction to launch against: the
				// firework stays where it is and bursts there.
				float magnitude = std::sqrt(gx * gx + gy * gy);
				if (magnitude > 0.0f)
				{
					// Dividing by the magnitude makes the launch independent of field strength: a
					// life of 25 gives a kick of 9, so a longer fuse also flies faster.
					float speed = float(self.life + 20) * 0.2f / magnitude;
					self.vx -= gx * speed;
					self.vy -= gy * speed;
				}
				// Stops at the first flame found, so several flames don't add up to several
				// launches.
				return 0;
			}
		}
		return 0;
	}
	if (self.tmp == 1)
	{
		if (self.life <= 0)
		{
			// The burst itself follows on the next update.
			self.tmp = 2;
		}
		else
		{
			self.flags &= ~FLAG_STAGNANT;
		}
		return 0;
	}
	// The tables must exist before the size is read, as an empty one would give index -1.
	Renderer::BuildColourTables();
	const auto &colours = Renderer::fireworksGradient;
	// In a table of 100 entries, rolls from 99 to 199 would all take the last one.
	int entry = std::min(sim->rng.Between(0, 199), int(colours.size()) - 1);
	return FireworkBurst(sim, i, x, y, int(colours[entry].Pack() & 0xFFFFFF));
}

static int Element_FIRW_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &, int &, int &, int &, int &, int &, int &)
{
	if (cpart->tmp > 0)
	{
		pixel_mode |= PMODE_GLOW;
	}
	return 0;
}
