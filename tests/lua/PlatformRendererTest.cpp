/*
 * Checks the plat and ren tables of the script host: scripts call the functions, and the results
 * are compared with Lua globals, the model's render settings or, for links, a file on disk. The
 * setters are tried on both sides of their limits, and a refused call has to leave the earlier
 * setting in place. The link test changes the process's PATH and the clipboard test the engine's
 * clipboard, so neither reaches the desktop.
 */
#include "ScriptHostTestSupport.h"
#include "../interface/InterfaceTestSupport.h"
#include "graphics/renderer/RenderPresets.h"
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace script_test;

namespace
{
	using PlatformRendererTest = ScriptHostTest;

	TEST_F(PlatformRendererTest, ThePlatformNamesThisBuild)
	{
		// The expected texts below are those of a 64-bit x86 Linux release build made with GCC; a
		// build for another target needs other ones.
		ASSERT_EQ(Run("p, i, r, e = plat.platform(), platform.ident(), plat.releaseType(), plat.exeName() same = plat == platform"), "");
		EXPECT_EQ(Global("p"), "LIN64");
		EXPECT_EQ(Global("i"), "X86_64-LINUX-GCC");
		EXPECT_EQ(Global("r"), "R");
		EXPECT_EQ(Global("e"), std::string(Platform::ExecutableName()));
		EXPECT_EQ(Global("same"), "true");
		// No context is needed for the names.
		EXPECT_EQ(Run("plat.platform()", 0), "");
	}

	TEST_F(PlatformRendererTest, TheClipboardTakesOnlyStrings)
	{
		// Replaces the engine's clipboard, so the test neither needs a desktop nor overwrites what
		// a user has copied.
		engine.clipboard = std::make_unique<interface_test::FakeClipboard>();
		// Lua would readily turn a number into a string, so the refusal needs a check of the type
		// itself.
		EXPECT_NE(Run("plat.clipboardPaste(5)").find("string expected"), std::string::npos);
		ASSERT_EQ(Run("plat.clipboardPaste('x') back = plat.clipboardCopy()"), "");
		EXPECT_EQ(Global("back"), "x");
	}

