// The "Settings" window: every option in one scrolling list, each applied the moment its
// control changes.
#pragma once
#include "interface/Window.h"
#include <cstddef>
#include <optional>

class OptionsController;
class OptionsModel;
namespace ui
{
	class Button;
	class Checkbox;
	class DropDown;
	class Label;
	class ScrollPanel;
	class Textbox;
}

class OptionsView : public ui::Window
{
public:
	// environment decides the scale options and whether the clipboard has a note.
	explicit OptionsView(OptionsModel &model);

	// Sets every control from the model; the temperature box only while it has no focus.
	void NotifySettingsChanged(OptionsModel *sender);

	// The temperature text typed (leaving false) or left (leaving true): see the .cpp.
	void UpdateAirTemp(const String &text, bool leaving);
	// The kelvin value written in the scale of the temperature scale drop-down, two decimals.
	void AmbientAirTempToTextBox(float kelvin);
	void UpdateAmbientAirTempPreview(float kelvin, bool valid);
	void UpdateStartupRequestStatus();

	void OnTick() override;
	void OnDraw() override;
	void OnTryExit(ui::TryExitReason reason) override;

	OptionsController *c = nullptr;
	ui::Checkbox *heatSimulation;
	ui::Checkbox *ambientHeatSimulation;
	ui::Checkbox *newtonianGravity;
	ui::Checkbox *waterEqualisation;
	ui::DropDown *airMode;
	ui::Textbox *ambientAirTempTextBox;
	ui::Button *ambientAirTempPreview;
	ui::DropDown *gravityMode;
	ui::DropDown *edgeMode;
	ui::DropDown *temperatureScale;
	ui::DropDown *scale;
	ui::Checkbox *resizable;
	ui::Checkbox *fullscreen;
	ui::Checkbox *altFullscreen;
	ui::Checkbox *forceIntegerScaling;
	ui::Checkbox *blurryScaling;
	ui::Checkbox *fastQuit;
	ui::Checkbox *globalQuit;
	ui::DropDown *decoSpace;
	ui::Checkbox *showAvatars;
	ui::Checkbox *momentumScroll;
	ui::Checkbox *mouseClickRequired;
	ui::Checkbox *includePressure;
	ui::Checkbox *perfectCircle;
	ui::Checkbox *graveExitsConsole;
	ui::Checkbox *nativeClipboard;
	ui::Checkbox *threadedRendering;
	ui::Checkbox *redirectStd;
	ui::Checkbox *autoStartupRequest;
	ui::Label *startupRequestStatus;
	ui::Button *openDataFolder;
	ui::Button *migrate;
	ui::Button *fetchNow;
	ui::Button *credits;
	ui::Button *okButton;
	ui::ScrollPanel *scrollPanel;
	// The custom gravity last read from the world, for the gravity window.
	float customGravityX = 0;
	float customGravityY = 0;

private:
	OptionsModel &model;
};

// The label of the start-up request state: "\bg - Not yet fetched" and its siblings.
String StartupRequestStatusText(int state, std::size_t notificationCount, const std::optional<ByteString> &error);
