/*
 * Lets the user enter a name, a rule and two colours and registers them with the model as a new
 * life type. The constructor prefills the fields, Confirm closes the window, and Add then checks
 * the name, the rule and whether the rule exists already, with an error message for a failure. A
 * new tool is not selected here: it is left with the model as the pending tool, which the game
 * controller picks up in its frame tick.
 */
#include "screens/game/GOLWindow.h"
#include "common/RNG.h"
#include "graphics/Graphics.h"
#include "interface/Button.h"
#include "interface/Dialogue.h"
#include "interface/Engine.h"
#include "interface/ErrorMessage.h"
#include "interface/Label.h"
#include "interface/Textbox.h"
#include "preferences/PreferencesStore.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include "screens/game/ToolWindows.h"
#include "simulation/LifeRules.h"
#include "simulation/SimulationCatalog.h"

namespace
{
	void CouldNotAdd(const String &message)
	{
		new ErrorMessage("Could not add GOL type", message);
	}

	// Bits 0..6 of the next draw, with bit 7 set for the bright first colour.
	std::uint8_t RandomChannel(bool bright)
	{
		// Bright channels fall in 128 to 255 and dark ones in 0 to 127, so a random first colour
		// is lighter than the second in all three channels.
		return std::uint8_t((GlobalRNG() & 127) | (bright ? 128 : 0));
	}

	String AsciiUpper(String text)
	{
		for (char32_t &unit : text)
		{
			// Other characters stay as they are; for a letter the difference is 32, so b (98)
			// becomes B (66).
			if (unit >= U'a' && unit <= U'z')
			{
				unit -= U'a' - U'A';
			}
		}
		return text;
	}
}

GOLWindow::GOLWindow(GameModel &model, int toolSelection, int rule, RGB first, RGB second) :
	ui::Window({ -1, -1 }, { 200, 108 }), colour1(first.WithAlpha(255)), colour2(second.WithAlpha(255)), model(model), toolSelection(toolSelection)
{
	selfOwned = true;
	AddComponent(TopTitleLabel({ 4, 5 }, { 192, 14 }, "Edit custom GOL type"));

	okButton = AddOkButton(*this, { 0, 91 }, { 200, 17 }, [this] { Confirm(); });

	nameField = new ui::Textbox({ 8, 25 }, { 184, 16 }, String(), "[name]");
	nameField->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
	nameField->limit = 7;
	AddComponent(nameField);

	ruleField = new ui::Textbox({ 8, 46 }, { 184, 16 }, String(), "[rule]");
	ruleField->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
	AddComponent(ruleField);
	FocusComponent(ruleField);

	colour1Button = new ui::Button({ 8, 67 }, { 16, 16 });
	colour1Button->SetActionCallback({ [this] { PickColour(colour1); } });
	AddComponent(colour1Button);
	colour2Button = new ui::Button({ 176, 67 }, { 16, 16 });
	colour2Button->SetActionCallback({ [this] { PickColour(colour2); } });
	AddComponent(colour2Button);

	if (rule)
	{
		ruleField->SetText(SerialiseLifeRule(rule));
	}
	else
	{
		auto &prefs = model.GetPreferences();
		ruleField->SetText(prefs.GetString("CustomGOL.Rule", "B3/S23"));
		nameField->SetText(prefs.GetString("CustomGOL.Name", "CGOL"));
		colour1.red = RandomChannel(true);
		colour1.green = RandomChannel(true);
		colour1.blue = RandomChannel(true);
		colour2.red = RandomChannel(false);
		colour2.green = RandomChannel(false);
		colour2.blue = RandomChannel(false);
	}
	UpdateColourButtons();
	ui::ShowUnlessActive(*this);
}

void GOLWindow::UpdateColourButtons()
{
	// Both states get the same colour, so the button does not change its shade under the pointer.
	colour1Button->style.backgroundInactive = colour1.Pack();
	colour1Button->style.backgroundHover = colour1.Pack();
	colour2Button->style.backgroundInactive = colour2.Pack();
	colour2Button->style.backgroundHover = colour2.Pack();
}

void GOLWindow::PickColour(RGBA &colour)
{
	if (!GameController::Exists())
	{
		return;
	}
	// The parameter refers to colour1 or colour2 of this window and the callback writes through
	// it, so the window must still exist when a colour is picked.
	GameController::Ref().OpenColourPicker(colour, [this, &colour](RGBA picked) {
		colour = picked;
		UpdateColourButtons();
	});
}

void GOLWindow::Confirm()
{
	String name = nameField->GetText();
	String rule = ruleField->GetText();
	// An empty field leaves the window open. Other wrong input is found after it has closed and
	// ends in an error message.
	if (name.empty() || rule.empty())
	{
		return;
	}
	ui::CloseSelf(*this);
	Add(std::move(name), std::move(rule));
}

void GOLWindow::Add(String name, String rule)
{
	if (!ValidateGolName(name))
	{
		CouldNotAdd("Invalid name provided");
		return;
	}
	name = AsciiUpper(std::move(name));
	int number = ParseLifeRule(rule);
	if (number == -1)
	{
		CouldNotAdd("Invalid rule provided");
		return;
	}
	// The parsed number is compared rather than the text, so a different spelling of a known rule
	// also counts as a duplicate.
	if (SimulationCatalog::Ref().GetCustomGol(number))
	{
		CouldNotAdd("This Custom GoL rule already exists");
		return;
	}
	// From here on the rule is in its normal form, so the preferences and the model get the same
	// text.
	rule = SerialiseLifeRule(number);
	{
		auto &prefs = model.GetPreferences();
		// The extra braces end the deferral right after the two settings, before the model is
		// asked to add the type.
		PreferencesStore::DeferWrite write(prefs);
		prefs.SetString("CustomGOL.Name", name);
		prefs.SetString("CustomGOL.Rule", rule);
	}
	// The preferences are already set at this point, so a name that turns out to be taken still
	// prefills the next new type.
	if (!model.AddCustomGol(rule, name, colour1.NoAlpha(), colour2.NoAlpha()))
	{
		CouldNotAdd("Name already taken");
		return;
	}
	// The identifier has to match the one the tool gets when the menus are rebuilt, which is why
	// the upper-case name is used.
	model.SetPendingTool(StringToUtf8(String("DEFAULT_PT_LIFECUST_") + name), toolSelection);
}

void GOLWindow::OnTryExit(ui::TryExitReason)
{
	ui::CloseSelf(*this);
}

void GOLWindow::OnDraw()
{
	ui::DrawStandardFrame(*this, 0xFFC8C8C8);
	auto &g = *ui::Engine::Ref().graphics;
	// A width of 200 gives a span of 140 and columns 0 to 140, so the share runs from exactly 0 to
	// exactly 1. The strip covers x 30 to 170, between the two colour buttons.
	int span = size.x - 60;
	for (int i = 0; i <= size.x - 61; i++)
	{
		float share = float(i) / float(span);
		auto mix = [share](int a, int b) {
			return int(b * share + a * (1.0f - share));
		};
		Pixel colour = PixelRGB(mix(colour1.red, colour2.red), mix(colour1.green, colour2.green), mix(colour1.blue, colour2.blue));
		g.DrawFilledRect(Rect(position.x + 30 + i, position.y + 67, 1, 16), 0xFF000000 | colour);
	}
}
