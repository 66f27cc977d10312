// What the living elements share: the look of plants and vines, and the spread, cure and
// death of the three states of the virus.
#pragma once
#include "simulation/ElementDefs.h"

// The look of PLNT and VINE.
int Element_PLNT_Graphics(GRAPHICS_FUNC_ARGS);
// The spread, cure and death of the three states of the virus (VIRS, VRSS, VRSG).
int Element_VIRS_Update(UPDATE_FUNC_ARGS);
