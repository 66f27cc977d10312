/*
 * Checks separable image resampling from the bottom up: kernel values and edge folding first, then
 * the contributor lists built from them, then whole images streamed through a Resampler. The list
 * tests look a kernel up by name, build a list and add up its weights per source pixel. The
 * streaming tests put source rows in one at a time and take finished rows out after each, since an
 * output row can appear only once enough input has arrived. Expected values are mostly small cases
 * that can be worked out by hand.
 */
#include "resampler/Resampler.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace
{
	// The match is exact, and a name not in the table gives null, so a caller passing a doubtful
	// name must test the result before calling it.
	Resampler::Kernel KernelOf(const char *name)
	{
		for (auto &filter : Resampler::Filters())
		{
			if (!std::strcmp(filter.name, name))
			{
				return filter.kernel;
			}
		}
		return nullptr;
	}

	// Total weight per source pixel of one output pixel.
	std::map<int, float> WeightsBySource(const Resampler::ContributorList &list, int output)
	{
		std::map<int, float> weights;
		auto &bounds = list.pixels[size_t(output)];
		for (int k = 0; k < bounds.n; k++)
		{
			// Adding rather than assigning matters where folding sends two indices to one pixel:
			// with clamp, index -1 lands on 0, and 0.25 + 0.75 has to read as 1.
			weights[bounds.p[k].pixel] += bounds.p[k].weight;
		}
		return weights;
	}

	// Feeds every row of a width x height image of one channel and collects the output.
	std::vector<float> Resample(Resampler &resampler, const std::vector<float> &image, int width, int height, int outWidth)
	{
		// Widths count floats, not pixels, so interleaved channels work too if the caller
		// multiplies both widths by the channel count.
		std::vector<float> output;
		for (int y = 0; y < height; y++)
		{
			EXPECT_TRUE(resampler.PutLine(image.data() + size_t(y) * size_t(width)));
			// Finished rows are drained before the next one is put in, and each is copied at once,
			// so no row pointer is held across a later call.
			while (auto row = resampler.GetLine())
			{
				output.insert(output.end(), row, row + outWidth);
			}
		}
		return output;
	}
}

TEST(ResamplerTest, KernelValues)
{
	struct Case
	{
		const char *name;
		float x;
		float value;
	};
	// The box is half open: -0.5 counts and 0.5 does not, so a point midway between two pixels is
	// given to one of them only. For lanczos3 at 0.5 the value is sinc(0.5) * sinc(0.5 / 3), about
	// 0.6366 * 0.9549 = 0.6079.
	const Case cases[] = {
		{ "box", -0.5f, 1.0f },
		{ "box", 0.5f, 0.0f },
		{ "box", 0.0f, 1.0f },
		{ "tent", 0.25f, 0.75f },
		{ "tent", -1.0f, 0.0f },
		{ "bell", 0.0f, 0.75f },
		{ "bell", 1.0f, 0.125f },
		{ "b-spline", 0.0f, 2.0f / 3.0f },
		{ "b-spline", 1.0f, 1.0f / 6.0f },
		{ "mitchell", 0.0f, 8.0f / 9.0f },
		{ "mitchell", 1.0f, 1.0f / 18.0f },
		{ "catmullrom", 0.0f, 1.0f },
		{ "catmullrom", 1.0f, 0.0f },
		{ "catmullrom", 0.5f, 0.5625f },
		{ "lanczos3", 0.0f, 1.0f },
		{ "lanczos3", 0.001f, 1.0f },
		{ "lanczos3", 1.0f, 0.0f },
		{ "lanczos3", 0.5f, 0.6079271f },
		{ "lanczos4", 2.0f, 0.0f },
		{ "lanczos4", 4.0f, 0.0f },
		{ "lanczos12", 11.999f, 0.0f },
		{ "lanczos12", 12.5f, 0.0f },
		{ "blackman", 0.0f, 1.0f },
		{ "kaiser", 0.0f, 1.0f },
		{ "kaiser", 3.0f, 0.0f },
		{ "gaussian", 0.0f, 0.7978846f },
		{ "gaussian", 1.25f, 0.0f },
		{ "quadratic_interp", 0.0f, 1.0f },
		{ "quadratic_approx", 0.0f, 0.75f },
		{ "quadratic_mix", 0.0f, 0.9f },
		{ "quadratic_mix", 1.5f, 0.0f },
	};
	for (auto &c : cases)
	{
		auto kernel = KernelOf(c.name);
		ASSERT_TRUE(kernel) << c.name;
		// The tolerance is tight for lanczos3 at 0.001, whose exact value is about 1 - 1.8e-6.
		EXPECT_NEAR(kernel(c.x), c.value, 2e-6f) << c.name << " at " << c.x;
	}
	EXPECT_EQ(Resampler::Filters().size(), 16u);
	// The windowed kernels are continuous at the edges of the small-argument series.
	auto lanczos = KernelOf("lanczos6");
	// Pi times these arguments is about 0.00974 and 0.01005. The kernel itself changes by only
	// about 1e-6 between them, so a larger step would come from switching formula.
	EXPECT_NEAR(lanczos(0.0031f), lanczos(0.0032f), 1e-5f);
}

