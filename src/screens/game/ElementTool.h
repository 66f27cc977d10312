// The tools that draw particles: the plain element tool and the variants for the stick
// figures, lightning and the tesla coil.
#pragma once
#include "simulation/tools/Tool.h"

// id: the element type in bits 0-8, a value for the Create callback above bit 9 (the life
// tools carry their rule there).
class ElementTool : public Tool
{
public:
	// A tool that the model fills from the element record: "NULL", white, until then.
	ElementTool(int id, ByteString identifier, IconGeneratorFunc textureGen = nullptr);
	ElementTool(int id, String name, String description, RGB colour, ByteString identifier, IconGeneratorFunc textureGen = nullptr);

	void Draw(Simulation &sim, const Brush &brush, Vec2<int> position) override;
	// The dragging flag makes no difference.
	void DrawLine(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool dragging) override;
	// One particle per cell of the rectangle, corners included, without the brush.
	void DrawRect(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2) override;
	void DrawFill(Simulation &sim, const Brush &brush, Vec2<int> position) override;

protected:
	// Rows from the larger y up to the smaller, columns from left to right.
	static void FillRect(Simulation &sim, Vec2<int> position1, Vec2<int> position2, int type);
};

// The stick figures: one figure per stroke, where the button is released.
class SingleParticleTool : public ElementTool
{
public:
	using ElementTool::ElementTool;

	void Click(Simulation &sim, const Brush &brush, Vec2<int> position) override;
	void Draw(Simulation &sim, const Brush &brush, Vec2<int> position) override;
	void DrawLine(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool dragging) override;
	void DrawRect(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2) override;
	void DrawFill(Simulation &sim, const Brush &brush, Vec2<int> position) override;
};

// Lightning strikes at the start of each dragged segment, sized by the brush; the world
// limits its size and how often it fires.
class LightningTool : public ElementTool
{
public:
	using ElementTool::ElementTool;

	void DrawLine(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool dragging) override;
	void DrawRect(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2) override;
	void DrawFill(Simulation &sim, const Brush &brush, Vec2<int> position) override;
};

// Rectangles and fills carry the coil size, (rx + ry) · 4 + 7, above bit 9 of the type.
class TeslaCoilTool : public ElementTool
{
public:
	using ElementTool::ElementTool;

	void DrawRect(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2) override;
	void DrawFill(Simulation &sim, const Brush &brush, Vec2<int> position) override;

private:
	int SizedType(const Brush &brush) const;
};
