// The tool whose behaviour lies entirely in callbacks: the built-in air, heat, gravity,
// mixing and wind tools and the tools that scripts make.
#pragma once
#include "simulation/tools/Tool.h"
#include <vector>

struct Particle;

class SimulationTool : public Tool
{
public:
	// Acts on one cell; (toolX, toolY) is the centre of the stamp and particle the one at
	// the cell, null when it is empty. 1 when it acted, 0 when not.
	using PerformFunc = int (*)(SimulationTool *tool, Simulation *sim, Particle *particle, int x, int y, int toolX, int toolY, float strength);
	using PointFunc = void (*)(SimulationTool *tool, Simulation *sim, const Brush &brush, Vec2<int> position);
	using SpanFunc = void (*)(SimulationTool *tool, Simulation *sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2);
	using LineFunc = void (*)(SimulationTool *tool, Simulation *sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool dragging);
	using SelectFunc = void (*)(SimulationTool *tool, int toolSelection);

	// Each null when unset; an operation whose callback is null does nothing.
	PerformFunc perform = nullptr;
	PointFunc click = nullptr;
	SpanFunc drag = nullptr;
	PointFunc draw = nullptr;
	LineFunc drawLine = nullptr;
	SpanFunc drawRect = nullptr;
	PointFunc drawFill = nullptr;
	SelectFunc select = nullptr;

	// The NULL tool: "DEFAULT_TOOL_INVALID", no perform, the default draw, drawLine and
	// drawRect.
	SimulationTool();
	SimulationTool(const SimulationTool &) = default;
	SimulationTool &operator=(const SimulationTool &) = default;

	void Click(Simulation &sim, const Brush &brush, Vec2<int> position) override;
	void Draw(Simulation &sim, const Brush &brush, Vec2<int> position) override;
	void DrawLine(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool dragging) override;
	void DrawRect(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2) override;
	void DrawFill(Simulation &sim, const Brush &brush, Vec2<int> position) override;
	void Drag(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2) override;
	void Select(int toolSelection) override;

	// Calls perform, when set, with the particle at the cell (the particle map's, else the
	// energy map's) and the tool's strength. Cells outside the world are left alone.
	void PerformAt(Simulation &sim, Vec2<int> position, Vec2<int> toolPosition);

	// One stamp of the brush: PerformAt for every set brush cell inside the world.
	static void DefaultDraw(SimulationTool *tool, Simulation *sim, const Brush &brush, Vec2<int> position);
	// Stamps along the line; the dragging flag is not used.
	static void DefaultDrawLine(SimulationTool *tool, Simulation *sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool dragging);
	// PerformAt for every cell of the rectangle with its middle as the centre; the brush is
	// not used.
	static void DefaultDrawRect(SimulationTool *tool, Simulation *sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2);
};

// The eleven built-in tools in menu order (HEAT, COOL, AIR, VAC, PGRV, NGRV, MIX, CYCL,
// AMBM, AMBP, WIND), built on the first call; the game screen copies them.
const std::vector<SimulationTool> &BuildSimulationTools();
