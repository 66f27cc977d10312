/*
 * Connects the second figure's head particle to its own record, sim->stickman2, and otherwise
 * follows the first figure's scheme. It shares the controller, the leg reset and the drawing
 * function, so a change to those affects both figures. Its hooks allow one head at a time, place a
 * PT_SPAWN2 marker on creation and keep the spawned flag in step with the type.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/StickmanController.h"

ELEMENT_NUMBER(STKM2, 128)

static int Element_STKM2_Update(UPDATE_FUNC_ARGS);
static void Element_STKM2_Create(Simulation *sim, int i, int x, int y, int t, int v);
static bool Element_STKM2_CreateAllowed(Simulation *sim, int i, int x, int y, int t);
static void Element_STKM2_ChangeType(Simulation *sim, int i, int x, int y, int from, int to);

void Element::Element_STKM2()
{
	Identifier = "DEFAULT_PT_STKM2";
	Name = "STK2";
	Colour = 0x6464FF;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	Advection = 0.5f;
	AirLoss = 0.2f;
	NewtonianGravity = 0.0f;
	Hardness = 0;
	HeatConduct = 0;
	Description = "Second stickman. Don't kill him! Control with wasd.";

	Properties = PROP_NOCTYPEDRAW;
	CarriesTypeIn = 0x4;

	HighTemperature = 620.0f;
	HighTemperatureTransition = PT_FIRE;

	Update = &Element_STKM2_Update;
	Graphics = &Element_STKM_Graphics;
	OrderFreeGraphics = &Element_STKM_Graphics;
	Create = &Element_STKM2_Create;
	CreateAllowed = &Element_STKM2_CreateAllowed;
	ChangeType = &Element_STKM2_ChangeType;

	DefaultProperties.life = 100;
	DefaultProperties.temp = 309.75f;
}

// The second figure is the first one's controller on its own record; the update loop
// notices a removed head by itself.
static int Element_STKM2_Update(UPDATE_FUNC_ARGS)
{
	StickmanController(sim->stickman2, UPDATE_FUNC_SUBCALL_ARGS);
	return 0;
}

// The figure's spawn point; SPAWN2 refuses a second one while a spawn point is recorded.
static void Element_STKM2_Create(Simulation *sim, int, int x, int y, int, int)
{
	int spawn = sim->CreateParticle(-3, x, y, PT_SPAWN2, -1);
	// Only a real index is stored; a refused marker leaves the earlier spawn point in force.
	if (spawn >= 0)
	{
		sim->stickman2.spawnPoint = spawn;
	}
}

static bool Element_STKM2_CreateAllowed(Simulation *sim, int, int, int, int)
{
	// The second figure is checked against its own count and flag, so it can exist beside the
	// first one.
	return !(sim->elementCount[PT_STKM2] > 0) && !sim->stickman2.spawned;
}

static void Element_STKM2_ChangeType(Simulation *sim, int i, int, int, int, int to)
{
	if (to == PT_STKM2)
	{
		ResetStickmanLegs(sim, sim->stickman2, i);
		sim->stickman2.spawned = 1;
	}
	else
	{
		// Any change to another type, not only removal, marks the figure as absent and lets a new
		// one be created.
		sim->stickman2.spawned = 0;
	}
}
