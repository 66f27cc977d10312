/*
 * Builds a small window at a fixed place that reports a finished save and offers its id on a
 * button that copies it. The constructor does the work: it adds the components from top to bottom
 * and shows the window last, once everything is in place.
 */
#include "interface/SaveIDMessage.h"
#include "graphics/Graphics.h"
#include "interface/Button.h"
#include "interface/CopyTextButton.h"
#include "interface/Dialogue.h"
#include "interface/Label.h"

// Each label is as wide as the text it shows.
static int WidthOf(const String &text)
{
	return Graphics::TextSize(text).x;
}

SaveIDMessage::SaveIDMessage(int saveID) : ui::Window({ 184, 147 }, { 244, 90 })
{
	selfOwned = true;
	String title = "Save ID";
	AddComponent(ui::MakeTitleLabel({ 4, 5 }, { WidthOf(title) + 19, 16 }, title, 0xFF8C8CFF));

	String saved = "Saved Successfully!";
	auto *savedLabel = new ui::Label({ 4, 24 }, { WidthOf(saved) + 19, 16 }, saved);
	savedLabel->style.verticalAlign = ui::ComponentStyle::VerticalAlign::top;
	savedLabel->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
	AddComponent(savedLabel);

	String hint = "Click the box below to copy the save id";
	int hintWidth = WidthOf(hint);
	// Centres the label: a hintWidth of 200 gives x = (244 - 199 - 20) / 2 = 12 and a width of
	// 219, which leaves 13 pixels on the right.
	auto *hintLabel = new ui::Label({ (size.x - (hintWidth - 1) - 20) / 2, 35 }, { hintWidth + 19, 16 }, hint);
	hintLabel->textColour = 0xFF969696;
	hintLabel->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::centre;
	AddComponent(hintLabel);

	String id = StringFromNumber(saveID);
	int idWidth = WidthOf(id);
	AddComponent(new CopyTextButton({ (size.x - (idWidth - 1) - 10) / 2, 50 }, { idWidth + 9, 18 }, id, hintLabel));

	okayButton = ui::AddClosingButton(*this, { 0, size.y - 16 }, { size.x, 16 }, "OK", nullptr);
	// One button takes both roles, as there is no choice to decline.
	cancelButton = okayButton;

	ui::ShowUnlessActive(*this);
}

void SaveIDMessage::OnDraw()
{
	ui::DrawStandardFrame(*this);
}

void SaveIDMessage::OnTryExit(ui::TryExitReason)
{
	ui::CloseSelf(*this);
}
