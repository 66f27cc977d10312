// An owned image of 32-bit pixels (thumbnails, previews, icons, screenshots, script images).
#pragma once
#include "common/Vec2.h"
#include "graphics/Pixel.h"
#include "graphics/RasterDrawMethods.h"
#include <vector>

class VideoBuffer : public RasterDrawMethods<VideoBuffer>
{
public:
	// All pixels 0; negative sizes are taken as 0.
	explicit VideoBuffer(Vec2<int> size);
	VideoBuffer(int width, int height);

	Vec2<int> Size() const
	{
		return { width, height };
	}

	// Rows of width pixels, top row first, no gap between rows.
	Pixel *Data()
	{
		return video.data();
	}

	const Pixel *Data() const
	{
		return video.data();
	}

private:
	friend class RasterDrawMethods<VideoBuffer>;

	Pixel *RasterData()
	{
		return video.data();
	}

	int RasterStride() const
	{
		return width;
	}

	Rect RasterClip() const
	{
		return { 0, 0, width, height };
	}

	int width;
	int height;
	std::vector<Pixel> video;
};

extern template class RasterDrawMethods<VideoBuffer>;
