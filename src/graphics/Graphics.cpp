/*
 * Fills in the window buffer's own operations and instantiates the shared raster methods for it,
 * which other users of the header get through its extern template declaration. Clipped drawing
 * follows the rectangle kept by SwapClipRect, while Clear and the magnified copy in DrawZoom write
 * to the pixels directly.
 */
#include "graphics/Graphics.h"
#include "graphics/RasterDrawMethodsImpl.h"
#include <algorithm>

template class RasterDrawMethods<Graphics>;

Graphics::Graphics() = default;

Rect Graphics::SwapClipRect(Rect rect)
{
	Rect previous = clipRect;
	clipRect = rect.Intersect({ 0, 0, Width, Height });
	return previous;
}

void Graphics::Clear()
{
	video.fill(0);
}

std::vector<RGB> Graphics::Gradient(std::vector<GradientStop> stops, int count)
{
	std::vector<RGB> table(std::max(count, 0), RGB{ 0, 0, 0 });
	if (stops.size() < 2)
	{
		return table;
	}
	std::sort(stops.begin(), stops.end(), [](const GradientStop &a, const GradientStop &b) {
		return a.position < b.position;
	});
	int last = int(stops.size()) - 1;
	// The last stop at or before t, or -1 while t is before the first. Since t only grows, j never
	// has to go back.
	int j = -1;
	float step = 1.0f / float(count);
	for (int k = 0; k < count; k++)
	{
		float t = float(k) * step;
		while (j < last && t >= stops[j + 1].position)
		{
			j++;
		}
		if (j >= 0 && j < last)
		{
			// Above zero even when stops share a position, because t has reached stop j but not
			// the next one. With stops at 0 and 1 and count 4, entry 1 has t = 0.25 and alpha 63.
			float span = stops[j + 1].position - stops[j].position;
			int alpha = int((t - stops[j].position) / span * 255);
			table[k] = BlendColour(stops[j].colour, std::uint32_t(alpha) << 24 | stops[j + 1].colour.Pack());
		}
	}
	return table;
}

void Graphics::DrawZoom()
{
	if (!zoomEnabled)
	{
		return;
	}
	int s = zoomScopeSize;
	int f = zoomFactor;
	int wx = zoomWindowPosition.x;
	int wy = zoomWindowPosition.y;
	int sx = zoomScopePosition.x;
	int sy = zoomScopePosition.y;
	DrawFilledRect({ wx, wy, s * f, s * f }, 0x000000);
	DrawRect({ wx - 2, wy - 2, s * f + 3, s * f + 3 }, 0xC0C0C0);
	DrawRect({ wx - 1, wy - 1, s * f + 1, s * f + 1 }, 0x000000);
	// The magnified copy ignores the clip rectangle. Its callers keep scope and window inside
	// the world area; the buffer bounds are still checked so that a bad zoom state cannot
	// write outside the buffer.
	Rect buffer{ 0, 0, Width, Height };
	for (int i = 0; i < s; i++)
	{
		for (int j = 0; j < s; j++)
		{
			if (!buffer.Contains({ sx + j, sy + i }))
			{
				continue;
			}
			Pixel source = video[(sy + i) * Width + sx + j];
			// One pixel short of the cell each way, so the black fill shows through as grid lines:
			// at factor 8 a pixel becomes a 7 by 7 block.
			Rect block = buffer.Intersect({ wx + j * f, wy + i * f, f - 1, f - 1 });
			if (block.Empty())
			{
				continue;
			}
			for (int y = block.y; y < block.y + block.h; y++)
			{
				std::fill_n(&video[y * Width + block.x], block.w, source);
			}
		}
	}
	// The frame lies one pixel outside the scope. The rows take the corners and the columns leave
	// them out, as a second XOR on a pixel could undo the first.
	for (int x = sx - 1; x <= sx + s; x++)
	{
		XorPixel({ x, sy - 1 });
		XorPixel({ x, sy + s });
	}
	for (int y = sy; y < sy + s; y++)
	{
		XorPixel({ sx - 1, y });
		XorPixel({ sx + s, y });
	}
}
