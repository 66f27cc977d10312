// A headless SDL session (the dummy video driver) in a fresh working directory with the
// process-wide preferences and an engine whose system seams are fakes.
#pragma once
#include "interface/InterfaceTestSupport.h"
#include "platform/Platform.h"
#include "platform/SdlFrontEnd.h"
#include "platform/TestDirectory.h"
#include "preferences/PreferencesStore.h"
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace startup_test
{
	class SdlSessionTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			setenv("SDL_VIDEODRIVER", "dummy", 1);
			ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
			previousDirectory = Platform::GetCwd();
			ASSERT_TRUE(Platform::ChangeDir(directory.Path()));
			engine = std::make_unique<ui::Engine>([] { return std::uint32_t(0); },
				std::make_unique<interface_test::FakeTextInput>(textInput),
				std::make_unique<interface_test::FakeClipboard>());
			engine->graphics = std::make_unique<Graphics>();
			engine->running = true;
		}

		void TearDown() override
		{
			frontEnd.reset();
			engine.reset();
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

		std::vector<std::string> LogOf(const std::string &prefix) const
		{
			std::vector<std::string> result;
			for (auto &entry : log)
			{
				if (entry.compare(0, prefix.size(), prefix) == 0)
				{
					result.push_back(entry);
				}
			}
			return result;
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
		interface_test::TextInputLog textInput;
		interface_test::EventLog log;
		std::unique_ptr<GlobalPrefs> prefs;
		std::unique_ptr<ui::Engine> engine;
		std::unique_ptr<SdlFrontEnd> frontEnd;
	};
}
