/*
 * Ties one options model to one view, fills the controls before the window is shown, and on exit
 * closes the window before running the completion.
 */
#include "screens/options/OptionsController.h"
#include "interface/Engine.h"
#include "screens/options/OptionsModel.h"
#include "screens/options/OptionsView.h"

OptionsController::OptionsController(GameModel &gameModel, PreferencesStore &prefs, Client &client, const OptionsEnvironment &newEnvironment, std::function<void()> onDone) :
	environment(newEnvironment), onDone(std::move(onDone))
{
	// The model keeps a reference to the environment, so it gets the controller's own copy and not
	// the argument.
	model = std::make_unique<OptionsModel>(gameModel, prefs, client, ui::Engine::Ref(), environment);
	view = std::make_unique<OptionsView>(*model);
	model->AddObserver(view.get());
	view->NotifySettingsChanged(model.get());
	view->c = this;
}

OptionsController::~OptionsController()
{
	model.reset();
	if (ui::Engine::Exists())
	{
		ui::Engine::Ref().CloseWindow(view.get());
	}
}

void OptionsController::Exit()
{
	ui::Engine::Ref().CloseWindow(view.get());
	if (onDone)
	{
		onDone();
	}
	hasExited = true;
}

ui::Window *OptionsController::GetView()
{
	return view.get();
}
