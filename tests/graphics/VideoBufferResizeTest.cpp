/*
 * Checks Resize, ResizeToFit and Crop on pictures whose pixels encode their own coordinates.
 * Pattern sets every top byte to 0xFF, which makes resampling visible, as resampled pixels come
 * out with a top byte of 0 while untouched and cropped ones keep it.
 */
#include "graphics/VideoBuffer.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>

namespace
{
	VideoBuffer Pattern(int width, int height)
	{
		VideoBuffer image(width, height);
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				// Green holds the row and blue the column. This reads back cleanly for coordinates
				// below 256; tests with larger pictures look at sizes alone.
				image.Data()[y * width + x] = 0xFF000000u | Pixel(y) << 8 | Pixel(x);
			}
		}
		return image;
	}

	Pixel At(const VideoBuffer &image, int x, int y)
	{
		return image.Data()[y * image.Size().x + x];
	}
}

TEST(VideoBufferResizeTest, SameSizeIsUntouched)
{
	auto image = Pattern(2, 2);
	image.Resize({ 2, 2 });
	EXPECT_EQ(image.Size(), Vec2<int>(2, 2));
	// Even the top bytes stay.
	EXPECT_EQ(At(image, 1, 1), 0xFF000101u);
}

TEST(VideoBufferResizeTest, ResampledPixelsHaveZeroTopBytesAndKeepTheirColours)
{
	// Left half orange, right half blue, every top byte set.
	VideoBuffer image(612, 384);
	for (int y = 0; y < 384; y++)
	{
		for (int x = 0; x < 612; x++)
		{
			image.Data()[y * 612 + x] = x < 306 ? 0xFFFF8000u : 0xFF0000FFu;
		}
	}
	// An exact quarter: the colour edge at source column 306 falls at 76.5, in the middle of
	// output column 76.
	image.Resize({ 153, 96 });
	ASSERT_EQ(image.Size(), Vec2<int>(153, 96));
	EXPECT_TRUE(std::all_of(image.Data(), image.Data() + 153 * 96, [](Pixel p) { return (p >> 24) == 0; }));
	// Samples are truncated: a full channel may come out one lower.
	auto near = [](Pixel p, int r, int g, int b) {
		return std::abs(PixelR(p) - r) <= 1 && std::abs(PixelG(p) - g) <= 1 && std::abs(PixelB(p) - b) <= 1;
	};
	EXPECT_TRUE(near(At(image, 10, 50), 255, 128, 0)) << std::hex << At(image, 10, 50);
	EXPECT_TRUE(near(At(image, 140, 50), 0, 0, 255)) << std::hex << At(image, 140, 50);
	// Near the edge the filter rings, but channels stay within 0-255.
	Pixel edge = At(image, 76, 50);
	// Column 76 covers source columns 304 to 307, two of each colour, so both red and blue must be
	// present.
	EXPECT_GT(PixelR(edge), 0);
	EXPECT_GT(PixelB(edge), 0);

	auto grown = Pattern(3, 2);
	grown.Resize({ 30, 20 });
	EXPECT_EQ(grown.Size(), Vec2<int>(30, 20));
	EXPECT_EQ(At(grown, 0, 0) >> 24, 0u);
}

TEST(VideoBufferResizeTest, SidesBelowOneGiveAnEmptyPicture)
{
	// One side below one empties both, so { 5, 0 } gives 0 by 0 and not 5 by 0.
	const Vec2<int> sizes[] = { { 0, 5 }, { 5, 0 }, { -3, 4 }, { 0, 0 } };
	for (auto size : sizes)
	{
		auto image = Pattern(10, 10);
		image.Resize(size);
		EXPECT_EQ(image.Size(), Vec2<int>(0, 0)) << size.x << "," << size.y;
	}
	// An empty source stays empty even when the target size is valid.
	VideoBuffer empty(0, 0);
	empty.Resize({ 10, 10 });
	EXPECT_EQ(empty.Size(), Vec2<int>(0, 0));
}

TEST(VideoBufferResizeTest, ResizeToFit)
{
	struct Case
	{
		Vec2<int> size;
		Vec2<int> bound;
		Vec2<int> fitted;
	};
	// The tighter side sets the scale: 100 by 50 into 40 by 40 gives 50 x 40 / 100 = 20. Pictures
	// that already fit are not enlarged. A side that scales to a fraction stays at 1, as 3 by 1
	// into 2 by 2 shows, but a bound of 0 empties the picture.
	const Case cases[] = {
		{ { 100, 50 }, { 40, 40 }, { 40, 20 } },
		{ { 50, 100 }, { 40, 40 }, { 20, 40 } },
		{ { 30, 30 }, { 40, 40 }, { 30, 30 } },
		{ { 3, 1 }, { 2, 2 }, { 2, 1 } },
		{ { 612, 384 }, { 153, 96 }, { 153, 96 } },
		{ { 40, 40 }, { 153, 96 }, { 40, 40 } },
		// Side times bound passes 32 bits.
		{ { 50000, 1 }, { 40000, 60000 }, { 40000, 1 } },
		{ { 10, 10 }, { 0, 5 }, { 0, 0 } },
	};
	for (auto &c : cases)
	{
		auto image = Pattern(c.size.x, c.size.y);
		image.ResizeToFit(c.bound);
		EXPECT_EQ(image.Size(), c.fitted) << c.size.x << "x" << c.size.y << " into " << c.bound.x << "x" << c.bound.y;
	}
}

TEST(VideoBufferResizeTest, SourcesBeyondTheResamplerAreCropped)
{
	VideoBuffer wide(70000, 1);
	for (int x = 0; x < 70000; x++)
	{
		wide.Data()[x] = Pixel(x);
	}
	testing::internal::CaptureStderr();
	wide.ResizeToFit({ 153, 96 });
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "Out of memory when resampling\n");
	// The picture is cut to its left 153 columns, so column 152 still holds 152; sampling the
	// whole width would have put a value near 69500 there.
	ASSERT_EQ(wide.Size(), Vec2<int>(153, 1));
	EXPECT_EQ(At(wide, 152, 0), 152u);
}

TEST(VideoBufferResizeTest, Crop)
{
	struct Case
	{
		Rect rect;
		Vec2<int> size;
		Vec2<int> origin;
	};
	// The rectangle is cut to the 20 by 20 picture: from (15, 17) only 5 by 3 of the 10 by 10
	// remain, and a start of -5 leaves 5 columns beginning at 0. No overlap gives 0 by 0.
	const Case cases[] = {
		{ { -5, -5, 10, 10 }, { 5, 5 }, { 0, 0 } },
		{ { 0, 0, 20, 20 }, { 20, 20 }, { 0, 0 } },
		{ { 3, 2, 5, 4 }, { 5, 4 }, { 3, 2 } },
		{ { 15, 17, 10, 10 }, { 5, 3 }, { 15, 17 } },
		{ { 25, 0, 5, 5 }, { 0, 0 }, { 0, 0 } },
		{ { 0, 0, 0, 10 }, { 0, 0 }, { 0, 0 } },
	};
	for (auto &c : cases)
	{
		auto image = Pattern(20, 20);
		image.Crop(c.rect);
		// The size has to be right before the loop below reads by it.
		ASSERT_EQ(image.Size(), c.size) << c.rect.x << "," << c.rect.y;
		for (int y = 0; y < c.size.y; y++)
		{
			for (int x = 0; x < c.size.x; x++)
			{
				EXPECT_EQ(At(image, x, y), 0xFF000000u | Pixel(c.origin.y + y) << 8 | Pixel(c.origin.x + x)) << x << "," << y;
			}
		}
	}
}
