// An integer value picked along a colour gradient.
#pragma once
#include "common/RGB.h"
#include "interface/Component.h"
#include <cstdint>
#include <functional>
#include <vector>

namespace ui
{
	class Slider : public Component
	{
	public:
		Slider(Vec2<int> position, Vec2<int> size, int steps);

		// Rebuilds the track's gradient, one colour per pixel column.
		void SetColour(RGBA start, RGBA end);

		void Draw(Vec2<int> screenPosition) override;
		void OnMouseMoved(int x, int y) override;
		void OnMouseDown(int x, int y, unsigned button) override;
		void OnMouseUp(int x, int y, unsigned button) override;

		// The largest value.
		int steps;
		// 0..steps.
		int value = 0;
		bool isMouseDown = false;
		std::vector<std::uint32_t> gradient;
		// Run when the value changes.
		std::function<void()> actionCallback;
		RGBA startColour{ 0, 0, 0, 0 };
		RGBA endColour{ 0, 0, 0, 0 };

	private:
		// From a component-local x.
		void UpdateValue(int x);
	};
}
