/*
 * Builds the settings window as one column of rows in a scroll panel and keeps it in step with the
 * model. Changing a setting's control calls the matching model setter, whose notification comes
 * back to NotifySettingsChanged and refreshes the controls. The ambient temperature box differs:
 * its text is parsed at every edit and again when focus leaves, and it is not overwritten while
 * focused. The start-up request status is polled on each tick instead. The controller must set c
 * before the OK button or an exit attempt is handled.
 */
#include "screens/options/OptionsView.h"
#include "client/Client.h"
#include "common/Format.h"
#include "graphics/Graphics.h"
#include "graphics/renderer/Renderer.h"
#include "interface/AvatarButton.h"
#include "interface/Button.h"
#include "interface/Checkbox.h"
#include "interface/ConfirmPrompt.h"
#include "interface/Dialogue.h"
#include "interface/DropDown.h"
#include "interface/Engine.h"
#include "interface/InformationMessage.h"
#include "interface/Label.h"
#include "interface/ScrollPanel.h"
#include "interface/Textbox.h"
#include "platform/system/Platform.h"
#include "screens/credits/Credits.h"
#include "screens/options/GravityWindow.h"
#include "screens/options/OptionsController.h"
#include "screens/options/OptionsEnvironment.h"
#include "screens/options/OptionsModel.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
	constexpr int windowWidth = 320;
	constexpr int windowHeight = 340;
	// In kelvin, equal to 22 degrees Celsius; used when the temperature box is left empty.
	constexpr float defaultAmbientAirTemp = 295.15f;
	constexpr float maxTemperature = 9999.0f;

	using Options = std::vector<std::pair<String, int>>;

	// Lays the rows out top to bottom in the scroll panel.
	class RowBuilder
	{
	public:
		// The member y is a running cursor: the checkbox, drop-down, description and separator
		// methods place their parts at y and then move it down, so they must be called in the
		// order the rows appear on screen.
		RowBuilder(ui::ScrollPanel &panel, int width) : panel(panel), w(width)
		{
		}

		// Returns the same pointer with its concrete type, so a component can be created, attached
		// to the panel and kept in one expression.
		template<class C>
		C *Add(C *component)
		{
			component->SetParent(&panel);
			return component;
		}

		ui::Label *Description(int indent, const String &text)
		{
			// Each indent level shifts the text by 15 pixels and narrows it by as much, so the
			// right edge stays at w - 12. With w = 320 and indent 1 the label starts at 37 and is
			// 271 wide, ending at 308.
			auto *label = Add(ui::MakeMessageLabel({ 15 * indent + 22, y }, w - 15 * indent - 34, "\bg" + text));
			// Uses the label's own height, so a taller text pushes the following rows further
			// down.
			y += label->size.y - 1;
			return label;
		}

		ui::Checkbox *Checkbox(int indent, const String &text, const String &description, std::function<void(bool)> change)
		{
			auto *box = Add(new ui::Checkbox({ 15 * indent + 8, y }, { w - 15 * indent - 20, 16 }, text));
			// The box's raw pointer is captured by a callback that the box itself holds, so the
			// pointer cannot outlive its target there.
			box->actionCallback = [box, change = std::move(change)] { change(box->isChecked); };
			// Less than the box's height of 16, so a description sits close under its caption. A
			// row without a description takes 14 + 4 = 18 pixels.
			y += 14;
			if (!description.empty())
			{
				Description(indent, description);
			}
			y += 4;
			return box;
		}

		// Leaves y alone, because the label shares its row with a control that starts at w - 95.
		// The label ends at w - 97, two pixels short of it.
		void RowLabel(const String &text)
		{
			auto *label = Add(new ui::Label({ 8, y }, { w - 105, 16 }, text));
			label->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
			// The alignment was changed after construction, so the text has to be positioned
			// again.
			label->TextPosition(label->displayWrapper.wrappedText);
		}

		ui::DropDown *DropDown(const String &text, const Options &options, std::function<void(int)> change)
		{
			auto *dropDown = Add(new ui::DropDown({ w - 95, y }, { 80, 16 }));
			for (auto &option : options)
			{
				dropDown->AddOption(option);
			}
			dropDown->SetActionCallback([dropDown, change = std::move(change)] {
				// Passes on the option's value, not its index, and -1 when nothing is selected.
				// With scale options 1, 2 and 5, picking the third sends 5.
				change(dropDown->optionIndex < 0 ? -1 : dropDown->options[dropDown->optionIndex].second);
			});
			RowLabel(text);
			y += 20;
			return dropDown;
		}

		void Separator()
		{
			y += 6;
			Add(new ui::Separator({ 0, y }, { w, 1 }));
			y += 11;
		}

		// Takes an explicit position and does not advance y, so several components can share a
		// row; the caller moves y afterwards.
		ui::Button *Button(Vec2<int> position, Vec2<int> size, const String &text, std::function<void()> action)
		{
			auto *button = Add(new ui::Button(position, size, text));
			button->SetActionCallback({ std::move(action) });
			return button;
		}

		ui::ScrollPanel &panel;
		int w;
		int y = 8;
	};

	// Offers every whole factor whose enlarged frame fits the usable area both ways, and 1 even if
	// that does not fit. For example, a 600 by 400 frame on 1280 by 1024 would give 1 and 2, since
	// 3 * 600 = 1800 is too wide.
	Options ScaleOptions(Vec2<int> usable, int current)
	{
		Options options{ { "1", 1 } };
		for (int n = 2; n * Graphics::Width <= usable.x && n * Graphics::Height <= usable.y; n++)
		{
			options.push_back({ StringFromNumber(n), n });
		}
		// The scale in use may lie outside the list, for instance after moving to a smaller
		// display. It gets its own entry so that the drop-down has something to select for it.
		if (std::none_of(options.begin(), options.end(), [current](auto &option) { return option.second == current; }))
		{
			options.push_back({ "current", current });
		}
		return options;
	}

	void MigrationPrompt(Client &client, const ByteString &from, const ByteString &to)
	{
		String message = "This will migrate all stamps, saves, and scripts from\n\bt" + StringFromUtf8(from) + "\bw\nto the shared data directory at\n\bt" + StringFromUtf8(to) + "\bw\n\n" + "Files that already exist will not be overwritten.";
		// The confirm action runs after this function has returned, so both paths are captured by
		// value. The client is captured by reference and must still exist then.
		new ConfirmPrompt("Do Migration?", message, {
			[&client, from, to] {
				String report = client.MigrateDataDirectory(from, to);
				new InformationMessage("Migration Complete", report, false);
			},
			nullptr,
		}, "Confirm");
	}

	void OpenDataFolder()
	{
		// The data folder is the working directory the process has by now, not the environment's
		// startDirectory, which was recorded before the data directory was entered.
		ByteString cwd = Platform::GetCwd();
		if (cwd.empty())
		{
			std::fputs("Cannot open data folder: Platform::GetCwd(...) failed\n", stderr);
			return;
		}
		Platform::OpenURI(cwd);
	}
}

