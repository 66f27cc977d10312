/*
 * Connects the first figure's head particle to its record, sim->stickman1, while
 * StickmanController does the moving. The creation check admits one head at a time, the
 * type-change hook resets the legs and sets or clears the spawned flag, and the create hook places
 * a spawn marker at the head's position. Registration also fills the global ResetStickman hook
 * with ResetStickmanLegs.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/StickmanController.h"
#include "simulation/StickmanHooks.h"

ELEMENT_NUMBER(STKM, 55)

static int Element_STKM_Update(UPDATE_FUNC_ARGS);
static void Element_STKM_Create(Simulation *sim, int i, int x, int y, int t, int v);
static bool Element_STKM_CreateAllowed(Simulation *sim, int i, int x, int y, int t);
static void Element_STKM_ChangeType(Simulation *sim, int i, int x, int y, int from, int to);

void Element::Element_STKM()
{
	Identifier = "DEFAULT_PT_STKM";
	Name = "STKM";
	Colour = 0xFFE0A0;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	Advection = 0.5f;
	AirDrag = 0.0f;
	AirLoss = 0.2f;
	NewtonianGravity = 0.0f;
	Hardness = 0;
	HeatConduct = 0;
	Description = "Stickman. Don't kill him! Control with the arrow keys.";

	Properties = PROP_NOCTYPEDRAW;
	CarriesTypeIn = 0x4; // ctype: the element the figure uses
	HighTemperature = 620.0f;
	HighTemperatureTransition = PT_FIRE;

	Update = &Element_STKM_Update;
	Graphics = &Element_STKM_Graphics;
	OrderFreeGraphics = &Element_STKM_Graphics;
	Create = &Element_STKM_Create;
	CreateAllowed = &Element_STKM_CreateAllowed;
	ChangeType = &Element_STKM_ChangeType;
	::ResetStickman = &ResetStickmanLegs;

	DefaultProperties.life = 100;
	DefaultProperties.temp = 309.75f;
}

// The update loop notices a removed head by itself, so the controller's result is not
// passed on.
static int Element_STKM_Update(UPDATE_FUNC_ARGS)
{
	StickmanController(sim->stickman1, UPDATE_FUNC_SUBCALL_ARGS);
	return 0;
}

// The figure's spawn point; SPAWN refuses a second one while a spawn point is recorded.
static void Element_STKM_Create(Simulation *sim, int, int x, int y, int, int)
{
	int spawn = sim->CreateParticle(-3, x, y, PT_SPAWN, -1);
	// A negative index means that no marker was made, and the existing record then stays as it is.
	if (spawn >= 0)
	{
		sim->stickman1.spawnPoint = spawn;
	}
}

static bool Element_STKM_CreateAllowed(Simulation *sim, int, int, int, int)
{
	// Both the particle count and the flag must be clear, so either one alone is enough to refuse
	// a second head.
	return !(sim->elementCount[PT_STKM] > 0) && !sim->stickman1.spawned;
}

static void Element_STKM_ChangeType(Simulation *sim, int i, int, int, int, int to)
{
	if (to == PT_STKM)
	{
		// The legs are set from particle i before the flag marks the figure as present.
		ResetStickmanLegs(sim, sim->stickman1, i);
		sim->stickman1.spawned = 1;
	}
	else
	{
		sim->stickman1.spawned = 0;
	}
}
