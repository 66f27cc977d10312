/*
 * Fills the controller's table of screen makers with lambdas that build each screen on demand. The
 * preferences, client and controller are captured by reference, so they must outlive the makers,
 * while the option and update settings are copied into them.
 */
#include "screens/OptionScreens.h"
#include "graphics/renderer/Renderer.h"
#include "screens/colourpicker/ColourPickerActivity.h"
#include "screens/elementsearch/ElementSearchActivity.h"
#include "screens/game/GameController.h"
#include "screens/game/GameView.h"
#include "screens/options/OptionsController.h"
#include "screens/render/RenderController.h"
#include "simulation/Simulation.h"

void RegisterOptionScreens(GameController &controller, PreferencesStore &prefs, Client &client, OptionScreensEnvironment environment)
{
	auto &screens = controller.screens;
	screens.options = [&prefs, &client, options = environment.options](GameModel &model, ScreenMakers::Done done) {
		return std::make_unique<OptionsController>(model, prefs, client, options, std::move(done));
	};
	screens.renderOptions = [&controller](Simulation &sim, Renderer &renderer, RenderSettings &settings, ScreenMakers::Done done) {
		// The game screen's own frame: its render thread parked, the script draw events raised
		// as the game view raises them (the renderer and settings are the game model's).
		auto drawWorld = [&controller](Simulation &world, Renderer &, const RenderSettings &) {
			// Without a view nothing is drawn. With one, the render thread has to be parked before
			// this thread draws the simulation, and the finishing step comes last.
			if (auto *view = controller.GetView())
			{
				view->WaitForRenderThread();
				view->RenderSimulation(world, true);
				view->FinishSimulationRender(world);
			}
		};
		return std::make_unique<RenderController>(&sim, &renderer, &settings, std::move(done), std::move(drawWorld));
	};
	screens.colourPicker = [](RGBA colour, std::function<void(RGBA)> done) {
		// This maker, like the two below, returns nothing: the caller gets no pointer to the
		// window, and a chosen colour comes back only through done.
		new ColourPickerActivity(colour, std::move(done));
	};
	screens.elementSearch = [](GameController &gameController, std::vector<Tool *> tools) {
		new ElementSearchActivity(&gameController, std::move(tools));
	};
	screens.updater = [&prefs, update = environment.update](UpdateInfo info) {
		new UpdateActivity(std::move(info), prefs, update);
	};
}
