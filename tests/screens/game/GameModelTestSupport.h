// Shared set-up of the game model tests: the process's one catalog (from the simulation
// tests' support), a preferences file in a fresh folder, the favourites, and recording
// stand-ins for the view and the script host.
#pragma once
#include "../../simulation/SimulationTestSupport.h"
#include "graphics/renderer/RendererFrame.h"
#include "lua/events/ScriptEvents.h"
#include "preferences/PreferencesStore.h"
#include "screens/game/Favorites.h"
#include "screens/game/GameModel.h"
#include "screens/game/GameViewObserver.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Records the event numbers raised and the tool indices registered, in order.
class RecordingScriptHost : public ScriptHost
{
public:
	std::vector<std::size_t> events;
	std::vector<std::pair<ByteString, std::optional<int>>> toolIndices;

	bool HandleEvent(const ScriptEvent &event) override
	{
		events.push_back(event.index());
		return true;
	}

	void SetToolIndex(const ByteString &identifier, std::optional<int> index) override
	{
		toolIndices.emplace_back(identifier, index);
	}

	bool HasBeforeSimDrawHandler() const override
	{
		return beforeSimDrawHandler;
	}

	bool HasScriptGraphics(int type) const override
	{
		return type == scriptGraphicsType;
	}

	bool beforeSimDrawHandler = false;
	int scriptGraphicsType = -1;

	std::size_t Count(std::size_t kind) const
	{
		return std::size_t(std::count(events.begin(), events.end(), kind));
	}
};

constexpr std::size_t beforeSimEvent = 11;
constexpr std::size_t afterSimEvent = 12;

// A view that remembers what it was told and shows a frame the test paints.
class RecordingView : public GameViewObserver
{
public:
	std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(RendererFrame::Width * RendererFrame::Height, 0);
	Vec2<int> mouse{ 0, 0 };
	std::vector<String> logLines;
	int activeToolsChanged = 0;
	int pausedChanged = 0;
	int selectorVisibilityChanged = 0;
	int notificationsChanged = 0;
	// Set when the log was told while a script host recorded this many events.
	std::vector<std::size_t> eventsAtLog;
	const RecordingScriptHost *host = nullptr;

	void NotifyLogChanged(GameModel *, String entry) override
	{
		logLines.push_back(entry);
		if (host)
		{
			eventsAtLog.push_back(host->events.size());
		}
	}

	void NotifyActiveToolsChanged(GameModel *) override
	{
		activeToolsChanged++;
	}

	void NotifyPausedChanged(GameModel *) override
	{
		pausedChanged++;
	}

	void NotifyColourSelectorVisibilityChanged(GameModel *) override
	{
		selectorVisibilityChanged++;
	}

	void NotifyNotificationsChanged(GameModel *) override
	{
		notificationsChanged++;
	}

	void WaitForRenderThread() override
	{
	}

	std::optional<HighlightQuery> MakeHighlightQuery() override
	{
		return std::nullopt;
	}

	const std::uint32_t *GetLastFrame() const override
	{
		return frame.data();
	}

	Vec2<int> GetMousePosition() const override
	{
		return mouse;
	}
};

// A model on its own preferences file. Preferences can be stored before MakeModel.
class GameModelTest : public ::testing::Test
{
protected:
	SimulationCatalog &catalog = TestCatalog();
	std::filesystem::path folder;
	std::unique_ptr<PreferencesStore> prefs;
	std::unique_ptr<Favorites> favorites;
	RecordingView view;
	RecordingScriptHost host;
	std::unique_ptr<GameModel> model;

	void SetUp() override
	{
		char pattern[] = "/tmp/vorlix-model-XXXXXX";
		folder = mkdtemp(pattern);
		catalog.SetCustomGol({});
		prefs = std::make_unique<PreferencesStore>(PrefsPath());
		favorites = std::make_unique<Favorites>(*prefs);
		view.host = &host;
	}

	void TearDown() override
	{
		model.reset();
		favorites.reset();
		prefs.reset();
		catalog.SetCustomGol({});
		std::error_code error;
		std::filesystem::remove_all(folder, error);
	}

	ByteString PrefsPath() const
	{
		return (folder / "vorlix.pref").string();
	}

	// Builds the model, then connects the view and the host as the controller does.
	GameModel &MakeModel()
	{
		model = std::make_unique<GameModel>(&view, *prefs, *favorites);
		model->AddObserver(&view);
		model->SetScriptHost(&host);
		return *model;
	}

	// The preferences as a fresh reader finds them in the file.
	PreferencesStore Stored() const
	{
		return PreferencesStore(PrefsPath());
	}
};
