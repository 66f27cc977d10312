/*
 * Builds two widgets for tool windows; the button is handed to the window and made its okayButton,
 * while the title is returned for the caller to add.
 */
#include "screens/game/ToolWindows.h"
#include "interface/Button.h"
#include "interface/Dialogue.h"
#include "interface/Label.h"
#include "interface/Window.h"

ui::Button *AddOkButton(ui::Window &window, Vec2<int> position, Vec2<int> size, std::function<void()> action)
{
	auto *button = new ui::Button(position, size, "OK");
	button->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
	button->style.verticalAlign = ui::ComponentStyle::VerticalAlign::middle;
	button->style.borderInactive = 0xFFC8C8C8;
	button->SetActionCallback({ std::move(action) });
	window.AddComponent(button);
	window.okayButton = button;
	return button;
}

ui::Label *TopTitleLabel(Vec2<int> position, Vec2<int> size, const String &title)
{
	auto *label = ui::MakeTitleLabel(position, size, title, 0xFF8C8CFF);
	label->style.verticalAlign = ui::ComponentStyle::VerticalAlign::top;
	// Runs after the alignment change so that the text is placed by the new style.
	label->TextPosition(label->displayWrapper.wrappedText);
	return label;
}
