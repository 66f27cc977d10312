// The appearance record every component carries; pop-ups copy their owner's record whole.
#pragma once
#include "graphics/Icon.h"
#include <cstdint>
#include <memory>

class VideoBuffer;

namespace ui
{
	// Colours are packed 0xAARRGGBB.
	struct ComponentStyle
	{
		enum class VerticalAlign : std::int32_t
		{
			top,
			middle,
			bottom,
		};
		enum class HorizontalAlign : std::int32_t
		{
			left,
			centre,
			right,
		};
		// Four per-side values, in the order top, right, bottom, left.
		struct Sides
		{
			int top, right, bottom, left;
		};

		// An image some buttons draw in place of text (the game screen's tool buttons).
		std::shared_ptr<VideoBuffer> texture;
		VerticalAlign verticalAlign = VerticalAlign::middle;
		HorizontalAlign horizontalAlign = HorizontalAlign::centre;

		std::uint32_t backgroundHover = 0xFF141414;
		std::uint32_t backgroundInactive = 0xFF000000;
		std::uint32_t backgroundActive = 0xFFFFFFFF;
		std::uint32_t backgroundDisabled = 0xFF0A0A0A;
		// The background's alpha swings once per second (an operation in progress).
		bool pulse = false;

		std::uint32_t textHover = 0xFFFFFFFF;
		std::uint32_t textInactive = 0xFFFFFFFF;
		std::uint32_t textActive = 0xFF000000;
		std::uint32_t textDisabled = 0xFF646464;

		std::uint32_t borderHover = 0xFFFFFFFF;
		std::uint32_t borderInactive = 0xFFC8C8C8;
		std::uint32_t borderActive = 0xFFEBEBEB;
		// The favourite mark the game screen's tool buttons draw on favourite tools.
		std::uint32_t borderFavourite = 0xFFFFFF00;
		std::uint32_t borderDisabled = 0xFF646464;

		// Space between the border and the text.
		Sides margin{ 1, 4, 1, 4 };
		// Which border sides are drawn (non-zero draws the side).
		Sides border{ 1, 1, 1, 1 };
		// Drawn before the text.
		Icon icon = Icon::none;
	};
}
