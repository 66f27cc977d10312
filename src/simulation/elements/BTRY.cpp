/*
 * Registers a solid that keeps the conductors around it sparking without using itself up, until it
 * turns into PLSM above 2273 K. Each update scans the neighbourhood afresh and keeps no state in
 * the battery. A conductor that passes the tests gets its life and ctype set, then its type
 * becomes PT_SPRK.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/Electricity.h"
#include <cstdlib>

ELEMENT_NUMBER(BTRY, 53)

static int Element_BTRY_Update(UPDATE_FUNC_ARGS);

void Element::Element_BTRY()
{
	Identifier = "DEFAULT_PT_BTRY";
	Name = "BTRY";
	Colour = 0x858505;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Battery. Generates infinite electricity.";

	Properties = TYPE_SOLID;
	HighTemperature = 2273.0f;
	HighTemperatureTransition = PT_PLSM;

	Update = &Element_BTRY_Update;
}

// Sparks every resting conductor within two cells (corners excluded) that is not shielded
// by insulation, except the conductors that only take sparks of certain kinds.
static int Element_BTRY_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			// The sum reaches 4 only at corners such as (2, -2); (2, 1) gives 3 and is kept.
			if ((!rx && !ry) || std::abs(rx) + std::abs(ry) == 4)
			{
				continue;
			}
			int r = pmap[y + ry][x + rx];
			if (!r || InsulatedBetween(sim, i, ID(r)))
			{
				continue;
			}
			int rt = TYP(r);
			Particle &other = parts[ID(r)];
			if ((elements[rt].Properties & PROP_CONDUCTS) && rt != PT_WATR && rt != PT_SLTW && rt != PT_NTCT &&
				rt != PT_PTCT && rt != PT_INWR && other.life == 0)
			{
				other.life = 4;
				// Once the type is PT_SPRK, ctype is what still tells which conductor this was.
				other.ctype = rt;
				sim->ChangeParticleType(ID(r), x + rx, y + ry, PT_SPRK);
			}
		}
	}
	return 0;
}
