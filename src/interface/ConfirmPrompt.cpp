/*
 * Builds a question window from the top down: the message panel comes first, the window's height
 * follows from it, and the two buttons are then placed on the bottom edge. The window shows itself
 * as the constructor's last step.
 */
#include "interface/ConfirmPrompt.h"
#include "interface/Button.h"
#include "interface/Dialogue.h"
#include "interface/Engine.h"
#include "interface/Label.h"
#include "interface/ScrollPanel.h"

ConfirmPrompt::ConfirmPrompt(const String &title, const String &message, ResultCallback resultCallback, const String &buttonText) :
	ui::Window({ -1, -1 }, { 250, 50 }), callback(std::move(resultCallback))
{
	selfOwned = true;
	AddComponent(ui::MakeTitleLabel({ 4, 5 }, { size.x - 8, 15 }, title, 0xFFFFD820));
	auto *panel = ui::AddMessagePanel(*this, { 4, 24 }, { size.x - 8, 206 }, size.x - 28, message, true);
	// Must come before the buttons, which are placed by size.y: a panel 34 high gives 50 + 34 + 12
	// = 96 and buttons at 80.
	size.y += panel->size.y + 12;
	position.y = ui::CentredY(size.y);

	cancelButton = ui::AddClosingButton(*this, { 0, size.y - 16 }, { size.x - 75, 16 }, "Cancel", callback.cancel);
	okayButton = ui::AddClosingButton(*this, { size.x - 76, size.y - 16 }, { 76, 16 }, buttonText, callback.okay);
	okayButton->style.textInactive = 0xFFFFD820;

	ui::ShowUnlessActive(*this);
}

void ConfirmPrompt::OnDraw()
{
	ui::DrawStandardFrame(*this);
}
