// The update that ISOZ and ISZS share.
#pragma once
#include "simulation/ElementDefs.h"

// Under negative pressure the particle may decay into a photon; always 0.
int Element_ISOZ_Update(UPDATE_FUNC_ARGS);
