#include "interface/ProgressBar.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include <algorithm>
#include <cmath>

namespace ui
{
	// Width in pixels of the moving block of an indeterminate bar.
	constexpr int blockWidth = 40;
	constexpr std::uint32_t barColour = 0xFFFFD820;

	ProgressBar::ProgressBar(Vec2<int> position, Vec2<int> size, int progress, const String &status) :
		Component(position, size), progress(std::min(progress, 100)), progressStatus(status)
	{
	}

	void ProgressBar::SetProgress(int newProgress)
	{
		progress = std::min(newProgress, 100);
	}

	void ProgressBar::SetStatus(const String &newStatus)
	{
		progressStatus = newStatus;
	}

	void ProgressBar::Tick()
	{
		// The block crosses the bar in about 1.67 seconds.
		intermediatePos = float(std::fmod(double(Engine::Ref().tickMs) * 0.06, 100.0));
	}

	void ProgressBar::Draw(Vec2<int> p)
	{
		auto &graphics = *Engine::Ref().graphics;
		graphics.DrawRect(Rect(p, size), 0xFFFFFFFF);
		Rect inner(p + Vec2<int>(2, 2), size - Vec2<int>(4, 4));
		auto textWidth = Graphics::TextSize(progressStatus).x;
		Vec2<int> textAt(inner.x + (size.x - textWidth + 1) / 2, inner.y + (size.y - 8) / 2);
		graphics.BlendText(textAt, progressStatus, 0xFFFFFFFF);
		// The bar's columns a..b of the inner rectangle, with the text drawn black over it.
		auto segment = [&](int a, int b) {
			auto columns = Rect(inner.x + a, inner.y, b - a, inner.h).Intersect(inner).Intersect(graphics.GetClipRect());
			auto previous = graphics.SwapClipRect(columns);
			graphics.DrawFilledRect(inner, barColour);
			graphics.BlendText(textAt, progressStatus, 0xFF000000);
			graphics.SwapClipRect(previous);
		};
		if (progress == -1)
		{
			int a = int(float(inner.w) * intermediatePos * 0.01f);
			segment(a, a + blockWidth);
			segment(a - inner.w, a - inner.w + blockWidth);
		}
		else
		{
			segment(0, inner.w * progress / 100);
		}
	}
}
