/*
 * Samples what lies at the cursor and makes it the current colour or tool. Draw tries its cases in
 * order and stops at the first that fits: the colour selector, an empty spot, shift for the
 * property window, a life particle, and last a plain element. SampleColour reads the last drawn
 * frame, while the other cases read the simulation.
 */
#include "screens/game/SampleTool.h"
#include "graphics/renderer/RendererFrame.h"
#include "screens/game/GameModel.h"
#include "screens/game/GameViewObserver.h"
#include "screens/game/InterfaceTools.h"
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
	// A mouse outside the area samples the nearest edge: x = -5 becomes 0.
	mouse.x = std::clamp(mouse.x, 0, XRES - 1);
	mouse.y = std::clamp(mouse.y, 0, YRES - 1);
	Vec2<int> point = AdjustCoordsForZoom(mouse);
	RGB sampled;
	if (point.x >= 0 && point.x < RendererFrame::Width && point.y >= 0 && point.y < RendererFrame::Height)
	{
		// The frame is stored row by row, so point (10, 2) is at 2 * Width + 10.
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
	// Photons have a map of their own and win over another particle at the same spot; 0 means
	// nothing there.
	int entry = sim.photons[position.y][position.x];
	if (!entry)
	{
		entry = sim.pmap[position.y][position.x];
	}
	if (!entry)
	{
		return;
	}
	int index = ID(entry);
	const Particle &particle = sim.parts[index];
	if (shift)
	{
		auto *property = dynamic_cast<PropertyTool *>(model.FindToolByIdentifier("DEFAULT_UI_PROPERTY"));
		model.SetActiveTool(0, property);
		if (property)
		{
			property->OpenWindow(sim, index);
		}
		return;
	}
	if (particle.type == PT_LIFE)
	{
		std::vector<Menu *> menus = model.GetMenuList();
		if (SC_LIFE < int(menus.size()))
		{
			for (Tool *tool : menus[SC_LIFE]->tools)
			{
				// A life tool holds its rule in the id bits above PMAPBITS, the same number a life
				// particle keeps in ctype.
				if (tool->id >> PMAPBITS == particle.ctype)
				{
					model.SetActiveTool(0, tool);
					return;
				}
			}
		}
		// A rule without a tool is offered as a new custom type.
		if (auto *custom = dynamic_cast<GOLTool *>(model.FindToolByIdentifier("DEFAULT_UI_ADDLIFE")))
		{
			custom->OpenWindow(sim, 0, particle.ctype, RGB::Unpack(Pixel(particle.dcolour) & 0xFFFFFF), RGB::Unpack(Pixel(particle.tmp) & 0xFFFFFF));
		}
		return;
	}
	model.SetActiveTool(0, model.FindToolByIdentifier(SimulationCatalog::Ref().elements[particle.type].Identifier));
}
