// The options screen's model: every setting of the screen read live from its owner (the
// world, the game model, the interface engine, the client), and one setter per setting
// that applies it, stores its preference where it has one and then tells the views.
#pragma once
#include "common/String.h"
#include <vector>

class Client;
class GameModel;
class OptionsView;
class PreferencesStore;
class Simulation;
struct OptionsEnvironment;
namespace ui
{
	class Engine;
}

class OptionsModel
{
public:
	OptionsModel(GameModel &gameModel, PreferencesStore &prefs, Client &client, ui::Engine &engine, const OptionsEnvironment &environment);

	void AddObserver(OptionsView *view);
	void NotifySettingsChanged();

	const OptionsEnvironment &GetEnvironment() const
	{
		return environment;
	}
	Client &GetClient() const
	{
		return client;
	}

	bool GetHeatSimulation() const;
	void SetHeatSimulation(bool enabled);
	bool GetNewtonianGravity() const;
	void SetNewtonianGravity(bool enabled);
	bool GetAmbientHeatSimulation() const;
	void SetAmbientHeatSimulation(bool enabled);
	bool GetWaterEqualisation() const;
	void SetWaterEqualisation(bool enabled);
	int GetAirMode() const;
	void SetAirMode(int mode);
	float GetAmbientAirTemperature() const;
	// Kelvin; stored under "Simulation.AmbientAirTemp" as a real number.
	void SetAmbientAirTemperature(float kelvin);
	int GetGravityMode() const;
	void SetGravityMode(int mode);
	float GetCustomGravityX() const;
	void SetCustomGravityX(float x);
	float GetCustomGravityY() const;
	void SetCustomGravityY(float y);
	int GetEdgeMode() const;
	void SetEdgeMode(int mode);
	int GetTemperatureScale() const;
	void SetTemperatureScale(int scale);
	int GetScale() const;
	void SetScale(int scale);
	bool GetResizable() const;
	void SetResizable(bool resizable);
	bool GetFullscreen() const;
	void SetFullscreen(bool fullscreen);
	bool GetAltFullscreen() const;
	void SetAltFullscreen(bool altFullscreen);
	bool GetForceIntegerScaling() const;
	void SetForceIntegerScaling(bool force);
	bool GetBlurryScaling() const;
	void SetBlurryScaling(bool blurry);
	bool GetFastQuit() const;
	void SetFastQuit(bool fastQuit);
	bool GetGlobalQuit() const;
	void SetGlobalQuit(bool globalQuit);
	bool GetShowAvatars() const;
	void SetShowAvatars(bool showAvatars);
	bool GetMomentumScroll() const;
	void SetMomentumScroll(bool momentumScroll);
	bool GetMouseClickRequired() const;
	void SetMouseClickRequired(bool required);
	bool GetIncludePressure() const;
	void SetIncludePressure(bool include);
	bool GetPerfectCircle() const;
	void SetPerfectCircle(bool perfectCircle);
	bool GetGraveExitsConsole() const;
	void SetGraveExitsConsole(bool exits);
	bool GetNativeClipboard() const;
	void SetNativeClipboard(bool enabled);
	bool GetThreadedRendering() const;
	void SetThreadedRendering(bool threaded);
	int GetDecoSpace() const;
	// The chosen value is stored as it is; the world takes 0 for a value outside 0..3.
	void SetDecoSpace(int space);
	bool GetAutoStartupRequest() const;
	// Turning it on starts the start-up requests at once.
	void SetAutoStartupRequest(bool enabled);
	bool GetRedirectStd() const;
	void SetRedirectStd(bool redirect);

private:
	GameModel &gameModel;
	Simulation &sim;
	PreferencesStore &prefs;
	Client &client;
	ui::Engine &engine;
	const OptionsEnvironment &environment;
	std::vector<OptionsView *> observers;
};
