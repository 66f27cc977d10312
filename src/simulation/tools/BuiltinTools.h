// The callbacks of the built-in simulation tools; the block of a cell is its 4 by 4 air
// cell, s the strength.
#pragma once
#include "simulation/tools/SimulationTool.h"

// Temperature ± 2·s (0.1·s on PUMP and GPMP), kept within 0..9999; 0 on an empty cell.
int Tool_HEAT_Perform(SimulationTool *tool, Simulation *sim, Particle *particle, int x, int y, int toolX, int toolY, float strength);
int Tool_COOL_Perform(SimulationTool *tool, Simulation *sim, Particle *particle, int x, int y, int toolX, int toolY, float strength);
// Block pressure ± 0.05·s, kept within -256..256.
int Tool_AIR_Perform(SimulationTool *tool, Simulation *sim, Particle *particle, int x, int y, int toolX, int toolY, float strength);
int Tool_VAC_Perform(SimulationTool *tool, Simulation *sim, Particle *particle, int x, int y, int toolX, int toolY, float strength);
// Block gravity mass set to ±5·s.
int Tool_PGRV_Perform(SimulationTool *tool, Simulation *sim, Particle *particle, int x, int y, int toolX, int toolY, float strength);
int Tool_NGRV_Perform(SimulationTool *tool, Simulation *sim, Particle *particle, int x, int y, int toolX, int toolY, float strength);
// Now and then trades the particle with a random neighbour of the same state.
int Tool_MIX_Perform(SimulationTool *tool, Simulation *sim, Particle *particle, int x, int y, int toolX, int toolY, float strength);
// Pushes the air of each block at right angles to the direction of the stamp centre.
int Tool_CYCL_Perform(SimulationTool *tool, Simulation *sim, Particle *particle, int x, int y, int toolX, int toolY, float strength);
// Block ambient heat ± 2·s, kept within 0..9999; nothing while ambient heat is off.
int Tool_AMBM_Perform(SimulationTool *tool, Simulation *sim, Particle *particle, int x, int y, int toolX, int toolY, float strength);
int Tool_AMBP_Perform(SimulationTool *tool, Simulation *sim, Particle *particle, int x, int y, int toolX, int toolY, float strength);
// Adds the stroke's direction, scaled by the strength, to the air under the brush at the
// start point: 0.01·s per cell while dragging, 0.002·s otherwise.
void Tool_WIND_DrawLine(SimulationTool *tool, Simulation *sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool dragging);
void Tool_WIND_Drag(SimulationTool *tool, Simulation *sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2);
