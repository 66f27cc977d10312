// What the options screen needs of the program around it that lies above the screens:
// the display, the start-up folders and the save clipboard. The program fills it in when
// it registers the screen; tests give their own.
#pragma once
#include "common/String.h"
#include "common/Vec2.h"
#include <functional>
#include <optional>

struct OptionsEnvironment
{
	// The usable area of the display that holds the window, in pixels.
	Vec2<int> usableDisplay{ 1280, 1024 };
	// The working directory at start, before the data directory was entered (UTF-8).
	ByteString startDirectory;
	// The shared data directory chosen at start; empty when none was established.
	ByteString sharedDataDirectory;
	// Whether the save clipboard uses the desktop's clipboard.
	std::function<bool()> getNativeClipboard;
	// Sets the flag and makes the clipboard backend anew.
	std::function<void(bool)> setNativeClipboard;
	// The current clipboard backend's note for the user, none without one.
	std::function<std::optional<String>()> clipboardExplanation;
};
