/*
 * Turns presses and drags on a round pad into a pair of values. The mouse handlers convert the
 * pointer to an offset from the pad's centre and pass it to SetPosition, which limits, scales and
 * possibly snaps it, stores it in current and runs updateCallback. Draw and the hover test read
 * current, so the handle appears where the last call put it.
 */
#include "interface/DirectionSelector.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include <algorithm>
#include <cmath>

DirectionSelector::DirectionSelector(Vec2<int> position) : ui::Component(position, { 0, 0 })
{
	// Set here because radius and handleRadius get their values only after the base is
	// constructed: 2 x (40 + 10) = 100.
	size = Vec2<int>(2 * CentreOffset(), 2 * CentreOffset());
}

int DirectionSelector::CentreOffset() const
{
	return radius + handleRadius;
}

void DirectionSelector::SetSnapPoints()
{
	snapThreshold = 5;
	snapPoints = { { { 0, 0 }, { 0, 0 } } };
	for (float v : { 0.5f, 1.0f, 1.5f, 2.0f })
	{
		// At the default scale of 0.05 the points lie 10, 20, 30 and 40 pixels out. They are not
		// recomputed if scale changes later.
		int pixels = int(v / scale);
		snapPoints.push_back({ { pixels, 0 }, { v, 0 } });
		snapPoints.push_back({ { 0, pixels }, { 0, v } });
		snapPoints.push_back({ { -pixels, 0 }, { -v, 0 } });
		snapPoints.push_back({ { 0, -pixels }, { 0, -v } });
	}
	useSnapPoints = true;
}

void DirectionSelector::SetPosition(Vec2<int> offset)
{
	auto requested = offset;
	float length = std::hypot(float(offset.x), float(offset.y));
	// Shortens the offset but keeps its direction: (60, 80) has length 100 and becomes (24, 32),
	// which gives the values 1.2 and 1.6.
	if (length > float(radius))
	{
		offset = Vec2<int>(int(float(offset.x) / length * float(radius)), int(float(offset.y) / length * float(radius)));
	}
	current = { offset, { float(offset.x) * scale, float(offset.y) * scale } };
	if (useSnapPoints && !altDown)
	{
		for (auto &point : snapPoints)
		{
			// Measured from the unlimited offset. The last point in reach wins: (5, 0) is 5 away
			// from both the centre and (10, 0), and takes the latter.
			auto d = point.offset - requested;
			if (std::hypot(float(d.x), float(d.y)) <= float(snapThreshold))
			{
				current = point;
			}
		}
	}
	if (updateCallback)
	{
		updateCallback(current.value.x, current.value.y);
	}
}

void DirectionSelector::UpdateHover(Vec2<int> local)
{
	auto d = local - (current.offset + Vec2<int>(CentreOffset(), CentreOffset()));
	mouseHover = std::hypot(float(d.x), float(d.y)) < float(handleRadius);
}

void DirectionSelector::OnMouseDown(int x, int y, unsigned)
{
	auto local = Vec2<int>(x, y) - position;
	// Presses elsewhere in the window arrive here too and must not start a drag.
	if (mouseDownInside)
	{
		mouseDown = true;
		SetPosition(local - Vec2<int>(CentreOffset(), CentreOffset()));
	}
	UpdateHover(local);
}

void DirectionSelector::OnMouseMoved(int x, int y)
{
	if (mouseDown)
	{
		SetPosition(Vec2<int>(x, y) - Vec2<int>(CentreOffset(), CentreOffset()));
	}
	UpdateHover({ x, y });
}

void DirectionSelector::OnMouseUp(int x, int y, unsigned)
{
	mouseDown = false;
	// The handle returns before changeCallback runs, so that callback gets the value after the
	// return, not the one at the release.
	if (autoReturn)
	{
		SetPosition({ 0, 0 });
	}
	UpdateHover(Vec2<int>(x, y) - position);
	if (changeCallback)
	{
		changeCallback(current.value.x, current.value.y);
	}
}

void DirectionSelector::OnKeyPress(int, int, bool, bool, bool, bool alt)
{
	// Takes effect at the next SetPosition; the key alone does not move the handle.
	altDown = alt;
}

void DirectionSelector::OnKeyRelease(int, int, bool, bool, bool, bool alt)
{
	altDown = alt;
}

static std::uint32_t WithAlpha(std::uint32_t colour, int alpha)
{
	// The clamp keeps alpha within its byte; the colour's own alpha is replaced.
	return (colour & 0x00FFFFFF) | std::uint32_t(std::clamp(alpha, 0, 255)) << 24;
}

void DirectionSelector::Draw(Vec2<int> p)
{
	auto &graphics = *ui::Engine::Ref().graphics;
	int r = CentreOffset();
	auto centre = p + Vec2<int>(r, r);
	graphics.BlendFilledEllipse(centre, { r, r }, backgroundColour);
	graphics.BlendEllipse(centre, { r, r }, borderColour);
	// Alt halves the alpha to show that snapping is off: 127 becomes 63.
	int snapAlpha = int(snapPointColour >> 24) / (altDown ? 2 : 1);
	for (auto &point : snapPoints)
	{
		auto at = centre + point.offset - Vec2<int>(snapPointRadius, snapPointRadius);
		int side = 2 * snapPointRadius + 1;
		graphics.BlendFilledRect(Rect(at, { side, side }), WithAlpha(snapPointColour, snapAlpha));
	}
	int handleAlpha = int(foregroundColour >> 24);
	if (mouseHover || mouseDown)
	{
		// Half as opaque again while hovered or dragged, 127 becoming 190, with a cap at 255.
		handleAlpha = std::min(int(float(handleAlpha) * 1.5f), 255);
	}
	auto handle = centre + current.offset;
	graphics.BlendFilledEllipse(handle, { handleRadius, handleRadius }, WithAlpha(foregroundColour, handleAlpha));
	graphics.BlendEllipse(handle, { handleRadius, handleRadius }, borderColour);
}
