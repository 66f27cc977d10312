/*
 * Passes drawing gestures on to the simulation together with drawColour, so that one class serves
 * the different decoration modes. Points, lines and rectangles hand over the id as the mode, and
 * rectangles and fills ignore the brush. A fill first reads the view's last frame to find the
 * colour it has to replace. The icons are painted from the same colour.
 */
#include "screens/game/DecorationTool.h"
#include "simulation/tools/Brush.h"
#include "screens/game/GameViewObserver.h"
#include "graphics/renderer/RendererFrame.h"
#include "graphics/VideoBuffer.h"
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
	// The position indexes the pixel array directly further down, so a point outside the frame has
	// to be turned away before the frame is fetched.
	if (!view || position.x < 0 || position.x >= RendererFrame::Width || position.y < 0 || position.y >= RendererFrame::Height)
	{
		return;
	}
	const std::uint32_t *frame = view->GetLastFrame();
	// Pixels lie row by row: the point (10, 2) is at index 2 * Width + 10.
	RGB replace = RGB::Unpack(frame[position.y * RendererFrame::Width + position.x]);
	// The fill call takes no mode, so clearing is expressed as a fill with a fully zero colour.
	RGBA fill = id == DECO_CLEAR ? RGBA(0, 0, 0, 0) : drawColour;
	sim.ApplyDecorationFill(frame, position.x, position.y, fill.red, fill.green, fill.blue, fill.alpha, replace.red, replace.green, replace.blue);
}

std::unique_ptr<VideoBuffer> DecorationTool::GetIcon(int id, Vec2<int> size) const
{
	auto icon = std::make_unique<VideoBuffer>(size);
	Rect whole(0, 0, size.x, size.y);
	constexpr std::uint32_t grey = 0xFF323232;
	// Full alpha keeps the sign readable even when the tool colour is nearly transparent.
	std::uint32_t opaque = RGBA(drawColour.red, drawColour.green, drawColour.blue, 255).Pack();
	switch (id)
	{
	case DECO_DRAW:
		icon->BlendFilledRect(whole, drawColour.Pack());
		break;
	case DECO_CLEAR:
	{
		icon->BlendFilledRect(whole, drawColour.Pack());
		// Adding 127 modulo 256 moves a channel about half its range away, which sets the glyph
		// off from the background: 0 becomes 127 and 200 becomes 71.
		RGBA inverse((drawColour.red + 127) % 256, (drawColour.green + 127) % 256, (drawColour.blue + 127) % 256, 255);
		icon->BlendChar(Vec2<int>(size.x / 2 - 4, size.y / 2 - 2), 0xE06C, inverse.Pack());
		break;
	}
	case DECO_ADD:
	case DECO_SUBTRACT:
	case DECO_MULTIPLY:
	case DECO_DIVIDE:
	{
		icon->DrawFilledRect(whole, grey);
		static constexpr char32_t signs[] = { '+', '-', 'x', '/' };
		// This relies on the four modes having consecutive values in the order of the signs.
		char32_t sign = signs[id - DECO_ADD];
		icon->AddChar(Vec2<int>(11, sign == 'x' ? 3 : 4), sign, opaque);
		break;
	}
	case DECO_SMUDGE:
		for (int x = 0; x < size.x; x++)
		{
			// The channels run against each other: x = 0 gives blue 0 and green 255, x = 51 the
			// reverse, and x = 52 wraps to blue 4 and green 251.
			std::uint32_t blue = std::uint32_t(5 * x) % 256;
			std::uint32_t green = std::uint32_t(255 - 5 * x) % 256;
			icon->DrawLine(Vec2<int>(x, 0), Vec2<int>(x, size.y - 1), 0xFF000000 | green << 8 | blue);
		}
		break;
	default:
		icon->DrawFilledRect(whole, grey);
		break;
	}
	return icon;
}
