/*
 * Grows plant into neighbouring water, burns it on lava, sprouts vines beside wood and turns smoke
 * or carbon dioxide into oxygen. The update visits the neighbours first and handles the plant's
 * own timers afterwards. life is the delay between taking in gas and giving off oxygen, and tmp2
 * remembers the highest heat so that the graphics function can keep showing it.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"
#include "simulation/elements/LivingMatter.h"
#include "simulation/elements/LookColours.h"
#include <cstdint>

ELEMENT_NUMBER(PLNT, 20)

static int Element_PLNT_Update(Simulation *sim, int i, int x, int y, int surround_space, int, Particle *parts, int (*pmap)[XRES]);

void Element::Element_PLNT()
{
	Identifier = "DEFAULT_PT_PLNT";
	Name = "PLNT";
	Colour = 0x0CAC00;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	Flammable = 20;
	Hardness = 10;
	PhotonReflectWavelengths = 0x0007C000;
	Weight = 100;
	HeatConduct = 65;
	Description = "Plant, drinks water and grows.";

	Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC;
	HighTemperature = 573.0f;
	HighTemperatureTransition = PT_FIRE;

	Update = &Element_PLNT_Update;
	Graphics = &Element_PLNT_Graphics;
	OrderFreeGraphics = &Element_PLNT_Graphics;
}

static int Element_PLNT_Update(Simulation *sim, int i, int x, int y, int surround_space, int, Particle *parts, int (*pmap)[XRES])
{
	auto visit = [&](int dx, int dy, int r) {
		switch (TYP(r))
		{
		case PT_WATR:
			if (sim->rng.Chance(1, 50))
			{
				int grown = sim->CreateParticle(ID(r), x + dx, y + dy, PT_PLNT, -1);
				if (grown != -1)
				{
					parts[grown].life = 0;
				}
			}
			break;
		case PT_LAVA:
			if (sim->rng.Chance(1, 50))
			{
				// When the retyping does not keep the particle, true ends the visit and makes the
				// update return 1, so parts[i] is not touched again.
				if (!RetypeKeeps(sim, i, x, y, PT_FIRE))
				{
					return true;
				}
				parts[i].life = 4;
			}
			break;
		case PT_WOOD:
		{
			std::uint64_t v = sim->rng.Next() & 0x7FFFFFFFULL;
			// One draw decides both chance and place, and only a plant with tmp 1 sprouts. For v
			// 40, 40 % 4 is 0, ox is 5 % 3 - 1 = 1 and oy is 1 % 3 - 1 = 0.
			if (surround_space && v % 4 == 0 && parts[i].tmp == 1)
			{
				int ox = int((v >> 3) % 3) - 1;
				int oy = int((v >> 5) % 3) - 1;
				int vx = x + dx + ox;
				int vy = y + dy + oy;
				if ((ox || oy) && !pmap[vy][vx])
				{
					int vine = sim->CreateParticle(-1, vx, vy, PT_VINE, -1);
					if (vine != -1)
					{
						parts[vine].temp = parts[i].temp;
					}
				}
			}
			break;
		}
		case PT_SMKE:
		case PT_CO2:
			if (sim->rng.Chance(1, 50))
			{
				sim->RemoveParticle(ID(r));
				// Starts the countdown to the oxygen release at life 2; more gas absorbed
				// meanwhile sets it anew.
				parts[i].life = sim->rng.Between(60, 119);
			}
			break;
		}
		return false;
	};
	if (VisitNeighbours(pmap, x, y, 1, visit))
	{
		return 1;
	}
	if (parts[i].life == 2)
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				if ((dx || dy) && !pmap[y + dy][x + dx])
				{
					sim->CreateParticle(-1, x + dx, y + dy, PT_O2, -1);
				}
			}
		}
		// Skips the last steps of the countdown so that the release happens once for each one.
		parts[i].life = 0;
	}
	if (parts[i].temp > 350.0f && parts[i].temp > float(parts[i].tmp2))
	{
		parts[i].tmp2 = int(parts[i].temp);
	}
	return 0;
}

int Element_PLNT_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	// A plant once heated above 350 keeps at least 350 in tmp2, so it stays scorched after cooling
	// and never reaches the cold tint below.
	float t = std::max(cpart->temp, float(cpart->tmp2));
	if (t > 300.0f)
	{
		colr += ColourShift((t - 300.0f) * 0.2f, 58.0f);
		colg -= ColourShift((t - 300.0f) * 0.5f, 102.0f);
		colb += ColourShift((t - 300.0f) * 0.2f, 70.0f);
	}
	if (t < 273.0f)
	{
		colg += ColourShift((273.0f - t) * 0.25f, 255.0f);
		colb += ColourShift((273.0f - t) * 0.6666667f, 255.0f);
	}
	return 0;
}
