/*
 * Defines both paste hooks as null until other code installs them.
 */
#include "simulation/StickmanHooks.h"

void (*ResetStickman)(Simulation *sim, Stickman &figure, int i) = nullptr;
int (*Element_FIGH_Allocate)(Simulation *sim) = nullptr;
