/*
 * Puts the button's own text on the clipboard when clicked and reports it by changing a separate
 * label's text and both resting and hover colours of the button. The label also brightens while
 * the pointer is over the button.
 */
#include "interface/CopyTextButton.h"
#include "interface/Label.h"

constexpr std::uint32_t copiedColour = 0xFFB4E6B4;

CopyTextButton::CopyTextButton(Vec2<int> position, Vec2<int> size, const String &text, ui::Label *copyTextLabel) :
	ui::Button(position, size, text), copyTextLabel(copyTextLabel)
{
	style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::centre;
	style.verticalAlign = ui::ComponentStyle::VerticalAlign::middle;
	style.textInactive = 0xFF969696;
	style.textActive = 0xFFE6FFE6;
	style.borderActive = 0xFFE6FFE6;
	style.backgroundActive = 0xFF000000;
}

void CopyTextButton::OnMouseClick(int x, int y, unsigned button)
{
	ui::Button::OnMouseClick(x, y, button);
	ui::CopyToClipboard(buttonText);
	copyTextLabel->SetText("Copied!");
	// No code here sets the earlier colours back, so a later enter or leave does not undo the
	// green.
	style.textInactive = copiedColour;
	style.textHover = copiedColour;
	style.borderInactive = copiedColour;
	style.borderHover = copiedColour;
}

void CopyTextButton::OnMouseEnter(int x, int y)
{
	ui::Button::OnMouseEnter(x, y);
	copyTextLabel->textColour = 0xFFE6E6E6;
}

void CopyTextButton::OnMouseLeave(int x, int y)
{
	ui::Button::OnMouseLeave(x, y);
	copyTextLabel->textColour = 0xFF969696;
}
