// The game model's session user, current save, notifications and quick options.
#include "screens/game/GameModel.h"
#include "client/ClientServices.h"
#include "client/save/GameSave.h"
#include "client/save/SaveAuthors.h"
#include "client/save/SaveFile.h"
#include "client/SaveInfo.h"
#include "client/http/WriteRequests.h"
#include "interface/ErrorMessage.h"
#include "graphics/renderer/Renderer.h"
#include "screens/game/GameViewObserver.h"
#include "screens/game/Notification.h"
#include "screens/game/QuickOption.h"
#include "screens/game/QuickOptions.h"
#include "simulation/AirField.h"
#include <json/json.h>
#include <algorithm>
#include <ctime>

// Holds session state and passes changes on: a setter such as SetUser stores the new value first,
// then calls the observers, which can read it back from the model they are handed. SetSave and
// SetSaveFile exclude each other, as each empties the other's pointer; both load a game save they
// find through LoadIntoWorld and end in NotifySaveChanged. A vote is spread over calls: SetVote
// only marks it, and Tick, called repeatedly, starts the request and later takes its answer.
void GameModel::SetClient(ClientServices *newClient)
{
	client = newClient;
	if (client)
	{
		auto user = client->GetAuthUser();
		if (user.UserID != 0)
		{
			currentUser = user;
		}
	}
}

void GameModel::AddNotification(std::unique_ptr<Notification> notification)
{
	std::vector<std::unique_ptr<Notification>> added;
	added.push_back(std::move(notification));
	AddNotifications(std::move(added));
}

void GameModel::AddNotifications(std::vector<std::unique_ptr<Notification>> added)
{
	for (auto &notification : added)
	{
		notifications.push_back(std::move(notification));
	}
	for (auto *observer : observers)
	{
		observer->NotifyNotificationsChanged(this);
	}
}

// The match is by address; an unknown pointer removes nothing, yet the observers are called in
// both cases. After a match the caller's pointer dangles.
void GameModel::RemoveNotification(Notification *notification)
{
	auto it = std::find_if(notifications.begin(), notifications.end(), [notification](const auto &entry) { return entry.get() == notification; });
	if (it != notifications.end())
	{
		notifications.erase(it);
	}
	for (auto *observer : observers)
	{
		observer->NotifyNotificationsChanged(this);
	}
}

// Destroys the entries without telling the observers, unlike RemoveNotification.
void GameModel::ClearNotifications()
{
	notifications.clear();
}

void GameModel::AddQuickOption(std::unique_ptr<QuickOption> option)
{
	quickOptions.push_back(std::move(option));
	for (auto *observer : observers)
	{
		observer->NotifyQuickOptionsChanged(this);
	}
	UpdateQuickOptions();
}

void GameModel::ClearQuickOptions()
{
	quickOptions.clear();
}

void GameModel::BuildQuickOptionMenu(GameController *controller)
{
	quickOptions.clear();
	quickOptions.push_back(std::make_unique<SandEffectOption>(this));
	quickOptions.push_back(std::make_unique<GravityFieldOption>(this));
	quickOptions.push_back(std::make_unique<DecorationsOption>(this));
	quickOptions.push_back(std::make_unique<NewtonianGravityOption>(this));
	quickOptions.push_back(std::make_unique<AmbientHeatOption>(this));
	quickOptions.push_back(std::make_unique<ConsoleOption>(this, controller));
	for (auto *observer : observers)
	{
		observer->NotifyQuickOptionsChanged(this);
	}
	UpdateQuickOptions();
}

void GameModel::UpdateQuickOptions()
{
	for (auto &option : quickOptions)
	{
		option->Update();
	}
}

void GameModel::SetUser(User user)
{
	currentUser = std::move(user);
	for (auto *observer : observers)
	{
		observer->NotifyUserChanged(this);
	}
}

void GameModel::NotifySaveChanged()
{
	for (auto *observer : observers)
	{
		observer->NotifySaveChanged(this);
	}
	// Loading a save writes gravity, heat and other settings straight into the simulation, so the
	// options are updated after it.
	UpdateQuickOptions();
}

void GameModel::ApplySaveSettings(const GameSave &save)
{
	// A save can pause the game but not resume it: a paused game stays paused with a running save,
	// and a running one stops with a paused save.
	SetPaused(GetPaused() || save.paused);
	sim->gravityMode = save.gravityMode;
	sim->customGravityX = save.customGravityX;
	sim->customGravityY = save.customGravityY;
	sim->airField->airMode = save.airMode;
	sim->airField->ambientAirTemp = save.ambientAirTemp;
	sim->edgeMode = save.edgeMode;
	sim->legacyEnable = save.legacyEnable;
	sim->waterEEnabled = save.waterEEnabled;
	sim->aheat_enable = save.aheatEnable;
	sim->EnableNewtonianGravity(save.gravityEnable);
	sim->frameCount = save.frameCount;
	if (save.hasRngState)
	{
		sim->rng.SetState({ save.rngState.first, save.rngState.second });
	}
	else
	{
		// With no stored state the generator starts from the current second, so loads at different
		// seconds go different ways.
		sim->rng.SetState({ std::uint64_t(std::time(nullptr)), 614 });
	}
	sim->ensureDeterminism = save.ensureDeterminism;
}

