// The game screen as start-up builds it, on SDL's dummy video driver, in a fresh folder of
// its own; with the script host the maker makes, or none.
#pragma once
#include "BenchWorld.h"
#include "client/Client.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include "platform/system/Platform.h"
#include "platform/SdlFrontEnd.h"
#include "preferences/PreferencesStore.h"
#include "screens/game/Favorites.h"
#include "screens/game/GameController.h"
#include "screens/game/GameView.h"
#include <SDL.h>
#include <cstdlib>
#include <memory>

struct BenchScreen
{
	explicit BenchScreen(const ScriptHostMaker &makeScriptHost = nullptr)
	{
		setenv("SDL_VIDEODRIVER", "dummy", 1);
		char folder[] = "/tmp/vorlix-bench-XXXXXX";
		if (mkdtemp(folder))
		{
			Platform::ChangeDir(folder);
		}
		Catalog();
		engine.graphics = std::make_unique<Graphics>();
		prefs = std::make_unique<GlobalPrefs>();
		client = std::make_unique<Client>();
		favorites = std::make_unique<Favorites>(*prefs);
		SDL_Init(SDL_INIT_VIDEO);
		frontEnd = std::make_unique<SdlFrontEnd>(false);
		frontEnd->StartVideo();
		controller = std::make_unique<GameController>(*prefs, *favorites, *client, makeScriptHost);
		engine.ShowWindow(controller->GetView());
		engine.Tick();
		controller->GetView()->introFade.Restart(0);
		engine.UpdateMousePosition(300, 200);
	}

	ui::Engine engine;
	std::unique_ptr<GlobalPrefs> prefs;
	std::unique_ptr<Client> client;
	std::unique_ptr<Favorites> favorites;
	std::unique_ptr<SdlFrontEnd> frontEnd;
	std::unique_ptr<GameController> controller;
};
