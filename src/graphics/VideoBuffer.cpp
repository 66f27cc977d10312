/*
 * Sizes the zero-filled pixel vector from sides clamped to 0, and instantiates the shared drawing
 * methods for VideoBuffer.
 */
#include "graphics/VideoBuffer.h"
#include "graphics/RasterDrawMethodsImpl.h"
#include <algorithm>

template class RasterDrawMethods<VideoBuffer>;

VideoBuffer::VideoBuffer(Vec2<int> size) : VideoBuffer(size.x, size.y)
{
}

VideoBuffer::VideoBuffer(int newWidth, int newHeight) :
	width(std::max(newWidth, 0)),
	height(std::max(newHeight, 0)),
	video(size_t(width) * size_t(height), 0)
{
}
