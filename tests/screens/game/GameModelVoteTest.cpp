// Votes on the current online save, sent by the model's tick to the loopback server's save
// protocol.
#include "GameScreenTestSupport.h"
#include "client/SaveInfo.h"
#include "client/http/ServerAccess.h"
#include "interface/ErrorMessage.h"
#include "support/LoopbackServer.h"
#include <chrono>
#include <thread>

using namespace game_test;

namespace
{
	// Runs the real request path against a loopback server: SetVote notes a vote, a tick sends it,
	// and a later tick takes the answer.
	class GameModelVoteTest : public GameScreenTest
	{
	protected:
		void SetUp() override
		{
			GameScreenTest::SetUp();
			unsetenv("DBUS_SESSION_BUS_ADDRESS");
			// Without a bus address a D-Bus client may look for its socket in this folder, so it
			// is pointed at the test's own.
			setenv("XDG_RUNTIME_DIR", directory.Path().c_str(), 1);
			server = loopback::RequireServer();
			if (!server)
			{
				return;
			}
			manager = RequestManager::Create("", server->caFile, "", false);
		}

		void TearDown() override
		{
			// The screen goes first, since its model may still hold a request that runs on the
			// manager.
			GameScreenTest::TearDown();
			manager.reset();
		}

		// Logged in, the servers under the token, a save with id 1234 current.
		void StartWithSave(const ByteString &token)
		{
			this->token = token;
			// The token is part of the main server's address, so what the model sends lands under
			// it and Arrived can ask for just that.
			auto base = server->Url("/vlx/" + token);
			auto prefsText = R"({"User": {"ID": 42, "Username": "Alice", "SessionID": "sid", "SessionKey": "key", "Elevation": "None"}, "Server": {"Main": ")" +
				base + "\"}}";
			Start(prefsText.c_str());
			Model().SetSave(std::make_unique<SaveInfo>(1234, 0, 0, 0, 0, 0, "Bob", "Castle", "", true, std::list<ByteString>{}), false);
		}

		Json::Value Arrived()
		{
			Request request(server->Url("/arrived/" + token));
			request.Start();
			EXPECT_TRUE(loopback::WaitDone(request));
			return http::ParseJson(request.Finish().second);
		}

		// Ticks the model until the vote in flight is taken.
		void TickUntilTaken()
		{
			// The server notes a request before its answer is back at the model. So this waits up
			// to 20 seconds for the arrival, then 100 ms for the answer, and ticks once more to
			// take it.
			auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
			do
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(5));
				Model().Tick();
			} while (Arrived().size() == 0 && std::chrono::steady_clock::now() < end);
			std::this_thread::sleep_for(std::chrono::milliseconds(100));
			Model().Tick();
		}

		const loopback::Server *server = nullptr;
		std::unique_ptr<RequestManager> manager;
		ByteString token;
	};

	ByteString ActionOf(const Json::Value &arrived)
	{
		for (auto &part : arrived["form"])
		{
			if (part["name"].asString() == "Action")
			{
				return part["text"].asString();
			}
		}
		return "";
	}
}

TEST_F(GameModelVoteTest, TwoVotesBeforeATickSendTheLastAndSetTheOwnVote)
{
	StartWithSave("vote-last");
	Model().SetVote(1);
	Model().SetVote(-1);
	Model().Tick();
	// Pending means not yet sent; the tick has turned the vote into a request.
	EXPECT_FALSE(Model().GetVotePending());
	TickUntilTaken();
	auto arrived = Arrived();
	// The first vote was overwritten before the tick, so a single request arrives.
	ASSERT_EQ(arrived.size(), 1u);
	EXPECT_EQ(arrived[0]["target"].asString(), "/Vote.api");
	EXPECT_EQ(ActionOf(arrived[0]), "Down");
	EXPECT_EQ(Model().GetSave()->ownVote, -1);
}

TEST_F(GameModelVoteTest, ARefusalShowsTheErrorAndKeepsTheOwnVote)
{
	StartWithSave("refuse-vote");
	Model().SetVote(1);
	Model().Tick();
	TickUntilTaken();
	EXPECT_EQ(Model().GetSave()->ownVote, 0);
	auto *message = dynamic_cast<ErrorMessage *>(engine.activeWindow);
	ASSERT_NE(message, nullptr);
	EXPECT_EQ(LabelTexts(message), (std::vector<String>{ "Error while voting", "Refused by the test server" }));
	// Closed before it is deleted, as the engine still refers to the window.
	engine.CloseWindow(message);
	delete message;
}

TEST_F(GameModelVoteTest, AnotherCurrentSaveDropsTheVoteInFlight)
{
	StartWithSave("vote-dropped");
	Model().SetVote(1);
	Model().Tick();
	Model().SetSave(std::make_unique<SaveInfo>(99, 0, 0, 0, 0, 0, "Bob", "Other", "", true, std::list<ByteString>{}), false);
	// The dropped request may never reach the server: tick for a while instead.
	for (int i = 0; i < 30; i++)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
		Model().Tick();
	}
	EXPECT_EQ(Model().GetSave()->id, 99);
	// An answer applied to the wrong save would show here as 1.
	EXPECT_EQ(Model().GetSave()->ownVote, 0);
	EXPECT_EQ(dynamic_cast<ErrorMessage *>(engine.activeWindow), nullptr);
}
