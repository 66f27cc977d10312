// The SDL forms of the toolkit's system seams, against SDL's dummy video driver.
#include "InterfaceTestSupport.h"
#include "interface/SdlSystem.h"
#include <SDL.h>
#include <cstdlib>

namespace interface_test
{
	class SdlSystemTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			setenv("SDL_VIDEODRIVER", "dummy", 1);
			ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
		}

		void TearDown() override
		{
			SDL_QuitSubSystem(SDL_INIT_VIDEO);
		}
	};

	TEST_F(SdlSystemTest, WindowTickStartsAndStopsSdlTextInput)
	{
		ui::Engine engine(ui::Engine::SystemMilliseconds);
		engine.graphics = std::make_unique<Graphics>();
		auto *window = new ui::Window({ 0, 0 }, { 10, 10 });
		window->wantsTextInput = true;
		engine.ShowWindow(window);
		// SDL starts with text input on; the engine has not started it.
		SDL_StopTextInput();
		engine.Tick();
		EXPECT_TRUE(SDL_IsTextInputActive());
		window->wantsTextInput = false;
		engine.Tick();
		EXPECT_FALSE(SDL_IsTextInputActive());
		// Without a focused SDL window there is no input method to place.
		ui::SetTextInputRect({ 1, 2 }, { 3, 4 });
	}

	TEST_F(SdlSystemTest, ClipboardRoundTripsUtf8)
	{
		ui::SdlClipboard clipboard;
		ByteString text("caf\xC3\xA9 \xE2\x82\xAC");
		clipboard.SetText(text);
		EXPECT_EQ(clipboard.GetText(), text);
		clipboard.SetText("");
		EXPECT_EQ(clipboard.GetText(), ByteString());
	}
}
