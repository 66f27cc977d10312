/*
 * Checks colour conversion in both directions with exact integers. ToRGB and ToHSV turn the
 * converters' output references into arrays that compare in one step. The tests cover the hue
 * circle, greys, hues past 359 and the cutting of fractional results.
 */
#include "common/HSV.h"
#include <gtest/gtest.h>
#include <array>
#include <vector>

namespace
{
	using Triple = std::array<int, 3>;

	Triple ToRGB(int hue, int saturation, int value)
	{
		// The -1 fill shows up an output that the converter leaves unwritten.
		Triple rgb = { -1, -1, -1 };
		HSVToRGB(hue, saturation, value, rgb[0], rgb[1], rgb[2]);
		return rgb;
	}

	Triple ToHSV(int red, int green, int blue)
	{
		Triple hsv = { -1, -1, -1 };
		RGBToHSV(red, green, blue, hsv[0], hsv[1], hsv[2]);
		return hsv;
	}

	TEST(HSVTest, HueCircleAtFullSaturation)
	{
		EXPECT_EQ(ToRGB(0, 255, 255), (Triple{ 255, 0, 0 }));
		// Half of 255 is 127.5 and comes out as 127: the fraction is cut, not rounded.
		EXPECT_EQ(ToRGB(30, 255, 255), (Triple{ 255, 127, 0 }));
		EXPECT_EQ(ToRGB(60, 255, 255), (Triple{ 255, 255, 0 }));
		EXPECT_EQ(ToRGB(120, 255, 255), (Triple{ 0, 255, 0 }));
		EXPECT_EQ(ToRGB(180, 255, 255), (Triple{ 0, 254, 255 }));
		EXPECT_EQ(ToRGB(240, 255, 255), (Triple{ 0, 0, 255 }));
		EXPECT_EQ(ToRGB(300, 255, 255), (Triple{ 255, 0, 254 }));
	}

	TEST(HSVTest, GreyAtZeroSaturation)
	{
		EXPECT_EQ(ToRGB(0, 0, 255), (Triple{ 255, 255, 255 }));
		EXPECT_EQ(ToRGB(200, 0, 128), (Triple{ 128, 128, 128 }));
	}

	TEST(HSVTest, HueBeyond359KeepsThePreviousOutputs)
	{
		// The same variables serve each call, so a hue of 368 or more that writes nothing leaves
		// the colour of 352 in them.
		int red = 0, green = 0, blue = 0;
		std::vector<Triple> colours;
		for (int hue = 0; hue <= 496; hue += 16)
		{
			HSVToRGB(hue, 255, 255, red, green, blue);
			colours.push_back({ red, green, blue });
		}
		Triple at352 = colours[352 / 16];
		for (int hue = 368; hue <= 496; hue += 16)
		{
			EXPECT_EQ(colours[hue / 16], at352) << "hue " << hue;
		}
	}

	TEST(HSVTest, RGBToHSV)
	{
		EXPECT_EQ(ToHSV(128, 128, 128), (Triple{ 0, 0, 128 }));
		EXPECT_EQ(ToHSV(255, 0, 0), (Triple{ 0, 255, 255 }));
		EXPECT_EQ(ToHSV(0, 255, 0), (Triple{ 120, 255, 255 }));
		EXPECT_EQ(ToHSV(0, 0, 255), (Triple{ 240, 255, 255 }));
		EXPECT_EQ(ToHSV(255, 0, 255), (Triple{ 300, 255, 255 }));
		EXPECT_EQ(ToHSV(255, 0, 1), (Triple{ 359, 255, 255 }));
		EXPECT_EQ(ToHSV(255, 128, 0), (Triple{ 30, 255, 255 }));
		// Maximum 30, spread 20: saturation is 255 * 20 / 30 = 170 and hue is 240 - 60 * 10 / 20 =
		// 210.
		EXPECT_EQ(ToHSV(10, 20, 30), (Triple{ 210, 170, 30 }));
	}
}
