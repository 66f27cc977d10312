/*
 * Lays out the error window in its constructor, growing it to fit the message before placing the
 * button, and shows it last, once its components are in place.
 */
#include "interface/ErrorMessage.h"
#include "interface/Button.h"
#include "interface/Dialogue.h"
#include "interface/Engine.h"
#include "interface/Label.h"

ErrorMessage::ErrorMessage(const String &title, const String &message, DismissCallback dismissCallback) :
	ui::Window({ -1, -1 }, { 200, 35 }), callback(std::move(dismissCallback))
{
	selfOwned = true;
	AddComponent(ui::MakeTitleLabel({ 4, 5 }, { size.x - 8, 16 }, title, 0xFFFF4020));
	auto *label = ui::MakeMessageLabel({ 4, 24 }, size.x - 8, message);
	AddComponent(label);
	// Comes before the button, which is placed from size.y: a 15-pixel label gives 35 + 15 + 12 =
	// 62 and a button at 46.
	size.y += label->size.y + 12;
	position.y = ui::CentredY(size.y);

	okayButton = ui::AddClosingButton(*this, { 0, size.y - 16 }, { size.x, 16 }, "Dismiss", callback.dismiss);
	cancelButton = okayButton;

	ui::ShowUnlessActive(*this);
}

void ErrorMessage::OnDraw()
{
	ui::DrawStandardFrame(*this);
}
