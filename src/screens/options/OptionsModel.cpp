/*
 * Passes each setting between the options view and the object that owns it, keeping no copy here.
 * Getters ask the simulation, game model, engine, client or environment at the time of the call.
 * Setters write to that owner and finish by notifying the observers, which read everything back
 * through the getters, so the notification has to stay last. Values written straight to the
 * simulation, such as air mode, gravity mode and the custom vector, get no preference entry; those
 * that go through the other owners are stored as well.
 */
#include "screens/options/OptionsModel.h"
#include "client/Client.h"
#include "interface/Engine.h"
#include "preferences/PreferencesStore.h"
#include "screens/game/GameModel.h"
#include "screens/options/OptionsEnvironment.h"
#include "screens/options/OptionsView.h"
#include "simulation/AirField.h"
#include "simulation/Simulation.h"

// Keeps references only, so everything passed in must outlive the model. The simulation is looked
// up once, here, and the model stays bound to that object.
OptionsModel::OptionsModel(GameModel &gameModel, PreferencesStore &prefs, Client &client, ui::Engine &engine, const OptionsEnvironment &environment) :
	gameModel(gameModel), sim(gameModel.GetSimulation()), prefs(prefs), client(client), engine(engine), environment(environment)
{
}

// Stores a plain pointer and offers no removal, so the view must live for as long as notifications
// can be sent. The controller ensures this by destroying the model before the view. A view added
// twice is notified twice.
void OptionsModel::AddObserver(OptionsView *view)
{
	observers.push_back(view);
}

// Runs inside the calling setter, in order of registration. An observer must not add another one
// from its handler, because growing the vector would invalidate this loop, and must not call a
// setter unconditionally, because that would recurse.
void OptionsModel::NotifySettingsChanged()
{
	for (auto *view : observers)
	{
		view->NotifySettingsChanged(this);
	}
}

// The simulation's flag has the opposite sense: heat simulation is on when legacyEnable is false.
// The setter negates too, so the two must change together.
bool OptionsModel::GetHeatSimulation() const
{
	return !sim.legacyEnable;
}

void OptionsModel::SetHeatSimulation(bool enabled)
{
	sim.legacyEnable = !enabled;
	NotifySettingsChanged();
}

// There is no separate flag to read; the setting counts as on exactly while the simulation has a
// gravity solver.
bool OptionsModel::GetNewtonianGravity() const
{
	return bool(sim.gravitySolver);
}

void OptionsModel::SetNewtonianGravity(bool enabled)
{
	sim.EnableNewtonianGravity(enabled);
	NotifySettingsChanged();
}

bool OptionsModel::GetAmbientHeatSimulation() const
{
	return sim.aheat_enable;
}

void OptionsModel::SetAmbientHeatSimulation(bool enabled)
{
	sim.aheat_enable = enabled;
	NotifySettingsChanged();
}

bool OptionsModel::GetWaterEqualisation() const
{
	return sim.waterEEnabled;
}

void OptionsModel::SetWaterEqualisation(bool enabled)
{
	sim.waterEEnabled = enabled;
	NotifySettingsChanged();
}

int OptionsModel::GetAirMode() const
{
	return sim.airField->airMode;
}

void OptionsModel::SetAirMode(int mode)
{
	sim.airField->airMode = mode;
	NotifySettingsChanged();
}

float OptionsModel::GetAmbientAirTemperature() const
{
	return sim.airField->ambientAirTemp;
}

void OptionsModel::SetAmbientAirTemperature(float kelvin)
{
	// No range check happens here. The view's UpdateAirTemp limits the value to 0 to 9999 K before
	// calling.
	prefs.SetValue("Simulation.AmbientAirTemp", Json::Value(double(kelvin)));
	gameModel.SetAmbientAirTemp(kelvin);
	NotifySettingsChanged();
}

int OptionsModel::GetGravityMode() const
{
	return sim.gravityMode;
}

