#include "screens/game/DecorationTool.h"
#include "simulation/tools/Brush.h"
#include "screens/game/GameViewObserver.h"
#include "graphics/RendererFrame.h"
#include "simulation/Simulation.h"
#include <utility>

DecorationTool::DecorationTool(GameViewObserver *view, int mode, String name, String description, RGB colour, ByteString identifier) :
	Tool(mode, std::move(name), std::move(description), colour, std::move(identifier)), view(view)
{
	menuSection = SC_DECO;
}

void DecorationTool::Draw(Simulation &sim, const Brush &brush, Vec2<int> position)
{
	sim.ApplyDecorationPoint(position.x, position.y, drawColour.red, drawColour.green, drawColour.blue, drawColour.alpha, id, brush.GetBrushBitmap());
}

void DecorationTool::DrawLine(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool)
{
	sim.ApplyDecorationLine(position1.x, position1.y, position2.x, position2.y, drawColour.red, drawColour.green, drawColour.blue, drawColour.alpha, id, brush.GetBrushBitmap());
}

void DecorationTool::DrawRect(Simulation &sim, const Brush &, Vec2<int> position1, Vec2<int> position2)
{
	sim.ApplyDecorationBox(position1.x, position1.y, position2.x, position2.y, drawColour.red, drawColour.green, drawColour.blue, drawColour.alpha, id);
}

void DecorationTool::DrawFill(Simulation &sim, const Brush &, Vec2<int> position)
{
	if (!view || position.x < 0 || position.x >= RendererFrame::Width || position.y < 0 || position.y >= RendererFrame::Height)
	{
		return;
	}
	const std::uint32_t *frame = view->GetLastFrame();
	RGB replace = RGB::Unpack(frame[position.y * RendererFrame::Width + position.x]);
	RGBA fill = id == DECO_CLEAR ? RGBA(0, 0, 0, 0) : drawColour;
	sim.ApplyDecorationFill(frame, position.x, position.y, fill.red, fill.green, fill.blue, fill.alpha, replace.red, replace.green, replace.blue);
}
