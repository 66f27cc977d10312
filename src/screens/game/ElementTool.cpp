/*
 * Turns brush gestures into particle creation, with the id passed on whole so that a value packed
 * above the type reaches the simulation. The variants override just the gestures that differ: some
 * are emptied, some get a different size or type. Rectangles of plain elements and of coils share
 * FillRect and differ in the type they hand to it.
 */
#include "screens/game/ElementTool.h"
#include "simulation/tools/Brush.h"
#include "simulation/Simulation.h"
#include <algorithm>
#include <utility>

ElementTool::ElementTool(int id, ByteString identifier, IconGeneratorFunc textureGen) :
	Tool(id, "NULL", "NULL Tool, does NOTHING", RGB(255, 255, 255), std::move(identifier), textureGen)
{
}

ElementTool::ElementTool(int id, String name, String description, RGB colour, ByteString identifier, IconGeneratorFunc textureGen) :
	Tool(id, std::move(name), std::move(description), colour, std::move(identifier), textureGen)
{
}

void ElementTool::Draw(Simulation &sim, const Brush &brush, Vec2<int> position)
{
	sim.CreateParts(position.x, position.y, id, brush.GetBrushBitmap(), CURRENT_REPLACE_FLAGS);
}

void ElementTool::DrawLine(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool)
{
	sim.CreateLine(position1.x, position1.y, position2.x, position2.y, id, brush.GetBrushBitmap(), CURRENT_REPLACE_FLAGS);
}

void ElementTool::DrawRect(Simulation &sim, const Brush &, Vec2<int> position1, Vec2<int> position2)
{
	FillRect(sim, position1, position2, id);
}

void ElementTool::DrawFill(Simulation &sim, const Brush &, Vec2<int> position)
{
	sim.FloodParts(position.x, position.y, id, TYPE_AT_START, CURRENT_REPLACE_FLAGS);
}

void ElementTool::FillRect(Simulation &sim, Vec2<int> position1, Vec2<int> position2, int type)
{
	// The corners may come in either order, and two equal corners still fill one cell.
	auto [minX, maxX] = std::minmax(position1.x, position2.x);
	auto [minY, maxY] = std::minmax(position1.y, position2.y);
	for (int y = maxY; y >= minY; y--)
	{
		for (int x = minX; x <= maxX; x++)
		{
			// A radius of zero limits the call to the cell itself, so the loops decide the shape.
			sim.CreatePartsRect(SLOT_USER_DRAWN, x, y, 0, 0, type, CURRENT_REPLACE_FLAGS);
		}
	}
}

void SingleParticleTool::Click(Simulation &sim, const Brush &, Vec2<int> position)
{
	// The id is split into the type in the low bits and the value above them: with 9 type bits,
	// 1541 is type 5 with value 3.
	sim.CreateParticle(SLOT_USER_DRAWN, position.x, position.y, id & PMAPMASK, id >> PMAPBITS);
}

// The empty overrides from here on switch off the inherited brush drawing, which would otherwise
// add more particles during the stroke that Click ends.
void SingleParticleTool::Draw(Simulation &, const Brush &, Vec2<int>)
{
}

void SingleParticleTool::DrawLine(Simulation &, const Brush &, Vec2<int>, Vec2<int>, bool)
{
}

void SingleParticleTool::DrawRect(Simulation &, const Brush &, Vec2<int>, Vec2<int>)
{
}

void SingleParticleTool::DrawFill(Simulation &, const Brush &, Vec2<int>)
{
}

void LightningTool::DrawLine(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int>, bool dragging)
{
	// A line that is not being dragged creates nothing, and the end point is ignored. Single
	// points still use the inherited Draw.
	if (dragging)
	{
		Vec2<int> radius = brush.GetRadius();
		sim.CreatePartsRect(SLOT_USER_DRAWN, position1.x, position1.y, radius.x, radius.y, id, CURRENT_REPLACE_FLAGS);
	}
}

// Overridden as empty so that the inherited version does not put lightning in every cell of the
// area.
void LightningTool::DrawRect(Simulation &, const Brush &, Vec2<int>, Vec2<int>)
{
}

void LightningTool::DrawFill(Simulation &, const Brush &, Vec2<int>)
{
}

int TeslaCoilTool::SizedType(const Brush &brush) const
{
	Vec2<int> radius = brush.GetRadius();
	// A radius of (4, 4) gives 39 and a zero radius gives 7, so the value is not zero even for the
	// smallest brush.
	int value = (radius.x + radius.y) * 4 + 7;
	// The shift binds tighter than the OR. The id must have no bits of its own above the type, or
	// they would mix with the size.
	return id | value << PMAPBITS;
}

// Points and lines are not overridden, so they pass the id without a size.
void TeslaCoilTool::DrawRect(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2)
{
	FillRect(sim, position1, position2, SizedType(brush));
}

void TeslaCoilTool::DrawFill(Simulation &sim, const Brush &brush, Vec2<int> position)
{
	sim.FloodParts(position.x, position.y, SizedType(brush), TYPE_AT_START, CURRENT_REPLACE_FLAGS);
}
