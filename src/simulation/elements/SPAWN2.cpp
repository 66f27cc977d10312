/*
 * Binds the hidden spawn marker PT_SPAWN2 to the second figure's record, sim->stickman2. Both
 * hooks only pass that record to the shared spawn point helpers, so the rule of one recorded
 * marker at a time is kept there and must be changed there for both figures.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SpawnPoints.h"

ELEMENT_NUMBER(SPAWN2, 117)

static bool Element_SPAWN2_CreateAllowed(Simulation *sim, int i, int x, int y, int t);
static void Element_SPAWN2_ChangeType(Simulation *sim, int i, int x, int y, int from, int to);

void Element::Element_SPAWN2()
{
	Identifier = "DEFAULT_PT_SPAWN2";
	Name = "SPWN2";
	Colour = 0xAAAAAA;
	MenuVisible = 0;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "STK2 spawn point.";

	CreateAllowed = &Element_SPAWN2_CreateAllowed;
	ChangeType = &Element_SPAWN2_ChangeType;
}

static bool Element_SPAWN2_CreateAllowed(Simulation *sim, int, int, int, int)
{
	return SpawnPointAllowed(sim->stickman2);
}

static void Element_SPAWN2_ChangeType(Simulation *sim, int i, int, int, int, int to)
{
	FollowSpawnPoint(sim->stickman2, PT_SPAWN2, i, to);
}
