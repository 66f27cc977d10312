// The tools that work through windows of their own: property drawing, signs and custom
// Game-of-Life types.
#pragma once
#include "common/RGB.h"
#include "simulation/StructProperty.h"
#include "simulation/tools/Tool.h"
#include <optional>

class GameModel;

// A particle property, the value to write and the text the user typed for it.
struct PropertyConfiguration
{
	AccessProperty property;
	String text;
};

// Writes its configured property into the particles it is drawn over; draws nothing until
// its window has configured a property and a value.
class PropertyTool : public Tool
{
public:
	explicit PropertyTool(GameModel &model);

	void Draw(Simulation &sim, const Brush &brush, Vec2<int> position) override;
	void DrawLine(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool dragging) override;
	void DrawRect(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2) override;
	void DrawFill(Simulation &sim, const Brush &brush, Vec2<int> position) override;
	// Opens the property window, prefilled from the preferences.
	void Select(int toolSelection) override;

	// The property window; for a particle, prefilled with its value of the configured
	// property.
	void OpenWindow(Simulation &sim, std::optional<int> particle);
	// With a configuration, also remembered in "Prop.Type" and "Prop.Value".
	void SetConfiguration(std::optional<PropertyConfiguration> newConfiguration);
	const std::optional<PropertyConfiguration> &GetConfiguration() const
	{
		return configuration;
	}

	GameModel &model;

private:
	// The particle of the cell (the particle map first, then the energy map), when any.
	void SetAt(Simulation &sim, int x, int y) const;

	std::optional<PropertyConfiguration> configuration;
};

// A click on a sign edits it; a click elsewhere places a new one (at most 16 signs).
class SignTool : public Tool
{
public:
	explicit SignTool(GameModel &model);

	void Click(Simulation &sim, const Brush &brush, Vec2<int> position) override;

	GameModel &model;
};

// Defines a new custom Game-of-Life type through its window; the type's tool then goes
// into the slot the window was opened for.
class GOLTool : public Tool
{
public:
	explicit GOLTool(GameModel &model);

	void Select(int toolSelection) override;
	// The window for a rule that has no tool yet, with its colours (0x00RRGGBB).
	void OpenWindow(Simulation &sim, int toolSelection, int rule, RGB colour1, RGB colour2);

	GameModel &model;
};
