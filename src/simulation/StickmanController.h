// The stick figure controller shared by STKM, STKM2 and FIGH: legs moved by Verlet
// integration, the command bits, what the figure touches, its death and its reset.
#pragma once
#include "simulation/ElementDefs.h"

class Simulation;
struct Particle;
struct Stickman;

// One step of the figure whose head is particle i at cell (x, y); the caller keeps
// command and previousCommand up to date. 1 when the head was removed during the step.
int StickmanController(Stickman &figure, UPDATE_FUNC_ARGS);
// The effect of the pmap particle at (x, y) on the figure whose head is particle i:
// damage, portals, black holes and voids.
void StickmanInteract(Simulation *sim, Stickman &figure, int i, int x, int y);
// Scatters the figure's element over the 16 cells around its head and removes the head.
void KillStickman(Simulation *sim, Stickman &figure, int i);
// Places the legs around particle i and clears the commands, accelerations, spawned flag,
// frame count, rocket boots and fan; element and spawn point stay.
void ResetStickmanLegs(Simulation *sim, Stickman &figure, int i);
// The fighter record that a FIGH particle's tmp names (its low byte), or null when that
// byte lies outside the fighter table.
Stickman *FighterRecord(Simulation *sim, int tmp);
// The look of every figure: drawn by the renderer from its record, so no colour here.
int Element_STKM_Graphics(GRAPHICS_FUNC_ARGS);
