// Colours of 8-bit channels and their packing into 32-bit pixels: alpha (or zero) in
// the top byte, then red, green, blue (0xAARRGGBB).
#pragma once
#include <cstdint>

using Pixel = std::uint32_t;

struct RGBA;

struct RGB
{
	std::uint8_t red = 0;
	std::uint8_t green = 0;
	std::uint8_t blue = 0;

	constexpr RGB() = default;

	// Channels outside 0..255 keep their low 8 bits.
	constexpr RGB(int red, int green, int blue) :
		red(std::uint8_t(red)), green(std::uint8_t(green)), blue(std::uint8_t(blue))
	{
	}

	// red << 16 | green << 8 | blue, top byte zero.
	constexpr Pixel Pack() const
	{
		return Pixel(red) << 16 | Pixel(green) << 8 | Pixel(blue);
	}

	// The top byte is ignored.
	static constexpr RGB Unpack(Pixel pixel)
	{
		return { int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF) };
	}

	constexpr RGBA WithAlpha(int alpha) const;

	constexpr bool operator==(const RGB &other) const = default;
};

struct RGBA
{
	std::uint8_t red = 0;
	std::uint8_t green = 0;
	std::uint8_t blue = 0;
	std::uint8_t alpha = 255;

	constexpr RGBA() = default;

	// Opaque: alpha 255.
	constexpr RGBA(int red, int green, int blue) :
		red(std::uint8_t(red)), green(std::uint8_t(green)), blue(std::uint8_t(blue))
	{
	}

	constexpr RGBA(int red, int green, int blue, int alpha) :
		red(std::uint8_t(red)), green(std::uint8_t(green)), blue(std::uint8_t(blue)), alpha(std::uint8_t(alpha))
	{
	}

	// 0xAARRGGBB.
	constexpr Pixel Pack() const
	{
		return Pixel(alpha) << 24 | Pixel(red) << 16 | Pixel(green) << 8 | Pixel(blue);
	}

	static constexpr RGBA Unpack(Pixel pixel)
	{
		return { int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF), int(pixel >> 24) };
	}

	constexpr RGB NoAlpha() const
	{
		return { red, green, blue };
	}

	constexpr bool operator==(const RGBA &other) const = default;
};

constexpr RGBA RGB::WithAlpha(int alpha) const
{
	return { red, green, blue, alpha };
}