void GameModel::LoadIntoWorld(const GameSave &save, bool invertIncludePressure)
{
	ApplySaveSettings(save);
	// Clearing resets the frame count and the determinism flag, and the paste's creation
	// callbacks draw from the generator: the world would not go on as the save left it.
	// What the save settings gave is put back once the save is in place.
	auto frameCount = sim->frameCount;
	auto rngState = sim->rng.GetState();
	bool ensureDeterminism = sim->ensureDeterminism;
	sim->ClearAll();
	if (view)
	{
		// A running render thread owns the renderer, so it has to be idle before the accumulation
		// is cleared. It draws from its own copy of the world, so ClearAll need not wait.
		view->WaitForRenderThread();
	}
	ren->ClearAccumulation();
	sim->PasteSave(save, !invertIncludePressure, Vec2<int>(0, 0));
	sim->frameCount = frameCount;
	sim->rng.SetState(rngState);
	sim->ensureDeterminism = ensureDeterminism;
	GiveBackWorldZeroPages();
}

namespace
{
	// The record of an online save whose own record is empty.
	Json::Value SaveAuthorRecord(const SaveInfo &info)
	{
		Json::Value record = NewAuthorRecord("save", info.userName, std::uint64_t(info.updatedDate), StringToUtf8(info.title));
		record["id"] = info.id;
		record["description"] = StringToUtf8(info.description);
		record["published"] = int(info.published);
		return record;
	}
}

void GameModel::SetSave(std::unique_ptr<SaveInfo> save, bool invertIncludePressure)
{
	currentSave = std::move(save);
	voteDirection = 0;
	votePending = false;
	voteRequest.reset();
	currentFile.reset();
	if (currentSave && currentSave->GetGameSave())
	{
		// Taken out to edit its author record and handed back below; until then currentSave has no
		// game save.
		auto gameSave = currentSave->TakeGameSave();
		LoadIntoWorld(*gameSave, invertIncludePressure);
		auto &authors = gameSave->authors;
		if (authors.isObject() && !authors.empty())
		{
			static const char idKey[] = "id";
			const Json::Value *id = authors.find(idKey, idKey + 2);
			// A missing id, 0 or -1 counts as unset: a record with id 0 in save 42 gets 42, while
			// 17 or an id that is not an integer stays.
			bool unset = !id || (id->isInt64() && (id->asInt64() == 0 || id->asInt64() == -1));
			if (unset)
			{
				authors["id"] = currentSave->id;
			}
		}
		else if (!authors.isArray() || authors.empty())
		{
			// Reached by null, an empty object or an empty array; a filled array is kept as it is.
			authors = SaveAuthorRecord(*currentSave);
		}
		if (client)
		{
			client->SetAuthorInfo(authors);
		}
		currentSave->SetGameSave(std::move(gameSave));
	}
	NotifySaveChanged();
}

// Unlike SetSave, this passes the author record on as stored, without filling in an id or building
// a record.
void GameModel::SetSaveFile(std::unique_ptr<SaveFile> file, bool invertIncludePressure)
{
	currentFile = std::move(file);
	currentSave.reset();
	voteDirection = 0;
	votePending = false;
	voteRequest.reset();
	if (currentFile && currentFile->GetGameSave())
	{
		auto &gameSave = *currentFile->GetGameSave();
		LoadIntoWorld(gameSave, invertIncludePressure);
		if (client)
		{
			client->SetAuthorInfo(gameSave.authors);
		}
	}
	NotifySaveChanged();
}

// The move leaves currentSave null, so the vote is dropped with it: Tick relies on a running
// request having a save.
std::unique_ptr<SaveInfo> GameModel::TakeSave()
{
	voteDirection = 0;
	votePending = false;
	voteRequest.reset();
	return std::move(currentSave);
}

std::unique_ptr<SaveFile> GameModel::TakeSaveFile()
{
	return std::move(currentFile);
}

// Ignored without an online save or a signed-in user. Calls before the next Tick overwrite each
// other: 1 and then -1 sends only -1.
void GameModel::SetVote(int direction)
{
	if (currentSave && currentSave->id != 0 && currentUser.UserID != 0)
	{
		voteDirection = direction;
		votePending = true;
	}
}

void GameModel::Tick()
{
	if (voteRequest && voteRequest->CheckDone())
	{
		try
		{
			auto [status, body] = voteRequest->Request::Finish();
			http::HandleResponse(body, status, http::responseOk);
			// The request's own direction is stored, because voteDirection may already hold a
			// newer vote. A throw above skips this and keeps the old ownVote.
			currentSave->ownVote = voteRequest->Direction();
			for (auto *observer : observers)
			{
				observer->NotifySaveChanged(this);
			}
		}
		catch (const http::RequestError &error)
		{
			new ErrorMessage("Error while voting", StringFromUtf8(error.what()));
		}
		// Dropped after success and failure alike, so a vote that waited behind it can start in
		// this same Tick.
		voteRequest.reset();
	}
	if (!voteRequest && votePending)
	{
		if (currentSave)
		{
			voteRequest = std::make_unique<VoteRequest>(currentSave->id, voteDirection);
			voteRequest->Start();
		}
		votePending = false;
	}
}
