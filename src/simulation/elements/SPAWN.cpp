/*
 * Keeps the first figure's record of where it respawns, as the index of a hidden marker particle
 * or -1 for none. Creation of a marker is refused while a record exists, and the type-change hook
 * sets or clears it through two helpers that work for either figure.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SpawnPoints.h"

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

static bool Element_SPAWN_CreateAllowed(Simulation *sim, int, int, int, int)
{
	return SpawnPointAllowed(sim->stickman1);
}

static void Element_SPAWN_ChangeType(Simulation *sim, int i, int, int, int, int to)
{
	FollowSpawnPoint(sim->stickman1, PT_SPAWN, i, to);
}

bool SpawnPointAllowed(const Stickman &figure)
{
	return figure.spawnPoint == -1;
}

void FollowSpawnPoint(Stickman &figure, int spawnType, int i, int to)
{
	if (to == spawnType)
	{
		// The first marker wins: with 12 recorded, a marker at index 30 neither replaces it nor
		// clears it when 30 changes type.
		if (figure.spawnPoint == -1)
		{
			figure.spawnPoint = i;
		}
	}
	else if (figure.spawnPoint == i)
	{
		figure.spawnPoint = -1;
	}
}
