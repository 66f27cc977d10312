/*
 * Keeps one copied save for the program and exchanges it with other programs through a backend
 * chosen by window system. A push stores the save and then announces it; a pull first asks the
 * backend for newer bytes and then hands out whatever is held. Without a backend both still work
 * on the held save alone.
 */
#include "platform/SaveClipboard.h"
#include "client/save/GameSave.h"
#include "platform/SdlFrontEnd.h"
#include "platform/X11SaveClipboard.h"
#include <SDL.h>
#include <SDL_syswm.h>
#include <cstdio>

std::unique_ptr<GameSave> clipboardSave;
bool nativeClipboardEnabled = false;
std::unique_ptr<ClipboardBackend> clipboardBackend;

namespace
{
	void AnnounceHeldSave()
	{
		if (!clipboardBackend)
		{
			return;
		}
		if (clipboardSave)
		{
			clipboardBackend->Announce();
		}
		else
		{
			std::fprintf(stderr, "cannot put save on clipboard: no data to transfer\n");
		}
	}
}

void ClipboardInit()
{
	SDL_Window *window = SdlFrontEnd::Exists() ? SdlFrontEnd::Ref().SdlWindow() : nullptr;
	ClipboardInit(window, ClipboardBackends());
}

void ClipboardInit(SDL_Window *window, std::span<const ClipboardBackendRow> backends)
{
	SDL_SysWMinfo info;
	// SDL reads the version to learn the struct's layout, so it must be set before the query.
	SDL_VERSION(&info.version);
	int windowSystem = SDL_SYSWM_UNKNOWN;
	if (window && SDL_GetWindowWMInfo(window, &info))
	{
		windowSystem = info.subsystem;
	}
	clipboardBackend.reset();
	if (nativeClipboardEnabled)
	{
		for (auto &row : backends)
		{
			if (row.windowSystem == windowSystem)
			{
				clipboardBackend = row.factory(window);
				break;
			}
		}
	}
	// A new backend has announced nothing yet, so a save copied earlier is offered again.
	AnnounceHeldSave();
}

void ClipboardPush()
{
	AnnounceHeldSave();
}

void ClipboardPull()
{
	if (!clipboardBackend)
	{
		return;
	}
	auto result = clipboardBackend->Get();
	switch (result.kind)
	{
	// The held save stays, so pasting still works.
	case ClipboardPullResult::Kind::unchanged:
	case ClipboardPullResult::Kind::failed:
		break;

	case ClipboardPullResult::Kind::data:
		// Dropped before parsing: if the constructor throws, the pointer stays null.
		clipboardSave.reset();
		try
		{
			clipboardSave = std::make_unique<GameSave>(result.bytes);
			std::fprintf(stderr, "got save from clipboard\n");
		}
		// Bytes from another program: whatever the parser refuses leaves no held save.
		catch (const std::exception &e)
		{
			std::fprintf(stderr, "got bad save from clipboard: %s\n", e.what());
		}
		break;

	case ClipboardPullResult::Kind::noData:
		clipboardSave.reset();
		break;
	}
}

void ProgramClipboard::Push(std::unique_ptr<GameSave> save)
{
	clipboardSave = std::move(save);
	ClipboardPush();
}

const GameSave *ProgramClipboard::Pull()
{
	ClipboardPull();
	// The save remains owned here; the pointer holds only until a later push or pull replaces it.
	return clipboardSave.get();
}

std::span<const ClipboardBackendRow> ClipboardBackends()
{
	static const ClipboardBackendRow rows[] = {
		{ SDL_SYSWM_X11, &MakeX11SaveClipboard },
	};
	return rows;
}
