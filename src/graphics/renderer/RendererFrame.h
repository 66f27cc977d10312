// The renderer's 629 by 384 picture: the world and the 17 columns right of it, with the
// shared drawing operations tested against its bounds.
#pragma once
#include "graphics/Pixel.h"
#include "graphics/RasterDrawMethods.h"
#include <vector>

class RendererFrame : public RasterDrawMethods<RendererFrame>
{
public:
	static constexpr int Width = 629;
	static constexpr int Height = 384;

	// All pixels 0.
	RendererFrame();

	Pixel *Data()
	{
		return video.data();
	}

	const Pixel *Data() const
	{
		return video.data();
	}

	// Callers keep 0 <= x < Width and 0 <= y < Height.
	Pixel &operator()(int x, int y)
	{
		return video[y * Width + x];
	}

	Pixel operator()(int x, int y) const
	{
		return video[y * Width + x];
	}

	void Fill(Pixel value);
	void CopyFrom(const RendererFrame &other);

private:
	friend class RasterDrawMethods<RendererFrame>;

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
		return { 0, 0, Width, Height };
	}

	std::vector<Pixel> video;
};

// Rows [top, bottom) of a frame: the frame's pixels with every write kept inside those rows,
// so that bands drawn at the same time never touch each other's pixels.
class RendererFrameBand : public RasterDrawMethods<RendererFrameBand>
{
public:
	RendererFrameBand(RendererFrame &frame, int top, int bottom) : pixels(frame.Data()), top(top), bottom(bottom)
	{
	}

	// The band's own rows; callers keep 0 <= x < RendererFrame::Width.
	bool HasRow(int y) const
	{
		return y >= top && y < bottom;
	}

	Pixel &operator()(int x, int y)
	{
		return pixels[y * RendererFrame::Width + x];
	}

	// Whether the columns within the radius of x lie inside the frame.
	static bool HasColumns(int x, int radius)
	{
		return x - radius >= 0 && x + radius < RendererFrame::Width;
	}

	// The Add operation for points already known to lie inside the band.
	void AddInside(int x, int y, std::uint32_t colour)
	{
		Pixel &pixel = (*this)(x, y);
		pixel = AddPixelValue(pixel, colour);
	}

private:
	friend class RasterDrawMethods<RendererFrameBand>;

	Pixel *RasterData()
	{
		return pixels;
	}

	int RasterStride() const
	{
		return RendererFrame::Width;
	}

	Rect RasterClip() const
	{
		return { 0, top, RendererFrame::Width, bottom - top };
	}

	Pixel *pixels;
	int top;
	int bottom;
};

extern template class RasterDrawMethods<RendererFrame>;
extern template class RasterDrawMethods<RendererFrameBand>;
