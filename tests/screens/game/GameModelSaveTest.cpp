/*
 * Opens saves in the game model, both online ones and files, and checks what reaches the world,
 * the client and the model's own state. A recording client supplies the logged-in user and keeps
 * the last author record it was given. WorldSave captures a small separate world, and Online wraps
 * such a save in a listing with fixed details. The other tests cover votes, quick options and
 * notifications, which hang on the same model.
 */
#include "GameModelTestSupport.h"
#include "client/ClientServices.h"
#include "client/save/GameSave.h"
#include "client/save/SaveFile.h"
#include "client/SaveInfo.h"
#include "screens/game/Notification.h"
#include "screens/game/QuickOption.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Snapshot.h"
#include <json/json.h>

namespace
{
	// The user can be changed between calls, and authors holds just the latest record, so a test
	// reads it right after the call it checks.
	class RecordingClient : public ClientServices
	{
	public:
		User GetAuthUser() const override
		{
			return user;
		}

		void SetAuthorInfo(const Json::Value &record) override
		{
			authors = record;
		}

		User user{ 0, "" };
		Json::Value authors;
	};

	class CountingOption : public QuickOption
	{
	public:
		explicit CountingOption(GameModel *model) : QuickOption("X", "Counting", model)
		{
		}
	};

	// The option takes over its listener, so the count lives in the test and is reached by
	// reference.
	class CountingListener : public QuickOptionListener
	{
	public:
		explicit CountingListener(int &calls) : calls(calls)
		{
		}

		void OnValueChanged(QuickOption *) override
		{
			calls++;
		}

		int &calls;
	};

	class GameModelSaveTest : public GameModelTest
	{
	protected:
		// The client is attached after the model is built, so a user that should be taken up has
		// to be set on the client before this call.
		GameModel &MakeModelWithClient()
		{
			MakeModel();
			model->SetClient(&client);
			return *model;
		}

		// A world of a few particles captured as a save.
		std::unique_ptr<GameSave> WorldSave()
		{
			// A world of its own keeps the model's untouched until the save is opened. Its two
			// particles are the count checked after loading.
			auto source = std::make_unique<Simulation>();
			source->CreateParticle(-1, 50, 50, PT_DUST, -1);
			source->CreateParticle(-1, 60, 50, PT_WATR, -1);
			return source->CaptureSave(false, Rect(0, 0, XRES, YRES));
		}

		// The listing test depends on these values: 20 comes back as the record's date, and true
		// as published 1.
		std::unique_ptr<SaveInfo> Online(int id, std::unique_ptr<GameSave> save)
		{
			auto info = std::make_unique<SaveInfo>(id, 10, 20, 1, 2, 0, "author", "Title", "About it", true, std::list<ByteString>{});
			info->SetGameSave(std::move(save));
			return info;
		}

		RecordingClient client;
	};
}

TEST_F(GameModelSaveTest, SettingAClientTakesALoggedInUser)
{
	client.user = User(7, "someone");
	MakeModelWithClient();
	EXPECT_EQ(model->GetUser().UserID, 7);
	// A client without a login (id 0) does not log out the user the model already has.
	client.user = User(0, "");
	model->SetClient(&client);
	EXPECT_EQ(model->GetUser().UserID, 7);
}

// An id that is missing, zero or negative is replaced by the listing's 555. A positive number or a
// text is kept, even though it differs from the listing.
TEST_F(GameModelSaveTest, AuthorRecordIdOfAnOnlineSave)
{
	MakeModelWithClient();
	struct Case
	{
		const char *record;
		Json::Value expectedId;
	};
	const Case cases[] = {
		{ R"({"type":"save","id":0})", 555 },
		{ R"({"type":"save","id":-1})", 555 },
		{ R"({"type":"save"})", 555 },
		{ R"({"type":"save","id":12345})", 12345 },
		{ R"({"type":"save","id":"text"})", "text" },
	};
	for (auto &c : cases)
	{
		auto save = WorldSave();
		Json::Reader().parse(c.record, save->authors);
		model->SetSave(Online(555, std::move(save)), false);
		EXPECT_EQ(client.authors["id"], c.expectedId) << c.record;
		// The save has to carry the same corrected record as the one handed to the client.
		EXPECT_EQ(model->GetSave()->GetGameSave()->authors["id"], c.expectedId) << c.record;
	}
	// An empty record is filled from the save's listing.
	auto save = WorldSave();
	model->SetSave(Online(556, std::move(save)), false);
	EXPECT_EQ(client.authors["type"], "save");
	EXPECT_EQ(client.authors["id"], 556);
	EXPECT_EQ(client.authors["username"], "author");
	EXPECT_EQ(client.authors["title"], "Title");
	EXPECT_EQ(client.authors["description"], "About it");
	EXPECT_EQ(client.authors["published"], 1);
	EXPECT_EQ(client.authors["date"].asUInt64(), 20u);
}