TEST(ResamplerTest, BoundaryFolding)
{
	struct Case
	{
		Resampler::Boundary boundary;
		int j;
		int folded;
	};
	const int n = 5;
	// Reflect is not symmetric: -1 gives 1, skipping the edge pixel, while 5 gives 4, repeating
	// it. It mirrors once and then stops at the ends: -9 becomes 9 and is held at 4, 12 becomes -3
	// and is held at 0. Wrap needs a remainder that is never negative: -6 gives 4, where the plain
	// % operator would give -1.
	const Case cases[] = {
		{ Resampler::clamp, -1, 0 },
		{ Resampler::clamp, -7, 0 },
		{ Resampler::clamp, 5, 4 },
		{ Resampler::clamp, 3, 3 },
		{ Resampler::reflect, -1, 1 },
		{ Resampler::reflect, -9, 4 },
		{ Resampler::reflect, 5, 4 },
		{ Resampler::reflect, 6, 3 },
		{ Resampler::reflect, 12, 0 },
		{ Resampler::wrap, -1, 4 },
		{ Resampler::wrap, -5, 0 },
		{ Resampler::wrap, -6, 4 },
		{ Resampler::wrap, 5, 0 },
		{ Resampler::wrap, 7, 2 },
	};
	for (auto &c : cases)
	{
		EXPECT_EQ(Resampler::FoldIndex(c.j, n, c.boundary), c.folded) << c.boundary << " " << c.j;
	}
}

// Enlarging 4 pixels to 8 with the tent: output pixel 0 lies a quarter pixel left of
// source pixel 0, so a quarter of its weight comes from index -1.
TEST(ResamplerTest, WindowsPastTheEdgeFoldByTheBoundary)
{
	auto tent = KernelOf("tent");
	auto clamp = Resampler::MakeContributorList(4, 8, Resampler::clamp, tent, 1.0f, 1.0f);
	auto reflect = Resampler::MakeContributorList(4, 8, Resampler::reflect, tent, 1.0f, 1.0f);
	auto wrap = Resampler::MakeContributorList(4, 8, Resampler::wrap, tent, 1.0f, 1.0f);
	ASSERT_TRUE(clamp && reflect && wrap);
	// Exact comparison of floats works here because quarters are represented exactly. Output pixel
	// 0 is centred at 0.5 * 4 / 8 - 0.5 = -0.25, so the tent gives index 0 a weight of 0.75 and
	// index -1 the other 0.25.
	EXPECT_EQ(WeightsBySource(*clamp, 0), (std::map<int, float>{ { 0, 1.0f } }));
	EXPECT_EQ(WeightsBySource(*reflect, 0), (std::map<int, float>{ { 0, 0.75f }, { 1, 0.25f } }));
	EXPECT_EQ(WeightsBySource(*wrap, 0), (std::map<int, float>{ { 0, 0.75f }, { 3, 0.25f } }));
	// The right edge: index 4 is 3 for clamp and reflect, 0 for wrap.
	EXPECT_EQ(WeightsBySource(*reflect, 7), (std::map<int, float>{ { 3, 1.0f } }));
	EXPECT_EQ(WeightsBySource(*wrap, 7), (std::map<int, float>{ { 3, 0.75f }, { 0, 0.25f } }));
}

TEST(ResamplerTest, EveryOutputPixelsWeightsSumToOne)
{
	struct Case
	{
		const char *filter;
		int src;
		int dst;
		float scale;
	};
	const Case cases[] = {
		{ "lanczos12", 612, 153, 0.75f },
		{ "lanczos12", 3, 40, 0.75f },
		{ "lanczos3", 100, 7, 1.0f },
		{ "mitchell", 10, 33, 1.0f },
		{ "box", 9, 4, 1.0f },
		{ "kaiser", 50, 51, 1.0f },
	};
	for (auto &c : cases)
	{
		// A support of 12 is passed even for narrow filters. It only widens the window that is
		// searched, so the non-zero check below also proves that pixels outside the kernel are
		// left out.
		auto list = Resampler::MakeContributorList(c.src, c.dst, Resampler::clamp, KernelOf(c.filter), 12.0f, c.scale);
		ASSERT_TRUE(list) << c.filter;
		ASSERT_EQ(list->pixels.size(), size_t(c.dst));
		for (int i = 0; i < c.dst; i++)
		{
			auto &bounds = list->pixels[size_t(i)];
			ASSERT_GT(bounds.n, 0);
			float total = 0.0f;
			for (int k = 0; k < bounds.n; k++)
			{
				EXPECT_NE(bounds.p[k].weight, 0.0f);
				EXPECT_LT(bounds.p[k].pixel, c.src);
				total += bounds.p[k].weight;
			}
			EXPECT_NEAR(total, 1.0f, 1e-6f) << c.filter << " pixel " << i;
		}
	}
	// Shrinking 612 to 153 with lanczos12 narrowed to 0.75 reaches 36 source pixels each way.
	auto list = Resampler::MakeContributorList(612, 153, Resampler::clamp, KernelOf("lanczos12"), 12.0f, 0.75f);
	// Output pixel 76 is centred at 76.5 * 4 - 0.5 = 305.5. A reach of 12 * 4 * 0.75 = 36 covers
	// pixels 270 to 341, which is 72, far enough from both edges that nothing folds.
	EXPECT_EQ(list->pixels[76].n, 72);
	EXPECT_FALSE(Resampler::MakeContributorList(65536, 10, Resampler::clamp, KernelOf("box"), 0.5f, 1.0f));
}

