/*
 * Connects the parts of the game screen: it builds the view, the model, the script host and the
 * debug overlays, and takes them apart again in a fixed order. User actions arrive as calls that
 * are passed on to the model, which has the view as an observer. Tick advances the simulation and
 * drops screens that have exited, while FrameTick deals with the first-run prompt, pending tools,
 * overlays and script events. News from the client comes in through the listener methods and ends
 * up in the model.
 */
#include "screens/game/GameController.h"
#include "client/Client.h"
#include "client/save/GameSave.h"
#include "client/save/SaveFile.h"
#include "client/SaveInfo.h"
#include "graphics/Graphics.h"
#include "interface/Button.h"
#include "interface/ConfirmPrompt.h"
#include "interface/Engine.h"
#include "interface/ErrorMessage.h"
#include "interface/InformationMessage.h"
#include "lua/events/ScriptEvents.h"
#include "platform/system/Platform.h"
#include "preferences/PreferencesStore.h"
#include "screens/game/DebugOverlays.h"
#include "screens/game/GameModel.h"
#include "screens/game/GameView.h"
#include "screens/game/Menu.h"
#include "screens/game/Notification.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/Snapshot.h"
#include "simulation/tools/Tool.h"
#include <json/json.h>
#include <algorithm>
#include <ctime>

bool IsEnabledElement(int type)
{
	// The range is tested before the array is read, so a tool id that carries a value above its
	// type is rejected instead of indexing past the end.
	return type > 0 && type < PT_NUM && SimulationCatalog::Ref().elements[type].Enabled;
}

namespace
{

	// The element an absent stickman takes: a falling element, a liquid, gas or energy,
	// LOLZ or LOVE; never PLSM with rocket boots. LIGH and TESC give LIGH.
	void ChooseStickmanElement(Stickman &figure, int element)
	{
		// The element must be a valid index; Tick passes either dust or a type that
		// IsEnabledElement has accepted.
		auto &record = SimulationCatalog::Ref().elements[element];
		bool takes = record.Falldown || (record.Properties & (TYPE_LIQUID | TYPE_GAS | TYPE_ENERGY)) || element == PT_LOLZ || element == PT_LOVE;
		if (takes && !(figure.rocketBoots && element == PT_PLSM))
		{
			figure.element = element;
			figure.fan = false;
		}
		// This runs after the general rule and overrides its result, so TESC ends up as LIGH
		// whatever its own properties are.
		if (element == PT_LIGH || element == PT_TESC)
		{
			figure.element = PT_LIGH;
			figure.fan = false;
		}
	}

	template<class Screen>
	void DeleteWhenExited(std::unique_ptr<Screen> &slot)
	{
		// The owner polls for the exit and deletes the screen here, so a screen is not destroyed
		// from within its own code.
		if (slot && slot->HasExited())
		{
			slot.reset();
		}
	}
}

