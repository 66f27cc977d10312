// Every request class, the start-up round and a login's life against the loopback server's
// save protocol.
#include "SaveServerTestSupport.h"
#include "client/save/GameSave.h"
#include "client/SaveInfo.h"
#include "client/http/ReadRequests.h"
#include "client/http/StartupRequest.h"
#include "client/http/WriteRequests.h"
#include "common/Task.h"
#include "graphics/VideoBuffer.h"
#include "http/RequestTestSupport.h"

using http_test::RequestErrorOf;

namespace
{
	// A fragment of the preferences, with a trailing comma so that more settings can follow it.
	// The space and the & in the credentials make escaping visible: in a web address the key has
	// to appear as key%2642.
	constexpr const char *loggedIn = R"("User": {"ID": 42, "Username": "Alice", "SessionID": "sid 42", "SessionKey": "key&42", "Elevation": "Mod"}, )";

	// Keeps the calls of its hooks in one list, so that the order between different kinds can be
	// checked. The user and the message are read from the client during the call and show its
	// state at that moment.
	struct RecordingListener : public ClientListener
	{
		std::vector<ByteString> calls;
		void NotifyUpdateAvailable(Client *) override
		{
			calls.push_back("update");
		}
		void NotifyAuthUserChanged(Client *client) override
		{
			calls.push_back("user " + std::to_string(client->GetAuthUser().UserID));
		}
		void NotifyMessageOfTheDay(Client *client) override
		{
			calls.push_back("motd " + StringToUtf8(client->GetMessageOfTheDay()));
		}
		void NotifyNewNotification(Client *, ServerNotification notification) override
		{
			calls.push_back("note " + StringToUtf8(notification.text));
		}
	};

	// The upload as the immediate upload form runs it: built and waited for on a task.
	class UploadTask : public Task
	{
	public:
		// Keeps a reference and not a copy, so the SaveInfo must outlive the task.
		explicit UploadTask(const SaveInfo &newInfo) : info(newInfo)
		{
		}

		int id = 0;
		std::string error;

	protected:
		// Finish throws a RequestError when the upload fails. It is caught here, so the caller
		// learns of it through the text in error and the false result, not through an exception.
		bool doWork() override
		{
			UploadSaveRequest request(info);
			request.Start();
			request.Wait();
			try
			{
				id = request.Finish();
			}
			catch (const http::RequestError &e)
			{
				error = e.what();
				return false;
			}
			return true;
		}

	private:
		const SaveInfo &info;
	};
}

