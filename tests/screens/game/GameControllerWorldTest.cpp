// The game controller's operations on the world: undo and redo to the exact state, link
// signs, the controller's keys, zoom sizes, replace flags, display presets and sparks.
#include "GameInputSupport.h"
#include "client/SaveInfo.h"
#include "graphics/renderer/RenderPresets.h"
#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

using namespace game_test;

namespace
{
	using GameControllerWorldTest = GameInputTest;

	TEST_F(GameControllerWorldTest, UndoAndRedoReturnToTheExactStates)
	{
		// The world is paused so that it changes through drawing alone, and equal hashes mean
		// equal states.
		StartPaused();
		Model().GetBrush().SetRadius({ 2, 2 });
		auto empty = WorldHash();
		Drag({ { 100, 100 }, { 140, 120 } });
		auto one = WorldHash();
		Drag({ { 200, 100 }, { 240, 150 } });
		auto two = WorldHash();
		EXPECT_TRUE(controller->HistoryRestore());
		EXPECT_EQ(WorldHash(), one);
		EXPECT_TRUE(controller->HistoryRestore());
		EXPECT_EQ(WorldHash(), empty);
		// At the oldest state a further undo reports false. The redo that follows must still work,
		// so the failed step may not disturb the position in the history.
		EXPECT_FALSE(controller->HistoryRestore());
		EXPECT_TRUE(controller->HistoryForward());
		EXPECT_EQ(WorldHash(), one);
		EXPECT_TRUE(controller->HistoryForward());
		EXPECT_EQ(WorldHash(), two);
		EXPECT_FALSE(controller->HistoryForward());
		EXPECT_EQ(WorldHash(), two);
		// A fresh drawing after an undo drops what could be redone.
		EXPECT_TRUE(controller->HistoryRestore());
		// Leaves the first drag as the state before this one: the undo above went back to it, and
		// the second drag is dropped.
		Drag({ { 300, 300 } });
		EXPECT_FALSE(controller->HistoryForward());
		// The keys: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo.
		auto three = WorldHash();
		Key(ui::ScanZ, 'z', false, true);
		EXPECT_EQ(WorldHash(), one);
		Key(ui::ScanZ, 'z', true, true);
		EXPECT_EQ(WorldHash(), three);
		Key(ui::ScanZ, 'z', false, true);
		Key(ui::ScanY, 'y', false, true);
		EXPECT_EQ(WorldHash(), three);
	}

	TEST_F(GameControllerWorldTest, UndoCarriesTheAuthorRecord)
	{
		StartPaused();
		Json::Value before(Json::objectValue);
		before["type"] = "save";
		// Set before the drag, so the history entry for that drag has to store this record along
		// with the world.
		client->SetAuthorInfo(before);
		Drag({ { 100, 100 } });
		// The record is emptied after the drag, so redo has to bring back a null record that was
		// captured at the time of the undo.
		client->SetAuthorInfo(Json::Value());
		controller->HistoryRestore();
		EXPECT_EQ(client->GetAuthorInfo()["type"].asString(), "save");
		controller->HistoryForward();
		EXPECT_TRUE(client->GetAuthorInfo().isNull());
	}

	TEST_F(GameControllerWorldTest, CtrlZWhileASelectionDragIsHeldDoesNothing)
	{
		StartPaused();
		Drag({ { 100, 100 } });
		auto drawn = WorldHash();
		// Ctrl+C starts an area selection, so the press that follows begins a selection and does
		// not draw.
		Key(ui::ScanC, 'c', false, true);
		Down(10, 10);
		Move(20, 20);
		Key(ui::ScanZ, 'z', false, true);
		EXPECT_EQ(WorldHash(), drawn);
		Up(20, 20);
		// The same key works once the button is up, which shows that the held drag was what
		// blocked it.
		Key(ui::ScanZ, 'z', false, true);
		EXPECT_NE(WorldHash(), drawn);
	}

	// One press and one release on signs. The pressed sign stands at x 100 and the released one at
	// x 300; a null release means there is no second sign and the button comes up over empty
	// space.
	struct LinkCase
	{
		const char *pressed;
		const char *released;
		unsigned button;
		bool consumed;
		int sparks;
		std::vector<String> searches;
	};