	// A stand-in opener first on the search path notes every start in a file.
	TEST_F(PlatformRendererTest, OpenLinkStartsTheOpenerOnlyForLinksItTakes)
	{
		auto bin = directory / "bin";
		ASSERT_TRUE(Platform::MakeDirectory(bin));
		auto marker = directory / "opened";
		// Appends its first argument, the link, to the marker file, one line for each start.
		PutFile(directory / "bin/xdg-open", "#!/bin/sh\necho \"$1\" >> '" + std::string(marker) + "'\n");
		ASSERT_EQ(std::system(("chmod +x '" + std::string(directory / "bin/xdg-open") + "'").c_str()), 0);
		std::string oldPath = std::getenv("PATH");
		// Put in front of the old path, so this opener is found before an installed one while the
		// shell's own tools can still be found.
		setenv("PATH", (std::string(bin) + ":" + oldPath).c_str(), 1);
		// Keeps what the refused links log out of the test's output; the text itself isn't
		// compared.
		testing::internal::CaptureStderr();
		// The second link starts like a good one but holds a quote and a touch command: if it were
		// pasted into a shell line, the file "shell" would appear.
		EXPECT_EQ(Run("plat.openLink('javascript:x') plat.openLink('https://x.invalid/; touch \"" + std::string(directory / "shell") + "\"')"), "");
		EXPECT_EQ(Run("plat.openLink('$(touch shell)')"), "");
		EXPECT_EQ(Run("plat.openLink('https://127.0.0.1/')"), "");
		testing::internal::GetCapturedStderr();
		std::string opened;
		// The opener runs on its own time, so the marker is polled until the good link shows up,
		// for 500 * 10 ms or about five seconds at most.
		for (int i = 0; i < 500 && opened.find("https://127.0.0.1/") == std::string::npos; i++)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
			std::ifstream file(marker);
			opened.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
		}
		// Restored before the checks, since the environment belongs to the whole process and later
		// tests share it.
		setenv("PATH", oldPath.c_str(), 1);
		EXPECT_EQ(opened.find("javascript"), std::string::npos);
		EXPECT_NE(opened.find("https://127.0.0.1/"), std::string::npos);
		// Both places are looked at: the second link names a file in the test's directory, and the
		// third a relative one, which would land in the working directory.
		EXPECT_FALSE(Platform::Stat(directory / "shell"));
		EXPECT_FALSE(Platform::Stat("shell"));
		EXPECT_NE(Run("plat.openLink('https://127.0.0.1/')", ScriptContext::simulationEvent).find("restricted to interface events"), std::string::npos);
	}

	TEST_F(PlatformRendererTest, GridStoresMinusOneForNilAndRefusesSizesWhoseFourfoldLeaves32Bits)
	{
		ASSERT_EQ(Run("ren.grid(nil) g = ren.grid()"), "");
		EXPECT_EQ(Global("g"), "-1");
		// Four times 536870912 is 2^31, one more than a signed 32-bit number holds, and four times
		// -536870913 is below -2^31. 0/0 is NaN, which no range comparison would match.
		for (auto size : { "2^30", "536870912", "-536870913", "0/0" })
		{
			EXPECT_NE(Run(std::string("ren.grid(") + size + ")").find("Invalid grid size"), std::string::npos) << size;
		}
		// None of the refused sizes has replaced the -1 stored for nil.
		EXPECT_EQ(Model().GetRenderSettings().gridSize, -1);
		// The outermost sizes that fit: 4 * 536870911 = 2147483644, and 4 * -536870912 is exactly
		// -2^31.
		ASSERT_EQ(Run("ren.grid(536870911) g = ren.grid()"), "");
		EXPECT_EQ(Global("g"), "536870911");
		ASSERT_EQ(Run("ren.grid(-536870912)"), "");
		EXPECT_EQ(Model().GetRenderSettings().gridSize, -536870912);
	}

	TEST_F(PlatformRendererTest, ZoomBoundsCountTheWindowThatTheScopeAndFactorMake)
	{
		EXPECT_NE(Run("ren.zoomScope(0, 0, 0)").find("Zoom scope size must be greater than 0"), std::string::npos);
		// From here the window's side is scope size times factor, 16 * 8 = 128.
		ASSERT_EQ(Run("ren.zoomWindow(0, 0, 8) ren.zoomScope(0, 0, 16)"), "");
		// 500 + 128 = 628 is too far right, whereas 484 + 128 = 612 below is just accepted.
		EXPECT_NE(Run("ren.zoomWindow(500, 0, 8)").find("Zoom window outside of bounds"), std::string::npos);
		// Multiplied by the scope size this factor leaves 32 bits, and it must still be found out
		// of bounds and not wrap round to a small window.
		EXPECT_NE(Run("ren.zoomWindow(0, 0, 2^31 - 1)").find("Zoom window outside of bounds"), std::string::npos);
		EXPECT_NE(Run("ren.zoomWindow(0, 0, 0)").find("Zoom factor must be greater than 0"), std::string::npos);
		ASSERT_EQ(Run("ren.zoomWindow(484, 0, 8) x, y, f, size = ren.zoomWindow()"), "");
		EXPECT_EQ(Global("x"), "484");
		EXPECT_EQ(Global("size"), "128");
		// A larger scope would push the window out.
		EXPECT_NE(Run("ren.zoomScope(0, 0, 20)").find("Zoom window outside of bounds"), std::string::npos);
		// Judged by the scope's own edge, 600 + 16 = 616.
		EXPECT_NE(Run("ren.zoomScope(600, 0, 16)").find("Zoom scope outside of bounds"), std::string::npos);
		ASSERT_EQ(Run("sx, sy, ss = ren.zoomScope()"), "");
		// Still 16, so the refused scopes of 20 and 16 at other places have changed nothing.
		EXPECT_EQ(Global("ss"), "16");
		EXPECT_NE(Run("ren.zoomEnabled(1)").find("boolean expected"), std::string::npos);
		ASSERT_EQ(Run("ren.zoomEnabled(true) z = ren.zoomEnabled()"), "");
		EXPECT_EQ(Global("z"), "true");
	}

	TEST_F(PlatformRendererTest, DisplayPresetsCountFromOneAndTenIsTheFirst)
	{
		// The nearest numbers outside the accepted range.
		for (auto n : { "11", "-2" })
		{
			EXPECT_NE(Run(std::string("ren.useDisplayPreset(") + n + ")").find("Invalid display mode"), std::string::npos) << n;
		}
		ASSERT_EQ(Run("ren.useDisplayPreset(10)"), "");
		EXPECT_EQ(Model().GetRenderSettings().renderMode, RenderPresets()[0].renderMode);
		// Without an argument the preset at index 4 is taken.
		ASSERT_EQ(Run("ren.useDisplayPreset()"), "");
		EXPECT_EQ(Model().GetRenderSettings().renderMode, RenderPresets()[4].renderMode);
	}

	TEST_F(PlatformRendererTest, HeatLimitsAndTheirAreaReadBackAsSet)
	{
		// Each limit is 'auto' or a number independently of the other.
		ASSERT_EQ(Run("ren.heatDisplayLimits('auto', 300) low, high = ren.heatDisplayLimits()"), "");
		EXPECT_EQ(Global("low"), "auto");
		EXPECT_EQ(Global("high"), "300");
		EXPECT_NE(Run("ren.heatDisplayLimits(5, 'hot')").find("number expected"), std::string::npos);
		EXPECT_EQ(Global("high"), "300");
		ASSERT_EQ(Run("ren.heatDisplayAutoArea(1, 2, 30, 40) a, b, c, d = ren.heatDisplayAutoArea()"), "");
		// The model is read as well, so that swapped fields, such as width for height, can't
		// cancel out between setter and getter.
		auto area = Model().GetRenderSettings().heatDisplayAutoArea;
		EXPECT_EQ((std::array{ area.x, area.y, area.w, area.h }), (std::array{ 1, 2, 30, 40 }));
		EXPECT_EQ(Global("d"), "40");
	}

	TEST_F(PlatformRendererTest, FlagsModesAndTheDroppedFeature)
	{
		// The three flags differ in type: showBrush reads back as a number, with 5 reduced to 1,
		// while hud and debugHud read back as booleans, the latter even when set with a number.
		ASSERT_EQ(Run("ren.showBrush(5) b = ren.showBrush() ren.hud(false) h = ren.hud() ren.debugHud(1) d = ren.debugHud()"), "");
		EXPECT_EQ(Global("b"), "1");
		EXPECT_EQ(Global("h"), "false");
		EXPECT_EQ(Global("d"), "true");
		EXPECT_TRUE(Model().GetRenderSettings().debugMode);
		// The mode reads back as a negative number, so the constant and the getter have to agree
		// on a signed value for the comparison to hold.
		ASSERT_EQ(Run("ren.renderMode(ren.RENDER_EFFE) m = ren.renderMode() same = m == ren.RENDER_EFFE and ren == renderer"), "");
		EXPECT_EQ(Global("m"), "-16715152");
		EXPECT_EQ(Global("same"), "true");
		// The event check comes first; only a permitted event gets as far as the message about the
		// feature.
		EXPECT_NE(Run("ren.depth3d()", ScriptContext::simulationEvent).find("restricted to interface events"), std::string::npos);
		EXPECT_NE(Run("ren.depth3d()").find("This feature is no longer supported"), std::string::npos);
	}
}
