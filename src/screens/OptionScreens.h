// Gives the game controller the makers of the settings and tool screens: options, render
// options, colour picker, element search and the self-update.
#pragma once
#include "screens/options/OptionsEnvironment.h"
#include "screens/update/UpdateActivity.h"

class Client;
class GameController;
class PreferencesStore;

struct OptionScreensEnvironment
{
	OptionsEnvironment options;
	// The executable, the size limit and the installation of the self-update.
	UpdateSettings update;
};

void RegisterOptionScreens(GameController &controller, PreferencesStore &prefs, Client &client, OptionScreensEnvironment environment);
