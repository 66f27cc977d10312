// The save clipboard on X11: the program owns the CLIPBOARD selection with the save
// format as its target and serves it from the held save while it runs.
#pragma once
#include "platform/SaveClipboard.h"

std::unique_ptr<ClipboardBackend> MakeX11SaveClipboard(SDL_Window *window);