	class RecordingSearch : public SearchScreen
	{
	public:
		explicit RecordingSearch(std::vector<String> &queries) : queries(queries)
		{
		}
		ui::Window *GetView() override
		{
			return &view;
		}
		bool HasExited() const override
		{
			return false;
		}
		void Search(const String &query) override
		{
			queries.push_back(query);
		}
		std::unique_ptr<SaveInfo> TakeLoadedSave() override
		{
			return nullptr;
		}
		~RecordingSearch() override
		{
			// The window is a member and dies with this object, so the engine has to let go of it
			// first.
			ui::Engine::Ref().CloseWindow(&view);
		}
		ui::Window view{ Vec2<int>(0, 0), Vec2<int>(10, 10) };
		std::vector<String> &queries;
	};

	TEST_F(GameControllerWorldTest, LinkSignsActOnTheSignUnderTheRelease)
	{
		const LinkCase cases[] = {
			{ "{b|Spark}", "{b|Spark}", ui::MouseButtonLeft, true, 1, {} },
			{ "{b|Spark}", "{s:dust|Find}", ui::MouseButtonLeft, true, 0, { "dust" } },
			{ "{b|Spark}", nullptr, ui::MouseButtonLeft, false, 0, {} },
			// Save links take digits only: this one is plain text.
			{ "{c:12a|Bad}", "{c:12a|Bad}", ui::MouseButtonLeft, false, 0, {} },
			{ "{c:0|Zero}", "{c:0|Zero}", ui::MouseButtonLeft, true, 0, {} },
			{ "Plain", "Plain", ui::MouseButtonLeft, false, 0, {} },
		};
		StartPaused();
		std::vector<String> queries;
		controller->screens.search = [&queries](ScreenMakers::Done) { return std::make_unique<RecordingSearch>(queries); };
		for (auto &c : cases)
		{
			Sim().ClearAll();
			queries.clear();
			Sim().signs.clear();
			// A button sign sparks the conductor it points at.
			Sim().CreateParticle(-1, 100, 100, PT_METL, -1);
			// Both signs point at metal, so a spark set off by the wrong one would be counted too.
			Sim().CreateParticle(-1, 300, 100, PT_METL, -1);
			Sim().signs.emplace_back(StringFromUtf8(c.pressed), 100, 100, JUSTMODE_LEFT);
			if (c.released)
			{
				Sim().signs.emplace_back(StringFromUtf8(c.released), 300, 100, JUSTMODE_LEFT);
			}
			int x0, y0, w, h;
			// The sign's box is computed from its text, so the pointer is placed 2 cells inside it
			// instead of at the sign's own position.
			Sim().signs[0].GetDisplayText(&Sim(), x0, y0, w, h);
			Vec2<int> press(x0 + 2, y0 + 2);
			// The second sign stands 200 cells to the right with the same justification, so the
			// same offset lands inside it. With no second sign, 250 lands clear of the first.
			Vec2<int> release(x0 + 2 + (c.released ? 200 : 250), y0 + 2);
			if (c.released && std::string(c.pressed) == c.released)
			{
				// Equal texts mean a plain click, released on the sign that was pressed. In the
				// second case the texts differ and the search runs while the spark does not: the
				// sign under the release decides.
				release = press;
			}
			Move(press.x, press.y);
			View().DoMouseDown(press.x, press.y, c.button);
			Move(release.x, release.y);
			// MouseUp returns false when a link used up the release, hence the negation. It is
			// called on the controller directly because the test needs this result.
			EXPECT_EQ(controller->MouseUp(release.x, release.y, c.button, 0), !c.consumed) << c.pressed << " " << (c.released ? c.released : "-");
			EXPECT_EQ(Count(PT_SPRK), c.sparks) << c.pressed;
			EXPECT_EQ(queries, c.searches) << c.pressed;
			EXPECT_EQ(controller->pressedSignIndex, -1);
			// Gives the next case a fresh browser and releases this one while the list of queries
			// still exists.
			controller->searchController.reset();
		}
	}