TEST_F(SaveServerTest, ReadingRequestsSendWhatTheProtocolNeedsAndReadTheReplies)
{
	StartOnline(loggedIn);
	SearchSavesRequest search(0, 20, "dust", 0, 1, 2);
	auto page = Run(search).Finish();
	EXPECT_EQ(page.first, 1);
	ASSERT_EQ(page.second.size(), 1u);
	EXPECT_EQ(page.second[0]->title, "Sand castle");
	EXPECT_TRUE(page.second[0]->published);

	SearchTagsRequest tags(0, 24, "du");
	EXPECT_EQ(Run(tags).Finish(), (std::vector<std::pair<ByteString, int>>{ { "dust", 3 } }));

	SaveInfoRequest info(1234, 0);
	auto save = Run(info).Finish();
	EXPECT_EQ(save->ownVote, 1);
	EXPECT_EQ(save->views, 77);

	SaveDataRequest data(1234, 0);
	auto [status, body] = Run(data).Finish();
	EXPECT_EQ(status, 200);
	EXPECT_EQ(body, "save bytes");

	ThumbnailRequest thumbnail(1234, 0, Vec2<int>(2, 2));
	auto picture = Run(thumbnail).Finish();
	ASSERT_EQ(picture->Size(), Vec2<int>(2, 2));
	// The half-transparent green pixel comes out over black: half as bright.
	auto green = (picture->Data()[1] >> 8) & 0xFF;
	// Half of 255 is about 0x80, and the tolerance of 0x18 accepts 104 to 152, which leaves room
	// for rounding.
	EXPECT_NEAR(int(green), 0x80, 0x18);

	CommentsRequest comments(1234, 0, 20);
	auto list = Run(comments).Finish();
	ASSERT_EQ(list.size(), 1u);
	EXPECT_EQ(list[0].authorElevation, UserElevation::Mod);

	UserInfoRequest user("Alice B");
	auto profile = Run(user).Finish();
	EXPECT_EQ(profile.username, "Alice B");
	EXPECT_EQ(profile.reputation, 3);

	auto arrived = Arrived();
	ASSERT_EQ(arrived.size(), 7u);
	// The sort order travels inside the search text: "dust" goes out as "dust sort:date", escaped
	// to dust%20sort%3Adate, while the category has a parameter of its own.
	std::vector<std::pair<ByteString, ByteString>> expected = {
		{ "GET", "/Browse.json?Start=0&Count=20&Category=Favourites&Search_Query=dust%20sort%3Adate" },
		{ "GET", "/Browse/Tags.json?Start=0&Count=24&Search_Query=du" },
		{ "GET", "/Browse/View.json?ID=1234" },
		{ "GET", "/1234.cps" },
		{ "GET", "/1234_small.png" },
		{ "GET", "/Browse/Comments.json?ID=1234&Start=0&Count=20" },
		{ "GET", "/User.json?Name=Alice%20B" },
	};
	// Which requests identify the user: the search and the save's details.
	std::vector<ByteString> sessions = { "sid 42", "(none)", "sid 42", "(none)", "(none)", "(none)", "(none)" };
	for (Json::ArrayIndex i = 0; i < arrived.size(); i++)
	{
		EXPECT_EQ(arrived[i]["method"].asString(), expected[i].first);
		EXPECT_EQ(arrived[i]["target"].asString(), expected[i].second);
		// The text "(none)" stands for a header that was not sent, so this also checks which
		// requests leave the session out.
		EXPECT_EQ(HeaderOf(arrived[i], "X-Auth-Session-Key"), sessions[i]) << expected[i].second;
	}
}

