#include "graphics/Graphics.h"
#include "graphics/Pixel.h"
#include <gtest/gtest.h>
#include <memory>

TEST(ColourTest, BlendAndAddColour)
{
	struct Case
	{
		RGB (*operation)(RGB, std::uint32_t);
		RGB dest;
		std::uint32_t colour;
		RGB expected;
	};
	const Case cases[] = {
		{ BlendColour, { 10, 20, 30 }, 0xFF405060, { 0x40, 0x50, 0x60 } },
		{ BlendColour, { 10, 20, 30 }, 0x00405060, { 10, 20, 30 } },
		{ BlendColour, { 0, 0, 0 }, 0x80FFFFFF, { 128, 128, 128 } },
		{ BlendColour, { 0, 0, 0 }, 0x01FFFFFF, { 1, 1, 1 } },
		{ BlendColour, { 255, 255, 255 }, 0x80000000, { 127, 127, 127 } },
		{ AddColour, { 200, 200, 200 }, 0xFF808080, { 255, 255, 255 } },
		{ AddColour, { 200, 200, 200 }, 0x00808080, { 200, 200, 200 } },
		{ AddColour, { 10, 20, 30 }, 0x80FF0000, { 10 + 128, 20, 30 } },
	};
	for (const auto &c : cases)
	{
		EXPECT_EQ(c.operation(c.dest, c.colour), c.expected) << (c.operation == BlendColour ? "blend " : "add ") << std::hex << c.colour;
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
