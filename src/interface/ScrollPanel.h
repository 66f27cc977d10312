// The vertically scrolling panel: mouse wheel, scroll bar dragging, paging on the track
// and, in touch mode, dragging the content, with a velocity that decays smoothly.
#pragma once
#include "interface/Fade.h"
#include "interface/Panel.h"
#include <array>
#include <cstdint>

namespace ui
{
	// The owner sets innerSize to the height of its content and moves the children in
	// with SetParent.
	class ScrollPanel : public Panel
	{
	public:
		ScrollPanel(Vec2<int> position, Vec2<int> size);

		void Draw(Vec2<int> screenPosition) override;
		void PanelTick() override;
		void PanelMouseMoved(int x, int y) override;
		void PanelMouseDown(int x, int y, unsigned button) override;
		void PanelMouseUp(int x, int y, unsigned button) override;
		void PanelMouseWheelInside(int x, int y, int d) override;

		struct DragSample
		{
			float offset = 0;
			// Milliseconds of the engine's clock.
			std::uint32_t time = 0;
			bool valid = false;
		};

		// Drawn width of the scroll bar, 0 to 6.
		int scrollBarWidth = 0;
		// innerSize - size per axis, never below 0.
		Vec2<int> maxOffset;
		// Pixels from the top; viewportPosition.y is always minus its truncated value.
		float offsetY = 0;
		// Pixels per sixtieth of a second.
		Fade yScrollVelocity;
		bool isMouseOverThumb = false;
		bool isMouseInScrollArea = false;
		bool scrollbarGrabbed = false;
		int scrollbarInitialOffset = 0;
		// The pointer's y relative to the panel at the last press.
		int initialMouseY = 0;
		// 0 none, 100 a press is held, -1 paging up, 1 paging down.
		int scrollbarClickLocation = 0;
		std::uint64_t lastTick;
		int initialOffsetY = 0;
		// The content follows the pointer (touch mode).
		bool isDragging = false;
		// Oldest first.
		std::array<DragSample, 5> dragHistory{};

	private:
		void ClearDragState();
		// Thumb height and top, in panel pixels.
		float ThumbHeight() const;
		float ThumbTop() const;
		// Moves the content to a whole-pixel offset.
		void SetOffset(int offset);
	};
}