TEST_F(SaveServerTest, WritingRequestsSendTheirFormsAndKeysInOrder)
{
	StartOnline(loggedIn);
	VoteRequest vote(1234, -1);
	// The qualified call picks the base class's Finish, which hands over the plain status and
	// body; HandleResponse then judges them and throws if the vote was refused.
	auto [voteStatus, voteBody] = Run(vote).Request::Finish();
	EXPECT_NO_THROW(http::HandleResponse(voteBody, voteStatus, http::responseOk));

	SaveInfo upload(0, 0, 0, 0, 0, "Alice", "Castle");
	upload.description = "Tall";
	upload.published = true;
	upload.SetGameSave(std::make_unique<GameSave>(Vec2<int>(4, 4)));
	UploadSaveRequest uploadRequest(upload);
	// The save goes out with id 0, as a new one, and the reply brings the id the server gave it.
	EXPECT_EQ(Run(uploadRequest).Finish(), 4321);

	PublishSaveRequest publish(1234);
	// FinishNoResult throws when the server refuses, so not throwing is the check that the request
	// was accepted.
	EXPECT_NO_THROW(Run(publish).FinishNoResult());
	UnpublishSaveRequest unpublish(1234);
	EXPECT_NO_THROW(Run(unpublish).FinishNoResult());
	DeleteSaveRequest remove(1234);
	EXPECT_NO_THROW(Run(remove).FinishNoResult());
	ReportSaveRequest report(1234, "Stolen");
	EXPECT_NO_THROW(Run(report).FinishNoResult());
	FavouriteSaveRequest favourite(1234, false);
	EXPECT_NO_THROW(Run(favourite).FinishNoResult());
	AddCommentRequest comment(1234, "Nice");
	EXPECT_NO_THROW(Run(comment).FinishNoResult());
	EditTagRequest tag(true, 1234, "wet sand");
	EXPECT_EQ(Run(tag).Finish(), (std::list<ByteString>{ "alpha", "wet sand" }));
	UserInfo info;
	info.location = "Here";
	info.biography = "Builder";
	UpdateProfileRequest profile(info);
	EXPECT_NO_THROW(Run(profile).FinishNoResult());

	auto arrived = Arrived();
	struct Expected
	{
		const char *method;
		const char *target;
		const char *form;
	};
	// The key's place differs: in the form for votes and comments, in the address for publishing,
	// deleting, reporting, favourites and tags, and nowhere for the profile. Form fields hold it
	// as key&42, addresses as key%2642. The upload's form is left empty here and checked by its
	// parts below.
	std::vector<Expected> expected = {
		{ "POST", "/Vote.api", "ID=1234;Action=Down;Key=key&42;" },
		{ "POST", "/Save.api", "" },
		{ "POST", "/Browse/View.json?ID=1234&Key=key%2642", "ActionPublish=public;" },
		{ "GET", "/Browse/Delete.json?ID=1234&Mode=Unpublish&Key=key%2642", "" },
		{ "GET", "/Browse/Delete.json?ID=1234&Mode=Delete&Key=key%2642", "" },
		{ "POST", "/Browse/Report.json?ID=1234&Key=key%2642", "Reason=Stolen;" },
		{ "GET", "/Browse/Favourite.json?ID=1234&Key=key%2642&Mode=Remove", "" },
		{ "POST", "/Browse/Comments.json?ID=1234", "Comment=Nice;Key=key&42;" },
		{ "GET", "/Browse/EditTag.json?Op=add&ID=1234&Tag=wet%20sand&Key=key%2642", "" },
		{ "POST", "/Profile.json", "Location=Here;Biography=Builder;" },
	};
	ASSERT_EQ(arrived.size(), expected.size());
	for (Json::ArrayIndex i = 0; i < arrived.size(); i++)
	{
		EXPECT_EQ(arrived[i]["method"].asString(), expected[i].method);
		EXPECT_EQ(arrived[i]["target"].asString(), expected[i].target);
		if (i != 1)
		{
			EXPECT_EQ(FormOf(arrived[i]), expected[i].form) << expected[i].target;
		}
		EXPECT_EQ(HeaderOf(arrived[i], "X-Auth-User-Id"), "42") << expected[i].target;
		EXPECT_EQ(HeaderOf(arrived[i], "X-Auth-Session-Key"), "sid 42") << expected[i].target;
	}
	auto &uploadForm = arrived[1]["form"];
	ASSERT_EQ(uploadForm.size(), 5u);
	std::vector<ByteString> names;
	for (auto &part : uploadForm)
	{
		names.push_back(part["name"].asString());
	}
	EXPECT_EQ(names, (std::vector<ByteString>{ "Name", "Description", "Data", "Publish", "Key" }));
	EXPECT_EQ(uploadForm[2]["filename"].asString(), "save.bin");
	EXPECT_EQ(uploadForm[3]["text"].asString(), "Public");
}

TEST_F(SaveServerTest, RefusalsCarryTheServersText)
{
	// The token is part of the addresses the client uses, so the prefix must be there before
	// StartOnline; it makes the test server refuse.
	token = "refuse-" + token;
	StartOnline(loggedIn);
	DeleteSaveRequest remove(1234);
	EXPECT_EQ(RequestErrorOf([&] { Run(remove).FinishNoResult(); }), "Refused by the test server");
	VoteRequest vote(1234, 1);
	auto reply = Run(vote).Request::Finish();
	// The raw reply does not throw by itself; the refusal comes out in HandleResponse.
	EXPECT_EQ(RequestErrorOf([&] { http::HandleResponse(reply.second, reply.first, http::responseOk); }), "Refused by the test server");
	LoginRequest login("Alice", "wrong");
	EXPECT_EQ(RequestErrorOf([&] { Run(login).Finish(); }), "Wrong password");
}

