/*
 * Turns a pointer position along a horizontal track into an integer and draws it as a handle over
 * a colour gradient. A press inside starts a drag, and until the release the moves go through
 * UpdateValue, which runs the callback when the integer changes. SetColour prepares the columns
 * that Draw copies into the frame.
 */
#include "interface/Slider.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include <algorithm>

namespace ui
{
	// The track is inset by this many pixels on each side.
	constexpr int trackInset = 3;

	Slider::Slider(Vec2<int> position, Vec2<int> size, int steps) : Component(position, size), steps(steps)
	{
	}

	void Slider::SetColour(RGBA start, RGBA end)
	{
		startColour = start;
		endColour = end;
		auto colours = Graphics::Gradient({ { start.NoAlpha(), 0.0f }, { end.NoAlpha(), 1.0f } }, std::max(size.x - 7, 0));
		gradient.clear();
		for (auto &colour : colours)
		{
			gradient.push_back(colour.Pack());
		}
	}

	void Slider::UpdateValue(int x)
	{
		int trackWidth = size.x - 2 * trackInset;
		int clamped = std::min(std::max(x, trackInset), size.x - trackInset);
		// A width of 106 leaves a track of 100: with 10 steps, x = 58 gives 5.5, truncated to 5,
		// and 10 is reached only at the right end.
		int newValue = trackWidth > 0 ? int(float(clamped - trackInset) / float(trackWidth) * float(steps)) : 0;
		if (newValue != value)
		{
			value = newValue;
			if (actionCallback)
			{
				actionCallback();
			}
		}
	}

	void Slider::OnMouseDown(int x, int, unsigned)
	{
		if (mouseDownInside)
		{
			isMouseDown = true;
			UpdateValue(x - position.x);
		}
	}

	void Slider::OnMouseMoved(int x, int)
	{
		if (isMouseDown)
		{
			UpdateValue(x);
		}
	}

	void Slider::OnMouseUp(int, int, unsigned)
	{
		isMouseDown = false;
	}

	void Slider::Draw(Vec2<int> p)
	{
		auto &graphics = *Engine::Ref().graphics;
		if (!gradient.empty())
		{
			auto clip = graphics.GetClipRect();
			for (int i = 3; i < size.y - 7; i++)
			{
				for (int k = 3; k < size.x - 7 && k - 3 < int(gradient.size()); k++)
				{
					Vec2<int> at = p + Vec2<int>(k + 2, i + 2);
					if (clip.Contains(at))
					{
						// Written straight into the frame's pixels, which is why the clip
						// rectangle is tested by hand above.
						graphics.Data()[at.y * Graphics::Width + at.x] = gradient[k - 3] & 0x00FFFFFF;
					}
				}
			}
		}
		graphics.DrawRect(Rect(p + Vec2<int>(3, 3), size - Vec2<int>(6, 6)), 0xFFFFFFFF);
		int handleX = (steps > 0 ? int(float(size.x - 6) / float(steps) * float(value)) : 0) + 1;
		Rect handle(p + Vec2<int>(handleX, 1), Vec2<int>(4, size.y - 2));
		graphics.DrawFilledRect(handle, 0xFF141414);
		graphics.DrawRect(handle, 0xFFC8C8C8);
	}
}
