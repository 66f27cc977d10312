// The property tool's window: a particle property, a value for it, and OK while the value
// parses.
#pragma once
#include "interface/Window.h"
#include "screens/game/InterfaceTools.h"
#include <optional>

namespace ui
{
	class Button;
	class DropDown;
	class Textbox;
}

class PropertyWindow : public ui::Window
{
public:
	PropertyWindow(PropertyTool &tool, Simulation &sim, std::optional<int> particle);

	void OnDraw() override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnTryExit(ui::TryExitReason reason) override;

	ui::DropDown *property;
	ui::Textbox *value;
	ui::Button *okButton;

private:
	void Validate();
	void PropertyChanged();
	void Apply();

	PropertyTool &tool;
	Simulation &sim;
	std::optional<PropertyConfiguration> candidate;
};

// The value of a particle property as the window shows it: a temperature with up to six
// significant digits in the scale followed by its unit letter, anything else as the
// property formats it.
String PropertyValueText(const StructProperty &property, PropertyValue value, int temperatureScale);