String StartupRequestStatusText(int state, std::size_t notificationCount, const std::optional<ByteString> &error)
{
	switch (state)
	{
	case 0:
		return "\bg - Not yet fetched";
	case 1:
		return "\bg - In progress...";
	case 2:
		return "\bg - OK, " + StringFromNumber(int(notificationCount)) + " notifications fetched";
	default:
		return "\bg - Failed: " + (error ? StringFromUtf8(*error) : String("???"));
	}
}

// Creates the controls without their current values; the controller calls NotifySettingsChanged
// right afterwards to fill them in.
OptionsView::OptionsView(OptionsModel &model) :
	ui::Window({ -1, -1 }, { windowWidth, windowHeight }), model(model)
{
	int w = size.x;
	int h = size.y;
	AddComponent(ui::MakeTitleLabel({ 4, 1 }, { w - 8, 22 }, "Settings", 0xFF8C8CFF));
	AddComponent(new ui::Separator({ 0, 22 }, { w, 1 }));
	// Fills the space between the title separator and the OK button: it starts at 23 and is 340 -
	// 39 = 301 high, so it ends at 324, where the button begins.
	scrollPanel = new ui::ScrollPanel({ 1, 23 }, { w - 2, h - 39 });
	AddComponent(scrollPanel);
	RowBuilder rows(*scrollPanel, w);
	// The callbacks outlive this constructor. Capturing m by reference refers to the model object
	// itself, not to this local name, so they stay valid as long as the model does.
	auto &m = model;
	auto &environment = model.GetEnvironment();

	heatSimulation = rows.Checkbox(0, "Heat simulation \bgIntroduced in version 34", "Can cause odd behaviour when disabled", [&m](bool v) { m.SetHeatSimulation(v); });
	newtonianGravity = rows.Checkbox(0, "Newtonian gravity \bgIntroduced in version 48", "May cause poor performance on older computers", [&m](bool v) { m.SetNewtonianGravity(v); });
	ambientHeatSimulation = rows.Checkbox(0, "Ambient heat simulation \bgIntroduced in version 50", "Can cause odd / broken behaviour with many saves", [&m](bool v) { m.SetAmbientHeatSimulation(v); });
	waterEqualisation = rows.Checkbox(0, "Water equalisation \bgIntroduced in version 61", "May cause poor performance with a lot of water", [&m](bool v) { m.SetWaterEqualisation(v); });
	// The numbers are the values handed to the model, so a label can be reworded freely but its
	// number must stay.
	airMode = rows.DropDown("Air simulation mode", { { "On", 0 }, { "Pressure off", 1 }, { "Velocity off", 2 }, { "Off", 3 }, { "No update", 4 } }, [&m](int v) { m.SetAirMode(v); });

	// Built by hand, as the row holds two controls. The box ends at w - 35 and the preview at w -
	// 15, which lines up with the right edge of the drop-downs.
	ambientAirTempTextBox = rows.Add(new ui::Textbox({ w - 95, rows.y }, { 60, 16 }));
	ambientAirTempTextBox->limit = 9;
	ambientAirTempTextBox->SetActionCallback([this] { UpdateAirTemp(ambientAirTempTextBox->GetText(), false); });
	ambientAirTempTextBox->defocusCallback = [this] { UpdateAirTemp(ambientAirTempTextBox->GetText(), true); };
	ambientAirTempPreview = rows.Add(new ui::Button({ w - 31, rows.y }, { 16, 16 }, String(), "Preview"));
	rows.RowLabel("Ambient air temperature");
	rows.y += 20;

	gravityMode = rows.DropDown("Gravity simulation mode", { { "Vertical", 0 }, { "Off", 1 }, { "Radial", 2 }, { "Custom", 3 } }, [this, &m](int v) {
		// Must come before the window opens: the setter's notification refreshes customGravityX
		// and customGravityY from the simulation, and the window starts from those. The custom
		// mode stays selected even if the window is then dismissed.
		m.SetGravityMode(v);
		if (v == 3)
		{
			new GravityWindow({ -1, -1 }, customGravityX, customGravityY, m);
		}
	});
	edgeMode = rows.DropDown("Edge mode", { { "Void", 0 }, { "Solid", 1 }, { "Loop", 2 } }, [&m](int v) { m.SetEdgeMode(v); });
	temperatureScale = rows.DropDown("Temperature scale", { { "Kelvin", 0 }, { "Celsius", 1 }, { "Fahrenheit", 2 } }, [&m](int v) { m.SetTemperatureScale(v); });
	rows.Separator();
	scale = rows.DropDown("Window scale factor for larger screens", ScaleOptions(environment.usableDisplay, model.GetScale()), [&m](int v) { m.SetScale(v); });
	resizable = rows.Checkbox(0, "Resizable \bg- allow resizing and maximizing window", {}, [&m](bool v) { m.SetResizable(v); });
	fullscreen = rows.Checkbox(0, "Fullscreen \bg- fill the entire screen", {}, [&m](bool v) { m.SetFullscreen(v); });
	// The indent only shows that this and the next option belong to fullscreen; neither is
	// disabled while fullscreen is off.
	altFullscreen = rows.Checkbox(1, "Set optimal screen resolution", {}, [&m](bool v) { m.SetAltFullscreen(v); });
	forceIntegerScaling = rows.Checkbox(1, "Force integer scaling \bg- less blurry", {}, [&m](bool v) { m.SetForceIntegerScaling(v); });
	blurryScaling = rows.Checkbox(0, "Blurry scaling \bg- more blurry, better on very big screens", {}, [&m](bool v) { m.SetBlurryScaling(v); });
	rows.Separator();
	fastQuit = rows.Checkbox(0, "Fast quit", "Always exit completely when hitting close", [&m](bool v) { m.SetFastQuit(v); });
	globalQuit = rows.Checkbox(0, "Global quit shortcut", "Ctrl+q works everywhere", [&m](bool v) { m.SetGlobalQuit(v); });
	showAvatars = rows.Checkbox(0, "Show avatars", "Disable if you have a slow connection", [&m](bool v) { m.SetShowAvatars(v); });
	momentumScroll = rows.Checkbox(0, "Momentum (old) scrolling", "Accelerating instead of step scroll", [&m](bool v) { m.SetMomentumScroll(v); });
	mouseClickRequired = rows.Checkbox(0, "Sticky categories", "Switch between categories by clicking", [&m](bool v) { m.SetMouseClickRequired(v); });
	includePressure = rows.Checkbox(0, "Include pressure", "When saving, copying, stamping, etc.", [&m](bool v) { m.SetIncludePressure(v); });
	perfectCircle = rows.Checkbox(0, "Perfect circle brush", "Better circle brush, without incorrect points on edges", [&m](bool v) { m.SetPerfectCircle(v); });
	graveExitsConsole = rows.Checkbox(0, "Key under Esc exits console", "Disable if that key is 0 on your keyboard", [&m](bool v) { m.SetGraveExitsConsole(v); });
	nativeClipboard = rows.Checkbox(0, "Use platform clipboard", "Allows copying and pasting across VLX instances", [&m](bool v) { m.SetNativeClipboard(v); });
	// Takes back the gap below the checkbox so that an optional clipboard note follows its
	// description directly; the same 4 pixels are added again after the note.
	rows.y -= 4;
	if (environment.clipboardExplanation)
	{
		if (auto explanation = environment.clipboardExplanation())
		{
			rows.Description(0, *explanation);
		}
	}
	rows.y += 4;
	threadedRendering = rows.Checkbox(0, "Separate rendering thread", "May increase framerate when fancy effects are in use", [&m](bool v) { m.SetThreadedRendering(v); });
	decoSpace = rows.DropDown("Colour space used by decoration tools", { { "sRGB", 0 }, { "Linear", 1 }, { "Gamma 2.2", 2 }, { "Gamma 1.8", 3 } }, [&m](int v) { m.SetDecoSpace(v); });
	rows.y += 4;
	openDataFolder = rows.Button({ 10, rows.y }, { 90, 16 }, "Open data folder", OpenDataFolder);
	ByteString from = environment.startDirectory;
	ByteString to = environment.sharedDataDirectory;
	migrate = rows.Button({ w - 178, rows.y }, { 163, 16 }, "Migrate to shared data directory", [&m, from, to] { MigrationPrompt(m.GetClient(), from, to); });
	// The migration needs a target: without a shared data directory there is none.
	migrate->enabled = !to.empty();
	rows.y += 26;
	autoStartupRequest = rows.Checkbox(0, "Fetch the message of the day and notifications", "Done once at startup, also checks for updates", [&m](bool v) { m.SetAutoStartupRequest(v); });
	fetchNow = rows.Button({ 10, rows.y }, { 90, 16 }, "Fetch them now", [&m] { m.GetClient().BeginStartupRequest(); });
	// Indent 5 puts the text at x = 97, beside the button and not below it, which is why the
	// button left y unchanged.
	startupRequestStatus = rows.Description(5, String());
	// Description put a colour code before the empty text. This clears it, since the status
	// strings bring their own.
	startupRequestStatus->SetText(String());
	rows.y += 13;
	redirectStd = rows.Checkbox(0, "Save errors and other messages to a file", "Developers may ask for this when trying to fix problems", [&m](bool v) { m.SetRedirectStd(v); });
	rows.Separator();
	credits = rows.Button({ 10, rows.y }, { 90, 16 }, "Credits", [] { ui::Engine::Ref().ShowWindow(new Credits()); });
	rows.Description(5, " - Find out who contributed to VLX");
	rows.y += 13;
	// Has to follow the last row, when y holds the full height of the content to scroll.
	scrollPanel->innerSize = { w, rows.y };

	okButton = new ui::Button({ 0, h - 16 }, { w, 16 }, "OK");
	// Reads c when pressed, not now, so the controller can assign it after construction.
	okButton->SetActionCallback({ [this] { c->Exit(); } });
	AddComponent(okButton);
	// One button serves both roles: changes are applied as they are made, so there is nothing to
	// cancel.
	okayButton = okButton;
	cancelButton = okButton;
	UpdateStartupRequestStatus();
}