GameController::GameController(PreferencesStore &prefs, Favorites &favorites, Client &client, const ScriptHostMaker &makeScriptHost) :
	client(client)
{
	// The view comes first because the model takes it in its constructor. It is held as a raw
	// pointer, so it has to be deleted by hand.
	view = new GameView();
	model = std::make_unique<GameModel>(view, prefs, favorites);
	model->BuildQuickOptionMenu(this);

	view->controller = this;
	view->model = model.get();
	model->AddObserver(view);
	model->SetClient(&client);
	view->pauseButton->toggle = model->GetPaused();

	// Calling the notifications directly brings the new view in line with the model's present
	// state without waiting for something to change.
	view->ApplyFpsCap();
	view->NotifySaveChanged(model.get());
	view->NotifyBrushChanged(model.get());
	view->NotifyMenuListChanged(model.get());
	view->NotifyActiveMenuToolListChanged(model.get());
	view->NotifyUserChanged(model.get());
	view->zoomEnabled = ui::Engine::Ref().graphics->zoomEnabled;
	view->NotifyColourSelectorVisibilityChanged(model.get());
	auto colour = model->GetDecoColour().Pack();
	view->colourPickerButton->style.backgroundInactive = colour;
	view->colourPickerButton->style.backgroundHover = colour;
	view->NotifyActiveMenuToolListChanged(model.get());
	view->NotifyColourPresetsChanged(model.get());
	view->NotifyColourActivePresetChanged(model.get());
	view->NotifyQuickOptionsChanged(model.get());
	view->NotifyLastToolChanged(model.get());
	model->UpdateQuickOptions();

	bool debugMode = prefs.GetBool("Renderer.DebugMode", false);
	view->debugShown = debugMode;
	model->GetRenderSettings().debugMode = debugMode;

	if (makeScriptHost)
	{
		try
		{
			ownedScriptHost = makeScriptHost(*this, *model);
		}
		catch (...)
		{
			// A failed start (a broken built-in chunk) runs no destructor: the view, which
			// only this object owns, goes here, after the model that observes it.
			model.reset();
			delete view;
			throw;
		}
		// The controller owns the host; the model gets a plain pointer, which must be cleared
		// before the host goes.
		scriptHost = ownedScriptHost.get();
		model->SetScriptHost(scriptHost);
	}

	// Registration waits until the script host has started, because an exception from there would
	// leave the client with a listener that no longer exists.
	client.AddListener(this);

	auto &sim = model->GetSimulation();
	// The overlays keep references to the simulation and the view, which is why the destructor
	// clears them before either is deleted.
	debugOverlays.push_back(std::make_unique<SlotMapOverlay>(sim));
	debugOverlays.push_back(std::make_unique<PopulationOverlay>(sim));
	debugOverlays.push_back(std::make_unique<LineGuideOverlay>(*view));
	debugOverlays.push_back(std::make_unique<ParticleStepOverlay>(sim, *model));
	debugOverlays.push_back(std::make_unique<MoveTraceOverlay>(sim, *view));
	debugOverlays.push_back(std::make_unique<AirVectorOverlay>(sim, *view));
}

GameController::~GameController()
{
	searchController.reset();
	renderOptionsController.reset();
	loginController.reset();
	tagsController.reset();
	consoleController.reset();
	previewController.reset();
	stampBrowserController.reset();
	optionsController.reset();
	debugOverlays.clear();
	// Quick options and notifications can hold a pointer to this controller, so they are emptied
	// while it is still whole.
	model->ClearQuickOptions();
	model->ClearNotifications();
	// Rendering has to be finished before the view is taken apart.
	view->WaitForRenderThread();
	if (scriptHost)
	{
		scriptHost->ClearGameViewComponents();
	}
	// The engine must let go of the window before the delete, or it would be left with a dangling
	// pointer.
	ui::Engine::Ref().CloseWindow(view);
	delete view;
	// Script values may still name the view's components or the model: the host goes
	// after the view and before the model.
	model->SetScriptHost(nullptr);
	scriptHost = nullptr;
	ownedScriptHost.reset();
	model.reset();
	redoSnapshot.reset();
	client.RemoveListener(this);
}

void GameController::RunAutorun()
{
	// A result other than zero is followed by a pop, so that the value it left does not stay
	// behind in the host.
	if (scriptHost && scriptHost->RunAutorun() != 0)
	{
		scriptHost->PopValue();
	}
}

bool GameController::ShiftHeld() const
{
	return view->shiftHeld;
}

void GameController::Tick()
{
	Vec2<int> raw = view->GetMousePosition();
	// The zoom mapping is given a point inside the world: with a width of 612, a pointer at x =
	// 700 is mapped from 611.
	Vec2<int> clamped(std::clamp(raw.x, 0, XRES - 1), std::clamp(raw.y, 0, YRES - 1));
	Vec2<int> mapped = AdjustCoordsForZoom(clamped);
	model->GetRenderSettings().mousePosition = mapped;
	auto &sim = model->GetSimulation();
	// Beyond the right or lower edge the raw position is sampled, not the clamped one, so the
	// readout does not show the cell at the border while the pointer is over the menus.
	if (raw.x < XRES && raw.y < YRES)
	{
		view->sample = sim.GetSample(mapped.x, mapped.y);
	}
	else
	{
		view->sample = sim.GetSample(raw.x, raw.y);
	}
	// The running world is updated across the whole range of slots; a paused one still gets its
	// preparation step.
	if (sim.IsRunning())
	{
		model->UpdateUpTo(MAX_PARTS);
	}
	else
	{
		model->BeforeSim();
	}
	// The element of a figure follows the tool in slot 1 until the figure spawns; after that this
	// block leaves it alone. Dust is used when that slot holds no enabled element.
	if (!sim.stickman1.spawned || !sim.stickman2.spawned)
	{
		int element = PT_DUST;
		Tool *right = model->GetActiveTool(1);
		// Searching backwards from position 0 can match just at the start, which makes this a
		// prefix test. It is needed because the ids of other kinds of tools could equal an element
		// number.
		if (right && right->identifier.rfind("DEFAULT_PT_", 0) == 0 && IsEnabledElement(right->id))
		{
			element = right->id;
		}
		for (Stickman *figure : { &sim.stickman1, &sim.stickman2 })
		{
			if (!figure->spawned)
			{
				ChooseStickmanElement(*figure, element);
			}
		}
	}
	DeleteWhenExited(renderOptionsController);
	DeleteWhenExited(searchController);
	DeleteWhenExited(previewController);
	DeleteWhenExited(loginController);
	DeleteWhenExited(stampBrowserController);
	DeleteWhenExited(optionsController);
}

