// Entry points of the stick figure code that pasting a save calls. Each is null until the
// stickman and fighter code installs it (from its element definition function, which runs
// when the element table is built); while one is null a paste leaves that step out.
#pragma once

class Simulation;
struct Stickman;

// Places the figure's legs around particle i and clears its commands, accelerations,
// spawned flag, frame count, rocket boots and fan; element and spawn point stay.
extern void (*ResetStickman)(Simulation *sim, Stickman &figure, int i);
// Claims the lowest free fighter slot (spawned set, element DUST, fighterCount + 1) and
// returns it; -1 when 100 fighters are in use or no slot is free.
extern int (*Element_FIGH_Allocate)(Simulation *sim);
