// The base of everything the user draws with or binds to a mouse button.
#pragma once
#include "common/RGB.h"
#include "common/String.h"
#include "common/Vec2.h"
#include "simulation/ElementDefs.h"
#include <memory>

class Brush;
class Simulation;
class VideoBuffer;

// The game screen calls the operations with positions in world cells; each does nothing
// here. Before a free-drawing operation the caller sets strength and the modifier states.
class Tool
{
public:
	// Makes the tool's icon from its id and the asked size; may be null.
	IconGeneratorFunc textureGen;
	// Family-specific: element type with a value above bit 9, wall type, decoration mode.
	int id;
	String name;
	String description;
	ByteString identifier;
	RGB colour;
	// Wall tools: the brush outline and previews snap to the block grid.
	bool blocky;
	float strength = 1.0f;
	bool shift = false;
	bool ctrl = false;
	bool alt = false;
	int menuSection = SC_TOOL;
	bool visible = true;

	Tool(int id, String name, String description, RGB colour, ByteString identifier, IconGeneratorFunc textureGen = nullptr, bool blocky = false);
	Tool(const Tool &) = default;
	Tool &operator=(const Tool &) = default;
	virtual ~Tool() = default;

	virtual void Click(Simulation &sim, const Brush &brush, Vec2<int> position);
	virtual void Draw(Simulation &sim, const Brush &brush, Vec2<int> position);
	virtual void DrawLine(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool dragging);
	virtual void DrawRect(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2);
	virtual void DrawFill(Simulation &sim, const Brush &brush, Vec2<int> position);
	virtual void Drag(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2);
	// The tool was put into an active-tool slot: 0 left, 1 right, 2 middle, 3 replace.
	virtual void Select(int toolSelection);

	// The icon made by textureGen, null when the tool has none.
	std::unique_ptr<VideoBuffer> GetTexture(Vec2<int> size) const;
};
