// What the toolkit needs of the system's text input: switching it on and off and
// placing the input method's candidate window.
#pragma once
#include "common/Vec2.h"

namespace ui
{
	class TextInputControl
	{
	public:
		virtual ~TextInputControl() = default;
		virtual void Start() = 0;
		virtual void Stop() = 0;
		// position and size in window-buffer coordinates.
		virtual void SetRect(Vec2<int> position, Vec2<int> size) = 0;
	};
}
