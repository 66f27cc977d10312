/*
 * Registers a conducting liquid that loses its gas by turning into CO2, and defines its update and
 * its shimmer. The update tests the pressure, then moves tmp2 and tmp, then scans the neighbours:
 * powders can start the countdown, solids can cause a release at once, and RBDM, LRBD and FIRE
 * have reactions of their own. Each release goes through one lambda that changes the type and
 * raises the pressure. The graphics callback only reads tmp2.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/PoweredDevices.h"
#include <algorithm>

ELEMENT_NUMBER(CBNW, 82)

static int Element_CBNW_Update(UPDATE_FUNC_ARGS);
static int Element_CBNW_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_CBNW()
{
	Identifier = "DEFAULT_PT_CBNW";
	Name = "BUBW";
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
	Description = "Carbonated water. Slowly releases CO2.";

	Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPENETRATE | PROP_LIFE_DEC;
	LowTemperature = 273.15f;
	LowTemperatureTransition = PT_ICEI;
	HighTemperature = 373.0f;
	HighTemperatureTransition = PT_WTRV;

	Update = &Element_CBNW_Update;
	Graphics = &Element_CBNW_Graphics;
	OrderFreeGraphics = &Element_CBNW_Graphics;

	DefaultProperties.temp = 293.15f;
}

// Releases its gas at low pressure or when the fizz countdown (tmp) runs out; tmp2 is the
// shimmer of its colour.
static int Element_CBNW_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	Particle &self = parts[i];
	float &pressure = sim->pressure[y / CELL][x / CELL];
	auto release = [&](float pressureRise) {
		// ctype is written only when the type change returns 0. A release doesn't end the update,
		// so the steps after it still run.
		if (!sim->ChangeParticleType(i, x, y, PT_CO2))
		{
			self.ctype = 5;
		}
		pressure += pressureRise;
	};
	// At -0.5 or below release is certain, up to 3 it has a 1 in 4000 chance per update, and above
	// 3 this test never releases.
	if (pressure <= 3.0f && (pressure <= -0.5f || sim->rng.Chance(1, 4000)))
	{
		release(0.5f);
	}
	// Drifts one step per update back to the neutral 20, where a 1 in 200 roll picks a new value.
	if (self.tmp2 != 20)
	{
		self.tmp2 += self.tmp2 > 20 ? -1 : 1;
	}
	else if (sim->rng.Chance(1, 200))
	{
		self.tmp2 = sim->rng.Between(0, 39);
	}
	if (self.tmp > 0)
	{
		// Tested before the decrement, so the last step from 1 to 0 carries a 3 in 4 chance of
		// release.
		if (self.tmp == 1 && sim->rng.Chance(3, 4))
		{
			release(0.2f);
		}
		self.tmp--;
	}
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !r)
			{
				continue;
			}
			int rt = TYP(r);
			if ((elements[rt].Properties & TYPE_PART) && self.tmp == 0 && sim->rng.Chance(1, 83))
			{
				self.tmp = sim->rng.Between(0, 24);
			}
			else if ((elements[rt].Properties & TYPE_SOLID) && rt != PT_DMND && rt != PT_GLAS && self.tmp == 0)
			{
				// At pressure 0 the odds are 2 in 6667, at 1 they are 1 in 6667, and from 2
				// upwards nothing is released.
				int chance = FloatToInt(2.0f - pressure, -1);
				if (chance >= 0 && sim->rng.Chance(chance, 6667))
				{
					release(0.2f);
				}
			}
			switch (rt)
			{
			case PT_CBNW:
				SpreadDelay(sim, i, ID(r), &Particle::tmp);
				break;
			case PT_RBDM:
			case PT_LRBD:
				if ((sim->legacyEnable || self.temp > 285.15f) && sim->rng.Chance(1, 166))
				{
					if (!sim->ChangeParticleType(i, x, y, PT_FIRE))
					{
						self.life = 4;
						// Marks this fire so that the PT_FIRE case below doesn't put it out.
						self.ctype = PT_WATR;
					}
				}
				break;
			case PT_FIRE:
				if (parts[ID(r)].ctype != PT_WATR)
				{
					sim->RemoveParticle(ID(r));
					if (sim->rng.Chance(1, 50))
					{
						sim->RemoveParticle(i);
						return 1;
					}
				}
				break;
			}
		}
	}
	return 0;
}

static int Element_CBNW_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	// Channels saturate long before the bound, which only keeps the products in range.
	int shimmer = std::clamp(cpart->tmp2, -1000000, 1000000);
	// A tmp2 of 20 leaves the colour as it is; 39 adds 19, 38 and 152, and 0 takes away 20, 40 and
	// 160.
	colr += shimmer - 20;
	colg += 2 * shimmer - 40;
	colb += 8 * shimmer - 160;
	return 0;
}