void GameController::FrameTick()
{
	if (startupPending)
	{
		// Cleared before the prompt is opened, so the question is asked at most once per
		// controller.
		startupPending = false;
		if (client.IsFirstRun())
		{
			Install();
		}
	}
	// The menus are rebuilt before the lookup, since a type that was just added has no tool to
	// find until then. The pair holds the identifier and the slot.
	if (auto pending = model->TakePendingTool())
	{
		model->BuildMenus();
		// Straight into the slot: the tool is not made the last tool and not selected.
		model->SetActiveTool(pending->second, model->FindToolByIdentifier(pending->first));
	}
	for (auto &overlay : debugOverlays)
	{
		// An overlay owns a bit of the flags, so several can be shown together.
		if (debugFlags & overlay->bit)
		{
			overlay->Draw();
		}
	}
	if (scriptHost)
	{
		scriptHost->PollScriptManagerInstall();
		scriptHost->HandleEvent(TickEvent{});
	}
	model->Tick();
}

void GameController::Exit()
{
	if (scriptHost)
	{
		// Scripts hear of the closing while the view is still open.
		scriptHost->HandleEvent(CloseEvent{});
	}
	ui::Engine::Ref().CloseWindow(view);
	// This just marks the controller as finished; the view and the model live on until the
	// destructor runs.
	exited = true;
}

void GameController::Install()
{
	new ConfirmPrompt("Install Orvane", "Do you wish to install Orvane on this computer?\nThis allows you to open save files and saves directly from the website.", { [] {
		if (Platform::Install())
		{
			new InformationMessage("Success", "Installation completed", false);
		}
		else
		{
			new ErrorMessage("Could not install", "The installation did not complete due to an error");
		}
	}, nullptr });
}

void GameController::SetToolIndex(const ByteString &identifier, std::optional<int> index)
{
	if (scriptHost)
	{
		scriptHost->SetToolIndex(identifier, index);
	}
}

void GameController::LoadSave(std::unique_ptr<SaveInfo> save)
{
	model->SetSave(std::move(save), ShiftHeld());
}

void GameController::LoadSaveFile(std::unique_ptr<SaveFile> file)
{
	model->SetSaveFile(std::move(file), ShiftHeld());
}

void GameController::ClearSim()
{
	// The snapshot has to come first, while the world still holds what is about to be cleared.
	HistorySnapshot();
	model->SetSave(nullptr, false);
	model->ClearSimulation();
}

void GameController::ReloadSave()
{
	// An online save takes precedence over a file. Taking the object out of the model and setting
	// it again loads the same one anew, and with neither present no snapshot is made.
	if (model->GetSave() && model->GetSave()->GetGameSave())
	{
		HistorySnapshot();
		model->SetSave(model->TakeSave(), ShiftHeld());
	}
	else if (model->GetSaveFile() && model->GetSaveFile()->GetGameSave())
	{
		HistorySnapshot();
		model->SetSaveFile(model->TakeSaveFile(), ShiftHeld());
	}
}

void GameController::Vote(int direction)
{
	auto *save = model->GetSave();
	// Without a signed-in user or a save with a nonzero id, the vote is silently dropped.
	if (save && model->GetUser().UserID != 0 && save->id != 0)
	{
		model->SetVote(direction);
	}
}

