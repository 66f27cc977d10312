// Registers the screens that talk to the save server with the game controller.
#pragma once

struct ScreenMakers;

// The save preview, the login dialogue and the profile window.
void RegisterOnlineScreens(ScreenMakers &screens);
