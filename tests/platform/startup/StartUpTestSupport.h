// A headless SDL session (the dummy video driver) in a fresh working directory, with the
// interface tests' engine, whose system seams are fakes, and the process-wide preferences.
#pragma once
#include "interface/InterfaceTestSupport.h"
#include "platform/FaultScreen.h"
#include "platform/system/Platform.h"
#include "platform/SdlFrontEnd.h"
#include "platform/TestDirectory.h"
#include "preferences/PreferencesStore.h"
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace startup_test
{
	// For the child of a death test: a window on the headless driver, owned by this (the
	// drawing) thread, the fault handlers, and the directory for the report. The child ends
	// without cleaning up. Returns the engine's picture.
	inline Graphics *OpenWindowForFaults(const ByteString &directory)
	{
		setenv("SDL_VIDEODRIVER", "dummy", 1);
		SDL_Init(SDL_INIT_VIDEO);
		Platform::ChangeDir(directory);
		auto *engine = new ui::Engine();
		engine->graphics = std::make_unique<Graphics>();
		auto *frontEnd = new SdlFrontEnd(true);
		frontEnd->ApplyWindowSettings();
		InstallFaultHandlers();
		return engine->graphics.get();
	}

	class SdlSessionTest : public interface_test::InterfaceTest
	{
	protected:
		void SetUp() override
		{
			setenv("SDL_VIDEODRIVER", "dummy", 1);
			ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
			previousDirectory = Platform::GetCwd();
			ASSERT_TRUE(Platform::ChangeDir(directory.Path()));
			engine.running = true;
		}

		void TearDown() override
		{
			frontEnd.reset();
			prefs.reset();
			SDL_Quit();
			Platform::ChangeDir(previousDirectory);
		}

		// Reads "vorlix.pref" of the test directory.
		void MakePrefs()
		{
			prefs = std::make_unique<GlobalPrefs>();
		}

		void MakeFrontEnd(bool firstStart)
		{
			frontEnd = std::make_unique<SdlFrontEnd>(firstStart);
		}

		// A front end with its window made from the engine's settings.
		void OpenWindow(bool firstStart)
		{
			MakeFrontEnd(firstStart);
			frontEnd->ApplyWindowSettings();
		}

		Vec2<int> WindowSize() const
		{
			Vec2<int> size(0, 0);
			SDL_GetWindowSize(frontEnd->SdlWindow(), &size.x, &size.y);
			return size;
		}

		Vec2<int> WindowPosition() const
		{
			Vec2<int> position(0, 0);
			SDL_GetWindowPosition(frontEnd->SdlWindow(), &position.x, &position.y);
			return position;
		}

		TestDirectory directory;
		ByteString previousDirectory;
		std::unique_ptr<GlobalPrefs> prefs;
		std::unique_ptr<SdlFrontEnd> frontEnd;
	};
}
