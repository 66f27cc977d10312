// Callbacks that an element shares with its other states or its kin: the virus's three
// states, vibranium and its powder, refrigerant and its liquid, resist and its liquid, the
// spark-catching metals and the heat conductor's line.
#pragma once
#include "simulation/ElementDefs.h"

// The spread, cure and death of the three states of the virus (VIRS, VRSS, VRSG).
int Element_VIRS_Update(UPDATE_FUNC_ARGS);
// Energy stored from heat and pressure and its explosion (VIBR and its powder BVBR).
int Element_VIBR_Update(UPDATE_FUNC_ARGS);
int Element_VIBR_Graphics(GRAPHICS_FUNC_ARGS);
// Temperature that follows the change of air pressure (RFRG and its liquid RFGL).
int Element_RFRG_Update(UPDATE_FUNC_ARGS);
// Spark pick-up across a gap of GOLD, PTNM and SLCN: a conductor at rest takes a young spark
// exactly four cells away in a straight line.
void PickUpSparkAcrossGap(Simulation *sim, int i, int x, int y);
// Whether a particle that stops heat (no conduction, a switch that is off, a pipe that is
// not closed) lies on the line from (x1, y1) to (x2, y2), ends included, as HEAC walks it.
bool Element_HEAC_LineBlocked(Simulation *sim, int x1, int y1, int x2, int y2);
// The cloner settings that resist of type own (RSST, RSSS) takes from the 3x3 block around
// it: a CLNE or PCLN's type into ctype, a BCLN or PBCN's into tmp, unless that is own.
void Element_RSST_CopyCloners(Simulation *sim, int i, int x, int y, int own);