void OptionsModel::SetGravityMode(int mode)
{
	sim.gravityMode = mode;
	NotifySettingsChanged();
}

float OptionsModel::GetCustomGravityX() const
{
	return sim.customGravityX;
}

// X and Y are set and announced separately, so after this call and before SetCustomGravityY
// observers see the new X together with the old Y.
void OptionsModel::SetCustomGravityX(float x)
{
	sim.customGravityX = x;
	NotifySettingsChanged();
}

float OptionsModel::GetCustomGravityY() const
{
	return sim.customGravityY;
}

void OptionsModel::SetCustomGravityY(float y)
{
	sim.customGravityY = y;
	NotifySettingsChanged();
}

int OptionsModel::GetEdgeMode() const
{
	return sim.edgeMode;
}

// Unlike the gravity and air modes, this goes through the game model and is remembered in the
// preferences.
void OptionsModel::SetEdgeMode(int mode)
{
	prefs.SetInt("Simulation.EdgeMode", mode);
	gameModel.SetEdgeMode(mode);
	NotifySettingsChanged();
}

int OptionsModel::GetTemperatureScale() const
{
	return gameModel.GetTemperatureScale();
}

void OptionsModel::SetTemperatureScale(int scale)
{
	prefs.SetInt("Renderer.TemperatureScale", scale);
	gameModel.SetTemperatureScale(scale);
	NotifySettingsChanged();
}

int OptionsModel::GetScale() const
{
	return engine.scale;
}

// Takes the number as given. What fits the display is decided by ScaleOptions in the view, which
// builds the list the user picks from.
void OptionsModel::SetScale(int scale)
{
	engine.scale = scale;
	prefs.SetInt("Scale", scale);
	NotifySettingsChanged();
}

bool OptionsModel::GetResizable() const
{
	return engine.resizable;
}

void OptionsModel::SetResizable(bool resizable)
{
	engine.resizable = resizable;
	prefs.SetBool("Resizable", resizable);
	NotifySettingsChanged();
}

bool OptionsModel::GetFullscreen() const
{
	return engine.fullscreen;
}

void OptionsModel::SetFullscreen(bool fullscreen)
{
	engine.fullscreen = fullscreen;
	prefs.SetBool("Fullscreen", fullscreen);
	NotifySettingsChanged();
}

bool OptionsModel::GetAltFullscreen() const
{
	return engine.altFullscreen;
}

void OptionsModel::SetAltFullscreen(bool altFullscreen)
{
	engine.altFullscreen = altFullscreen;
	prefs.SetBool("AltFullscreen", altFullscreen);
	NotifySettingsChanged();
}

bool OptionsModel::GetForceIntegerScaling() const
{
	return engine.forceIntegerScaling;
}

void OptionsModel::SetForceIntegerScaling(bool force)
{
	engine.forceIntegerScaling = force;
	prefs.SetBool("ForceIntegerScaling", force);
	NotifySettingsChanged();
}

bool OptionsModel::GetBlurryScaling() const
{
	return engine.blurryScaling;
}

void OptionsModel::SetBlurryScaling(bool blurry)
{
	engine.blurryScaling = blurry;
	prefs.SetBool("BlurryScaling", blurry);
	NotifySettingsChanged();
}

bool OptionsModel::GetFastQuit() const
{
	return engine.fastQuit;
}

void OptionsModel::SetFastQuit(bool fastQuit)
{
	engine.fastQuit = fastQuit;
	prefs.SetBool("FastQuit", fastQuit);
	NotifySettingsChanged();
}

bool OptionsModel::GetGlobalQuit() const
{
	return engine.globalQuit;
}

void OptionsModel::SetGlobalQuit(bool globalQuit)
{
	engine.globalQuit = globalQuit;
	prefs.SetBool("GlobalQuit", globalQuit);
	NotifySettingsChanged();
}

bool OptionsModel::GetShowAvatars() const
{
	return engine.showAvatars;
}

