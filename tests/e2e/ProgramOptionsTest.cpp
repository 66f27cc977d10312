// The built program on SDL's headless driver: which command-line options reach the stored
// preferences, and which exit status a failing start gives.
#include "ProgramSupport.h"
#include "platform/TestDirectory.h"
#include <gtest/gtest.h>
#include <json/json.h>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
	using namespace e2e;

	class ProgramOptionsTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			setenv("SDL_VIDEODRIVER", "dummy", 1);
		}

		// Starts the program with the options, waits until its video has started (SDL then
		// catches SIGTERM), asks it to quit like a desktop would, and returns what it stored.
		Json::Value RunAndQuit(const std::vector<ByteString> &options)
		{
			Program program(data.Path(), log, options);
			EXPECT_GT(program.pid, 0);
			EXPECT_TRUE(WaitFor([&program] {
				return CatchesSignal(program.pid, SIGTERM);
			}, 10s)) << TakeFile(log);
			// SDL turns SIGTERM into a quit request.
			kill(program.pid, SIGTERM);
			auto status = program.Wait(10s);
			EXPECT_EQ(status, 0) << TakeFile(log);
			Json::Value root;
			std::istringstream in(TakeFile(data / "vorlix.pref"));
			in >> root;
			return root;
		}

		TestDirectory data;
		TestDirectory work;
		ByteString log = work / "program.log";
	};

	TEST_F(ProgramOptionsTest, SettingOptionsAreStored)
	{
		auto stored = RunAndQuit({ "scale:3", "scale:4", "kiosk=no", "proxy:", "cafile:/etc/ssl/certs/ca-certificates.crt" });
		EXPECT_EQ(stored["Scale"].asInt(), 3);
		EXPECT_EQ(stored["Fullscreen"].asBool(), false);
		EXPECT_TRUE(stored["Proxy"].isString());
		EXPECT_EQ(stored["Proxy"].asString(), "");
		EXPECT_EQ(stored["CAFile"].asString(), "/etc/ssl/certs/ca-certificates.crt");
		EXPECT_TRUE(stored["WindowX"].isInt());
	}

	TEST_F(ProgramOptionsTest, LinksAndFilePathsCannotChangeStoredSettings)
	{
		// As the desktop passes them: one argument each, whatever they carry.
		auto stored = RunAndQuit({ "vlxsave:1 scale:9 kiosk proxy:http://elsewhere", "file:///tmp/x%20capath:%2Fetc%20scale=7" });
		for (auto key : { "Scale", "Fullscreen", "Proxy", "CAFile", "CAPath" })
		{
			EXPECT_FALSE(stored.isMember(key)) << key;
		}
		auto printed = TakeFile(log);
		EXPECT_EQ(printed.find("failed to set scale"), std::string::npos) << printed;
	}

	TEST_F(ProgramOptionsTest, BadScaleKeepsTheStoredOne)
	{
		PutFile(data / "vorlix.pref", R"({ "Scale": 2 })");
		auto stored = RunAndQuit({ "scale:big" });
		EXPECT_EQ(stored["Scale"].asInt(), 2);
		EXPECT_NE(TakeFile(log).find("failed to set scale: Not a number\n"), std::string::npos);
	}

	// A start from a shell without a display, where SDL would fall back to its offscreen driver
	// and run on unseen: the program ends at once instead, saying why.
	TEST_F(ProgramOptionsTest, NoDisplayEndsWithMinusOne)
	{
		struct Case
		{
			const char *display;
			const char *message;
		};
		const Case cases[] = {
			{ nullptr, "Initializing SDL (video subsystem): no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n" },
			{ ":65001", "Initializing SDL (video subsystem): no display: the display that DISPLAY or WAYLAND_DISPLAY names cannot be opened\n" },
		};
		// The display variables of the run come back for the cases after this one.
		std::vector<std::pair<const char *, std::optional<std::string>>> saved;
		for (auto name : { "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR" })
		{
			auto value = getenv(name);
			saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
		}
		unsetenv("SDL_VIDEODRIVER");
		unsetenv("WAYLAND_DISPLAY");
		// Without WAYLAND_DISPLAY a Wayland client still tries the desktop's default socket
		// in this folder: an empty one has none.
		TestDirectory runtime;
		setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
		for (auto &c : cases)
		{
			SCOPED_TRACE(c.display ? c.display : "unset");
			if (c.display)
			{
				setenv("DISPLAY", c.display, 1);
			}
			else
			{
				unsetenv("DISPLAY");
			}
			TestDirectory caseData;
			Program program(caseData.Path(), log);
			EXPECT_EQ(program.Wait(10s), 255) << TakeFile(log);
			EXPECT_NE(TakeFile(log).find(c.message), std::string::npos) << TakeFile(log);
		}
		for (auto &[name, value] : saved)
		{
			if (value)
			{
				setenv(name, value->c_str(), 1);
			}
			else
			{
				unsetenv(name);
			}
		}
	}

	TEST_F(ProgramOptionsTest, VideoThatCannotStartEndsWithMinusOne)
	{
		setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
		Program program(data.Path(), log);
		auto status = program.Wait(10s);
		EXPECT_EQ(status, 255);
		EXPECT_NE(TakeFile(log).find("Initializing SDL (video subsystem): "), std::string::npos) << TakeFile(log);
		// No window was made: no position stored.
		EXPECT_EQ(TakeFile(data / "vorlix.pref").find("WindowX"), std::string::npos);
	}
}
