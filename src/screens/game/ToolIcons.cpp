#include "screens/game/ToolIcons.h"
#include "graphics/VideoBuffer.h"

namespace
{
// A grey frame round the whole picture and two glyphs laid over each other near the middle.
std::unique_ptr<VideoBuffer> TwoGlyphIcon(Vec2<int> size, char32_t first, std::uint32_t firstColour, char32_t second, std::uint32_t secondColour)
{
	auto icon = std::make_unique<VideoBuffer>(size);
	icon->DrawRect({ 0, 0, size.x, size.y }, 0xFFA0A0A0);
	Vec2<int> position{ size.x / 2 - 5, size.y / 2 - 5 };
	icon->BlendChar(position, first, firstColour);
	icon->BlendChar(position, second, secondColour);
	return icon;
}
}

std::unique_ptr<VideoBuffer> SampleToolIcon(int, Vec2<int> size)
{
	return TwoGlyphIcon(size, 0xE066, 0xFFFFFFFF, 0xE06B, 0xFF64B4FF);
}

std::unique_ptr<VideoBuffer> SignToolIcon(int, Vec2<int> size)
{
	return TwoGlyphIcon(size, 0xE021, 0xFF204080, 0xE020, 0xFFFFFFFF);
}