TEST(ResamplerTest, FilterNames)
{
	// A bad name does not throw: the object exists but is unusable, and the status has to be read
	// to learn why rows are refused.
	Resampler unknown(4, 4, 2, 2, Resampler::clamp, 0.0f, 0.0f, "lanczos5");
	EXPECT_EQ(unknown.GetStatus(), Resampler::unknownFilter);
	EXPECT_FALSE(unknown.GetClistX());
	EXPECT_FALSE(unknown.GetClistY());
	std::vector<float> row(4, 1.0f);
	EXPECT_FALSE(unknown.PutLine(row.data()));
	EXPECT_FALSE(unknown.GetLine());

	// No name is "lanczos4", whose window differs from its neighbours'.
	Resampler unnamed(40, 4, 10, 2, Resampler::clamp, 0.0f, 0.0f);
	Resampler named(40, 4, 10, 2, Resampler::clamp, 0.0f, 0.0f, "lanczos4");
	Resampler other(40, 4, 10, 2, Resampler::clamp, 0.0f, 0.0f, "lanczos3");
	ASSERT_EQ(unnamed.GetStatus(), Resampler::ok);
	auto weights = [](const Resampler &r) {
		// Output pixel 5 is centred at source 21.5 of 40, well inside, so the comparison is about
		// the filter and not the edges.
		return WeightsBySource(*r.GetClistX(), 5);
	};
	EXPECT_EQ(weights(unnamed), weights(named));
	EXPECT_NE(weights(unnamed), weights(other));
}

TEST(ResamplerTest, RowsComeOutOnceTheirSourceRowsAreIn)
{
	// 8 rows to 2 with the box: output row 0 is the mean of rows 0-3, row 1 of rows 4-7.
	Resampler resampler(2, 8, 2, 2, Resampler::clamp, 0.0f, 0.0f, "box");
	ASSERT_EQ(resampler.GetStatus(), Resampler::ok);
	std::vector<std::vector<float>> outputs;
	for (int y = 0; y < 8; y++)
	{
		std::vector<float> row = { float(y), float(10 * y) };
		ASSERT_TRUE(resampler.PutLine(row.data()));
		while (auto out = resampler.GetLine())
		{
			// The third value records which input row released the output, so a row that comes out
			// early or late fails even if its samples are right.
			outputs.push_back({ out[0], out[1], float(y) });
		}
	}
	std::vector<float> extra = { 0.0f, 0.0f };
	// All 8 source rows have been taken, so a ninth is refused and must not produce another output
	// row.
	EXPECT_FALSE(resampler.PutLine(extra.data()));
	ASSERT_EQ(outputs.size(), 2u);
	EXPECT_EQ(outputs[0], (std::vector<float>{ 1.5f, 15.0f, 3.0f }));
	EXPECT_EQ(outputs[1], (std::vector<float>{ 5.5f, 55.0f, 7.0f }));
	EXPECT_FALSE(resampler.GetLine());
}

