// The game controller's openers of the other screens, the save windows and the updater.
#include "screens/game/GameController.h"
#include "client/Client.h"
#include "client/LocalSaveFile.h"
#include "client/save/GameSave.h"
#include "client/save/SaveAuthors.h"
#include "client/save/SaveFile.h"
#include "client/SaveInfo.h"
#include "interface/Engine.h"
#include "interface/ErrorMessage.h"
#include "screens/game/GameModel.h"
#include "screens/game/GameView.h"
#include "simulation/Simulation.h"
#include "simulation/tools/Tool.h"
#include <ctime>

// Opens the other screens through the makers in screens and takes their results back through
// callbacks. Screens whose result or state is needed later sit in owning slots, while pickers,
// browsers and save windows are started without one. Chosen saves come back to LoadSave or
// LoadSaveFile, with HistorySnapshot first when they come from search, preview or the local
// browser. The save windows start from CaptureWorld, which yields null once it has told the user.
// Many callbacks capture this, so the controller must outlive the screens that hold them.
void GameController::ShowScreen(ScreenController &screen)
{
	ui::Engine::Ref().ShowWindow(screen.GetView());
}

// The search screen is made on the first call and reused afterwards. The callback looks up
// searchController when it runs, by which time the slot has been filled.
void GameController::OpenSearch(const String &query)
{
	if (!searchController)
	{
		searchController = screens.search([this] {
			if (auto save = searchController->TakeLoadedSave())
			{
				HistorySnapshot();
				LoadSave(std::move(save));
			}
		});
	}
	// An empty query starts no search and just brings the screen up.
	if (!query.empty())
	{
		searchController->Search(query);
	}
	ShowScreen(*searchController);
}

// Runs as the preview's callback. The world is replaced only if the user asked to open the save
// and its data is there; the snapshot comes first so that undo can bring the old world back.
void GameController::FinishPreview()
{
	if (previewController->GetDoOpen())
	{
		if (auto save = previewController->GetSaveInfo())
		{
			HistorySnapshot();
			LoadSave(std::move(save));
		}
	}
}

void GameController::OpenSavePreview(int id, int date, SavePreviewType type)
{
	if (type == SavePreviewType::startupLink)
	{
		view->introFade.Restart(0);
	}
	// The assignment destroys any earlier preview, so pointers to it must not be kept across this
	// call.
	previewController = screens.preview(id, date, type, [this] { FinishPreview(); });
	ShowScreen(*previewController);
}

void GameController::OpenSavePreview()
{
	// Without a current save there is nothing to preview and the call does nothing.
	if (auto *save = model->GetSave())
	{
		OpenSavePreview(save->id, 0, SavePreviewType::preview);
	}
}

std::unique_ptr<GameSave> GameController::CaptureWorld()
{
	auto &sim = model->GetSimulation();
	// Shift inverts the pressure setting for this capture: setting on and shift held gives true !=
	// true, so pressure is left out.
	auto save = sim.CaptureSave(view->shiftHeld != model->GetIncludePressure(), Rect(0, 0, XRES, YRES));
	if (!save)
	{
		new ErrorMessage("Error", "Unable to build save.");
		return nullptr;
	}
	if (sim.paused)
	{
		save->paused = true;
	}
	return save;
}

// With asCurrent and a current file the save is written straight to that file's name; otherwise
// the save window opens, prefilled with the current names if there are any.
void GameController::OpenLocalSaveWindow(bool asCurrent)
{
	auto save = CaptureWorld();
	if (!save)
	{
		return;
	}
	auto file = std::make_unique<SaveFile>("");
	auto *current = model->GetSaveFile();
	if (current)
	{
		file->SetFileName(current->GetName());
		file->SetDisplayName(current->GetDisplayName());
	}
	if (asCurrent && current)
	{
		// Path and serialised data are taken now because the save and then the file are moved away
		// before the write needs them.
		ByteString path = file->GetName();
		auto serialised = SerialiseLocalSave(client, save.get(), path, std::int64_t(std::time(nullptr)));
		// The model takes the file before the write, so a failed write still leaves it
		// current.
		file->SetGameSave(std::move(save));
		LoadSaveFile(std::move(file));
		auto outcome = WriteLocalSave("Saves", path, serialised);
		if (outcome == LocalSaveOutcome::ok)
		{
			model->SetInfoTip("Saved Successfully");
		}
		else
		{
			new ErrorMessage("Error", LocalSaveErrorText(outcome));
		}
		return;
	}
	file->SetGameSave(std::move(save));
	screens.localSave(std::move(file), [this](std::unique_ptr<SaveFile> saved) { LoadSaveFile(std::move(saved)); });
}

