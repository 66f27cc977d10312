/*
 * Turns brush strokes, lines, boxes and fills into wall calls on the simulation, with the tool's
 * id as the wall type. A released fan line is the exception: it floods the connected fan with a
 * marker, gives the marked blocks a velocity and restores them to fan walls.
 */
#include "screens/game/WallTool.h"
#include "simulation/tools/Brush.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <utility>

namespace
{
// Marks the fan being set while its region is flooded; no wall type uses it.
constexpr int fanMarker = 255;
}

WallTool::WallTool(int id, String description, RGB colour, ByteString identifier, IconGeneratorFunc textureGen) :
	Tool(id, String(), std::move(description), colour, std::move(identifier), textureGen, true)
{
	menuSection = SC_WALL;
}

void WallTool::Draw(Simulation &sim, const Brush &brush, Vec2<int> position)
{
	BrushBitmap bitmap = brush.GetBrushBitmap();
	sim.CreateWalls(position.x, position.y, 1, 1, id, &bitmap);
}

void WallTool::DrawLine(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool dragging)
{
	int blockX = position1.x / CELL;
	int blockY = position1.y / CELL;
	// Tests the range first, since wallMap may only be indexed with blocks inside the grid.
	bool onFan = blockX >= 0 && blockX < XCELLS && blockY >= 0 && blockY < YCELLS && sim.wallMap[blockY][blockX] == WL_FAN;
	if (!dragging && id == WL_FAN && onFan)
	{
		// With strength 1, a line from (100, 100) to (140, 80) gives vx 0.2 and vy -0.1.
		float vx = float(position2.x - position1.x) * 0.005f * strength;
		float vy = float(position2.y - position1.y) * 0.005f * strength;
		sim.FloodWalls(position1.x, position1.y, fanMarker, WL_FAN);
		for (int y = 0; y < YCELLS; y++)
		{
			for (int x = 0; x < XCELLS; x++)
			{
				if (sim.wallMap[y][x] == fanMarker)
				{
					sim.fanVelocityX[y][x] = vx;
					sim.fanVelocityY[y][x] = vy;
					// Undoes the marker in the same pass; a block left at 255 would hold no wall
					// type.
					sim.wallMap[y][x] = WL_FAN;
				}
			}
		}
		return;
	}
	BrushBitmap bitmap = brush.GetBrushBitmap();
	sim.CreateWallLine(position1.x, position1.y, position2.x, position2.y, 1, 1, id, &bitmap);
}

void WallTool::DrawRect(Simulation &sim, const Brush &, Vec2<int> position1, Vec2<int> position2)
{
	sim.CreateWallBox(position1.x, position1.y, position2.x, position2.y, id);
}

void WallTool::DrawFill(Simulation &sim, const Brush &, Vec2<int> position)
{
	if (id != WL_STREAM)
	{
		sim.FloodWalls(position.x, position.y, id, -1);
	}
}
