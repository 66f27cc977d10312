// The SDL forms of the toolkit's system seams.
#pragma once
#include "interface/Clipboard.h"
#include "interface/TextInputControl.h"

namespace ui
{
	class SdlTextInputControl : public TextInputControl
	{
	public:
		void Start() override;
		void Stop() override;
		// Converts through the renderer of the window with keyboard focus; without one
		// there is no input method to place and nothing happens.
		void SetRect(Vec2<int> position, Vec2<int> size) override;
	};

	class SdlClipboard : public Clipboard
	{
	public:
		void SetText(const ByteString &text) override;
		ByteString GetText() override;
	};
}
