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

extern template class RasterDrawMethods<RendererFrame>;
