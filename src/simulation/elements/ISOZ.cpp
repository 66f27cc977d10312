/*
 * Sets up a radioactive liquid that freezes into ISZS below 160 K. Its update, also used by that
 * solid, passes two random tests, the second weighted by how negative the pressure is, and then
 * turns the particle into a photon with a random direction and speed.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/ISOZ.h"
#include <cmath>

ELEMENT_NUMBER(ISOZ, 107)

void Element::Element_ISOZ()
{
	Identifier = "DEFAULT_PT_ISOZ";
	Name = "ISOZ";
	Colour = 0xAA30D0;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 2;
	Hardness = 0;
	Weight = 24;
	HeatConduct = 29;
	Description = "Isotope-Z. Radioactive liquid, decays into photons when touching PHOT or under negative pressure.";

	Properties = TYPE_LIQUID | PROP_PHOTPASS | PROP_NEUTPENETRATE;
	LowTemperature = 160.0f;
	LowTemperatureTransition = PT_ISZS;

	Update = &Element_ISOZ_Update;

	DefaultProperties.temp = 293.15f;
}

// Decay into a photon, which needs negative pressure; shared with ISZS.
int Element_ISOZ_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	if (!sim->rng.Chance(1, 200))
	{
		return 0;
	}
	// Pressure -5 gives n = 20, a chance of 20 in 1000; with the 1 in 200 above, that is one decay
	// in 10000 updates.
	int n = FloatToInt(-4.0f * sim->pressure[y / CELL][x / CELL], -1);
	if (n < 0 || !sim->rng.Chance(n, 1000))
	{
		return 0;
	}
	// Passing i reuses this particle's own slot for the photon. On a negative result the velocity
	// is left untouched.
	if (sim->CreateParticle(i, x, y, PT_PHOT, -1) < 0)
	{
		return 0;
	}
	// The speed comes out between about 1.01 and 2.80.
	float speed = float(sim->rng.Between(128, 355)) * 0.007874016f;
	float angle = float(sim->rng.Between(0, 359)) * 0.01745328f;
	parts[i].vx = std::cos(angle) * speed;
	parts[i].vy = std::sin(angle) * speed;
	return 0;
}
