// Shared set-up of the game screen tests: the whole screen as start-up builds it (the
// process's catalog, preferences in a fresh working folder, the client, the favourites and
// an interface engine on a hand-driven clock), and helpers that read dialogues and press
// buttons.
#pragma once
#include "../../simulation/SimulationTestSupport.h"
#include "client/Client.h"
#include "client/SaveInfo.h"
#include "client/save/SaveFile.h"
#include "graphics/Graphics.h"
#include "interface/Button.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include "interface/Label.h"
#include "interface/Panel.h"
#include "platform/system/Platform.h"
#include "platform/TestDirectory.h"
#include "preferences/PreferencesStore.h"
#include "screens/game/Favorites.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include "screens/game/GameView.h"
#include "screens/game/SplitButton.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace game_test
{
	inline void CollectLabelTexts(const std::vector<ui::Component *> &components, std::vector<String> &texts)
	{
		for (auto *component : components)
		{
			if (auto *label = dynamic_cast<ui::Label *>(component))
			{
				texts.push_back(label->GetText());
			}
			if (auto *panel = dynamic_cast<ui::Panel *>(component))
			{
				CollectLabelTexts(panel->children, texts);
			}
		}
	}

	// The texts of the labels of a window in component order: a dialogue's title, then its
	// message.
	inline std::vector<String> LabelTexts(ui::Window *window)
	{
		std::vector<String> texts;
		if (window)
		{
			CollectLabelTexts(window->components, texts);
		}
		return texts;
	}

	// A script host without scripts: no handler consumes anything, nothing is drawn by
	// scripts. Test hosts add what they note or answer.
	class QuietScriptHost : public ScriptHost
	{
	public:
		bool HandleEvent(const ScriptEvent &) override
		{
			return true;
		}
		void SetToolIndex(const ByteString &, std::optional<int>) override
		{
		}
		bool HasBeforeSimDrawHandler() const override
		{
			return false;
		}
		bool HasScriptGraphics(int) const override
		{
			return false;
		}
	};

	// A save preview that shows a plain window and never opens anything.
	class BlankPreview : public PreviewScreen
	{
	public:
		~BlankPreview() override
		{
			ui::Engine::Ref().CloseWindow(&view);
		}
		ui::Window *GetView() override
		{
			return &view;
		}
		bool HasExited() const override
		{
			return false;
		}
		bool GetDoOpen() const override
		{
			return false;
		}
		std::unique_ptr<SaveInfo> GetSaveInfo() override
		{
			return nullptr;
		}

		ui::Window view{ Vec2<int>(0, 0), Vec2<int>(100, 100) };
	};

	// A screen of a test: a plain window as its view, an exited flag the test sets, and a
	// note in the shared log when it is deleted.
	template<class Base>
	class TestScreen : public Base
	{
	public:
		TestScreen(std::string name, std::vector<std::string> &deleted) : name(std::move(name)), deleted(deleted)
		{
		}

		~TestScreen() override
		{
			ui::Engine::Ref().CloseWindow(&view);
			deleted.push_back(name);
		}

		ui::Window *GetView() override
		{
			return &view;
		}

		bool HasExited() const override
		{
			return exited;
		}

		ui::Window view{ Vec2<int>(0, 0), Vec2<int>(100, 100) };
		bool exited = false;
		std::string name;
		std::vector<std::string> &deleted;
	};

	class TestSearch : public TestScreen<SearchScreen>
	{
	public:
		using TestScreen::TestScreen;
		void Search(const String &query) override
		{
			queries.push_back(query);
		}
		std::unique_ptr<SaveInfo> TakeLoadedSave() override
		{
			return nullptr;
		}
		std::vector<String> queries;
	};

	class TestPreview : public TestScreen<PreviewScreen>
	{
	public:
		using TestScreen::TestScreen;
		bool GetDoOpen() const override
		{
			return false;
		}
		std::unique_ptr<SaveInfo> GetSaveInfo() override
		{
			return nullptr;
		}
	};

	class TestStamps : public TestScreen<StampBrowserScreen>
	{
	public:
		using TestScreen::TestScreen;
		std::unique_ptr<SaveFile> TakeChosenFile() override
		{
			return nullptr;
		}
		bool GetMoveToFront() const override
		{
			return false;
		}
	};

	class GameScreenTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			catalog.SetCustomGol({});
			previousDirectory = Platform::GetCwd();
			ASSERT_TRUE(Platform::ChangeDir(directory.Path()));
			engine.graphics = std::make_unique<Graphics>();
		}

		void TearDown() override
		{
			controller.reset();
			favorites.reset();
			client.reset();
			prefs.reset();
			catalog.SetCustomGol({});
			Platform::ChangeDir(previousDirectory);
		}

		// prefsText, when given, is written as "vorlix.pref" first: a start that is not the first.
		GameController &Start(const char *prefsText = "{}", const ScriptHostMaker &makeScriptHost = nullptr)
		{
			if (prefsText)
			{
				PutFile(directory / "vorlix.pref", prefsText);
			}
			prefs = std::make_unique<GlobalPrefs>();
			client = std::make_unique<Client>();
			favorites = std::make_unique<Favorites>(*prefs);
			controller = std::make_unique<GameController>(*prefs, *favorites, *client, makeScriptHost);
			engine.ShowWindow(controller->GetView());
			// The stack changed: input flows again after one interface frame.
			engine.Tick();
			return *controller;
		}

		GameView &View() const
		{
			return *controller->GetView();
		}

		GameModel &Model() const
		{
			return controller->GetModel();
		}

		// One interface frame, then a press and release of the button over the point of the
		// window (a frame lets events through again after components were replaced).
		void Click(Vec2<int> point, unsigned button = ui::MouseButtonLeft)
		{
			engine.Tick();
			auto *window = engine.activeWindow;
			window->DoMouseMove(point.x, point.y, 0, 0);
			window->DoMouseDown(point.x, point.y, button);
			window->DoMouseUp(point.x, point.y, button);
		}

		void Click(ui::Component *component, unsigned button = ui::MouseButtonLeft, Vec2<int> offset = { 2, 2 })
		{
			Click(component->parentWindow->position + component->position + offset, button);
		}

		std::uint32_t now = 1000;
		SimulationCatalog &catalog = TestCatalog();
		TestDirectory directory;
		ByteString previousDirectory;
		ui::Engine engine{ [this] { return now; } };
		std::unique_ptr<GlobalPrefs> prefs;
		std::unique_ptr<Client> client;
		std::unique_ptr<Favorites> favorites;
		std::unique_ptr<GameController> controller;
	};
}