	// A thread link opens the thread on the main server that the preferences name; a
	// stand-in opener first on the search path records what it was given.
	TEST_F(GameControllerWorldTest, ThreadLinksOpenOnTheMainServerOfThePreferences)
	{
		StartPaused(R"({"Server":{"Main":"https://127.0.0.1:9443/vlx"}})");
		ByteString bin = directory / "bin";
		ASSERT_TRUE(Platform::MakeDirectory(bin));
		ByteString record = directory / "opened";
		// The script writes to a second name and then renames it, so the loop below cannot read a
		// half-written address.
		PutFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + record + ".part' && mv '" + record + ".part' '" + record + "'\n");
		ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0755), 0);
		std::string oldPath = std::getenv("PATH");
		setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
		Sim().signs.emplace_back(String("{t:4321|Thread}"), 100, 100, JUSTMODE_LEFT);
		int x0, y0, w, h;
		Sim().signs[0].GetDisplayText(&Sim(), x0, y0, w, h);
		Move(x0 + 2, y0 + 2);
		View().DoMouseDown(x0 + 2, y0 + 2, ui::MouseButtonLeft);
		EXPECT_FALSE(controller->MouseUp(x0 + 2, y0 + 2, ui::MouseButtonLeft, 0));
		setenv("PATH", oldPath.c_str(), 1);
		auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		// The opener runs as a process of its own and finishes at some later time, so its file is
		// polled for up to 30 seconds.
		while (!Platform::Stat(record) && std::chrono::steady_clock::now() < deadline)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		EXPECT_EQ(TakeFile(record), "https://127.0.0.1:9443/vlx/Discussions/Thread/View.html?Thread=4321");
	}

	TEST_F(GameControllerWorldTest, WithTheSignToolALeftReleaseNeverFollowsALink)
	{
		StartPaused();
		Sim().CreateParticle(-1, 100, 100, PT_METL, -1);
		Sim().signs.emplace_back(String("{b|Spark}"), 100, 100, JUSTMODE_LEFT);
		LeftTool("DEFAULT_UI_SIGN");
		int x0, y0, w, h;
		Sim().signs[0].GetDisplayText(&Sim(), x0, y0, w, h);
		// The pressed sign is set by hand, so the outcome depends on the tool and the button
		// alone. It has to be set again for the right button below, because a release clears it.
		controller->pressedSignIndex = 0;
		EXPECT_TRUE(controller->MouseUp(x0 + 2, y0 + 2, ui::MouseButtonLeft, 0));
		EXPECT_EQ(Count(PT_SPRK), 0);
		controller->pressedSignIndex = 0;
		EXPECT_FALSE(controller->MouseUp(x0 + 2, y0 + 2, ui::MouseButtonRight, 0));
		EXPECT_EQ(Count(PT_SPRK), 1);
	}

	TEST_F(GameControllerWorldTest, GravityKeysStickmenAndTheStampKey)
	{
		StartPaused();
		// The world starts with vertical gravity, so the first press turns it off and the fourth
		// comes back to vertical.
		const char *tips[] = { "Gravity: Off", "Gravity: Radial", "Gravity: Custom", "Gravity: Vertical" };
		for (auto *tip : tips)
		{
			Key(ui::ScanW, 'w');
			EXPECT_EQ(Model().GetInfoTip(), StringFromUtf8(tip));
		}
		// With a second stickman W only steers it; with Ctrl the gravity turns as well.
		Sim().CreateParticle(-1, 300, 100, PT_STKM2, -1);
		ASSERT_EQ(Count(PT_STKM2), 1);
		View().DoKeyPress('w', ui::ScanW, false, false, false, false);
		EXPECT_EQ(Sim().gravityMode, GRAV_VERTICAL);
		// Bit 4 of the command stands for the W key and lasts as long as the key is held.
		EXPECT_EQ(Sim().stickman2.command & 4, 4);
		View().DoKeyRelease('w', ui::ScanW, false, false, false, false);
		EXPECT_EQ(Sim().stickman2.command & 4, 0);
		Key(ui::ScanW, 'w', false, true);
		EXPECT_EQ(Sim().gravityMode, GRAV_OFF);
		// A repeat reaches scripts and nothing else.
		host.events.clear();
		// The third argument marks a key repeat. The same key without it sets the command to 2
		// below.
		View().DoKeyPress(ui::KeyRight, 0, true, false, false, false);
		EXPECT_EQ(Sim().stickman1.command, 0);
		EXPECT_EQ(host.events.size(), 1u);
		View().DoKeyPress(ui::KeyRight, 0, false, false, false, false);
		EXPECT_EQ(Sim().stickman1.command, 2);
		View().DoKeyRelease(ui::KeyRight, 0, false, false, false, false);
		EXPECT_EQ(Sim().stickman1.command, 0);
		// Releasing the key moves the old command into previousCommand, so the last direction is
		// still known.
		EXPECT_EQ(Sim().stickman1.previousCommand, 2);
		Key(ui::ScanS, 's', false, true);
		EXPECT_EQ(View().selectMode, GameView::SelectMode::stamp);
		Key(ui::ScanD, 'd', false, true);
		EXPECT_TRUE(View().debugShown);
		EXPECT_TRUE(Model().GetRenderSettings().debugMode);
	}

	TEST_F(GameControllerWorldTest, ZoomSizesStayInsideTheirLimits)
	{
		StartPaused();
		struct ZoomCase
		{
			int size;
			int step;
			bool proportional;
			int newSize;
			int factor;
		};
		// Sizes stay from 5 to 64, and the factor is 256 divided by the size, rounded down: 256 /
		// 11 gives 23. A proportional step is a tenth of the size, so -1 on 64 takes off 6 and
		// leaves 58, while a plain -3 on 32 leaves 29.
		const ZoomCase cases[] = {
			{ 64, 1, false, 64, 4 },
			{ 64, 10, true, 64, 4 },
			{ 5, -1, false, 5, 51 },
			{ 10, 1, true, 11, 23 },
			{ 64, -1, true, 58, 4 },
			{ 32, -3, false, 29, 8 },
		};
		for (auto &c : cases)
		{
			engine.graphics->zoomScopeSize = c.size;
			controller->AdjustZoomSize(c.step, c.proportional);
			EXPECT_EQ(engine.graphics->zoomScopeSize, c.newSize) << c.size << " " << c.step;
			EXPECT_EQ(engine.graphics->zoomFactor, c.factor) << c.size << " " << c.step;
		}
	}

	TEST_F(GameControllerWorldTest, ReplaceModeAndSpecificDeleteExcludeEachOther)
	{
		StartPaused();
		struct FlagCase
		{
			int present;
			int asked;
			int result;
		};
		// Asking for both bits (3) yields just one, the one not already set alone: 1 present gives
		// 2, and 2 present gives 1. With neither or both present, 1 wins. A request without both
		// bits is stored as it is.
		const FlagCase cases[] = {
			{ 2, 3, 1 }, { 0, 3, 1 }, { 1, 3, 2 }, { 3, 3, 1 }, { 1, 0, 0 }, { 0, 2, 2 },
		};
		for (auto &c : cases)
		{
			Sim().replaceModeFlags = c.present;
			controller->SetReplaceModeFlags(c.asked);
			EXPECT_EQ(Sim().replaceModeFlags, c.result) << c.present << " " << c.asked;
		}
	}

	TEST_F(GameControllerWorldTest, DisplayPresetsOutsideTheTableAreRefused)
	{
		StartPaused();
		auto &settings = Model().GetRenderSettings();
		EXPECT_TRUE(controller->UseDisplayPreset(6));
		EXPECT_EQ(settings.colourMode, COLOUR_HEAT);
		EXPECT_EQ(Model().GetInfoTip(), String("Heat Display"));
		auto kept = settings.renderMode;
		// The earlier valid preset gives the mode and the tip something to lose, so a refused
		// index that changed either of them would show.
		for (int index : { -1, 12, 1000 })
		{
			EXPECT_FALSE(controller->UseDisplayPreset(index));
			EXPECT_EQ(settings.renderMode, kept);
			EXPECT_EQ(Model().GetInfoTip(), String("Heat Display"));
		}
	}

	TEST_F(GameControllerWorldTest, ResetSparksTurnsSparksBackAndRemovesTheRest)
	{
		StartPaused();
		auto spark = [this](int x, int ctype) {
			Sim().CreateParticle(-1, x, 100, PT_METL, -1);
			// The spark is made on the cell that the metal just filled. A result of -1 would mean
			// that no spark came about, and the rest of the test would prove nothing.
			int i = Sim().CreateParticle(-1, x, 100, PT_SPRK, -1);
			EXPECT_NE(i, -1);
			// The ctype names the element a spark turns back into. It is overwritten to make
			// sparks with nothing valid to return to: the test expects those with 600 and 0 to be
			// removed.
			Sim().parts[i].ctype = ctype;
			return i;
		};
		int metal = spark(100, PT_METL);
		spark(110, 600);
		spark(120, 0);
		// Both entries of a wireless channel are set, since the reset has to clear the pair.
		Sim().wireless[5][0] = 1;
		Sim().wireless[5][1] = 1;
		controller->ResetSpark();
		// The same index is read again: the spark is turned back in place and not replaced by a
		// new particle.
		EXPECT_EQ(Sim().parts[metal].type, PT_METL);
		EXPECT_EQ(Sim().parts[metal].ctype, 0);
		EXPECT_EQ(Sim().parts[metal].life, 0);
		EXPECT_EQ(Count(PT_METL), 1);
		EXPECT_EQ(Count(PT_SPRK), 0);
		EXPECT_EQ(TypeAt(110, 100), 0);
		EXPECT_EQ(TypeAt(120, 100), 0);
		EXPECT_EQ(Sim().wireless[5][0], 0);
		EXPECT_EQ(Sim().wireless[5][1], 0);
	}
}
