#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include <array>
#include <cmath>

ELEMENT_NUMBER(WATR, 2)

static int Element_WATR_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES]);

void Element::Element_WATR()
{
	Identifier = "DEFAULT_PT_WATR";
	Name = "WATR";
	Colour = 0x2030D0;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 2;
	Hardness = 20;
	Weight = 30;
	HeatConduct = 29;
	LatentHeat = 7500;
	Description = "Water. Conducts electricity, freezes, and extinguishes fires.";

	Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_PHOTPASS | PROP_NEUTPASS | PROP_LIFE_DEC;
	LowTemperature = 273.15f;
	LowTemperatureTransition = PT_ICEI;
	HighTemperature = 373.0f;
	HighTemperatureTransition = PT_WTRV;

	Update = &Element_WATR_Update;
	// Water reacts with none of its own kind.
	QuietAmongOwnKind = &Element_WATR_Update;

	DefaultProperties.temp = 293.15f;
}

// Neighbour types water reacts with. Water among anything else changes nothing and draws
// nothing, so the common case is one branch-free read of the 3x3 block (its own cell included:
// a false hit only takes the full walk, which gives the same result).
// Bytes rather than bools, so that the bitwise or of three reads is plain integer arithmetic.
static constexpr std::array<unsigned char, PT_NUM> reactsWithWater = [] {
	std::array<unsigned char, PT_NUM> reacts{};
	reacts[PT_SALT] = reacts[PT_RBDM] = reacts[PT_LRBD] = reacts[PT_FIRE] = reacts[PT_SLTW] = reacts[PT_ROCK] = 1;
	return reacts;
}();

static int Element_WATR_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	int reactive = 0;
	for (int ry = -1; ry <= 1; ry++)
	{
		const int *row = pmap[y + ry];
		reactive |= reactsWithWater[TYP(row[x - 1])] | reactsWithWater[TYP(row[x])] | reactsWithWater[TYP(row[x + 1])];
	}
	if (!reactive)
	{
		return 0;
	}
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			if (!rx && !ry)
			{
				continue;
			}
			int r = pmap[y + ry][x + rx];
			if (!r)
			{
				continue;
			}
			switch (TYP(r))
			{
			case PT_SALT:
				if (sim->rng.Chance(1, 50))
				{
					sim->ChangeParticleType(i, x, y, PT_SLTW);
					if (sim->rng.Chance(1, 3))
					{
						sim->ChangeParticleType(ID(r), x + rx, y + ry, PT_SLTW);
					}
				}
				break;
			case PT_RBDM:
			case PT_LRBD:
				if ((sim->legacyEnable || parts[i].temp > 285.15f) && sim->rng.Chance(1, 100))
				{
					sim->ChangeParticleType(i, x, y, PT_FIRE);
					parts[i].life = 4;
					parts[i].ctype = PT_WATR;
				}
				break;
			case PT_FIRE:
				if (parts[ID(r)].ctype != PT_WATR)
				{
					sim->RemoveParticle(ID(r));
					if (sim->rng.Chance(1, 30))
					{
						sim->RemoveParticle(i);
						return 1;
					}
				}
				break;
			case PT_SLTW:
				if (sim->rng.Chance(1, 2000))
				{
					sim->ChangeParticleType(i, x, y, PT_SLTW);
				}
				break;
			case PT_ROCK:
				if (std::fabs(parts[i].vx) + std::fabs(parts[i].vy) >= 0.5f && sim->rng.Chance(1, 1000))
				{
					sim->ChangeParticleType(ID(r), x + rx, y + ry, sim->rng.Chance(1, 3) ? PT_SAND : PT_STNE);
				}
				break;
			}
		}
	}
	return 0;
}
