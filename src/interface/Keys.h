// Key codes and mouse button numbers the toolkit reacts to, with SDL's values, so that
// headers need not include SDL.
#pragma once

namespace ui
{
	inline constexpr int KeyBackspace = 8;          // SDLK_BACKSPACE
	inline constexpr int KeyReturn = 13;            // SDLK_RETURN
	inline constexpr int KeyEscape = 27;            // SDLK_ESCAPE
	inline constexpr int KeyKeypadEnter = 0x40000058; // SDLK_KP_ENTER
	inline constexpr int KeyApplicationBack = 0x4000010E; // SDLK_AC_BACK
	inline constexpr int KeyDelete = 127;           // SDLK_DELETE
	inline constexpr int KeyHome = 0x4000004A;      // SDLK_HOME
	inline constexpr int KeyEnd = 0x4000004D;       // SDLK_END
	inline constexpr int KeyRight = 0x4000004F;     // SDLK_RIGHT
	inline constexpr int KeyLeft = 0x40000050;      // SDLK_LEFT

	// Scan codes of the text shortcuts, which are matched by key position.
	inline constexpr int ScanA = 4;  // SDL_SCANCODE_A
	inline constexpr int ScanC = 6;  // SDL_SCANCODE_C
	inline constexpr int ScanV = 25; // SDL_SCANCODE_V
	inline constexpr int ScanX = 27; // SDL_SCANCODE_X

	inline constexpr unsigned MouseButtonLeft = 1;   // SDL_BUTTON_LEFT
	inline constexpr unsigned MouseButtonMiddle = 2; // SDL_BUTTON_MIDDLE
	inline constexpr unsigned MouseButtonRight = 3;  // SDL_BUTTON_RIGHT
}
