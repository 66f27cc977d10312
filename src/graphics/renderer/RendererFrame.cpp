/*
 * Holds the picture's storage operations and the one instantiation of the drawing templates that
 * the header declares extern.
 */
#include "graphics/renderer/RendererFrame.h"
#include "graphics/RasterDrawMethodsImpl.h"
#include <algorithm>

template class RasterDrawMethods<RendererFrame>;
template class RasterDrawMethods<RendererFrameBand>;

RendererFrame::RendererFrame() : video(Width * Height, 0)
{
}

void RendererFrame::Fill(Pixel value)
{
	std::fill(video.begin(), video.end(), value);
}

void RendererFrame::CopyFrom(const RendererFrame &other)
{
	// Both vectors hold Width * Height pixels from construction.
	std::copy(other.video.begin(), other.video.end(), video.begin());
}