TEST_F(GameModelSaveTest, APausedSavePausesAndAnUnpausedOneNeverResumes)
{
	MakeModelWithClient();
	auto paused = WorldSave();
	paused->paused = true;
	model->SetSave(Online(1, std::move(paused)), false);
	EXPECT_TRUE(model->GetPaused());
	// This save is not paused, yet the model stays paused: loading can pause the game but leaves
	// resuming to the player.
	model->SetSave(Online(2, WorldSave()), false);
	EXPECT_TRUE(model->GetPaused());
	model->SetPaused(false);
	model->SetSave(Online(3, WorldSave()), false);
	EXPECT_FALSE(model->GetPaused());
	// Three saves of two particles were opened one after another; a count of 2 shows that each
	// replaces the world and does not add to it.
	EXPECT_EQ(model->GetSimulation().partCount, 2);
}

TEST_F(GameModelSaveTest, ASaveWithoutGeneratorStateGetsAFreshOne)
{
	MakeModelWithClient();
	auto save = WorldSave();
	save->hasRngState = false;
	model->SetSave(Online(1, std::move(save)), false);
	// Just the second word of the generator's state is compared, so the check holds whatever the
	// first one is.
	EXPECT_EQ(model->GetSimulation().rng.GetState()[1], 614u);
	auto seeded = WorldSave();
	seeded->hasRngState = true;
	seeded->rngState = { 11, 22 };
	seeded->frameCount = 99;
	model->SetSave(Online(1, std::move(seeded)), false);
	EXPECT_EQ(model->GetSimulation().frameCount, 99u);
}

// A world with determinism on, saved and opened in a fresh model, goes on exactly as the
// world it was saved from.
TEST_F(GameModelSaveTest, ADeterministicSaveReplays)
{
	auto owned = std::make_unique<Simulation>();
	Simulation &original = *owned;
	// A known generator state and frame count make the two worlds comparable from the start.
	original.rng.SetState({ 0xABCDEF, 0x123456 });
	original.ensureDeterminism = true;
	// Made in the order a save lists its particles, row by row, so that the opened world
	// holds them in the same slots.
	for (int type : { PT_DUST, PT_SAND, PT_WATR })
	{
		for (int x = 100; x < 140; x++)
		{
			original.CreateParticle(-1, x, type == PT_DUST ? 100 : type == PT_SAND ? 120 : 140, type, -1);
		}
	}
	// Saves keep whole degrees.
	for (int i = 0; i <= original.lastActiveIndex; i++)
	{
		original.parts[i].temp = 300.15f;
	}
	original.frameCount = 500;
	auto save = original.CaptureSave(true, Rect(0, 0, XRES, YRES));
	ASSERT_TRUE(save);
	ASSERT_TRUE(save->ensureDeterminism);
	// Through the file format, as an opened save would come.
	auto bytes = save->Serialise().second;
	// A world that has just been pasted or restored checks its stacking first; so does the
	// opened one.
	original.forceStackingCheck = true;
	auto file = std::make_unique<SaveFile>("replay.cps");
	file->SetGameSave(std::make_unique<GameSave>(bytes));

	MakeModelWithClient();
	model->SetSaveFile(std::move(file), false);
	auto &opened = model->GetSimulation();
	EXPECT_EQ(opened.frameCount, 500u);
	EXPECT_TRUE(opened.ensureDeterminism);
	EXPECT_EQ(opened.rng.GetState(), original.rng.GetState());
	// Comparing before any frame runs separates a loading difference from one that arises while
	// stepping.
	EXPECT_EQ(opened.CreateSnapshot()->Hash(), original.CreateSnapshot()->Hash());
	for (int frame = 0; frame < 60; frame++)
	{
		// The original steps its simulation directly while the opened world goes through the
		// model, so the model's frame driver must not disturb the outcome either.
		original.UpdateUpTo(MAX_PARTS, nullptr);
		model->UpdateUpTo(MAX_PARTS);
	}
	EXPECT_EQ(opened.frameCount, original.frameCount);
	EXPECT_EQ(opened.CreateSnapshot()->Hash(), original.CreateSnapshot()->Hash());
}

