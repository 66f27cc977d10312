// Callbacks that a material shares with its other states or its kin: glass and tungsten,
// the two thermistors, quartz and its powder, vibranium and its powder, refrigerant and its
// liquid, resist and its liquid, and the heat conductor's line.
#pragma once
#include "simulation/ElementDefs.h"

class Simulation;

// Remembers the pressure a pane was made in; also the Create of TUNG.
void Element_GLAS_Create(Simulation *sim, int i, int x, int y, int t, int v);
// The self-cooling of NTCT and PTCT.
int Element_NTCT_Update(UPDATE_FUNC_ARGS);
// Quartz and powdered quartz share their update and look.
int Element_QRTZ_Update(UPDATE_FUNC_ARGS);
int Element_QRTZ_Graphics(GRAPHICS_FUNC_ARGS);
// The colour variation of powdered quartz; also the Create of ROCK.
void Element_PQRT_Create(Simulation *sim, int i, int x, int y, int t, int v);
// Energy stored from heat and pressure and its explosion (VIBR and its powder BVBR).
int Element_VIBR_Update(UPDATE_FUNC_ARGS);
int Element_VIBR_Graphics(GRAPHICS_FUNC_ARGS);
// Temperature that follows the change of air pressure (RFRG and its liquid RFGL).
int Element_RFRG_Update(UPDATE_FUNC_ARGS);
// The cloner settings that resist of type own (RSST, RSSS) takes from the 3x3 block around
// it: a CLNE or PCLN's type into ctype, a BCLN or PBCN's into tmp, unless that is own.
void Element_RSST_CopyCloners(Simulation *sim, int i, int x, int y, int own);
// Whether a particle that stops heat (no conduction, a switch that is off, a pipe that is
// not closed) lies on the line from (x1, y1) to (x2, y2), ends included, as HEAC walks it.
bool Element_HEAC_LineBlocked(Simulation *sim, int x1, int y1, int x2, int y2);
