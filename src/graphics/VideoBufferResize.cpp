// Resizing and cropping of a VideoBuffer.
#include "graphics/VideoBuffer.h"
#include "resampler/Resampler.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
	// Blue, green, red and a zero, as floats 0-255: the sample order of the resampler.
	void PixelsToSamples(const Pixel *pixels, int count, float *samples)
	{
		for (int i = 0; i < count; i++)
		{
#if defined(__SSE2__)
			__m128i bytes = _mm_cvtsi32_si128(int(pixels[i] & 0xFFFFFF));
			__m128i words = _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
			__m128i lanes = _mm_unpacklo_epi16(words, _mm_setzero_si128());
			_mm_storeu_ps(samples + size_t(i) * 4, _mm_cvtepi32_ps(lanes));
#else
			samples[size_t(i) * 4] = float(PixelB(pixels[i]));
			samples[size_t(i) * 4 + 1] = float(PixelG(pixels[i]));
			samples[size_t(i) * 4 + 2] = float(PixelR(pixels[i]));
			samples[size_t(i) * 4 + 3] = 0.0f;
#endif
		}
	}

	// Samples are already clamped to 0-255; each channel is truncated.
	void SamplesToPixels(const float *samples, int count, Pixel *pixels)
	{
		for (int i = 0; i < count; i++)
		{
			const float *sample = samples + size_t(i) * 4;
			pixels[i] = PixelRGB(int(sample[2]) & 0xFF, int(sample[1]) & 0xFF, int(sample[0]) & 0xFF);
		}
	}

	int CeilDivide(int64_t numerator, int64_t denominator)
	{
		return int((numerator + denominator - 1) / denominator);
	}
}

void VideoBuffer::Resize(Vec2<int> newSize)
{
	if (newSize == Size())
	{
		return;
	}
	// Sizes come from components and servers: nothing to show is an empty picture, not a
	// failed assertion.
	if (newSize.x < 1 || newSize.y < 1 || width < 1 || height < 1)
	{
		width = 0;
		height = 0;
		video.clear();
		video.shrink_to_fit();
		return;
	}
	// The three colour channels of a pixel are resampled together, one pixel per sample.
	bool resampled = false;
	std::vector<Pixel> resized;
	try
	{
		Resampler resampler(width, height, newSize.x, newSize.y, Resampler::clamp, 0.0f, 255.0f, "lanczos12", nullptr, nullptr,
			0.75f, 0.75f, 4);
		if (resampler.GetStatus() == Resampler::ok)
		{
			resized.assign(size_t(newSize.x) * size_t(newSize.y), 0);
			std::vector<float> row(size_t(width) * 4);
			Pixel *next = resized.data();
			resampled = true;
			for (int y = 0; y < height && resampled; y++)
			{
				PixelsToSamples(video.data() + size_t(y) * size_t(width), width, row.data());
				if (!resampler.PutLine(row.data()))
				{
					resampled = false;
					break;
				}
				while (const float *output = resampler.GetLine())
				{
					SamplesToPixels(output, newSize.x, next);
					next += newSize.x;
				}
			}
			resampled = resampled && resampler.GetStatus() == Resampler::ok;
		}
	}
	catch (const std::bad_alloc &)
	{
		resampled = false;
	}
	if (!resampled)
	{
		std::fputs("Out of memory when resampling\n", stderr);
		Crop({ 0, 0, newSize.x, newSize.y });
		return;
	}
	width = newSize.x;
	height = newSize.y;
	video = std::move(resized);
}

void VideoBuffer::ResizeToFit(Vec2<int> bound)
{
	if (width <= bound.x && height <= bound.y)
	{
		return;
	}
	if (width < 1 || height < 1 || bound.x < 1 || bound.y < 1)
	{
		Resize({ 0, 0 });
		return;
	}
	// Products of a side and a bound overflow 32 bits for the largest pictures.
	int64_t w = width;
	int64_t h = height;
	if (h * bound.x < w * bound.y)
	{
		Resize({ bound.x, CeilDivide(h * bound.x, w) });
	}
	else
	{
		Resize({ CeilDivide(w * bound.y, h), bound.y });
	}
}

void VideoBuffer::Crop(Rect rect)
{
	Rect kept = rect.Intersect({ 0, 0, width, height });
	if (kept.w == width && kept.h == height)
	{
		return;
	}
	if (kept.Empty())
	{
		kept = {};
	}
	for (int r = 0; r < kept.h; r++)
	{
		std::memmove(video.data() + size_t(r) * size_t(kept.w), video.data() + size_t(kept.y + r) * size_t(width) + size_t(kept.x),
			size_t(kept.w) * sizeof(Pixel));
	}
	video.resize(size_t(kept.w) * size_t(kept.h));
	video.shrink_to_fit();
	width = kept.w;
	height = kept.h;
}
