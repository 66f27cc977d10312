// Conversions between VideoBuffer and image file bytes (binary PPM, PNG), all in memory.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class VideoBuffer;

// Pictures larger than the simulation world are refused when decoding.
constexpr int MaxDecodedPNGWidth = 612;
constexpr int MaxDecodedPNGHeight = 384;

// "P6\n<width> <height>\n255\n", then red, green, blue of each pixel, rows from the top.
std::vector<char> EncodePPM(const VideoBuffer &image);

// Null on any error (libpng's message is printed on standard error). Without a background the
// top byte of each pixel is the image's alpha, or 255 for images without transparency; with a
// background (0xRRGGBB) the image is composited onto it and the top byte is 0.
std::unique_ptr<VideoBuffer> DecodePNG(std::span<const char> data, std::optional<std::uint32_t> background = std::nullopt);

// An 8-bit RGB PNG of the image (top bytes dropped); null on any error.
std::unique_ptr<std::vector<char>> EncodePNG(const VideoBuffer &image);