void GameController::SetActiveMenu(int menu)
{
	model->SetActiveMenu(menu);
}

int GameController::GetNumMenus(bool onlyVisible) const
{
	auto menus = model->GetMenuList();
	if (!onlyVisible)
	{
		return int(menus.size());
	}
	return int(std::count_if(menus.begin(), menus.end(), [](const Menu *menu) { return menu->visible; }));
}

void GameController::SetActiveTool(int slot, Tool *tool)
{
	// The decoration menu has no separate tool for slot 2, so a choice made there goes to slot 0.
	if (model->GetActiveMenu() == SC_DECO && slot == 2)
	{
		slot = 0;
	}
	model->SetActiveTool(slot, tool);
	auto &settings = model->GetRenderSettings();
	// The flag is cleared and then worked out again from slots 0 to 2 once the new tool is in
	// place. Replacing one gravity wall tool thus keeps the zones shown while another slot still
	// holds it.
	settings.gravityZonesShown = false;
	// Slot 3 sets the element for replace mode, and the loop over the slots below does not look at
	// it.
	if (slot == 3 && tool)
	{
		model->GetSimulation().replaceModeElement = tool->id;
	}
	model->SetLastTool(tool);
	for (int i = 0; i < 3; i++)
	{
		Tool *active = model->GetActiveTool(i);
		if (active && active->identifier == "DEFAULT_WL_GRVTY")
		{
			settings.gravityZonesShown = true;
		}
	}
	if (tool)
	{
		tool->Select(slot);
	}
}

void GameController::SetActiveTool(int slot, const ByteString &identifier)
{
	// An unknown identifier leaves the slot and the last tool as they were.
	if (Tool *tool = model->FindToolByIdentifier(identifier))
	{
		SetActiveTool(slot, tool);
	}
}

void GameController::SetActiveColourPreset(int preset)
{
	// The model counts presets from 1 and uses 0 for none, so preset 2 is compared as 3. Choosing
	// the active preset a second time selects the drawing tool instead of changing the preset.
	if (std::size_t(preset + 1) == model->GetActiveColourPreset())
	{
		model->SetActiveTool(0, model->FindToolByIdentifier("DEFAULT_DECOR_SET"));
		view->NotifyColourActivePresetChanged(model.get());
	}
	else
	{
		// Tells the views of the new preset.
		model->SetActiveColourPreset(std::size_t(preset + 1));
	}
}

void GameController::SetColour(RGBA colour)
{
	model->SetDecoColour(colour);
	// Zero means that no preset is active, and then just the current colour changes. Otherwise
	// preset 3 is stored at index 2.
	if (auto active = model->GetActiveColourPreset())
	{
		model->SetColourPreset(active - 1, colour);
	}
}

void GameController::NotifyUpdateAvailable(Client *sender)
{
	auto update = sender->GetUpdateInfo();
	if (!update)
	{
		return;
	}
	String message;
	switch (update->channel)
	{
	case UpdateInfo::channelStable:
		message = "A new version is available - click here to update";
		break;
	case UpdateInfo::channelBeta:
		message = "A new beta is available - click here to update";
		break;
	case UpdateInfo::channelSnapshot:
		message = "A new mod update is available - click here to update";
		break;
	// A channel without a message of its own adds no notification.
	default:
		return;
	}
	// The notification keeps hold of this controller, so it must not outlive it.
	model->AddNotification(std::make_unique<UpdateNotification>(this, message));
}

void GameController::NotifyAuthUserChanged(Client *sender)
{
	model->SetUser(sender->GetAuthUser());
}

void GameController::NotifyNewNotification(Client *sender, ServerNotification notification)
{
	// A single notification travels as a list of one, so both callbacks share the same conversion.
	NotifyNewNotifications(sender, { std::move(notification) });
}

void GameController::NotifyNewNotifications(Client *, const std::vector<ServerNotification> &notifications)
{
	// The list is completed first and handed to the model in one call; an empty input still makes
	// that call.
	std::vector<std::unique_ptr<Notification>> added;
	for (auto &notification : notifications)
	{
		added.push_back(std::make_unique<LinkNotification>(notification.text, notification.link));
	}
	model->AddNotifications(std::move(added));
}
