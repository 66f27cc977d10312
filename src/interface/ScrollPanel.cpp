/*
 * Scrolls content taller than the panel through one float, offsetY, which is mirrored with its
 * sign turned into viewportPosition.y. The mouse handlers mostly record a press point, a grabbed
 * thumb or a velocity, and PanelTick turns these into movement: it follows a touch drag, applies
 * the velocity, clamps to the range and pages while the track is held. The release of a drag
 * converts its recorded samples into a velocity for later ticks. When the viewport has moved, the
 * children's hover state is refreshed, since they slid under the pointer.
 */
#include "interface/ScrollPanel.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include "interface/Window.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ui
{
	// The velocity keeps 0.2976 of itself after a second and stops below half a pixel
	// per frame.
	constexpr Fade::Exponential scrollVelocityProfile{ 0.297553f, 0.5f };
	constexpr int maxScrollBarWidth = 6;
	// A touch drag of the content starts beyond this many pixels of vertical motion.
	constexpr int dragStartDistance = 10;

	ScrollPanel::ScrollPanel(Vec2<int> position, Vec2<int> size) :
		Panel(position, size), yScrollVelocity(scrollVelocityProfile, 0.0f), lastTick(Engine::Ref().tickMs)
	{
	}

	float ScrollPanel::ThumbHeight() const
	{
		// A panel of 100 over content of 400 gives a thumb of 25.
		return float(size.y) / float(innerSize.y) * float(size.y);
	}

	float ScrollPanel::ThumbTop() const
	{
		// With nothing to scroll, the division below would be by zero.
		if (maxOffset.y <= 0)
		{
			return 0.0f;
		}
		return offsetY / float(maxOffset.y) * (float(size.y) - ThumbHeight());
	}

	void ScrollPanel::SetOffset(int offset)
	{
		offsetY = float(offset);
		viewportPosition.y = -offset;
	}

	void ScrollPanel::ClearDragState()
	{
		isDragging = false;
		for (auto &sample : dragHistory)
		{
			sample.valid = false;
		}
		// Stops any coasting too, so a press halts the content.
		yScrollVelocity.Restart(0.0f);
	}

	void ScrollPanel::PanelTick()
	{
		auto &engine = Engine::Ref();
		int oldViewportY = viewportPosition.y;
		if (isDragging)
		{
			int screenY = ContentScreenOrigin().y - viewportPosition.y;
			// A press at 80 with offset 50 and the pointer now at 60 gives 50 + 80 - 60 = 70, so
			// the content follows the finger.
			SetOffset(initialOffsetY + initialMouseY - (engine.mouseY - screenY));
			auto now = engine.clock();
			auto &newest = dragHistory.back();
			// Ticks within the same millisecond add one sample, so they don't push older ones out.
			if (!(newest.valid && newest.time == now))
			{
				std::rotate(dragHistory.begin(), dragHistory.begin() + 1, dragHistory.end());
				dragHistory.back() = { offsetY, now, true };
			}
		}
		maxOffset = Vec2<int>(std::max(innerSize.x - size.x, 0), std::max(innerSize.y - size.y, 0));

		auto elapsed = std::int64_t(std::uint32_t(engine.tickMs - std::uint32_t(lastTick)));
		lastTick = engine.tickMs;
		int truncatedBefore = int(offsetY);
		// 0.06 is 60 / 1000, so a velocity of 10 moves 30 pixels in 50 ms. The velocity is
		// truncated first: below 1 it moves nothing.
		offsetY += float(std::int64_t(int(yScrollVelocity.GetValue()) * elapsed)) * 0.06f;
		bool velocityMoved = int(offsetY) != truncatedBefore;
		if (!engine.momentumScroll)
		{
			// Without momentum a wheel turn lasts for a single tick.
			yScrollVelocity.Restart(0.0f);
		}
		if (offsetY < 0)
		{
			offsetY = 0;
			yScrollVelocity.Restart(0.0f);
		}
		else if (offsetY > float(maxOffset.y))
		{
			offsetY = float(maxOffset.y);
			if (velocityMoved)
			{
				yScrollVelocity.Restart(0.0f);
			}
		}
		viewportPosition.y = -int(offsetY);

		if (mouseInside)
		{
			scrollBarWidth = std::min(scrollBarWidth + 1, maxScrollBarWidth);
		}
		else if (!scrollbarGrabbed)
		{
			scrollBarWidth = std::max(scrollBarWidth - 1, 0);
		}

		// The 100 set by a press becomes -1 or 1 for the side of the thumb, or 0 once the thumb
		// has reached the pressed point, which ends the paging.
		if (isMouseInScrollArea && scrollbarClickLocation != 0 && !scrollbarGrabbed)
		{
			float thumbHeight = ThumbHeight();
			float thumbTop = ThumbTop();
			float step = 0;
			if (float(initialMouseY) <= thumbTop)
			{
				scrollbarClickLocation = -1;
				step = -thumbHeight;
			}
			else if (float(initialMouseY) >= thumbTop + thumbHeight)
			{
				scrollbarClickLocation = 1;
				step = thumbHeight;
			}
			else
			{
				scrollbarClickLocation = 0;
			}
			offsetY += step * 0.1f;
			viewportPosition.y = -int(offsetY);
		}

		if (viewportPosition.y != oldViewportY)
		{
			UpdateChildrenHover();
		}
	}

	void ScrollPanel::PanelMouseMoved(int x, int y)
	{
		if (maxOffset.y <= 0 || innerSize.y <= 0)
		{
			return;
		}
		int oldViewportY = viewportPosition.y;
		float thumbHeight = ThumbHeight();
		float thumbTop = ThumbTop();
		if (scrollbarGrabbed)
		{
			if (x > 0)
			{
				// Ten pixels of pointer travel on a panel of 100 over content of 400 scroll by 40;
				// the next tick clamps the result.
				SetOffset(int(float(y - initialMouseY) / float(size.y) * float(innerSize.y) + float(scrollbarInitialOffset)));
			}
			else
			{
				// Left of the panel the offset returns to its value at the press, but the thumb
				// stays grabbed.
				SetOffset(scrollbarInitialOffset);
			}
		}
		else if (mouseDownInside && Engine::Ref().touchUI && !isDragging && std::abs(y - initialMouseY) > dragStartDistance)
		{
			isDragging = true;
			for (auto *c : children)
			{
				c->mouseDownInside = false;
			}
			if (parentWindow && parentWindow->focusedComponent)
			{
				parentWindow->focusedComponent->OnDefocus();
				parentWindow->focusedComponent = nullptr;
			}
		}
		isMouseInScrollArea = size.x - scrollBarWidth < x && x < size.x;
		isMouseOverThumb = isMouseInScrollArea && thumbTop < float(y) && float(y) < thumbTop + thumbHeight;
		if (viewportPosition.y != oldViewportY)
		{
			UpdateChildrenHover();
		}
	}

	void ScrollPanel::PanelMouseDown(int, int y, unsigned)
	{
		if (!mouseDownInside)
		{
			return;
		}
		ClearDragState();
		if (isMouseOverThumb)
		{
			scrollbarGrabbed = true;
			scrollbarInitialOffset = int(offsetY);
		}
		// A press arrives in the parent's coordinates, a move in the panel's own.
		initialMouseY = y - position.y;
		scrollbarClickLocation = 100;
		initialOffsetY = int(offsetY);
	}

	void ScrollPanel::PanelMouseUp(int, int, unsigned)
	{
		scrollbarGrabbed = false;
		// Copied first, because ClearDragState invalidates the samples.
		auto history = dragHistory;
		ClearDragState();
		if (history.back().valid)
		{
			size_t oldest = history.size() - 1;
			while (oldest > 0 && history[oldest - 1].valid)
			{
				oldest--;
			}
			auto &first = history[oldest];
			auto &last = history.back();
			auto dt = std::uint32_t(last.time - first.time);
			if (oldest != history.size() - 1 && dt != 0)
			{
				float d = last.offset - first.offset;
				// Speed per millisecond times the length of a frame: 40 pixels in 50 ms at 60
				// frames per second give about 13.3.
				yScrollVelocity.Restart(yScrollVelocity.GetValue() + d / float(dt) * (1000.0f / Engine::Ref().GetFps()));
			}
		}
		isMouseInScrollArea = false;
		scrollbarClickLocation = 0;
	}

	void ScrollPanel::PanelMouseWheelInside(int, int, int d)
	{
		if (d == 0)
		{
			return;
		}
		// A turn toward the user (negative d) scrolls down.
		float perNotch = Engine::Ref().momentumScroll ? 2.0f : 20.0f;
		yScrollVelocity.Restart(yScrollVelocity.GetValue() - float(d) * perNotch);
	}

	void ScrollPanel::Draw(Vec2<int> screenPosition)
	{
		Panel::Draw(screenPosition);
		if (maxOffset.y <= 0 || innerSize.y <= 0)
		{
			return;
		}
		auto &graphics = *Engine::Ref().graphics;
		int x = screenPosition.x + size.x - scrollBarWidth;
		graphics.BlendFilledRect(Rect(x, screenPosition.y, scrollBarWidth, size.y), 0x647D7D7D);
		graphics.DrawFilledRect(Rect(x, screenPosition.y + int(ThumbTop()), scrollBarWidth, int(ThumbHeight()) + 1), 0xFFFFFFFF);
	}
}
