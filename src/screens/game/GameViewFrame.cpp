// The game view's frames and ticks: rendering the world, the per-frame work after the
// components, the tip fades and the pointer's effect on the menus and the tool row.
#include "screens/game/GameView.h"
#include "graphics/Graphics.h"
#include "graphics/Renderer.h"
#include "interface/Engine.h"
#include "lua/ScriptEvents.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include "simulation/Particle.h"
#include "simulation/Simulation.h"
#include "simulation/tools/Tool.h"
#include <algorithm>
#include <cstring>

namespace
{
	// Black alphas of the columns at both ends of the tool row, outermost first.
	constexpr std::uint8_t toolRowShade[] = { 255, 195, 145, 103, 69, 42, 23, 10, 3 };

	void RaiseEvent(GameController *controller, const ScriptEvent &event)
	{
		if (controller && controller->scriptHost)
		{
			controller->scriptHost->HandleEvent(event);
		}
	}
}

void GameView::WaitForRenderThread()
{
}

std::optional<HighlightQuery> GameView::MakeHighlightQuery()
{
	Tool *left = model ? model->GetActiveTool(0) : nullptr;
	if (left && left->identifier.find("_PT_") != ByteString::npos)
	{
		return HighlightQuery{ Particle::GetProperties()[0], PropertyValue(left->id) };
	}
	return std::nullopt;
}

const std::uint32_t *GameView::GetLastFrame() const
{
	if (shownFrame)
	{
		return shownFrame->Data();
	}
	return model ? model->GetRenderer().frame.Data() : nullptr;
}

Vec2<int> GameView::GetMousePosition() const
{
	return mouseRaw;
}

void GameView::ApplyFpsCap()
{
	if (fpsCap)
	{
		tickCap.kind = ui::TickCap::Kind::explicitRate;
		tickCap.rate = *fpsCap;
	}
	else
	{
		bool running = model && !model->GetPaused();
		tickCap.kind = running ? ui::TickCap::Kind::everyIteration : ui::TickCap::Kind::withEachFrame;
	}
}

void GameView::OnSimTick()
{
	controller->Tick();
	simTicked = true;
}

void GameView::OnDraw()
{
	auto &renderer = model->GetRenderer();
	if (simTicked)
	{
		simTicked = false;
		WaitForRenderThread();
		DrawSimulationFrame(renderer, model->GetRenderSettings(), model->GetSimulation(), [this] {
			RaiseEvent(controller, BeforeSimDrawEvent{});
		});
		RaiseEvent(controller, AfterSimDrawEvent{});
		renderStats = { renderer.highlightCount, renderer.heatMin, renderer.heatMax, renderer.heatRangeFound };
		shownFrame = &renderer.frame;
	}
	auto &g = *ui::Engine::Ref().graphics;
	const RendererFrame &frame = shownFrame ? *shownFrame : renderer.frame;
	std::memcpy(g.Data(), frame.Data(), sizeof(Pixel) * RendererFrame::Width * RendererFrame::Height);
}

void GameView::DoDraw()
{
	ui::Window::DoDraw();
	auto &g = *ui::Engine::Ref().graphics;
	for (int i = 0; i < int(std::size(toolRowShade)); i++)
	{
		std::uint32_t shade = std::uint32_t(toolRowShade[i]) << 24;
		g.BlendLine(Vec2<int>(i, toolRowY), Vec2<int>(i, toolRowY + 17), shade);
		g.BlendLine(Vec2<int>(612 - i, toolRowY), Vec2<int>(612 - i, toolRowY + 17), shade);
	}
	controller->FrameTick();
	g.SwapClipRect(Rect(0, 0, Graphics::Width, Graphics::Height));
}

void GameView::DoExit()
{
	ui::Window::DoExit();
	controller->Exit();
}

void GameView::OnTick()
{
	bool selecting = selectMode == SelectMode::stamp || selectMode == SelectMode::copy || selectMode == SelectMode::cut;
	if (bottomTipRequested || selecting)
	{
		bottomTipFade.SetTarget(120);
	}
	else
	{
		bottomTipFade.SetTarget(0);
	}
	bottomTipRequested = false;
	toolTipFade.SetTarget(toolTipRequested ? 120 : 0);
	toolTipRequested = false;
}

void GameView::OnMouseMove(int x, int y, int, int)
{
	mouseWorld = AdjustCoordsForZoom(Vec2<int>(std::clamp(x, 0, XRES - 1), std::clamp(y, 0, YRES - 1)));
	mouseRaw = Vec2<int>(x, y);
	if (pendingMenu != -1)
	{
		int menu = pendingMenu;
		pendingMenu = -1;
		controller->SetActiveMenu(menu);
	}
	UpdateToolRowLayout();
}
