#include "screens/game/SampleTool.h"
#include "graphics/RendererFrame.h"
#include "screens/game/GameModel.h"
#include "screens/game/GameViewObserver.h"
#include "screens/game/Menu.h"
#include "screens/game/ToolIcons.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>

SampleTool::SampleTool(GameModel &model) :
	Tool(0, "SMPL", "Sample an element on the screen.", RGB(0, 0, 0), "DEFAULT_UI_SAMPLE", &SampleToolIcon),
	model(model)
{
}

void SampleTool::SampleColour()
{
	GameViewObserver *view = model.GetView();
	if (!view)
	{
		return;
	}
	Vec2<int> mouse = view->GetMousePosition();
	mouse.x = std::clamp(mouse.x, 0, XRES - 1);
	mouse.y = std::clamp(mouse.y, 0, YRES - 1);
	Vec2<int> point = AdjustCoordsForZoom(mouse);
	RGB sampled;
	if (point.x >= 0 && point.x < RendererFrame::Width && point.y >= 0 && point.y < RendererFrame::Height)
	{
		sampled = RGB::Unpack(view->GetLastFrame()[point.y * RendererFrame::Width + point.x]);
	}
	model.SetDecoColour(sampled.WithAlpha(255));
}

void SampleTool::Draw(Simulation &sim, const Brush &, Vec2<int> position)
{
	if (model.GetColourSelectorVisibility())
	{
		SampleColour();
		return;
	}
	if (position.x < 0 || position.x >= XRES || position.y < 0 || position.y >= YRES)
	{
		return;
	}
	int entry = sim.photons[position.y][position.x];
	if (!entry)
	{
		entry = sim.pmap[position.y][position.x];
	}
	if (!entry)
	{
		return;
	}
	const Particle &particle = sim.parts[ID(entry)];
	if (shift)
	{
		// The property window for the sampled particle opens with that window's code.
		model.SetActiveTool(0, model.FindToolByIdentifier("DEFAULT_UI_PROPERTY"));
		return;
	}
	if (particle.type == PT_LIFE)
	{
		std::vector<Menu *> menus = model.GetMenuList();
		if (SC_LIFE < int(menus.size()))
		{
			for (Tool *tool : menus[SC_LIFE]->tools)
			{
				if (tool->id >> PMAPBITS == particle.ctype)
				{
					model.SetActiveTool(0, tool);
					return;
				}
			}
		}
		// A rule without a tool is offered as a new custom type by that tool's window.
		return;
	}
	model.SetActiveTool(0, model.FindToolByIdentifier(SimulationCatalog::Ref().elements[particle.type].Identifier));
}