void OptionsModel::SetShowAvatars(bool showAvatars)
{
	engine.showAvatars = showAvatars;
	prefs.SetBool("ShowAvatars", showAvatars);
	NotifySettingsChanged();
}

bool OptionsModel::GetMomentumScroll() const
{
	return engine.momentumScroll;
}

void OptionsModel::SetMomentumScroll(bool momentumScroll)
{
	prefs.SetBool("MomentumScroll", momentumScroll);
	engine.momentumScroll = momentumScroll;
	NotifySettingsChanged();
}

bool OptionsModel::GetMouseClickRequired() const
{
	return gameModel.GetMouseClickRequired();
}

void OptionsModel::SetMouseClickRequired(bool required)
{
	prefs.SetBool("MouseClickRequired", required);
	gameModel.SetMouseClickRequired(required);
	NotifySettingsChanged();
}

bool OptionsModel::GetIncludePressure() const
{
	return gameModel.GetIncludePressure();
}

void OptionsModel::SetIncludePressure(bool include)
{
	prefs.SetBool("Simulation.IncludePressure", include);
	gameModel.SetIncludePressure(include);
	NotifySettingsChanged();
}

bool OptionsModel::GetPerfectCircle() const
{
	return gameModel.GetPerfectCircle();
}

void OptionsModel::SetPerfectCircle(bool perfectCircle)
{
	prefs.SetBool("PerfectCircleBrush", perfectCircle);
	gameModel.SetPerfectCircle(perfectCircle);
	NotifySettingsChanged();
}

bool OptionsModel::GetGraveExitsConsole() const
{
	return engine.graveExitsConsole;
}

void OptionsModel::SetGraveExitsConsole(bool exits)
{
	engine.graveExitsConsole = exits;
	prefs.SetBool("GraveExitsConsole", exits);
	NotifySettingsChanged();
}

// An environment may leave the callback unset. Testing it first gives "off", where calling an
// empty std::function would throw.
bool OptionsModel::GetNativeClipboard() const
{
	return environment.getNativeClipboard && environment.getNativeClipboard();
}

void OptionsModel::SetNativeClipboard(bool enabled)
{
	// Without a callback only the preference changes. The notification below then reads
	// GetNativeClipboard again, so the checkbox shows the state in effect and not merely the one
	// asked for.
	if (environment.setNativeClipboard)
	{
		environment.setNativeClipboard(enabled);
	}
	prefs.SetBool("NativeClipboard.Enabled", enabled);
	NotifySettingsChanged();
}

bool OptionsModel::GetThreadedRendering() const
{
	return gameModel.GetSeparateThread();
}

void OptionsModel::SetThreadedRendering(bool threaded)
{
	prefs.SetBool("Renderer.SeparateThread", threaded);
	gameModel.SetSeparateThread(threaded);
	NotifySettingsChanged();
}

int OptionsModel::GetDecoSpace() const
{
	return gameModel.GetDecoSpace();
}

void OptionsModel::SetDecoSpace(int space)
{
	prefs.SetInt("Simulation.DecoSpace", space);
	gameModel.SetDecoSpace(space);
	NotifySettingsChanged();
}

bool OptionsModel::GetAutoStartupRequest() const
{
	return client.GetAutoStartupRequest();
}

void OptionsModel::SetAutoStartupRequest(bool enabled)
{
	// Only switching on begins a request; switching off just stores the preference and passes the
	// flag to the client.
	if (enabled)
	{
		client.BeginStartupRequest();
	}
	prefs.SetBool("AutoStartupRequest", enabled);
	client.SetAutoStartupRequest(enabled);
	NotifySettingsChanged();
}

bool OptionsModel::GetRedirectStd() const
{
	return client.GetRedirectStd();
}

void OptionsModel::SetRedirectStd(bool redirect)
{
	prefs.SetBool("RedirectStd", redirect);
	client.SetRedirectStd(redirect);
	NotifySettingsChanged();
}
