// WIND: pushes the air under the brush along the stroke.
#include "simulation/tools/Brush.h"
#include "simulation/Simulation.h"
#include "simulation/tools/BrushWalk.h"
#include "simulation/tools/BuiltinTools.h"

void Tool_WIND_DrawLine(SimulationTool *tool, Simulation *sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool dragging)
{
	float factor = (dragging ? 0.01f : 0.002f) * tool->strength;
	float pushX = float(position2.x - position1.x) * factor;
	float pushY = float(position2.y - position1.y) * factor;
	// A block gains the push once for every brush cell inside it, without a limit.
	WalkBrush(position1.x, position1.y, brush.GetBrushBitmap(), [&](int x, int y) {
		sim->velocityX[y / CELL][x / CELL] += pushX;
		sim->velocityY[y / CELL][x / CELL] += pushY;
	});
}

void Tool_WIND_Drag(SimulationTool *tool, Simulation *sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2)
{
	Tool_WIND_DrawLine(tool, sim, brush, position1, position2, false);
}