void OptionsView::NotifySettingsChanged(OptionsModel *sender)
{
	// Writing isChecked directly does not run the box's actionCallback, which would call the
	// setter and notify again.
	heatSimulation->isChecked = sender->GetHeatSimulation();
	newtonianGravity->isChecked = sender->GetNewtonianGravity();
	ambientHeatSimulation->isChecked = sender->GetAmbientHeatSimulation();
	waterEqualisation->isChecked = sender->GetWaterEqualisation();
	airMode->SetOption(sender->GetAirMode());
	gravityMode->SetOption(sender->GetGravityMode());
	customGravityX = sender->GetCustomGravityX();
	customGravityY = sender->GetCustomGravityY();
	edgeMode->SetOption(sender->GetEdgeMode());
	// Must precede the temperature box below, whose text is written in the scale selected here.
	temperatureScale->SetOption(sender->GetTemperatureScale());
	// Typing a usable temperature itself triggers this notification. Rewriting the focused box
	// would change the text under the cursor: in Celsius, a typed "2" would turn into "2.00C"
	// before the next digit.
	if (focusedComponent != ambientAirTempTextBox)
	{
		AmbientAirTempToTextBox(sender->GetAmbientAirTemperature());
		UpdateAmbientAirTempPreview(sender->GetAmbientAirTemperature(), true);
	}
	scale->SetOption(sender->GetScale());
	resizable->isChecked = sender->GetResizable();
	fullscreen->isChecked = sender->GetFullscreen();
	altFullscreen->isChecked = sender->GetAltFullscreen();
	forceIntegerScaling->isChecked = sender->GetForceIntegerScaling();
	blurryScaling->isChecked = sender->GetBlurryScaling();
	fastQuit->isChecked = sender->GetFastQuit();
	globalQuit->isChecked = sender->GetGlobalQuit();
	showAvatars->isChecked = sender->GetShowAvatars();
	momentumScroll->isChecked = sender->GetMomentumScroll();
	mouseClickRequired->isChecked = sender->GetMouseClickRequired();
	includePressure->isChecked = sender->GetIncludePressure();
	perfectCircle->isChecked = sender->GetPerfectCircle();
	graveExitsConsole->isChecked = sender->GetGraveExitsConsole();
	nativeClipboard->isChecked = sender->GetNativeClipboard();
	threadedRendering->isChecked = sender->GetThreadedRendering();
	decoSpace->SetOption(sender->GetDecoSpace());
	autoStartupRequest->isChecked = sender->GetAutoStartupRequest();
	redirectStd->isChecked = sender->GetRedirectStd();
}

