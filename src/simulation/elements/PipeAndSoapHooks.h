// Entry points of PPIP and SOAP that other elements call. Each stays null until the
// element that owns the behaviour installs it from its definition function; while it is
// null the caller leaves that effect out.
#pragma once

class Simulation;

// Marks the PPIP region reachable from (x, y) with the trigger bit of kind (PSCN, NSCN or
// INST); the pipe itself calls it with kind 180 to mark the pipe it belongs to.
extern void (*Element_PPIP_FloodTrigger)(Simulation *sim, int x, int y, int kind);
// Breaks the bonds of SOAP particle i to its neighbours in the chain and clears its ctype;
// called just before something takes the SOAP particle in.
extern void (*Element_SOAP_Detach)(Simulation *sim, int i);
