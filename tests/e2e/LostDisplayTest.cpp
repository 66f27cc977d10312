// The program's connection to its X server going away under it: the program ends instead of
// waiting on the dead connection for good.
#include "ProgramSupport.h"
#include "platform/TestDirectory.h"
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <memory>

namespace
{
	using namespace e2e;

	struct DisplayCloser
	{
		void operator()(Display *display) const
		{
			XCloseDisplay(display);
		}
	};

	TEST(LostDisplayTest, TheProgramEndsWithStatusOneWhenItsDisplayConnectionCloses)
	{
		unsetenv("SDL_VIDEODRIVER");
		if (!RequireTools({ "xdotool" }))
		{
			return;
		}
		std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
		if (!display)
		{
			GTEST_SKIP() << "no X display";
		}
		TestDirectory data;
		TestDirectory work;
		auto log = work / "program.log";
		Program program(data.Path(), log);
		ASSERT_GT(program.pid, 0);
		Window window = 0;
		bool shown = WaitFor([&window] {
			auto [status, output] = RunCommand("xdotool search --onlyvisible --name '^Orvane$' 2>/dev/null");
			if (status != 0 || output.empty())
			{
				return false;
			}
			window = Window(std::stoul(output.substr(0, output.find('\n'))));
			return true;
		}, 15s);
		ASSERT_TRUE(shown) << TakeFile(log);

		// The server closes the connection of the window's client, as it does for all of
		// them when it ends.
		XKillClient(display.get(), window);
		XSync(display.get(), False);
		auto status = program.Wait(20s);
		ASSERT_TRUE(status) << "the program did not end once its display connection was gone\n" << TakeFile(log);
		EXPECT_EQ(*status, 1) << TakeFile(log);
		EXPECT_NE(TakeFile(log).find("the connection to the X display was lost"), std::string::npos) << TakeFile(log);
	}
}
