// Gives the game controller the makers of the local screens: options, render options,
// colour picker, element search and the self-update.
#pragma once
#include "screens/options/OptionsEnvironment.h"
#include "screens/update/UpdateActivity.h"

class Client;
class GameController;
class PreferencesStore;

struct LocalScreensEnvironment
{
	OptionsEnvironment options;
	// The executable, the size limit and the installation of the self-update.
	UpdateSettings update;
};

void RegisterLocalScreens(GameController &controller, PreferencesStore &prefs, Client &client, LocalScreensEnvironment environment);