// While typing, only a finite value from 0 to 9999 K is applied; otherwise the preview shows "?"
// and the model keeps its value. On leaving, empty text means the default, unreadable text changes
// nothing, and other values are clamped and written back. So "12000K" shows "?" while typed and
// becomes 9999 K on leaving.
void OptionsView::UpdateAirTemp(const String &text, bool leaving)
{
	int scaleValue = temperatureScale->optionIndex < 0 ? -1 : temperatureScale->options[temperatureScale->optionIndex].second;
	float kelvin = 0;
	bool valid = false;
	try
	{
		kelvin = ParseTemperature(text, scaleValue);
		// A NaN would pass the range test below, as both of its comparisons are false for NaN, and
		// std::clamp would not stop it either.
		valid = std::isfinite(kelvin);
	}
	catch (const std::exception &)
	{
		valid = false;
	}
	if (leaving)
	{
		// Tested before valid, so that an empty box selects the default instead of being dismissed
		// as unreadable.
		if (text.empty())
		{
			kelvin = defaultAmbientAirTemp;
		}
		else if (!valid)
		{
			return;
		}
		kelvin = std::clamp(kelvin, 0.0f, maxTemperature);
		// Written here and not left to the model's notification, which skips the box if it still
		// counts as focused.
		AmbientAirTempToTextBox(kelvin);
	}
	else if (!valid || kelvin < 0 || kelvin > maxTemperature)
	{
		UpdateAmbientAirTempPreview(kelvin, false);
		return;
	}
	model.SetAmbientAirTemperature(kelvin);
	UpdateAmbientAirTempPreview(kelvin, true);
}