TEST_F(GameModelSaveTest, ASaveFileDropsTheOnlineSaveAndItsVote)
{
	client.user = User(7, "voter");
	MakeModelWithClient();
	model->SetSave(Online(12, WorldSave()), false);
	model->SetVote(1);
	// A second vote replaces the one still waiting, so the direction ends at -1.
	model->SetVote(-1);
	EXPECT_TRUE(model->GetVotePending());
	EXPECT_EQ(model->GetVoteDirection(), -1);
	auto file = std::make_unique<SaveFile>("x.cps");
	file->SetGameSave(WorldSave());
	model->SetSaveFile(std::move(file), false);
	EXPECT_EQ(model->GetSave(), nullptr);
	EXPECT_FALSE(model->GetVotePending());
	// Without an online save, or on one without an id, nothing is queued.
	model->SetVote(1);
	EXPECT_FALSE(model->GetVotePending());
	model->SetSave(Online(0, WorldSave()), false);
	model->SetVote(1);
	EXPECT_FALSE(model->GetVotePending());
	// It works the other way round too: opening an online save lets go of the file opened before.
	EXPECT_EQ(model->GetSaveFile(), nullptr);
}

// The client's user has id 0 here, so the first vote is dropped. It is not kept for later: after
// the login the vote has to be cast again.
TEST_F(GameModelSaveTest, VotesNeedALoggedInUser)
{
	MakeModelWithClient();
	model->SetSave(Online(12, WorldSave()), false);
	model->SetVote(1);
	EXPECT_FALSE(model->GetVotePending());
	model->SetUser(User(3, "me"));
	model->SetVote(1);
	EXPECT_TRUE(model->GetVotePending());
}

TEST_F(GameModelSaveTest, ClearingTheWorldAndTheDecorationsUpdateTheQuickOptions)
{
	MakeModelWithClient();
	int calls = 0;
	auto option = std::make_unique<CountingOption>(model.get());
	option->AddListener(std::make_unique<CountingListener>(calls));
	model->AddQuickOption(std::move(option));
	// Adding the option already tells its listener once, so the counts below start from 1.
	EXPECT_EQ(calls, 1);
	model->ClearSimulation();
	EXPECT_EQ(calls, 2);
	model->SetDecorationsEnabled(false);
	EXPECT_EQ(calls, 3);
	// Decorations are already off, so the repeated call changes nothing and the count stays at 3.
	model->SetDecorationsEnabled(false);
	EXPECT_EQ(calls, 3);
	model->GetQuickOptions()[0]->Perform();
	EXPECT_EQ(calls, 4);
}

TEST_F(GameModelSaveTest, NotificationsAreOwnedByTheList)
{
	MakeModelWithClient();
	model->AddNotification(std::make_unique<Notification>("one"));
	model->AddNotification(std::make_unique<Notification>("two"));
	Notification *first = model->GetNotifications()[0].get();
	// This one lives on the stack and was never handed over, so removal has to look for the
	// pointer in the list and leave an unknown one alone.
	Notification stranger("not in the list");
	model->RemoveNotification(&stranger);
	EXPECT_EQ(model->GetNotifications().size(), 2u);
	// The list owns the notification, so the pointer must not be used after this; the check looks
	// at the one that remains.
	model->RemoveNotification(first);
	ASSERT_EQ(model->GetNotifications().size(), 1u);
	EXPECT_EQ(model->GetNotifications()[0]->message, String("two"));
}