TEST_F(SaveServerTest, AStartupRoundTakesBothServersReplies)
{
	StartOnline(loggedIn);
	RecordingListener listener;
	client->AddListener(&listener);
	client->BeginStartupRequest();
	// Status and message change within BeginStartupRequest, before the first Tick.
	EXPECT_EQ(client->GetStartupRequestStatus(), StartupRequestStatus::inProgress);
	EXPECT_EQ(client->GetMessageOfTheDay(), "Fetching the message of the day...");
	ASSERT_TRUE(TickUntilDone());
	EXPECT_EQ(client->GetStartupRequestStatus(), StartupRequestStatus::succeeded);
	EXPECT_EQ(client->GetMessageOfTheDay(), "Update says hello");
	auto notes = client->GetServerNotifications();
	ASSERT_EQ(notes.size(), 2u);
	auto update = client->GetUpdateInfo();
	ASSERT_TRUE(update);
	EXPECT_EQ(update->file, server->Url("/vlx/" + token + "/VLX/Download/vorlix-9.bin"));
	// Counted instead of comparing the whole list, because the two replies may arrive in either
	// order.
	EXPECT_EQ(std::count(listener.calls.begin(), listener.calls.end(), "update"), 1);
	// The session held: still logged in.
	EXPECT_EQ(client->GetAuthUser().UserID, 42);
	auto arrived = Arrived();
	ASSERT_EQ(arrived.size(), 2u);
	for (auto &request : arrived)
	{
		// The requests run side by side, so they are told apart by target and not by position. The
		// session goes only to the main server; the update server gets the user's name without it.
		if (request["target"].asString() == "/Startup.json")
		{
			EXPECT_EQ(HeaderOf(request, "X-Auth-Session-Key"), "sid 42");
		}
		else
		{
			EXPECT_EQ(request["target"].asString(), "/VLX/Startup.json");
			EXPECT_EQ(HeaderOf(request, "X-Auth-User"), "Alice");
			EXPECT_EQ(HeaderOf(request, "X-Auth-Session-Key"), "(none)");
		}
	}
	client->RemoveListener(&listener);
}

TEST_F(SaveServerTest, ASessionTheMainServerNoLongerKnowsLogsOut)
{
	token = "expired-" + token;
	StartOnline(loggedIn);
	RecordingListener listener;
	client->AddListener(&listener);
	client->BeginStartupRequest();
	ASSERT_TRUE(TickUntilDone());
	EXPECT_EQ(client->GetAuthUser().UserID, 0);
	EXPECT_NE(std::find(listener.calls.begin(), listener.calls.end(), "user 0"), listener.calls.end());
	// The whole group must be gone, or the next start would load the dead session again.
	EXPECT_TRUE(PreferencesStore(directory / "vorlix.pref").GetValue("User").isNull());
	client->RemoveListener(&listener);
}

TEST_F(SaveServerTest, AMissingCertificateFileAddsItsNotification)
{
	// Assigning alone would build the new manager while the old one still lives.
	manager.reset();
	manager = RequestManager::Create("", directory / "missing.pem", "", false);
	StartOnline();
	client->BeginStartupRequest();
	ASSERT_TRUE(TickUntilDone());
	EXPECT_EQ(client->GetStartupRequestStatus(), StartupRequestStatus::failed);
	auto notes = client->GetServerNotifications();
	ASSERT_FALSE(notes.empty());
	// The round fails as a whole, yet the reason is still told as a notification, with a help link
	// on the main server's address.
	EXPECT_EQ(notes[0].text, "Failed to load SSL certificates");
	EXPECT_EQ(notes[0].link, server->Url("/vlx/" + token + "/FAQ.html"));
}

TEST_F(SaveServerTest, ServersThatRefuseTheConnectionFailTheRound)
{
	auto closed = "https://127.0.0.1:" + std::to_string(loopback::ClosedPort());
	Start(("{\"Server\": {\"Main\": \"" + closed + "\", \"Update\": \"" + closed + "/VLX\"}}").c_str());
	client->BeginStartupRequest();
	ASSERT_TRUE(TickUntilDone());
	EXPECT_EQ(client->GetStartupRequestStatus(), StartupRequestStatus::failed);
	auto motd = StringToUtf8(client->GetMessageOfTheDay());
	// rfind with position 0 tests for the prefix alone. What follows comes from the network layer
	// and may vary, so only its presence is checked.
	EXPECT_EQ(motd.rfind("Error while checking for updates: ", 0), 0u) << motd;
	EXPECT_GT(motd.size(), std::string("Error while checking for updates: ").size());
	ASSERT_TRUE(client->GetStartupRequestError());
}

