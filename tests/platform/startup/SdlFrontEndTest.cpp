/*
 * Tests the front end between SDL and the engine: how window settings become changes to a window,
 * and how SDL events become engine input. The first tests call the pure functions that plan a
 * change or compute a position. The next change the wanted settings in the engine, call
 * ApplyWindowSettings and look at the SDL window that results. The last hand events straight to
 * HandleSdlEvent, without the SDL queue, and compare the log of a probe window with the calls
 * expected.
 */
#include "StartUpTestSupport.h"
#include "interface/ConfirmPrompt.h"
#include "platform/WindowSettings.h"
#include <cstring>

namespace
{
	using startup_test::SdlSessionTest;

	// Where SDL centres a scale 1 window on the headless driver's 1024 by 768 display.
	const Vec2<int> centred((1024 - 629) / 2, (768 - 424) / 2);

	// The plan compares the settings in force with those wanted. Without a window it is to
	// recreate, even when both are equal; with one, a scale change only adjusts it, while blurry
	// scaling, resizability and fullscreen need a new window.
	TEST(WindowSettingsTest, PlanOfChanges)
	{
		WindowSettings windowed;
		auto scaled = windowed;
		scaled.scale = 3;
		auto blurry = windowed;
		blurry.blurryScaling = true;
		auto resizable = windowed;
		resizable.resizable = true;
		auto fullscreen = windowed;
		fullscreen.fullscreen = true;
		auto fullscreenScaled = fullscreen;
		fullscreenScaled.scale = 4;
		fullscreenScaled.resizable = true;
		auto windowedAlt = windowed;
		windowedAlt.altFullscreen = true;
		windowedAlt.forceIntegerScaling = true;
		EXPECT_EQ(PlanWindowChange(false, windowed, windowed), WindowChange::recreate);
		EXPECT_EQ(PlanWindowChange(true, windowed, windowed), WindowChange::none);
		EXPECT_EQ(PlanWindowChange(true, windowed, scaled), WindowChange::adjust);
		EXPECT_EQ(PlanWindowChange(true, windowed, blurry), WindowChange::recreate);
		EXPECT_EQ(PlanWindowChange(true, windowed, resizable), WindowChange::recreate);
		EXPECT_EQ(PlanWindowChange(true, windowed, fullscreen), WindowChange::recreate);
		// Fullscreen ignores scale and resizing; a window ignores the fullscreen kind and
		// integer scaling.
		EXPECT_EQ(PlanWindowChange(true, fullscreen, fullscreenScaled), WindowChange::none);
		EXPECT_EQ(PlanWindowChange(true, windowed, windowedAlt), WindowChange::none);
	}

	// The size is withheld in just one combination: a resizable, maximised window that is not
	// fullscreen.
	TEST(WindowSettingsTest, MaximisedResizableWindowKeepsItsSize)
	{
		WindowSettings settings;
		EXPECT_TRUE(ShouldSetWindowSize(settings, false));
		EXPECT_TRUE(ShouldSetWindowSize(settings, true));
		settings.resizable = true;
		EXPECT_TRUE(ShouldSetWindowSize(settings, false));
		EXPECT_FALSE(ShouldSetWindowSize(settings, true));
		settings.fullscreen = true;
		EXPECT_TRUE(ShouldSetWindowSize(settings, true));
	}

	TEST(WindowSettingsTest, MousePositionDividedByScale)
	{
		// The window position is taken off first, then the rest is divided: (500 - 100) / 2 is 200
		// and (400 - 100) / 2 is 150.
		EXPECT_EQ(BufferMousePosition({ 500, 400 }, { 100, 100 }, 2), Vec2<int>(200, 150));
		// Division drops the fraction: 10 / 3 gives 3.
		EXPECT_EQ(BufferMousePosition({ 130, 110 }, { 100, 100 }, 3), Vec2<int>(10, 3));
		// A scale of 0 counts as 1 and does not divide by zero.
		EXPECT_EQ(BufferMousePosition({ 130, 110 }, { 100, 100 }, 0), Vec2<int>(30, 10));
	}

