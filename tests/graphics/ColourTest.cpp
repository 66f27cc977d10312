/*
 * Colour arithmetic is checked against tables, first through BlendColour and AddColour alone, then
 * through Graphics methods whose results are read back from Data(). Colours carry alpha in the top
 * byte.
 */
#include "graphics/Graphics.h"
#include "graphics/Pixel.h"
#include <gtest/gtest.h>
#include <memory>

TEST(ColourTest, BlendColour)
{
	struct Case
	{
		RGB dest;
		std::uint32_t colour;
		RGB expected;
	};
	// Alpha 0x80 weighs the colour 128/255 and the destination 127/255, so white over black gives
	// 128 and black over white 127.
	const Case cases[] = {
		{ { 10, 20, 30 }, 0xFF405060, { 0x40, 0x50, 0x60 } },
		{ { 10, 20, 30 }, 0x00405060, { 10, 20, 30 } },
		{ { 0, 0, 0 }, 0x80FFFFFF, { 128, 128, 128 } },
		{ { 0, 0, 0 }, 0x01FFFFFF, { 1, 1, 1 } },
		{ { 255, 255, 255 }, 0x80000000, { 127, 127, 127 } },
	};
	for (const auto &c : cases)
	{
		EXPECT_EQ(BlendColour(c.dest, c.colour), c.expected) << std::hex << c.colour;
	}
}

TEST(ColourTest, AddColour)
{
	struct Case
	{
		RGB dest;
		std::uint32_t colour;
		RGB expected;
	};
	const Case cases[] = {
		{ { 200, 200, 200 }, 0xFF808080, { 255, 255, 255 } },
		{ { 200, 200, 200 }, 0x00808080, { 200, 200, 200 } },
		{ { 10, 20, 30 }, 0x80FF0000, { 10 + 128, 20, 30 } },
	};
	for (const auto &c : cases)
	{
		EXPECT_EQ(AddColour(c.dest, c.colour), c.expected) << std::hex << c.colour;
	}
}

TEST(ColourTest, PixelOperationsStoreAZeroTopByte)
{
	auto g = std::make_unique<Graphics>();
	struct Case
	{
		Pixel before;
		Pixel xored;
	};
	// Not a bitwise XOR: 0x404040 ^ 0xC0C0C0 would be 0x808080. Dark pixels turn light grey and
	// light ones dark grey, so a second pass does not restore white: 0xFFFFFF, 0x404040, 0xC0C0C0.
	const Case xorCases[] = {
		{ 0x000000, 0xC0C0C0 },
		{ 0xFFFFFF, 0x404040 },
		{ 0x404040, 0xC0C0C0 },
		{ 0xC0C0C0, 0x404040 },
	};
	Pixel *data = g->Data();
	for (const auto &c : xorCases)
	{
		data[0] = c.before;
		g->XorPixel({ 0, 0 });
		EXPECT_EQ(data[0], c.xored) << std::hex << c.before;
	}

	g->DrawPixel({ 1, 0 }, 0xFF123456);
	EXPECT_EQ(data[1], 0x123456u);
	data[2] = 0x000000;
	g->BlendPixel({ 2, 0 }, 0x80FFFFFF);
	EXPECT_EQ(data[2], 0x808080u);
	data[3] = 0xC8C8C8;
	g->AddPixel({ 3, 0 }, 0xFF808080);
	EXPECT_EQ(data[3], 0xFFFFFFu);
}
