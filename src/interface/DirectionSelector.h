// A circular pad on which a handle picks a two-dimensional direction and strength.
#pragma once
#include "interface/Component.h"
#include <cstdint>
#include <functional>
#include <vector>

class DirectionSelector : public ui::Component
{
public:
	struct Value
	{
		float x = 0;
		float y = 0;

		bool operator==(const Value &other) const = default;
	};
	struct Position
	{
		// Pixels from the pad's centre.
		Vec2<int> offset;
		Value value;
	};

	// Sized to its pad: 2 x (radius + handleRadius) on each axis.
	explicit DirectionSelector(Vec2<int> position);

	// The centre and, for 0.5, 1, 1.5 and 2, the points right, down, left and up.
	void SetSnapPoints();
	// Limits the offset to the radius, snaps it (unless Alt is held) and reports it.
	void SetPosition(Vec2<int> offset);

	void Draw(Vec2<int> screenPosition) override;
	void OnMouseMoved(int x, int y) override;
	void OnMouseDown(int x, int y, unsigned button) override;
	// Every release in the window reports the value, with or without a drag.
	void OnMouseUp(int x, int y, unsigned button) override;
	// Holding Alt suspends snapping.
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

	// Value units per pixel of handle displacement.
	float scale = 0.05f;
	int radius = 40;
	int handleRadius = 10;
	bool useSnapPoints = false;
	int snapPointRadius = 2;
	int snapThreshold = 5;
	std::vector<Position> snapPoints;
	// The handle springs back to the centre on release.
	bool autoReturn = false;
	std::uint32_t backgroundColour = 0x3F000000;
	std::uint32_t foregroundColour = 0x7F3F3F3F;
	std::uint32_t borderColour = 0xFFFFFFFF;
	std::uint32_t snapPointColour = 0x7F3F3F3F;
	// Whenever the handle position is set.
	std::function<void(float, float)> updateCallback;
	// On every mouse release.
	std::function<void(float, float)> changeCallback;
	bool mouseDown = false;
	bool mouseHover = false;
	bool altDown = false;
	Position current;

private:
	// The pad's centre from the component's corner.
	int CentreOffset() const;
	void UpdateHover(Vec2<int> local);
};