// A ramp enlarged with the tent is interpolated linearly in the inside, whichever pass
// runs last.
TEST(ResamplerTest, BothPassOrdersInterpolate)
{
	struct Case
	{
		int width;
		int height;
		int outWidth;
		int outHeight;
		bool horizontalLast;
	};
	// Each case enlarges one axis and shrinks the other, and the shrinking pass is expected to run
	// first: 40 rows become 4 before the horizontal pass, or 40 columns become 4 before the
	// vertical one.
	const Case cases[] = {
		{ 4, 40, 8, 4, true },
		{ 40, 4, 4, 8, false },
	};
	for (auto &c : cases)
	{
		std::vector<float> image;
		for (int y = 0; y < c.height; y++)
		{
			for (int x = 0; x < c.width; x++)
			{
				// The ramp runs along the enlarged axis and is constant along the other, so the
				// shrinking pass leaves its values alone.
				image.push_back(float(c.width > c.height ? y : x));
			}
		}
		Resampler resampler(c.width, c.height, c.outWidth, c.outHeight, Resampler::clamp, 0.0f, 0.0f, "tent");
		ASSERT_EQ(resampler.GetStatus(), Resampler::ok);
		EXPECT_EQ(resampler.HorizontalPassLast(), c.horizontalLast);
		auto output = Resample(resampler, image, c.width, c.height, c.outWidth);
		ASSERT_EQ(output.size(), size_t(c.outWidth) * size_t(c.outHeight));
		// Output pixel 3 of the enlarged axis lies at source 1.25.
		float sample = c.width > c.height ? output[size_t(3 * c.outWidth)] : output[3];
		// The tent mixes source pixels 1 and 2 as 0.75 * 1 + 0.25 * 2 = 1.25. The sample is row 3,
		// column 0 when the height grows, and row 0, column 3 when the width does.
		EXPECT_FLOAT_EQ(sample, 1.25f) << c.width;
	}
}

TEST(ResamplerTest, SamplesAreClampedIntoTheRange)
{
	// Lanczos overshoots at a hard edge; the range keeps it inside.
	std::vector<float> image(32 * 4, 0.0f);
	for (int y = 0; y < 4; y++)
	{
		for (int x = 16; x < 32; x++)
		{
			image[size_t(y * 32 + x)] = 255.0f;
		}
	}
	auto extremes = [&](float low, float high) {
		Resampler resampler(32, 4, 64, 4, Resampler::clamp, low, high, "lanczos3");
		auto output = Resample(resampler, image, 32, 4, 64);
		auto [min, max] = std::minmax_element(output.begin(), output.end());
		// The iterators point into the local output, so the values are copied out before it is
		// destroyed.
		return std::pair{ *min, *max };
	};
	// Equal limits switch clamping off, which is how the overshoot becomes visible; without this
	// half, the clamped half could pass on an image that never overshoots.
	auto [rawMin, rawMax] = extremes(0.0f, 0.0f);
	EXPECT_LT(rawMin, 0.0f);
	EXPECT_GT(rawMax, 255.0f);
	auto [min, max] = extremes(0.0f, 255.0f);
	EXPECT_EQ(min, 0.0f);
	EXPECT_EQ(max, 255.0f);
}

// Channels resampled together give what each gives alone, with contributor lists borrowed
// from another resampler.
TEST(ResamplerTest, ChannelsTogetherMatchEachAlone)
{
	const int width = 30;
	const int height = 20;
	std::vector<float> channels[3];
	std::vector<float> packed;
	for (int y = 0; y < height; y++)
	{
		for (int x = 0; x < width; x++)
		{
			float values[3] = { float((x * 37 + y * 11) % 256), float((x * x + y) % 256), float(y * 12 % 256) };
			for (int ch = 0; ch < 3; ch++)
			{
				channels[ch].push_back(values[ch]);
				packed.push_back(values[ch]);
			}
			// The fourth channel stays zero so that any sample leaking in from a neighbouring
			// channel shows up in the exact check below.
			packed.push_back(0.0f);
		}
	}
	Resampler together(width, height, 11, 7, Resampler::clamp, 0.0f, 255.0f, "lanczos12", nullptr, nullptr, 0.75f, 0.75f, 4);
	ASSERT_EQ(together.GetStatus(), Resampler::ok);
	auto result = Resample(together, packed, width * 4, height, 11 * 4);
	std::vector<float> owner(size_t(width) * size_t(height), 0.0f);
	// This one is never fed; it only supplies the lists, and it is declared outside the loop so
	// that it outlives each resampler borrowing them.
	Resampler first(width, height, 11, 7, Resampler::clamp, 0.0f, 255.0f, "lanczos12", nullptr, nullptr, 0.75f, 0.75f);
	for (int ch = 0; ch < 3; ch++)
	{
		Resampler alone(width, height, 11, 7, Resampler::clamp, 0.0f, 255.0f, "lanczos12", first.GetClistX(), first.GetClistY(), 0.75f, 0.75f);
		// Equal pointers show that the list is shared, where equal contents could also come from
		// building it again.
		EXPECT_EQ(alone.GetClistX(), first.GetClistX());
		auto single = Resample(alone, channels[ch], width, height, 11);
		ASSERT_EQ(single.size() * 4, result.size());
		for (size_t k = 0; k < single.size(); k++)
		{
			EXPECT_NEAR(single[k], result[k * 4 + size_t(ch)], 1e-3f) << ch << " " << k;
			EXPECT_EQ(result[k * 4 + 3], 0.0f);
		}
	}
}
