// The options screen's controller: owns the window and the model, and ends the screen.
#pragma once
#include "screens/game/Screens.h"
#include "screens/options/OptionsEnvironment.h"
#include <functional>
#include <memory>

class Client;
class GameModel;
class OptionsModel;
class OptionsView;
class PreferencesStore;

class OptionsController : public ScreenController
{
public:
	// Builds the view and the model and fills every control once; the caller shows the view.
	OptionsController(GameModel &gameModel, PreferencesStore &prefs, Client &client, const OptionsEnvironment &environment, std::function<void()> onDone);
	// Closes the view when it is still shown, then deletes it.
	~OptionsController() override;

	// Closes the view, runs the completion (each time) and marks the screen exited.
	void Exit();

	ui::Window *GetView() override;
	bool HasExited() const override
	{
		return hasExited;
	}
	OptionsModel &GetModel() const
	{
		return *model;
	}
	OptionsView &GetOptionsView() const
	{
		return *view;
	}

private:
	OptionsEnvironment environment;
	std::unique_ptr<OptionsView> view;
	std::unique_ptr<OptionsModel> model;
	std::function<void()> onDone;
	bool hasExited = false;
};
