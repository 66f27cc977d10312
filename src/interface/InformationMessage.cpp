/*
 * Lays out the notice in its constructor, either at a fixed 400 by 250 or with a height that
 * follows the message panel, and shows it last, once its components are in place.
 */
#include "interface/InformationMessage.h"
#include "interface/Button.h"
#include "interface/Dialogue.h"
#include "interface/Engine.h"
#include "interface/Label.h"
#include "interface/ScrollPanel.h"

InformationMessage::InformationMessage(const String &title, const String &message, bool large, DismissCallback dismissCallback) :
	ui::Window({ -1, -1 }, { 200, 35 }), callback(std::move(dismissCallback))
{
	selfOwned = true;
	if (large)
	{
		size += Vec2<int>(200, 215);
		// The text wraps 20 pixels narrower than the panel, which ends at 24 + 206 = 230, 4 above
		// the button at 250 - 16.
		ui::AddMessagePanel(*this, { 4, 24 }, { size.x - 8, 206 }, size.x - 28, message, false);
	}
	else
	{
		auto *panel = ui::AddMessagePanel(*this, { 4, 24 }, { size.x - 8, 206 }, size.x - 8, message, true);
		size.y += panel->size.y + 12;
		position.y = ui::CentredY(size.y);
	}
	AddComponent(ui::MakeTitleLabel({ 4, 5 }, { size.x - 8, 16 }, title, 0xFF8C8CFF));

	okayButton = ui::AddClosingButton(*this, { 0, size.y - 16 }, { size.x, 16 }, "Dismiss", callback.dismiss);
	cancelButton = okayButton;

	ui::ShowUnlessActive(*this);
}

void InformationMessage::OnDraw()
{
	ui::DrawStandardFrame(*this);
}
