// An owned image of 32-bit pixels (thumbnails, previews, icons, screenshots, script images).
#pragma once
#include "common/Rect.h"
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

	// Resamples the picture to the new size (the "lanczos12" filter narrowed to 0.75);
	// every resampled pixel has a zero top byte. A side below 1 leaves a 0 by 0 picture, as
	// does an empty picture. Where resampling cannot run (out of memory, a source side above
	// 65,535 pixels) the picture is cropped to the new size instead.
	void Resize(Vec2<int> newSize);
	// Shrinks the picture to fit the bound, keeping its aspect ratio; never enlarges.
	void ResizeToFit(Vec2<int> bound);
	// Cuts the picture down to its overlap with the rectangle (0 by 0 when there is none).
	void Crop(Rect rect);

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
