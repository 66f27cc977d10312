/*
 * Forwards each drawing operation to a callback and supplies the default ones. The default stamp,
 * line and rectangle all end in PerformAt, which finds the particle at a cell and hands it to
 * perform. The table of built-in tools therefore needs little more than a perform function per
 * row. WIND is the exception, working on whole strokes through its own line and drag callbacks.
 */
#include "simulation/tools/SimulationTool.h"
#include "simulation/tools/Brush.h"
#include "simulation/Simulation.h"
#include "simulation/tools/BrushWalk.h"
#include "simulation/tools/BuiltinTools.h"
#include <algorithm>

SimulationTool::SimulationTool() :
	Tool(0, "NULL", "NULL Tool, does NOTHING", RGB(0xFF, 0xFF, 0xFF), "DEFAULT_TOOL_INVALID"),
	draw(&SimulationTool::DefaultDraw), drawLine(&SimulationTool::DefaultDrawLine), drawRect(&SimulationTool::DefaultDrawRect)
{
}

// Callbacks are plain function pointers without state of their own, so this and the other
// operations pass the tool along; Tool_WIND_DrawLine reads its strength that way.
void SimulationTool::Click(Simulation &sim, const Brush &brush, Vec2<int> position)
{
	if (click)
	{
		click(this, &sim, brush, position);
	}
}

void SimulationTool::Draw(Simulation &sim, const Brush &brush, Vec2<int> position)
{
	if (draw)
	{
		draw(this, &sim, brush, position);
	}
}

void SimulationTool::DrawLine(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool dragging)
{
	if (drawLine)
	{
		drawLine(this, &sim, brush, position1, position2, dragging);
	}
}

void SimulationTool::DrawRect(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2)
{
	if (drawRect)
	{
		drawRect(this, &sim, brush, position1, position2);
	}
}

void SimulationTool::DrawFill(Simulation &sim, const Brush &brush, Vec2<int> position)
{
	if (drawFill)
	{
		drawFill(this, &sim, brush, position);
	}
}

void SimulationTool::Drag(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2)
{
	if (drag)
	{
		drag(this, &sim, brush, position1, position2);
	}
}

void SimulationTool::Select(int toolSelection)
{
	if (select)
	{
		select(this, toolSelection);
	}
}

void SimulationTool::PerformAt(Simulation &sim, Vec2<int> position, Vec2<int> toolPosition)
{
	// Scripts may pass any point; the tools index the maps without further checks.
	if (!perform || position.x < 0 || position.y < 0 || position.x >= XRES || position.y >= YRES)
	{
		return;
	}
	// A particle in pmap hides one in photons at the same cell, so a single call acts on at most
	// one of them.
	int entry = sim.pmap[position.y][position.x];
	if (!entry)
	{
		entry = sim.photons[position.y][position.x];
	}
	Particle *particle = entry ? &sim.parts[ID(entry)] : nullptr;
	// The callback's 0 or 1 is dropped here; the default drawing operations do not learn whether a
	// cell changed.
	perform(this, &sim, particle, position.x, position.y, toolPosition.x, toolPosition.y, strength);
}

void SimulationTool::DefaultDraw(SimulationTool *tool, Simulation *sim, const Brush &brush, Vec2<int> position)
{
	// The brush position goes along as the stamp centre, which CYCL needs to find its direction.
	WalkBrush(position.x, position.y, brush.GetBrushBitmap(), [&](int x, int y) {
		tool->PerformAt(*sim, { x, y }, position);
	});
}

void SimulationTool::DefaultDrawLine(SimulationTool *tool, Simulation *sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool)
{
	Vec2<int> radius = brush.GetRadius();
	bool pointBrush = radius.x + radius.y == 0;
	WalkLine(position1.x, position1.y, position2.x, position2.y, [&](int x, int y, bool extra, bool passedEnd) {
		// Extra cells close the diagonal gaps of a one-cell brush. From (0,0) to (2,1) it stamps
		// (0,0), (0,1), (1,1) and (2,1); the extra (2,2) lies past the end and is dropped. Larger
		// brushes skip all extra cells.
		if (!extra || (pointBrush && !passedEnd))
		{
			// Calls the default stamp directly, so a tool with its own draw callback must also set
			// drawLine to have it used along lines.
			DefaultDraw(tool, sim, brush, { x, y });
		}
	});
}

