/*
 * Passes the toolkit's text input and clipboard calls on to SDL, converting coordinates and string
 * ownership on the way.
 */
#include "interface/SdlSystem.h"
#include <SDL.h>
#include <cstdio>

namespace ui
{
	void SdlTextInputControl::Start()
	{
		SDL_StartTextInput();
	}

	void SdlTextInputControl::Stop()
	{
		SDL_StopTextInput();
	}

	void SdlTextInputControl::SetRect(Vec2<int> position, Vec2<int> size)
	{
		SDL_Window *window = SDL_GetKeyboardFocus();
		SDL_Renderer *renderer = window ? SDL_GetRenderer(window) : nullptr;
		if (!renderer)
		{
			return;
		}
		int x1, y1, x2, y2;
		SDL_RenderLogicalToWindow(renderer, float(position.x), float(position.y), &x1, &y1);
		// Both corners are converted and the size is taken from their difference, so the
		// renderer's scaling reaches it too.
		SDL_RenderLogicalToWindow(renderer, float(position.x + size.x), float(position.y + size.y), &x2, &y2);
		SDL_Rect rect{ x1, y1, x2 - x1, y2 - y1 };
		SDL_SetTextInputRect(&rect);
	}

	void SdlClipboard::SetText(const ByteString &text)
	{
		if (SDL_SetClipboardText(text.c_str()) != 0)
		{
			std::fprintf(stderr, "cannot set clipboard text: %s\n", SDL_GetError());
		}
	}

	ByteString SdlClipboard::GetText()
	{
		char *text = SDL_GetClipboardText();
		if (!text)
		{
			return {};
		}
		// The buffer from SDL has to be freed with SDL_free, so the text is copied out first.
		ByteString result(text);
		SDL_free(text);
		return result;
	}
}
