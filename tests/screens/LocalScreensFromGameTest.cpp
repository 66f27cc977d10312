// The local screens as the game screen opens them: the save dialogue writes the world, the
// save browser opens the file again and the stamp browser starts placing a stamp.
#include "../interface/SaveButtonTestSupport.h"
#include "game/GameScreenTestSupport.h"
#include "client/save/GameSave.h"
#include "client/save/SaveFile.h"
#include "interface/ScrollPanel.h"
#include "interface/Textbox.h"
#include "interface/SaveButton.h"
#include "screens/filebrowser/FileBrowserActivity.h"
#include "screens/localsave/LocalSaveActivity.h"
#include "screens/stamps/LocalBrowserController.h"
#include "screens/stamps/LocalBrowserView.h"
#include "simulation/ElementNumbers.h"

namespace game_test
{
	// The tests follow one path: start the game screen, open a local window through the
	// controller, act on it through the engine, then look at the model and the disk. Background
	// work is held in `threads` until Settle runs it.
	class LocalScreensFromGameTest : public GameScreenTest
	{
	protected:
		// Call this before opening a window: the three Register calls fill game.screens with the
		// local screens. The startup request is switched off before Initialize, so the setting is
		// in place when the client sets itself up.
		GameController &StartWithScreens()
		{
			auto &game = Start();
			client->SetAutoStartupRequest(false);
			client->Initialize();
			RegisterFileBrowser(game.screens);
			RegisterStampBrowser(game.screens, *client);
			RegisterLocalSave(game.screens, *client);
			return game;
		}

		// The held tasks run, and the active window takes their results.
		void Settle()
		{
			threads.RunAll();
			engine.Tick();
			engine.Tick();
		}

		interface_test::HeldTaskThreads threads;
	};

	TEST_F(LocalScreensFromGameTest, SavesTheWorldThenOpensItAgainFromTheBrowser)
	{
		auto &game = StartWithScreens();
		// This one grain marks the world. It is there when saving, gone after ClearAll and
		// expected again once the browser has opened the file.
		Model().GetSimulation().CreateParticle(-1, 100, 100, PT_DUST, 0);
		game.OpenLocalSaveWindow(false);
		auto *dialogue = dynamic_cast<LocalSaveActivity *>(engine.activeWindow);
		ASSERT_TRUE(dialogue);
		// The name goes in without folder or extension. The record and the file are then expected
		// as Saves/castle.cps, while the display name stays "castle".
		dialogue->fileNameBox->SetText("castle");
		engine.Tick();
		engine.KeyPress(ui::KeyReturn, 0, false, false, false, false);
		// No Settle comes before these checks, so the key press itself must close the dialogue and
		// write the file. A write left to a held task would fail here.
		ASSERT_EQ(engine.activeWindow, &View());
		ASSERT_TRUE(Model().GetSaveFile());
		EXPECT_EQ(Model().GetSaveFile()->GetName(), "Saves/castle.cps");
		EXPECT_TRUE(Exists(directory / "Saves/castle.cps"));

		Model().GetSimulation().ClearAll();
		// Without this check, dust found at the end could be left over from before instead of
		// coming from the file.
		ASSERT_EQ(Model().GetSimulation().pmap[100][100], 0);
		game.OpenLocalBrowse();
		auto *browser = dynamic_cast<FileBrowserActivity *>(engine.activeWindow);
		ASSERT_TRUE(browser);
		Settle();
		ASSERT_EQ(browser->saveButtons.size(), 1u);
		// The first button starts near the list's corner, so (50, 30) from there lies well inside
		// it and above its bottom strip, where a click asks about deleting.
		Click(browser->saveButtons[0], ui::MouseButtonLeft, browser->itemList->position + Vec2<int>(50, 30));
		engine.Tick();
		EXPECT_EQ(engine.activeWindow, &View());
		// The mask keeps the low nine bits of the map entry, where the element number is held. The
		// bits above them must not take part in the comparison.
		EXPECT_EQ(Model().GetSimulation().pmap[100][100] & 0x1FF, PT_DUST);
		EXPECT_EQ(Model().GetSaveFile()->GetDisplayName(), String("castle"));
	}

	TEST_F(LocalScreensFromGameTest, AChosenStampIsPlacedAndMovesToTheFront)
	{
		// The stamps go on disk before the client is initialised, because it is expected to know
		// both right after the start.
		Platform::MakeDirectory("stamps");
		auto save = std::make_unique<GameSave>(Vec2<int>(2, 2));
		// One empty save serves for both stamps; they differ in their ids alone.
		auto bytes = save->Serialise().second;
		for (auto *id : { "5f00000000", "5f00000100" })
		{
			PutFile(directory / ("stamps/" + ByteString(id) + ".stm"), std::string(bytes.begin(), bytes.end()));
		}
		auto &game = StartWithScreens();
		ASSERT_EQ(client->GetStamps(), (std::vector<ByteString>{ "5f00000000", "5f00000100" }));
		game.OpenStamps();
		ASSERT_TRUE(game.stampBrowserController);
		auto &view = dynamic_cast<LocalBrowserView &>(*game.stampBrowserController->GetView());
		ASSERT_EQ(engine.activeWindow, &view);
		ASSERT_EQ(view.stampButtons.size(), 2u);
		// The second stamp is picked because picking the first would leave the order as it was and
		// show nothing about the move to the front.
		Click(view.stampButtons[1].first, ui::MouseButtonLeft, { 50, 30 });
		engine.Tick();
		EXPECT_EQ(engine.activeWindow, &View());
		EXPECT_NE(Model().GetPlaceSave(), nullptr);
		EXPECT_EQ(client->GetStamps(), (std::vector<ByteString>{ "5f00000100", "5f00000000" }));
		// The game screen lets the finished browser go on its tick.
		game.Tick();
		EXPECT_FALSE(game.stampBrowserController);
	}
}
