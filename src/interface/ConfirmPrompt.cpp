#include "interface/ConfirmPrompt.h"
#include "interface/Button.h"
#include "interface/Dialogue.h"
#include "interface/Engine.h"
#include "interface/Label.h"
#include "interface/ScrollPanel.h"

namespace ui
{
	ConfirmPrompt::ConfirmPrompt(const String &title, const String &message, ResultCallback resultCallback, const String &buttonText) :
		Window({ -1, -1 }, { 250, 50 }), callback(std::move(resultCallback))
	{
		AddComponent(MakeTitleLabel({ 4, 5 }, { size.x - 8, 15 }, title, 0xFFFFD820));
		auto *panel = AddMessagePanel(*this, { 4, 24 }, { size.x - 8, 206 }, size.x - 28, message, true);
		size.y += panel->size.y + 12;
		position.y = CentredY(size.y);

		cancelButton = AddClosingButton(*this, { 0, size.y - 16 }, { size.x - 75, 16 }, "Cancel", [this] {
			if (callback.cancel)
			{
				callback.cancel();
			}
		});
		okayButton = AddClosingButton(*this, { size.x - 76, size.y - 16 }, { 76, 16 }, buttonText, [this] {
			if (callback.okay)
			{
				callback.okay();
			}
		});
		okayButton->style.textInactive = 0xFFFFD820;

		ShowUnlessActive(*this);
	}

	void ConfirmPrompt::OnDraw()
	{
		DrawStandardFrame(*this);
	}
}