TEST_F(SaveServerTest, AMainServerFailureAloneStillFailsTheRound)
{
	auto closed = "https://127.0.0.1:" + std::to_string(loopback::ClosedPort());
	// Only the main address leads nowhere; the update server answers as usual. Its message is
	// therefore shown, but one failed server is enough to fail the round.
	auto update = server->Url("/vlx/" + token + "/VLX");
	Start(("{\"Server\": {\"Main\": \"" + closed + "\", \"Update\": \"" + update + "\"}}").c_str());
	client->BeginStartupRequest();
	ASSERT_TRUE(TickUntilDone());
	EXPECT_EQ(client->GetMessageOfTheDay(), "Update says hello");
	EXPECT_EQ(client->GetStartupRequestStatus(), StartupRequestStatus::failed);
	EXPECT_TRUE(client->GetStartupRequestError());
}

TEST_F(SaveServerTest, ALoginOutlivesTheClientUntilTheLogout)
{
	StartOnline();
	LoginRequest login("Alice", "right");
	auto info = Run(login).Finish();
	client->SetAuthUser(info.user);
	auto prefsText = TakeFile(directory / "vorlix.pref");
	// The preferences must not hold the session id or the key in plain text, although the next
	// client has to find both again.
	EXPECT_EQ(prefsText.find("sid 42"), std::string::npos) << prefsText;
	EXPECT_EQ(prefsText.find("key&42"), std::string::npos) << prefsText;

	client.reset();
	client = std::make_unique<Client>();
	auto user = client->GetAuthUser();
	EXPECT_EQ(user.UserID, 42);
	EXPECT_EQ(user.SessionID, "sid 42");
	EXPECT_EQ(user.SessionKey, "key&42");
	EXPECT_EQ(user.UserElevation, UserElevation::Mod);

	// The upload as the upload form runs it: on a task that waits for its request.
	SaveInfo upload(0, 0, 0, 0, 0, "Alice", "Castle");
	upload.SetGameSave(std::make_unique<GameSave>(Vec2<int>(4, 4)));
	UploadTask task(upload);
	task.Start();
	auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	// The deadline turns an upload that hangs into a failed assertion below instead of an endless
	// loop.
	while (!task.GetDone() && std::chrono::steady_clock::now() < end)
	{
		task.Poll();
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	ASSERT_TRUE(task.GetDone());
	EXPECT_TRUE(task.GetSuccess()) << task.error;
	EXPECT_EQ(task.id, 4321);

	// Sent while the client is still logged in, because its address carries the session key; only
	// then is the user cleared here.
	LogoutRequest logout;
	EXPECT_NO_THROW(Run(logout).FinishNoResult());
	client->SetAuthUser(User(0, ""));
	EXPECT_TRUE(PreferencesStore(directory / "vorlix.pref").GetValue("User").isNull());
	EXPECT_FALSE(Platform::Stat(directory / "vorlix.credentials"));
	auto arrived = Arrived();
	// Login, upload and logout, in that order; starting the client anew sent nothing.
	ASSERT_EQ(arrived.size(), 3u);
	EXPECT_EQ(FormOf(arrived[0]), "name=Alice;pass=right;");
	EXPECT_EQ(arrived[2]["target"].asString(), "/Logout.json?Key=key%2642");
}

TEST_F(SaveServerTest, BothRepliesInOneTickGiveOneUpdateNotice)
{
	StartOnline();
	RecordingListener listener;
	client->AddListener(&listener);
	client->BeginStartupRequest();
	// A second call while the round runs changes nothing.
	client->BeginStartupRequest();
	auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	// The client is not ticked while waiting, so both replies pile up. That the requests arrived
	// does not mean the replies are back, which is why a further pause follows.
	while (Arrived().size() < 2 && std::chrono::steady_clock::now() < end)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	ASSERT_EQ(Arrived().size(), 2u);
	std::this_thread::sleep_for(std::chrono::milliseconds(300));
	client->Tick();
	EXPECT_EQ(client->GetStartupRequestStatus(), StartupRequestStatus::succeeded);
	// With both replies handled in one Tick the order is fixed, so the whole list can be compared:
	// the main server's note comes first, then the update server's message and note, and the
	// update notice once at the end.
	EXPECT_EQ(listener.calls, (std::vector<ByteString>{ "note Main note", "motd Update says hello", "note Update note", "update" }));
	client->RemoveListener(&listener);
}
