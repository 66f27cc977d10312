// A rotating busy indicator.
#pragma once
#include "interface/Component.h"

namespace ui
{
	// Holds no animation state: the engine's tick count sets the angle.
	class Spinner : public Component
	{
	public:
		Spinner(Vec2<int> position, Vec2<int> size);

		void Draw(Vec2<int> screenPosition) override;
	};
}