// For 295.15 K this writes "22.00C", "71.60F" or "295.15K". The default branch covers Kelvin and
// also a drop-down with no selection.
void OptionsView::AmbientAirTempToTextBox(float kelvin)
{
	int scaleValue = temperatureScale->optionIndex < 0 ? -1 : temperatureScale->options[temperatureScale->optionIndex].second;
	char text[64];
	switch (scaleValue)
	{
	case 1:
		std::snprintf(text, sizeof(text), "%.2fC", kelvin - 273.15f);
		break;
	case 2:
		std::snprintf(text, sizeof(text), "%.2fF", (kelvin - 273.15f) * 1.8f + 32.0f);
		break;
	default:
		std::snprintf(text, sizeof(text), "%.2fK", kelvin);
		break;
	}
	ambientAirTempTextBox->SetText(StringFromUtf8(text));
}

void OptionsView::UpdateAmbientAirTempPreview(float kelvin, bool valid)
{
	// With an empty gradient, last would be -1 and the clamp's bounds would be reversed, so that
	// case shows "?" too.
	if (valid && !Renderer::heatGradient.empty())
	{
		int last = int(Renderer::heatGradient.size()) - 1;
		// Maps kelvin to a gradient entry: 295.15 K gives about 30.2, so entry 30. At 9999 K the
		// product is about 1024, and the clamp keeps the index within the table.
		int index = std::clamp(int(kelvin * 0.10241024f), 0, last);
		RGB colour = Renderer::heatGradient[index];
		std::uint32_t background = RGBA(int(colour.red * 0.7f), int(colour.green * 0.7f), int(colour.blue * 0.7f), 255).Pack();
		// Both states get the same dimmed colour, so hovering does not alter the preview.
		ambientAirTempPreview->style.backgroundInactive = background;
		ambientAirTempPreview->style.backgroundHover = background;
		ambientAirTempPreview->SetText(String());
	}
	else
	{
		ambientAirTempPreview->style.backgroundInactive = 0xFF000000;
		ambientAirTempPreview->style.backgroundHover = 0xFF000000;
		ambientAirTempPreview->SetText("?");
	}
}

void OptionsView::UpdateStartupRequestStatus()
{
	auto &client = model.GetClient();
	startupRequestStatus->SetText(StartupRequestStatusText(int(client.GetStartupRequestStatus()), client.GetServerNotifications().size(), client.GetStartupRequestError()));
}

void OptionsView::OnTick()
{
	// Polled, because the progress of a request does not come through the model's notifications.
	UpdateStartupRequestStatus();
}

void OptionsView::OnDraw()
{
	ui::DrawStandardFrame(*this);
}

// The reason is ignored: every way of leaving does the same as OK, with all applied changes kept.
void OptionsView::OnTryExit(ui::TryExitReason)
{
	c->Exit();
}
