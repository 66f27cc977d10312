#include "interface/ErrorMessage.h"
#include "interface/Button.h"
#include "interface/Dialogue.h"
#include "interface/Engine.h"
#include "interface/Label.h"

namespace ui
{
	ErrorMessage::ErrorMessage(const String &title, const String &message, DismissCallback dismissCallback) :
		Window({ -1, -1 }, { 200, 35 }), callback(std::move(dismissCallback))
	{
		AddComponent(MakeTitleLabel({ 4, 5 }, { size.x - 8, 16 }, title, 0xFFFF4020));
		auto *label = MakeMessageLabel({ 4, 24 }, size.x - 8, message);
		AddComponent(label);
		size.y += label->size.y + 12;
		position.y = CentredY(size.y);

		okayButton = AddClosingButton(*this, { 0, size.y - 16 }, { size.x, 16 }, "Dismiss", [this] {
			if (callback.dismiss)
			{
				callback.dismiss();
			}
		});
		cancelButton = okayButton;

		ShowUnlessActive(*this);
	}

	void ErrorMessage::OnDraw()
	{
		DrawStandardFrame(*this);
	}
}
