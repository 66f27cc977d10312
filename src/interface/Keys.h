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
	inline constexpr int KeyDown = 0x40000051;      // SDLK_DOWN
	inline constexpr int KeyUp = 0x40000052;        // SDLK_UP
	inline constexpr int KeyTab = 9;                // SDLK_TAB
	inline constexpr int KeyInsert = 0x40000049;    // SDLK_INSERT
	inline constexpr int KeyDigit0 = '0';           // SDLK_0 .. SDLK_9 follow
	inline constexpr int KeyLeftShift = 0x400000E1; // SDLK_LSHIFT
	inline constexpr int KeyLeftCtrl = 0x400000E0;  // SDLK_LCTRL
	inline constexpr int KeyLeftAlt = 0x400000E2;   // SDLK_LALT
	inline constexpr int KeyRightCtrl = 0x400000E4;  // SDLK_RCTRL
	inline constexpr int KeyRightShift = 0x400000E5; // SDLK_RSHIFT
	inline constexpr int KeyRightAlt = 0x400000E6;   // SDLK_RALT
	inline constexpr int KeyF1 = 0x4000003A;         // SDLK_F1

	// Scan codes, matched by key position (a US layout): SDL_SCANCODE_A is 4 and the
	// letters follow in order.
	inline constexpr int ScanA = 4;
	inline constexpr int ScanB = 5;
	inline constexpr int ScanC = 6;
	inline constexpr int ScanD = 7;
	inline constexpr int ScanE = 8;
	inline constexpr int ScanF = 9;
	inline constexpr int ScanG = 10;
	inline constexpr int ScanH = 11;
	inline constexpr int ScanI = 12;
	inline constexpr int ScanK = 14;
	inline constexpr int ScanL = 15;
	inline constexpr int ScanN = 17;
	inline constexpr int ScanP = 19;
	inline constexpr int ScanQ = 20;
	inline constexpr int ScanR = 21;
	inline constexpr int ScanS = 22;
	inline constexpr int ScanU = 24;
	inline constexpr int ScanV = 25;
	inline constexpr int ScanW = 26;
	inline constexpr int ScanX = 27;
	inline constexpr int ScanY = 28;
	inline constexpr int ScanZ = 29;
	inline constexpr int ScanEscape = 41;       // SDL_SCANCODE_ESCAPE
	inline constexpr int ScanSpace = 44;        // SDL_SCANCODE_SPACE
	inline constexpr int ScanEquals = 46;       // SDL_SCANCODE_EQUALS
	inline constexpr int ScanLeftBracket = 47;  // SDL_SCANCODE_LEFTBRACKET
	inline constexpr int ScanRightBracket = 48; // SDL_SCANCODE_RIGHTBRACKET
	inline constexpr int ScanSemicolon = 51;    // SDL_SCANCODE_SEMICOLON
	inline constexpr int ScanGrave = 53;        // SDL_SCANCODE_GRAVE
	inline constexpr int ScanF1 = 58;           // SDL_SCANCODE_F1; F2 to F12 follow
	inline constexpr int ScanF2 = 59;
	inline constexpr int ScanF3 = 60;
	inline constexpr int ScanF5 = 62;
	inline constexpr int ScanF11 = 68;

	inline constexpr unsigned MouseButtonLeft = 1;   // SDL_BUTTON_LEFT
	inline constexpr unsigned MouseButtonMiddle = 2; // SDL_BUTTON_MIDDLE
	inline constexpr unsigned MouseButtonRight = 3;  // SDL_BUTTON_RIGHT
}
