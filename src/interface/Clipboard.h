// The system's text clipboard as the toolkit uses it; texts are UTF-8.
#pragma once
#include "common/String.h"

namespace ui
{
	class Clipboard
	{
	public:
		virtual ~Clipboard() = default;
		virtual void SetText(const ByteString &text) = 0;
		// Empty when the clipboard holds no text.
		virtual ByteString GetText() = 0;
	};
}
