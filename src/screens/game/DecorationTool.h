// The tools that paint, blend, smudge and clear the decoration colour of particles.
#pragma once
#include "common/RGB.h"
#include "simulation/tools/Tool.h"

class GameViewObserver;

// id is the decoration mode (DECO_DRAW, DECO_CLEAR, ...).
class DecorationTool : public Tool
{
public:
	// The colour painted; the model keeps it equal to its decoration colour.
	RGBA drawColour{ 0, 0, 0, 0 };

	// view supplies the shown frame for fills; without one, fills do nothing.
	DecorationTool(GameViewObserver *view, int mode, String name, String description, RGB colour, ByteString identifier);

	void Draw(Simulation &sim, const Brush &brush, Vec2<int> position) override;
	void DrawLine(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool dragging) override;
	void DrawRect(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2) override;
	// Paints the region of the shown frame around the point whose pixels look like the one
	// under it.
	void DrawFill(Simulation &sim, const Brush &brush, Vec2<int> position) override;

	// The tool-row icon of the decoration mode id in the tool's colour.
	std::unique_ptr<VideoBuffer> GetIcon(int id, Vec2<int> size) const;

private:
	GameViewObserver *view;
};
