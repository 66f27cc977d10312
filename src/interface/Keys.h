// Key codes and mouse button numbers the toolkit reacts to, with SDL's values, so that
// headers need not include SDL.
#pragma once

namespace ui
{
	inline constexpr int KeyReturn = 13;            // SDLK_RETURN
	inline constexpr int KeyEscape = 27;            // SDLK_ESCAPE
	inline constexpr int KeyKeypadEnter = 0x40000058; // SDLK_KP_ENTER
	inline constexpr int KeyApplicationBack = 0x4000010E; // SDLK_AC_BACK

	inline constexpr unsigned MouseButtonLeft = 1;   // SDL_BUTTON_LEFT
	inline constexpr unsigned MouseButtonMiddle = 2; // SDL_BUTTON_MIDDLE
	inline constexpr unsigned MouseButtonRight = 3;  // SDL_BUTTON_RIGHT
}
