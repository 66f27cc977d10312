/*
 * Snow is a light powder that reacts with salt and salt water: at odds of 1 in 333 per such
 * neighbour visited, both particles become salt water. The update first cools snow of one
 * particular ctype, then scans the neighbours, and returns 1 if the snow was lost in the change.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(SNOW, 16)

static int Element_SNOW_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES]);

void Element::Element_SNOW()
{
	Identifier = "DEFAULT_PT_SNOW";
	Name = "SNOW";
	Colour = 0xC0E0FF;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.7f;
	AirDrag = 0.01f;
	AirLoss = 0.96f;
	Loss = 0.9f;
	Collision = -0.1f;
	Gravity = 0.05f;
	Diffusion = 0.01f;
	HotAir = -0.00005f;
	Falldown = 1;
	Hardness = 20;
	PhotonReflectWavelengths = 0x03FFFFFF;
	HeatConduct = 46;
	LatentHeat = 1095;
	Description = "Light particles. Created when ICE breaks under pressure.";

	Properties = TYPE_PART | PROP_NEUTPASS;
	CarriesTypeIn = 0x4; // ctype: the element the snow melts into
	// The update loop melts snow into its ctype.
	HighTemperature = 252.05f;
	HighTemperatureTransition = ST;

	Update = &Element_SNOW_Update;

	DefaultProperties.temp = 265.15f;
}

static int Element_SNOW_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	// Snow holding PT_FRZW loses one degree per update, which works against warming from outside;
	// the clamp bounds the result.
	if (parts[i].ctype == PT_FRZW)
	{
		parts[i].temp = ClampTemperature(parts[i].temp - 1.0f);
	}
	auto visit = [&](int dx, int dy, int r) {
		if ((TYP(r) == PT_SALT || TYP(r) == PT_SLTW) && sim->rng.Chance(1, 333))
		{
			// The snow changes first: if that loses it, the visit ends with the neighbour still
			// unchanged.
			if (sim->ChangeParticleType(i, x, y, PT_SLTW))
			{
				return true;
			}
			sim->ChangeParticleType(ID(r), x + dx, y + dy, PT_SLTW);
		}
		return false;
	};
	if (VisitNeighbours(pmap, x, y, 1, visit))
	{
		return 1;
	}
	return 0;
}
