// The window buffer: the 629 by 424 picture presented every frame, with its clip rectangle,
// icons and the zoom window.
#pragma once
#include "common/RGB.h"
#include "common/Rect.h"
#include "common/Vec2.h"
#include "graphics/Icon.h"
#include "graphics/Pixel.h"
#include "graphics/RasterDrawMethods.h"
#include <array>
#include <cstdint>
#include <vector>

class Graphics : public RasterDrawMethods<Graphics>
{
public:
	static constexpr int Width = 629;
	static constexpr int Height = 424;

	struct GradientStop
	{
		RGB colour;
		float position; // 0 at the start of the table, 1 at its end
	};

	Graphics();

	// Rows of Width pixels, top row first.
	const Pixel *Data() const
	{
		return video.data();
	}

	Pixel *Data()
	{
		return video.data();
	}

	Rect GetClipRect() const
	{
		return clipRect;
	}

	// Stores the rectangle, limited to the buffer, as the clip rectangle; returns the previous one.
	Rect SwapClipRect(Rect rect);

	// Zeroes every pixel, ignoring the clip rectangle.
	void Clear();

	void DrawIcon(int x, int y, Icon icon, std::uint8_t alpha = 255, bool inverted = false);

	// Draws the magnified scope and its frame when zoomEnabled is set. The magnified copy is the
	// one write that ignores the clip rectangle; the fields below must keep scope and window
	// inside the buffer.
	void DrawZoom();

	// A table of count colours blended between the stops; black before the first stop and at
	// or after the last.
	static std::vector<RGB> Gradient(std::vector<GradientStop> stops, int count);

	Vec2<int> zoomWindowPosition{ 0, 0 };
	Vec2<int> zoomScopePosition{ 0, 0 };
	int zoomScopeSize = 32;
	bool zoomEnabled = false;
	int zoomFactor = 8;

private:
	friend class RasterDrawMethods<Graphics>;

	Pixel *RasterData()
	{
		return video.data();
	}

	int RasterStride() const
	{
		return Width;
	}

	Rect RasterClip() const
	{
		return clipRect;
	}

	Rect clipRect{ 0, 0, Width, Height };
	std::array<Pixel, Width * Height> video{};
};

extern template class RasterDrawMethods<Graphics>;
