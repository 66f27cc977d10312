#include "interface/InformationMessage.h"
#include "interface/Button.h"
#include "interface/Dialogue.h"
#include "interface/Engine.h"
#include "interface/Label.h"
#include "interface/ScrollPanel.h"

namespace ui
{
	InformationMessage::InformationMessage(const String &title, const String &message, bool large, DismissCallback dismissCallback) :
		Window({ -1, -1 }, { 200, 35 }), callback(std::move(dismissCallback))
	{
		if (large)
		{
			size += Vec2<int>(200, 215);
			AddMessagePanel(*this, { 4, 24 }, { size.x - 8, 206 }, size.x - 28, message, false);
		}
		else
		{
			auto *panel = AddMessagePanel(*this, { 4, 24 }, { size.x - 8, 206 }, size.x - 8, message, true);
			size.y += panel->size.y + 12;
			position.y = CentredY(size.y);
		}
		AddComponent(MakeTitleLabel({ 4, 5 }, { size.x - 8, 16 }, title, 0xFF8C8CFF));

		okayButton = AddClosingButton(*this, { 0, size.y - 16 }, { size.x, 16 }, "Dismiss", [this] {
			if (callback.dismiss)
			{
				callback.dismiss();
			}
		});
		cancelButton = okayButton;

		ShowUnlessActive(*this);
	}

	void InformationMessage::OnDraw()
	{
		DrawStandardFrame(*this);
	}
}
