// The tools that draw walls on the block grid, one per wall type.
#pragma once
#include "simulation/tools/Tool.h"

class WallTool : public Tool
{
public:
	// id is the wall type; wall tools are blocky and filed under the walls menu.
	WallTool(int id, String description, RGB colour, ByteString identifier, IconGeneratorFunc textureGen);

	void Draw(Simulation &sim, const Brush &brush, Vec2<int> position) override;
	// A released line (not dragging) of the fan wall that starts on a fan sets the velocity
	// of the whole connected fan from the line, (x2 - x1, y2 - y1) · 0.005 · strength per
	// frame, and draws no wall.
	void DrawLine(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool dragging) override;
	void DrawRect(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2) override;
	// Nothing for the stream wall.
	void DrawFill(Simulation &sim, const Brush &brush, Vec2<int> position) override;
};
