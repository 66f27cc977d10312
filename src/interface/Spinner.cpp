/*
 * Draws a ring of 24 short lines whose rotation is worked out from the engine's tick count, so
 * nothing has to be advanced between frames.
 */
#include "interface/Spinner.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include <cmath>

namespace ui
{
	Spinner::Spinner(Vec2<int> position, Vec2<int> size) : Component(position, size)
	{
	}

	void Spinner::Draw(Vec2<int> p)
	{
		auto &graphics = *Engine::Ref().graphics;
		int r = size.x / 2;
		auto centre = p + size / 2;
		// A quarter radian step about every 67 ms.
		float phase = std::floor(float(Engine::Ref().tickMs) * 0.015f) * 0.25f;
		// 24 spokes fading from black to light grey around the circle.
		for (int spoke = 0; spoke < 24; spoke++)
		{
			float a = float(spoke) * 0.25f;
			float angle = a + phase;
			float s = std::sin(angle), c = std::cos(angle);
			Vec2<int> outer(centre.x + int(s * float(r + 3)), centre.y + int(c * float(r + 3)));
			Vec2<int> inner(centre.x + int(s * float(r)), centre.y + int(c * float(r)));
			// The value of a runs from 0 to 5.75, so the grey runs from 0 to 244 and fits the byte
			// of each colour channel.
			int grey = int(a * 42.5f);
			graphics.DrawLine(outer, inner, 0xFF000000 | std::uint32_t(grey) << 16 | std::uint32_t(grey) << 8 | std::uint32_t(grey));
		}
	}
}
