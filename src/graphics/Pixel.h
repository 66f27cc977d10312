// The pixel format shared by every buffer (0x00RRGGBB, blue in the low byte) and the colour
// arithmetic of the drawing operations. Colour arguments are packed 0xAARRGGBB values.
#pragma once
#include "common/RGB.h"
#include <cstdint>


constexpr int PixelR(Pixel p)
{
	return (p >> 16) & 0xFF;
}

constexpr int PixelG(Pixel p)
{
	return (p >> 8) & 0xFF;
}

constexpr int PixelB(Pixel p)
{
	return p & 0xFF;
}

constexpr int ColourAlpha(std::uint32_t colour)
{
	return (colour >> 24) & 0xFF;
}

constexpr Pixel PixelRGB(int r, int g, int b)
{
	return Pixel(r) << 16 | Pixel(g) << 8 | Pixel(b);
}

// Alpha blending on a destination pixel; the result has a zero top byte.
constexpr Pixel BlendPixelValue(Pixel dest, std::uint32_t colour)
{
	int a = ColourAlpha(colour);
	if (a == 255)
	{
		return colour & 0xFFFFFF;
	}
	return PixelRGB(
		(a * PixelR(colour) + (255 - a) * PixelR(dest)) / 255,
		(a * PixelG(colour) + (255 - a) * PixelG(dest)) / 255,
		(a * PixelB(colour) + (255 - a) * PixelB(dest)) / 255);
}

constexpr int AddChannel(int dest, int channel, int alpha)
{
	int sum = dest + channel * alpha / 255;
	return sum > 255 ? 255 : sum;
}

// Additive blending on a destination pixel, each channel limited to 255.
constexpr Pixel AddPixelValue(Pixel dest, std::uint32_t colour)
{
	int a = ColourAlpha(colour);
	return PixelRGB(
		AddChannel(PixelR(dest), PixelR(colour), a),
		AddChannel(PixelG(dest), PixelG(colour), a),
		AddChannel(PixelB(dest), PixelB(colour), a));
}

// The luminance-inverting grey every Xor operation uses: light grey over dark, dark over light.
constexpr Pixel XorPixelValue(Pixel dest)
{
	return 3 * PixelG(dest) + 2 * PixelR(dest) + PixelB(dest) < 512 ? 0xC0C0C0 : 0x404040;
}

inline RGB BlendColour(RGB dest, std::uint32_t colour)
{
	return RGB::Unpack(BlendPixelValue(dest.Pack(), colour));
}

inline RGB AddColour(RGB dest, std::uint32_t colour)
{
	return RGB::Unpack(AddPixelValue(dest.Pack(), colour));
}
