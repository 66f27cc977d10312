// The release of the store, which the ray emitter also calls to empty the stores it ends on.
#pragma once

struct Particle;
class Simulation;

// Sets the particle that STOR store at (x, y) holds into the first free cell around it and
// empties the store, which then rests; a store with nowhere to put it keeps it.
void Element_STOR_Release(Simulation *sim, Particle &store, int x, int y);