void SimulationTool::DefaultDrawRect(SimulationTool *tool, Simulation *sim, const Brush &, Vec2<int> position1, Vec2<int> position2)
{
	// Integer division rounds toward zero: x from 3 to 6 gives centre 4.
	Vec2<int> centre((position1.x + position2.x) / 2, (position1.y + position2.y) / 2);
	// The corners may come in any order and both are included, so equal corners act on one cell.
	for (int y = std::min(position1.y, position2.y); y <= std::max(position1.y, position2.y); y++)
	{
		for (int x = std::min(position1.x, position2.x); x <= std::max(position1.x, position2.x); x++)
		{
			tool->PerformAt(*sim, { x, y }, centre);
		}
	}
}

const std::vector<SimulationTool> &BuildSimulationTools()
{
	struct Row
	{
		const char *identifier;
		const char *name;
		std::uint32_t colour;
		const char *description;
		SimulationTool::PerformFunc perform;
	};
	// Built once by the static initialiser, so the returned reference stays valid until the
	// program ends.
	static const std::vector<SimulationTool> tools = [] {
		const Row rows[] = {
			{ "DEFAULT_TOOL_HEAT", "HEAT", 0xFFDD00, "Heats the targeted element.", &Tool_HEAT_Perform },
			{ "DEFAULT_TOOL_COOL", "COOL", 0x00DDFF, "Cools the targeted element.", &Tool_COOL_Perform },
			{ "DEFAULT_TOOL_AIR", "AIR", 0xFFFFFF, "Air, creates airflow and pressure.", &Tool_AIR_Perform },
			{ "DEFAULT_TOOL_VAC", "VAC", 0x303030, "Vacuum, reduces air pressure.", &Tool_VAC_Perform },
			{ "DEFAULT_TOOL_PGRV", "PGRV", 0xCCCCFF, "Creates a short-lasting gravity well.", &Tool_PGRV_Perform },
			{ "DEFAULT_TOOL_NGRV", "NGRV", 0xAACCFF, "Creates a short-lasting negative gravity well.", &Tool_NGRV_Perform },
			{ "DEFAULT_TOOL_MIX", "MIX", 0xFFD090, "Mixes particles.", &Tool_MIX_Perform },
			{ "DEFAULT_TOOL_CYCL", "CYCL", 0x132F5B, "Cyclone, produces swirling air currents", &Tool_CYCL_Perform },
			{ "DEFAULT_TOOL_AMBM", "AMBM", 0x00DDFF, "Decreases ambient air temperature.", &Tool_AMBM_Perform },
			{ "DEFAULT_TOOL_AMBP", "AMBP", 0xFFDD00, "Increases ambient air temperature.", &Tool_AMBP_Perform },
			{ "DEFAULT_TOOL_WIND", "WIND", 0x404040, "Creates air movement.", nullptr },
		};
		std::vector<SimulationTool> list;
		for (auto &row : rows)
		{
			// Starts as the NULL tool with the default callbacks. The reference is used only
			// within this pass, since the next emplace_back may move the list.
			SimulationTool &tool = list.emplace_back();
			tool.identifier = row.identifier;
			tool.name = StringFromUtf8(row.name);
			tool.colour = RGB::Unpack(row.colour);
			tool.description = StringFromUtf8(row.description);
			tool.perform = row.perform;
		}
		// WIND must stay the last row, or another tool would get these callbacks. With a null
		// perform, its default draw and drawRect change nothing.
		SimulationTool &wind = list.back();
		wind.drawLine = &Tool_WIND_DrawLine;
		wind.drag = &Tool_WIND_Drag;
		return list;
	}();
	return tools;
}
