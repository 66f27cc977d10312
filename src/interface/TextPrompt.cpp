/*
 * Lays out a question with a text box from top to bottom, letting the window's height grow with
 * the message and the kind of box. The buttons come last, because they are placed from the final
 * height. Okay hands the box's current text to the callback, and Cancel runs a callback of its
 * own.
 */
#include "interface/TextPrompt.h"
#include "interface/Button.h"
#include "interface/Dialogue.h"
#include "interface/Label.h"
#include "interface/Textbox.h"

TextPrompt::TextPrompt(const String &title, const String &message, const String &text, const String &placeholder, bool multiline, TextDialogueCallback dialogueCallback) :
	ui::Window({ -1, -1 }, { multiline ? 300 : 200, 65 }), callback(std::move(dialogueCallback))
{
	selfOwned = true;
	AddComponent(ui::MakeTitleLabel({ 4, 5 }, { size.x - 8, 18 }, title, 0xFFFFD820));
	auto *messageLabel = ui::MakeMessageLabel({ 4, 25 }, size.x - 8, message);
	AddComponent(messageLabel);
	size.y += messageLabel->size.y + 4;

	textField = new ui::Textbox({ 4, messageLabel->position.y + messageLabel->size.y + 7 }, { size.x - 8, 16 }, text, placeholder);
	textField->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
	if (multiline)
	{
		// Return then reaches the box as a line break before it acts as Okay.
		textField->inputType = ui::Textbox::InputType::MultilineText;
		textField->style.verticalAlign = ui::ComponentStyle::VerticalAlign::top;
		textField->size.y = 60;
		textField->SetMultiline(true);
		// The box grew by 44 pixels, from 16 to 60, and the window makes room for it.
		size.y += 45;
	}
	else
	{
		textField->style.verticalAlign = ui::ComponentStyle::VerticalAlign::middle;
		textField->SetMultiline(false);
	}
	AddComponent(textField);
	FocusComponent(textField);

	// In a window 200 wide, Cancel covers columns 0 to 100 and Okay 100 to 199, so they share one
	// column.
	cancelButton = ui::AddClosingButton(*this, { 0, size.y - 16 }, { size.x / 2 + 1, 16 }, "Cancel", callback.cancel);
	okayButton = ui::AddClosingButton(*this, { size.x / 2, size.y - 16 }, { size.x / 2, 16 }, "Okay", [this] {
		// Calling an empty std::function would throw.
		if (callback.text)
		{
			callback.text(textField->GetText());
		}
	});
	okayButton->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::right;
	okayButton->style.textInactive = 0xFFFFD820;

	ui::ShowUnlessActive(*this);
}

void TextPrompt::OnDraw()
{
	ui::DrawStandardFrame(*this);
}
