// The callbacks that BIZR, BIZRG and BIZRS share.
#pragma once
#include "simulation/ElementDefs.h"

// Paints the particle's decoration colour onto its surroundings; always 0.
int Element_BIZR_Update(UPDATE_FUNC_ARGS);
// The colour of the wavelength mask in ctype, with a fire glow while moving.
int Element_BIZR_Graphics(GRAPHICS_FUNC_ARGS);