	// Rectangles are x, y, width and height. A frame past the right or bottom edge moves back
	// until it ends there: 1600 - 1258 is 342 and 1000 - 848 is 152. The left and top edges win
	// over that, so a frame of 1887 in a width of 1600 lands at 0 and not at -287.
	TEST(WindowSettingsTest, GrownFrameMovesAsLittleAsItMustToFit)
	{
		const Rect usable(0, 0, 1600, 1000);
		struct Case
		{
			Rect frame;
			Vec2<int> corner;
		};
		const Case cases[] = {
			// Inside already: stays.
			{ { 100, 50, 1258, 848 }, { 100, 50 } },
			// Grown in place past the right and bottom edges.
			{ { 486, 308, 1258, 848 }, { 342, 152 } },
			{ { 486, 100, 1258, 848 }, { 342, 100 } },
			// Past the left and top edges.
			{ { -40, -10, 629, 424 }, { 0, 0 } },
			// Larger than the area: its top and left stay inside.
			{ { 300, 200, 1887, 1272 }, { 0, 0 } },
		};
		for (auto c : cases)
		{
			EXPECT_EQ(FitFrameInside(c.frame, usable), c.corner) << c.frame.x << "," << c.frame.y;
		}
		// A usable area that does not start at 0, 0, like that of a second display. Its bottom is
		// at 24 + 1056 = 1080, so y becomes 1080 - 424 = 656; x already fits, as 1900 + 629 is
		// below 3520.
		EXPECT_EQ(FitFrameInside({ 1900, 900, 629, 424 }, { 1600, 24, 1920, 1056 }), Vec2<int>(1900, 656));
	}

	class ApplyWindowSettingsTest : public SdlSessionTest
	{
	};

	TEST_F(ApplyWindowSettingsTest, AScaleChangeKeepsTheWindowOnTheDisplay)
	{
		MakePrefs();
		OpenWindow(true);
		// The headless display is 1024 by 768: twice the size does not fit, and grows
		// from the top-left corner of the display.
		SDL_SetWindowPosition(frontEnd->SdlWindow(), 300, 200);
		engine.scale = 2;
		frontEnd->ApplyWindowSettings();
		EXPECT_EQ(WindowPosition(), Vec2<int>(0, 0));
		// Shrinking fits anywhere: the window stays.
		SDL_SetWindowPosition(frontEnd->SdlWindow(), 120, 80);
		engine.scale = 1;
		frontEnd->ApplyWindowSettings();
		EXPECT_EQ(WindowPosition(), Vec2<int>(120, 80));
		// A change that is no change of scale moves nothing, wherever the user put it.
		SDL_SetWindowPosition(frontEnd->SdlWindow(), 700, 500);
		// A window ignores integer scaling, so the plan for this change is to do nothing.
		engine.forceIntegerScaling = !engine.forceIntegerScaling;
		frontEnd->ApplyWindowSettings();
		EXPECT_EQ(WindowPosition(), Vec2<int>(700, 500));
		// A window the user may size keeps its size, and its place.
		engine.resizable = true;
		// Turning on resizing recreates the window, so the position under test is set only after
		// this call.
		frontEnd->ApplyWindowSettings();
		SDL_SetWindowPosition(frontEnd->SdlWindow(), 700, 500);
		engine.scale = 2;
		frontEnd->ApplyWindowSettings();
		EXPECT_EQ(WindowPosition(), Vec2<int>(700, 500));
	}

	TEST_F(ApplyWindowSettingsTest, CreatesTheWindowAtTheScale)
	{
		MakePrefs();
		// The scale must be set before the first ApplyWindowSettings, so the front end is made
		// here without OpenWindow.
		MakeFrontEnd(true);
		engine.scale = 2;
		frontEnd->ApplyWindowSettings();
		ASSERT_TRUE(frontEnd->SdlWindow());
		EXPECT_STREQ(SDL_GetWindowTitle(frontEnd->SdlWindow()), "Orvane");
		EXPECT_EQ(WindowSize(), Vec2<int>(1258, 848));
		int w = 0, h = 0;
		// The window doubles to 1258 by 848, but drawing keeps the 629 by 424 coordinates and the
		// renderer scales them up.
		SDL_RenderGetLogicalSize(SDL_GetRenderer(frontEnd->SdlWindow()), &w, &h);
		EXPECT_EQ(Vec2<int>(w, h), Vec2<int>(629, 424));
		EXPECT_EQ(frontEnd->Applied().scale, 2);
	}

