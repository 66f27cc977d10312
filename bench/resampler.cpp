// Picture resizing: a world-sized picture to a save button's thumbnail, and the contributor
// lists alone (built once per axis for every resize).
#include "graphics/VideoBuffer.h"
#include "resampler/Resampler.h"
#include <benchmark/benchmark.h>
#include <cstring>

namespace
{
	// Times shrinking a patterned 612 by 384 picture to a quarter of each side, 153 by 96, and
	// apart from that the making of the lists for the same two axes. Inputs are made once, before
	// the timed loops.
	VideoBuffer WorldPicture()
	{
		VideoBuffer picture(612, 384);
		for (int y = 0; y < 384; y++)
		{
			for (int x = 0; x < 612; x++)
			{
				picture.Data()[y * 612 + x] = PixelRGB(x & 0xFF, y & 0xFF, (x * y) & 0xFF);
			}
		}
		return picture;
	}

	void ResizeWorldToThumbnail(benchmark::State &state)
	{
		auto source = WorldPicture();
		for (auto _ : state)
		{
			// Resize works on the picture in place, so each pass needs a fresh copy, and the
			// copying is part of the measured time.
			VideoBuffer picture = source;
			picture.Resize({ 153, 96 });
			benchmark::DoNotOptimize(picture.Data());
		}
	}

	void ContributorLists(benchmark::State &state)
	{
		Resampler::Kernel lanczos12 = nullptr;
		for (auto &filter : Resampler::Filters())
		{
			// The name must match exactly, or the kernel handed to the lists below stays null.
			if (!std::strcmp(filter.name, "lanczos12"))
			{
				lanczos12 = filter.kernel;
			}
		}
		for (auto _ : state)
		{
			auto x = Resampler::MakeContributorList(612, 153, Resampler::clamp, lanczos12, 12.0f, 0.75f);
			auto y = Resampler::MakeContributorList(384, 96, Resampler::clamp, lanczos12, 12.0f, 0.75f);
			benchmark::DoNotOptimize(x.get());
			benchmark::DoNotOptimize(y.get());
		}
	}
}

BENCHMARK(ResizeWorldToThumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK(ContributorLists)->Unit(benchmark::kMillisecond);