void GameController::OpenSaveWindow()
{
	// UserID 0 means nobody is logged in.
	if (model->GetUser().UserID == 0)
	{
		new ErrorMessage("Error", "You need to login to upload saves.");
		return;
	}
	auto save = CaptureWorld();
	if (!save)
	{
		return;
	}
	std::unique_ptr<SaveInfo> info;
	if (auto *current = model->GetSave())
	{
		// A clone goes to the window, so the model's own save stays as it is until the upload
		// comes back through LoadSave.
		info = current->Clone();
	}
	else
	{
		info = std::make_unique<SaveInfo>(0, 0, 0, 0, 0, model->GetUser().Username, String());
	}
	info->SetGameSave(std::move(save));
	screens.serverSave(std::move(info), false, [this](std::unique_ptr<SaveInfo> uploaded) {
		// The uploaded save starts with one up vote, shown as the user's own.
		uploaded->ownVote = 1;
		uploaded->votesUp = 1;
		LoadSave(std::move(uploaded));
	});
}

void GameController::SaveAsCurrent()
{
	const User &user = model->GetUser();
	auto *current = model->GetSave();
	// Only a logged-in user whose name matches the save's may update it directly. Others who are
	// logged in get the upload window, and the rest get the login message.
	bool own = current && user.UserID != 0 && current->userName == user.Username;
	if (!own)
	{
		if (user.UserID != 0)
		{
			OpenSaveWindow();
		}
		else
		{
			new ErrorMessage("Error", "You need to login to upload saves.");
		}
		return;
	}
	auto save = CaptureWorld();
	if (!save)
	{
		return;
	}
	auto info = current->Clone();
	info->SetGameSave(std::move(save));
	screens.serverSave(std::move(info), true, [this](std::unique_ptr<SaveInfo> uploaded) { LoadSave(std::move(uploaded)); });
}

void GameController::OpenLocalBrowse()
{
	screens.fileBrowser("Saves/", [this](std::unique_ptr<SaveFile> file) {
		HistorySnapshot();
		LoadSaveFile(std::move(file));
	});
}

void GameController::LoadChosenStamp()
{
	// Taking the file moves it out of the browser; null means no stamp was chosen.
	auto file = stampBrowserController->TakeChosenFile();
	if (!file)
	{
		return;
	}
	if (!file->GetError().empty())
	{
		new ErrorMessage("Error loading stamp", file->GetError());
	}
	else if (stampBrowserController->GetMoveToFront())
	{
		client.MoveStampToFront(StringToUtf8(file->GetDisplayName()));
	}
	// This is reached after an error message too. A null save ends placing, as LoadStamp passes it
	// on to the model.
	LoadStamp(file->TakeGameSave());
}

void GameController::OpenStamps()
{
	// Any region selection is dropped before the browser opens.
	view->selectMode = GameView::SelectMode::none;
	stampBrowserController = screens.stampBrowser([this] { LoadChosenStamp(); });
	ShowScreen(*stampBrowserController);
}

void GameController::OpenTags()
{
	auto *save = model->GetSave();
	if (!save || save->id == 0)
	{
		new ErrorMessage("Error", "No save open");
		return;
	}
	// The old tags screen is destroyed before its successor is built, so the two never exist
	// together.
	tagsController.reset();
	tagsController = screens.tags(*save, [this] { view->NotifySaveChanged(model.get()); });
	ShowScreen(*tagsController);
}

void GameController::OpenOptions()
{
	auto options = screens.options(*model, [this] { model->UpdateQuickOptions(); });
	optionsController = std::move(options);
	ShowScreen(*optionsController);
}

void GameController::OpenColourPicker()
{
	OpenColourPicker(model->GetDecoColour(), [this](RGBA colour) { SetColour(colour); });
}

void GameController::OpenColourPicker(RGBA colour, std::function<void(RGBA)> done)
{
	screens.colourPicker(colour, std::move(done));
}

void GameController::OpenElementSearch()
{
	std::vector<Tool *> tools;
	// Empty tool slots are skipped. The model keeps ownership, so the raw pointers last only as
	// long as its tools do.
	for (auto &tool : model->GetTools())
	{
		if (tool)
		{
			tools.push_back(tool.get());
		}
	}
	screens.elementSearch(*this, std::move(tools));
}

void GameController::OpenRenderOptions()
{
	renderOptionsController = screens.renderOptions(model->GetSimulation(), model->GetRenderer(), model->GetRenderSettings(), [] {});
	ShowScreen(*renderOptionsController);
}

void GameController::OpenLogin()
{
	loginController = screens.login([] {});
	ShowScreen(*loginController);
}

void GameController::OpenProfile()
{
	screens.profile(client.GetAuthUser().Username);
}

void GameController::ShowConsole()
{
	// The console is made on first use and then kept, so later calls skip the check for a command
	// interface.
	if (!consoleController)
	{
		auto *commandInterface = scriptHost ? scriptHost->GetCommandInterface() : nullptr;
		// The program's script host always has an interpreter; a host without one (the
		// game screen's tests) has no console to open.
		if (!commandInterface)
		{
			return;
		}
		consoleController = screens.console(*commandInterface);
	}
	// An already active console is not shown a second time.
	if (ui::Engine::Ref().activeWindow != consoleController->GetView())
	{
		ShowScreen(*consoleController);
	}
}

void GameController::RunUpdater(UpdateInfo update)
{
	// Scripts get CLOSE and the view closes before the updater starts.
	Exit();
	screens.updater(std::move(update));
}
