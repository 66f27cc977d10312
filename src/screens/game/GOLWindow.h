// The custom Game-of-Life tool's window: a name, a rule and two colours for a new type.
#pragma once
#include "common/RGB.h"
#include "interface/Window.h"

namespace ui
{
	class Button;
	class Textbox;
}
class GameModel;

class GOLWindow : public ui::Window
{
public:
	// rule 0 prefills the name and rule from the preferences and makes random colours;
	// any other rule is shown normalised with an empty name and the given colours.
	GOLWindow(GameModel &model, int toolSelection, int rule, RGB colour1, RGB colour2);

	void OnDraw() override;
	void OnTryExit(ui::TryExitReason reason) override;

	ui::Textbox *nameField;
	ui::Textbox *ruleField;
	ui::Button *okButton;
	ui::Button *colour1Button;
	ui::Button *colour2Button;
	RGBA colour1;
	RGBA colour2;

private:
	void UpdateColourButtons();
	void PickColour(RGBA &colour);
	void Confirm();
	void Add(String name, String rule);

	GameModel &model;
	int toolSelection;
};
