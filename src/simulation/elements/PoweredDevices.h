// What the powered devices share: the switching and cloning of the powered clones, the
// power that spreads through pumps and powered clones, and the delay value that spreads
// through a delay line.
#pragma once

class Simulation;
struct Particle;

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

// The power of a switched-on particle i of type t (PUMP, PBCN, GPMP; life 10) within two
// cells: one of its kind that is switching off (life 1 to 9) switches it off too, and one
// that is off (life 0) is switched on.
void SpreadPower(Simulation *sim, int i, int x, int y, int t);

// The delay value in field (life for DLAY, tmp for CBNW) of particle i spreads to
// neighbour j of the same type, corrected by one for the update order.
void SpreadDelay(Simulation *sim, int i, int j, int Particle::*field);
