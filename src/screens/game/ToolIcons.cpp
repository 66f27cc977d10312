#include "screens/game/ToolIcons.h"
#include "common/RGB.h"
#include "graphics/VideoBuffer.h"

namespace
{
// A grey frame round the whole picture and two glyphs laid over each other near the middle.
std::unique_ptr<VideoBuffer> TwoGlyphIcon(Vec2<int> size, char32_t first, std::uint32_t firstColour, char32_t second, std::uint32_t secondColour)
{
	auto icon = std::make_unique<VideoBuffer>(size);
	icon->DrawRect({ 0, 0, size.x, size.y }, RGB(160, 160, 160).Pack());
	Vec2<int> position{ size.x / 2 - 5, size.y / 2 - 5 };
	icon->BlendChar(position, first, firstColour);
	icon->BlendChar(position, second, secondColour);
	// The tool button blends the icon by its alpha: what was drawn is opaque, the rest
	// stays clear.
	auto *pixel = icon->Data();
	for (int i = 0; i < size.x * size.y; i++)
	{
		if (pixel[i])
		{
			pixel[i] |= 0xFF000000;
		}
	}
	return icon;
}
}

std::unique_ptr<VideoBuffer> SampleToolIcon(int, Vec2<int> size)
{
	return TwoGlyphIcon(size, 0xE066, RGBA(255, 255, 255).Pack(), 0xE06B, RGBA(100, 180, 255).Pack());
}

std::unique_ptr<VideoBuffer> SignToolIcon(int, Vec2<int> size)
{
	return TwoGlyphIcon(size, 0xE021, RGBA(32, 64, 128).Pack(), 0xE020, RGBA(255, 255, 255).Pack());
}
