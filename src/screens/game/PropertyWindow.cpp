/*
 * Lets the user pick a particle property and type a value, and hands the tool a configuration
 * built from them. A change of property or text leads to Validate, which rebuilds candidate and
 * enables OK only when the text parses. Apply passes on that candidate rather than parsing again,
 * so whatever changes the inputs has to validate afterwards.
 */
#include "screens/game/PropertyWindow.h"
#include "screens/game/ToolWindows.h"
#include "interface/Button.h"
#include "interface/Dialogue.h"
#include "interface/DropDown.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include "interface/Label.h"
#include "interface/Textbox.h"
#include "graphics/Graphics.h"
#include "preferences/PreferencesStore.h"
#include "screens/game/GameModel.h"
#include "simulation/Particle.h"
#include "simulation/Simulation.h"
#include <sstream>

String PropertyValueText(const StructProperty &property, PropertyValue value, int temperatureScale)
{
	if (property.Name != "temp")
	{
		return property.FormatValue(value);
	}
	// A temperature is held as a float in kelvin; std::get throws for any other type. 295.15 shows
	// as 22C in scale 1, 71.6F in scale 2 and 295.15K otherwise.
	float kelvin = std::get<float>(value);
	std::ostringstream out;
	switch (temperatureScale)
	{
	case 1:
		out << kelvin - 273.15 << 'C';
		break;
	case 2:
		out << (kelvin - 273.15) * 1.8 + 32.0 << 'F';
		break;
	default:
		out << kelvin << 'K';
		break;
	}
	return StringFromUtf8(out.str());
}

PropertyWindow::PropertyWindow(PropertyTool &tool, Simulation &sim, std::optional<int> particle) :
	ui::Window({ -1, -1 }, { 200, 87 }), tool(tool), sim(sim)
{
	selfOwned = true;
	AddComponent(TopTitleLabel({ 4, 5 }, { 192, 14 }, "Edit property"));

	okButton = AddOkButton(*this, { 0, 70 }, { 200, 17 }, [this] { Apply(); });

	property = new ui::DropDown({ 8, 25 }, { 184, 16 });
	auto &properties = Particle::GetProperties();
	for (int i = 0; i < int(properties.size()); i++)
	{
		// The option carries the property's index in Particle::GetProperties, which Validate later
		// hands to the parser.
		property->AddOption({ StringFromUtf8(properties[i].Name), i });
	}
	property->SetActionCallback([this] { PropertyChanged(); });
	AddComponent(property);

	value = new ui::Textbox({ 8, 46 }, { 184, 16 }, String(), "[value]");
	value->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
	value->SetActionCallback([this] { Validate(); });
	AddComponent(value);

	auto &prefs = tool.model.GetPreferences();
	int chosen = prefs.GetInt("Prop.Type", 0);
	String text = prefs.GetString("Prop.Value", String());
	auto &configured = tool.GetConfiguration();
	// The particle's value replaces the stored one only if the tool already has a configuration,
	// because that configuration names the property to read.
	if (particle && configured)
	{
		int index = configured->property.propertyIndex;
		chosen = index;
		text = PropertyValueText(properties[index], configured->property.Get(sim, *particle), tool.model.GetTemperatureScale());
	}
	property->SetOption(chosen);
	value->SetText(text);
	FocusComponent(value);
	Validate();
	ui::ShowUnlessActive(*this);
}

void PropertyWindow::Validate()
{
	// Cleared first, so a failed parse leaves no older configuration behind; the empty catch below
	// relies on this.
	candidate.reset();
	int index = property->optionIndex >= 0 ? property->options[property->optionIndex].second : -1;
	try
	{
		String text = value->GetText();
		candidate = PropertyConfiguration{ AccessProperty::Parse(index, text, tool.model.GetTemperatureScale()), text };
	}
	catch (const AccessProperty::ParseError &)
	{
	}
	okButton->enabled = candidate.has_value();
	value->textColour = candidate ? 0xFFFFFFFF : 0xFFFF4020;
}

void PropertyWindow::PropertyChanged()
{
	FocusComponent(value);
	Validate();
}

void PropertyWindow::Apply()
{
	ui::CloseSelf(*this);
	tool.SetConfiguration(candidate);
}

void PropertyWindow::OnKeyPress(int key, int, bool, bool, bool, bool)
{
	if (key != ui::KeyUp && key != ui::KeyDown)
	{
		return;
	}
	int current = property->optionIndex >= 0 ? property->options[property->optionIndex].second : -1;
	// Up goes to the previous property and down to the next: from 3 to 2 or 4. The text stays, so
	// it must be validated against the new property.
	property->SetOption(current + (key == ui::KeyUp ? -1 : 1));
	FocusComponent(value);
	Validate();
}

void PropertyWindow::OnTryExit(ui::TryExitReason)
{
	ui::CloseSelf(*this);
}

void PropertyWindow::OnDraw()
{
	ui::DrawStandardFrame(*this, 0xFFC8C8C8);
}
