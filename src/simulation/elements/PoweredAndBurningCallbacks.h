// Callbacks that more than one element file calls: the burning of the fuels (COAL, BCOL,
// FUSE, FSEP), the powered clones and delays, the insulation between conductors, the
// store's release, and the placing and lookup helpers those use.
#pragma once
#include "simulation/ElementDefs.h"
#include "simulation/Particle.h"

class Simulation;

// Burning and crumbling of COAL; BCOL burns the same way without crumbling. 1 when the
// particle became FIRE or BCOL.
int Element_COAL_Update(UPDATE_FUNC_ARGS);
// The red glow of the hottest temperature reached and of the present heat (COAL, BCOL).
int Element_COAL_Graphics(GRAPHICS_FUNC_ARGS);
// The on/off state in life of the powered elements (PCLN, PVOD): a PSCN spark switches
// them on, an NSCN spark off, and both states spread to the same type within two cells.
void Element_PCLN_PoweredActivation(Simulation *sim, int i, int x, int y, int type);
// The type a clone (PCLN, PBCN) learns from its own cell and the eight around it: the last
// that is neither a clone nor what powers it nor a stickman, with the kind of life or the
// molten type in tmp. photonsFirst takes a cell's energy particle before its matter.
void Element_PCLN_Learn(Simulation *sim, int i, int x, int y, bool photonsFirst);
// The output of a switched-on clone (PCLN, PBCN) of the valid type in its ctype: photons
// into the eight cells around it, a block of life of its kind, or one particle in a
// random cell around it (lightning only one frame in 30).
void Element_PCLN_Clone(Simulation *sim, int i, int x, int y);
// PCLN and PBCN refuse the spark types and otherwise store the drawn type (and a life
// rule in tmp).
bool Element_PCLN_CtypeDraw(Simulation *sim, int i, int t, int v);
// The delay value in field (life for DLAY, tmp for CBNW) of particle i spreads to
// neighbour j of the same type, corrected by one for the update order.
void SpreadDelay(Simulation *sim, int i, int j, int Particle::*field);
// The burning of FUSE and FSEP (life below 40 counts down, throwing plasma at a random
// neighbour one frame in plasmaOneIn): 1 when the burnt-out particle became plasma, 0 while
// it burns, -1 when it is not burning.
int Element_FUSE_Burn(Simulation *sim, int i, int x, int y, int plasmaOneIn);
// Whether INSL or RSSS lies midway between particles i and j, which keeps sparks and
// switch states from passing.
bool InsulatedBetween(Simulation *sim, int i, int j);
// A particle of type t forced into (x, y) at temperature temp; -1 when none was made.
int CreateWithTemperature(Simulation *sim, int x, int y, int t, float temp);
// Sets the particle that STOR store at (x, y) holds into the first free cell around it and
// empties the store, which then rests; a store with nowhere to put it keeps it.
void Element_STOR_Release(Simulation *sim, Particle &store, int x, int y);
// The particle map entry at (x, y), or the energy map entry where the cell holds no matter.
int MatterOrEnergyAt(const Simulation *sim, int x, int y);
