#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(SPAWN, 118)

static bool Element_SPAWN_CreateAllowed(Simulation *sim, int i, int x, int y, int t);
static void Element_SPAWN_ChangeType(Simulation *sim, int i, int x, int y, int from, int to);

void Element::Element_SPAWN()
{
	Identifier = "DEFAULT_PT_SPAWN";
	Name = "SPWN";
	Colour = 0xAAAAAA;
	MenuVisible = 0;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "STKM spawn point.";

	CreateAllowed = &Element_SPAWN_CreateAllowed;
	ChangeType = &Element_SPAWN_ChangeType;
}

// One spawn point at a time: the one the figure's record names.
static bool Element_SPAWN_CreateAllowed(Simulation *sim, int, int, int, int)
{
	return sim->stickman1.spawnPoint == -1;
}

// The record follows its spawn point: set when one appears while none is recorded, cleared
// when the recorded one is removed or becomes something else, so that the respawn never
// reads a freed slot.
static void Element_SPAWN_ChangeType(Simulation *sim, int i, int, int, int, int to)
{
	int &spawnPoint = sim->stickman1.spawnPoint;
	if (to == PT_SPAWN)
	{
		if (spawnPoint == -1)
		{
			spawnPoint = i;
		}
	}
	else if (spawnPoint == i)
	{
		spawnPoint = -1;
	}
}
