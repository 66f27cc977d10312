// What the burning elements share: the combustion step of the flames, their look, the
// life that new plasma and cold flame start with, and the burning of coal and of fuses.
#pragma once
#include "common/RGB.h"
#include "simulation/ElementDefs.h"
#include <vector>

class Simulation;

// The combustion step of FIRE, LAVA and PLSM; SPRK, NEUT and PHOT run it with their own
// particle to ignite what lies around them. Always 0.
int Element_FIRE_Update(UPDATE_FUNC_ARGS);
// Melting and quenching of legacy mode; 1 when it removed the particle or turned it into
// STNE.
int Element_FIRE_UpdateLegacy(UPDATE_FUNC_ARGS);
// The look of a flame whose colour comes from a renderer table indexed by its life,
// clamped to the table: the colour is both the particle's and the fire layer's.
void FlameLook(const std::vector<RGB> &table, int life, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb);
// Plasma life; also the Create of HFLM.
void Element_PLSM_Create(Simulation *sim, int i, int x, int y, int t, int v);

// Burning and crumbling of COAL; BCOL burns the same way without crumbling. 1 when the
// particle became FIRE or BCOL.
int Element_COAL_Update(UPDATE_FUNC_ARGS);
// The red glow of the hottest temperature reached and of the present heat (COAL, BCOL).
int Element_COAL_Graphics(GRAPHICS_FUNC_ARGS);
// The burning of FUSE and FSEP (life below 40 counts down, throwing plasma at a random
// neighbour one frame in plasmaOneIn): 1 when the burnt-out particle became plasma, 0 while
// it burns, -1 when it is not burning.
int Element_FUSE_Burn(Simulation *sim, int i, int x, int y, int plasmaOneIn);