	TEST_F(ApplyWindowSettingsTest, ScaleResizesBlurryScalingRecreates)
	{
		MakePrefs();
		OpenWindow(true);
		// SDL gives each new window a new id, so an equal id means the window was kept and a
		// different one that it was recreated.
		auto id = SDL_GetWindowID(frontEnd->SdlWindow());
		frontEnd->ApplyWindowSettings();
		EXPECT_EQ(SDL_GetWindowID(frontEnd->SdlWindow()), id);
		engine.scale = 3;
		frontEnd->ApplyWindowSettings();
		EXPECT_EQ(SDL_GetWindowID(frontEnd->SdlWindow()), id);
		// 629 * 3 by 424 * 3.
		EXPECT_EQ(WindowSize(), Vec2<int>(1887, 1272));
		engine.blurryScaling = true;
		frontEnd->ApplyWindowSettings();
		EXPECT_NE(SDL_GetWindowID(frontEnd->SdlWindow()), id);
		EXPECT_STREQ(SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY), "linear");
		EXPECT_EQ(WindowSize(), Vec2<int>(1887, 1272));
	}

	TEST_F(ApplyWindowSettingsTest, RestoresTheStoredPositionExceptOnAFirstStart)
	{
		// The file is written before the preferences store is made from it.
		PutFile(directory / "vorlix.pref", R"({ "WindowX": 100, "WindowY": 50 })");
		MakePrefs();
		OpenWindow(false);
		// The window system reports no border here; a top border of 0 counts as 5.
		EXPECT_EQ(WindowPosition(), Vec2<int>(100, 55));
		frontEnd.reset();

		OpenWindow(true);
		// The stored position is still there, but a first start does not use it; the centre is at
		// 197, 172.
		EXPECT_EQ(WindowPosition(), centred);
	}

	// Closing takes the border off and opening adds it again: y is stored as 150 - 5 = 145 and
	// comes back as 145 + 5 = 150. If only one side counted the border, the window would move by 5
	// at each start, which is why the test goes round several times.
	TEST_F(ApplyWindowSettingsTest, StoredPositionDoesNotCreepFromStartToStart)
	{
		MakePrefs();
		OpenWindow(false);
		SDL_SetWindowPosition(frontEnd->SdlWindow(), 250, 150);
		frontEnd.reset();
		for (int start = 0; start < 3; start++)
		{
			OpenWindow(false);
			EXPECT_EQ(WindowPosition(), Vec2<int>(250, 150)) << start;
			frontEnd.reset();
		}
	}

	TEST_F(ApplyWindowSettingsTest, PositionOffEveryDisplayStaysCentred)
	{
		// An x of 5000 lies far to the right of the 1024 pixel wide display.
		PutFile(directory / "vorlix.pref", R"({ "WindowX": 5000, "WindowY": 50 })");
		MakePrefs();
		OpenWindow(false);
		EXPECT_EQ(WindowPosition(), centred);
	}

	TEST_F(ApplyWindowSettingsTest, DestroyingTheWindowStoresItsPosition)
	{
		MakePrefs();
		OpenWindow(true);
		SDL_SetWindowPosition(frontEnd->SdlWindow(), 300, 200);
		frontEnd->DestroyWindow();
		// Less the borders: none here, and a top border of 0 counts as 5 both ways.
		EXPECT_EQ(prefs->GetInt("WindowX", 0), 300);
		EXPECT_EQ(prefs->GetInt("WindowY", 0), 195);
		// Nothing to store without a window.
		prefs->SetInt("WindowX", 1);
		// The preference now holds a value no window had, so any write would show in the check
		// below.
		frontEnd->SaveWindowPosition();
		EXPECT_EQ(prefs->GetInt("WindowX", 0), 1);
	}

	// Puts a probe window that covers the whole picture in the engine, so input that gets through
	// ends up in the log. Tests set the modifiers in the event itself and, where the state held
	// now matters, in SDL as well.
	class HandleSdlEventTest : public SdlSessionTest
	{
	protected:
		void SetUp() override
		{
			SdlSessionTest::SetUp();
			MakeFrontEnd(true);
			probe = new interface_test::ProbeWindow("W", log, { 0, 0 }, { 629, 424 });
			engine.ShowWindow(probe);
		}

		void TearDown() override
		{
			// The modifier state belongs to SDL and not to the fixture; left set, it would reach
			// into the next test.
			SDL_SetModState(KMOD_NONE);
			SdlSessionTest::TearDown();
		}

		// mod: the modifiers the event carries, those held when it happened.
		SDL_Event Key(SDL_EventType type, SDL_Keycode key, bool repeat = false, SDL_Keymod mod = KMOD_NONE)
		{
			SDL_Event event{};
			event.type = type;
			event.key.keysym.sym = key;
			// Filled in to match the key, as SDL does for a real key press.
			event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
			event.key.keysym.mod = std::uint16_t(mod);
			event.key.repeat = repeat;
			return event;
		}

		void Send(const SDL_Event &event)
		{
			frontEnd->HandleSdlEvent(event);
		}

		bool PromptShown() const
		{
			// The prompt becomes the active window when it opens, so the type of that window tells
			// whether the user is being asked.
			return dynamic_cast<ConfirmPrompt *>(engine.activeWindow) != nullptr;
		}

		interface_test::ProbeWindow *probe = nullptr;
	};

	TEST_F(HandleSdlEventTest, KeysIgnoredWhileAGuiKeyIsHeld)
	{
		Send(Key(SDL_KEYDOWN, SDLK_a, false, KMOD_LGUI));
		Send(Key(SDL_KEYUP, SDLK_a, false, KMOD_LGUI));
		// Ctrl+Q with a GUI key held must not open the exit prompt either.
		Send(Key(SDL_KEYDOWN, SDLK_q, false, SDL_Keymod(KMOD_LGUI | KMOD_LCTRL)));
		// Text carries no modifiers: the state held now decides.
		SDL_Event text{};
		text.type = SDL_TEXTINPUT;
		std::strcpy(text.text.text, "a");
		// Text input is switched on, so the GUI key is the only reason left for the text to be
		// dropped.
		engine.textInputActive = true;
		SDL_SetModState(KMOD_LGUI);
		Send(text);
		EXPECT_TRUE(log.empty());
		EXPECT_FALSE(PromptShown());
		SDL_SetModState(KMOD_NONE);
		// The same events without the GUI key all arrive, which shows that the silence above came
		// from the modifier.
		Send(Key(SDL_KEYDOWN, SDLK_a));
		Send(Key(SDL_KEYUP, SDLK_a));
		Send(text);
		EXPECT_EQ(log, (interface_test::EventLog{ "W.KeyPress 97", "W.KeyRelease 97", "W.TextInput" }));
	}

	TEST_F(HandleSdlEventTest, CtrlQAsksToExitOnlyWithoutAltAndRepeat)
	{
		Send(Key(SDL_KEYDOWN, SDLK_q, false, SDL_Keymod(KMOD_LCTRL | KMOD_LALT)));
		EXPECT_FALSE(PromptShown());
		Send(Key(SDL_KEYDOWN, SDLK_q, true, KMOD_LCTRL));
		EXPECT_FALSE(PromptShown());
		// Both reached the window as ordinary keys.
		EXPECT_EQ(log, (interface_test::EventLog{ "W.KeyPress 113", "W.KeyPress 113" }));
		// Cleared so that the check after the prompt sees only what the third key press caused.
		log.clear();
		Send(Key(SDL_KEYDOWN, SDLK_q, false, KMOD_LCTRL));
		EXPECT_TRUE(PromptShown());
		EXPECT_EQ(LogOf("W.KeyPress"), interface_test::EventLog{});
		// The shortcut only asks; the engine runs on until the prompt is answered.
		EXPECT_TRUE(engine.running);
	}

	TEST_F(HandleSdlEventTest, CtrlQWithoutGlobalQuitIsAKey)
	{
		// With globalQuit off the front end does not take the shortcut, and the window gets Q as
		// an ordinary key.
		engine.globalQuit = false;
		Send(Key(SDL_KEYDOWN, SDLK_q, false, KMOD_LCTRL));
		EXPECT_FALSE(PromptShown());
		EXPECT_EQ(log, (interface_test::EventLog{ "W.KeyPress 113" }));
	}

	// Records each key with the modifiers it came with.
	class ModifierWindow : public ui::Window
	{
	public:
		ModifierWindow() : ui::Window({ 0, 0 }, { 629, 424 })
		{
		}

		void OnKeyPress(int key, int, bool, bool shift, bool ctrl, bool alt) override
		{
			Note("down", key, shift, ctrl, alt);
		}

		void OnKeyRelease(int key, int, bool, bool shift, bool ctrl, bool alt) override
		{
			Note("up", key, shift, ctrl, alt);
		}

		std::vector<std::string> keys;

	private:
		void Note(const char *what, int key, bool shift, bool ctrl, bool alt)
		{
			// The modifiers are written in the fixed order shift, ctrl, alt, whatever order they
			// were pressed in; the expected strings rely on it.
			keys.push_back(std::string(what) + " " + SDL_GetKeyName(key) + (shift ? " shift" : "") + (ctrl ? " ctrl" : "") + (alt ? " alt" : ""));
		}
	};

	TEST_F(HandleSdlEventTest, AChordPumpedInOneFrameKeepsItsModifiers)
	{
		ModifierWindow keys;
		engine.ShowWindow(&keys);
		// The change of window must settle before keys are sent: keys that arrive while one is
		// pending are not delivered.
		engine.Tick();
		// The whole chord was pumped before the first of its events is handled: the state
		// now is the one after its last release.
		SDL_SetModState(KMOD_NONE);
		auto ctrlShift = SDL_Keymod(KMOD_LCTRL | KMOD_LSHIFT);
		Send(Key(SDL_KEYDOWN, SDLK_LCTRL, false, KMOD_LCTRL));
		Send(Key(SDL_KEYDOWN, SDLK_LSHIFT, false, ctrlShift));
		Send(Key(SDL_KEYDOWN, SDLK_z, false, ctrlShift));
		Send(Key(SDL_KEYUP, SDLK_z, false, ctrlShift));
		Send(Key(SDL_KEYUP, SDLK_LSHIFT, false, KMOD_LCTRL));
		// The release of Ctrl itself carries no modifiers, so it is recorded as plain "up Left
		// Ctrl".
		Send(Key(SDL_KEYUP, SDLK_LCTRL));
		// And a key that came after a release, handled while the modifier is held again.
		SDL_SetModState(KMOD_LALT);
		Send(Key(SDL_KEYDOWN, SDLK_e));
		EXPECT_EQ(keys.keys, (std::vector<std::string>{ "down Left Ctrl ctrl", "down Left Shift shift ctrl", "down Z shift ctrl", "up Z shift ctrl",
			"up Left Shift ctrl", "up Left Ctrl", "down E" }));
		// The window lives on the stack of this test, so the engine has to let go of it before it
		// is destroyed.
		engine.CloseWindow(&keys);
	}

	TEST_F(HandleSdlEventTest, FlippedWheelReverses)
	{
		// The wheel event is given no position, so the 40, 30 in the log comes from this motion.
		SDL_Event motion{};
		motion.type = SDL_MOUSEMOTION;
		motion.motion.x = 40;
		motion.motion.y = 30;
		Send(motion);
		SDL_Event wheel{};
		wheel.type = SDL_MOUSEWHEEL;
		wheel.wheel.y = 3;
		// Sideways movement is set to show that it does not get into the reported distance, which
		// stays 3 or -3.
		wheel.wheel.x = 7;
		wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
		Send(wheel);
		wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
		Send(wheel);
		EXPECT_EQ(LogOf("W.MouseWheel"), (interface_test::EventLog{ "W.MouseWheel 40,30 3", "W.MouseWheel 40,30 -3" }));
	}

	// SDL splits a long composition over several events. A start of 0 begins a new text, and a
	// later start continues the one gathered: "ab" has 2 characters, "cde" at 2 makes 5, and "x"
	// at 0 starts over with 1.
	TEST_F(HandleSdlEventTest, TextEditingChunksAccumulate)
	{
		engine.textInputActive = true;
		auto edit = [this](const char *text, int start) {
			SDL_Event event{};
			event.type = SDL_TEXTEDITING;
			std::strcpy(event.edit.text, text);
			event.edit.start = start;
			Send(event);
		};
		edit("ab", 0);
		edit("cde", 2);
		edit("x", 0);
		EXPECT_EQ(log, (interface_test::EventLog{ "W.TextEditing 2", "W.TextEditing 5", "W.TextEditing 1" }));
		// Nothing while text input is off.
		engine.textInputActive = false;
		edit("y", 1);
		EXPECT_EQ(log.size(), 3u);
	}

	TEST_F(HandleSdlEventTest, ButtonsUseTheEventPositionOnceTheMouseHasMoved)
	{
		SDL_Event down{};
		down.type = SDL_MOUSEBUTTONDOWN;
		down.button.button = SDL_BUTTON_LEFT;
		down.button.x = 30;
		down.button.y = 40;
		// Before any motion the last known position (none yet: 0, 0) stands.
		Send(down);
		SDL_Event motion{};
		motion.type = SDL_MOUSEMOTION;
		motion.motion.x = 10;
		motion.motion.y = 20;
		Send(motion);
		Send(down);
		// The release is a copy of the press with another x, so y stays 40 in the log.
		SDL_Event up = down;
		up.type = SDL_MOUSEBUTTONUP;
		up.button.x = 50;
		Send(up);
		EXPECT_EQ(log, (interface_test::EventLog{ "W.MouseDown 0,0 1", "W.MouseMove 10,20 10,20", "W.MouseDown 30,40 1", "W.MouseUp 50,40 1" }));
	}

	// The test does not set fastQuit, so it relies on the fixture starting with it on; the next
	// one turns it off.
	TEST_F(HandleSdlEventTest, QuitWithFastQuitStopsAtOnce)
	{
		SDL_Event quit{};
		quit.type = SDL_QUIT;
		Send(quit);
		EXPECT_FALSE(engine.running);
	}

	TEST_F(HandleSdlEventTest, QuitWithoutFastQuitClosesOneWindowAtATime)
	{
		engine.fastQuit = false;
		auto *top = new interface_test::ProbeWindow("Top", log, { 10, 10 }, { 100, 100 });
		engine.ShowWindow(top);
		SDL_Event quit{};
		quit.type = SDL_QUIT;
		// The first request takes away only the top window and the probe becomes active again. The
		// second closes the probe, and with no window left the engine stops.
		Send(quit);
		EXPECT_TRUE(engine.running);
		EXPECT_EQ(engine.activeWindow, probe);
		// Closing does not delete a window; the test made it and deletes it once the engine no
		// longer shows it.
		delete top;
		Send(quit);
		EXPECT_FALSE(engine.running);
		EXPECT_EQ(engine.activeWindow, nullptr);
		delete probe;
	}

	TEST_F(HandleSdlEventTest, DroppedFilesArriveWhileTheStackChanges)
	{
		// Set by hand to stand for a change of windows in progress. The dropped file gets through,
		// while the key sent after it is discarded.
		engine.windowChangePending = true;
		SDL_Event drop{};
		drop.type = SDL_DROPFILE;
		// The receiver of a drop event frees the name with SDL_free, so it has to come from SDL's
		// own allocator and cannot be a literal.
		drop.drop.file = SDL_strdup("/tmp/a.cps");
		Send(drop);
		SDL_Event key = Key(SDL_KEYDOWN, SDLK_a);
		Send(key);
		EXPECT_EQ(log, (interface_test::EventLog{ "W.FileDrop /tmp/a.cps" }));
	}
}
