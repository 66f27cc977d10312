// The save server's request classes without a server: the addresses and forms they build
// and how they read canned replies.
#include "../ClientTestSupport.h"
#include "RequestTestSupport.h"
#include "client/save/GameSave.h"
#include "client/SaveInfo.h"
#include "graphics/ImageFiles.h"
#include "graphics/VideoBuffer.h"
#include "client/http/ReadRequests.h"
#include "client/http/StartupRequest.h"
#include "client/http/WriteRequests.h"
#include <ctime>

using http_test::Inspectable;
using http_test::RequestErrorOf;

namespace
{
	// Marks the request as finished by the worker with the reply.
	template<class R>
	void Reply(R &request, int status, ByteString body)
	{
		auto handle = request.Handle();
		handle->state = RequestHandle::State::done;
		handle->statusCode = status;
		handle->responseBody = std::move(body);
	}

	constexpr const char *loggedInPrefs = R"({"Server": {"Main": "https://main.test", "Static": "https://static.test", "Update": "https://update.test/VLX"},
		"User": {"ID": 7, "Username": "Alice", "SessionID": "sid", "SessionKey": "k&y 1", "Elevation": "Mod"}})";
	constexpr const char *loggedOutPrefs = R"({"Server": {"Main": "https://main.test", "Static": "https://static.test", "Update": "https://update.test/VLX"}})";

	// Noon of 8 May 2024 in local time: a week earlier is 1 May.
	std::int64_t EighthOfMay()
	{
		std::tm local{};
		local.tm_year = 2024 - 1900;
		local.tm_mon = 4;
		local.tm_mday = 8;
		local.tm_hour = 12;
		local.tm_isdst = -1;
		return std::int64_t(std::mktime(&local));
	}

	ByteString FormText(const RequestHandle &handle)
	{
		ByteString text;
		for (auto &item : std::get<std::vector<FormItem>>(handle.postData))
		{
			text += item.name + "=" + item.value + (item.filename ? "(" + *item.filename + ")" : "") + ";";
		}
		return text;
	}
}

struct SearchCase
{
	const char *query;
	int period;
	int sort;
	int category;
	const char *target;
};

void PrintTo(const SearchCase &c, std::ostream *os)
{
	*os << "query" << testing::PrintToString(std::string(c.query)) << "_period" << c.period << "_sort" << c.sort << "_category" << c.category;
}

class SearchUriTest : public ClientTest, public testing::WithParamInterface<SearchCase>
{
};

TEST_P(SearchUriTest, BuildsTheBrowseAddress)
{
	Start(loggedInPrefs);
	auto &c = GetParam();
	Inspectable<SearchSavesRequest> request(0, 20, c.query, c.period, c.sort, c.category, EighthOfMay());
	EXPECT_EQ(request.Handle()->uri, ByteString("https://main.test") + c.target);
	// The search sends the session when there is one.
	EXPECT_EQ(request.Handle()->headers.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Queries, SearchUriTest, testing::Values(
	SearchCase{ "dust", 2, 1, 1, "/Browse.json?Start=0&Count=20&Search_Query=dust%20after%3A2024%2D05%2D01%20sort%3Adate%20user%3AAlice" },
	SearchCase{ "", 0, 0, 0, "/Browse.json?Start=0&Count=20" },
	SearchCase{ "", 0, 0, 2, "/Browse.json?Start=0&Count=20&Category=Favourites" },
	SearchCase{ "a&b", 0, 1, 2, "/Browse.json?Start=0&Count=20&Category=Favourites&Search_Query=a%26b%20sort%3Adate" },
	SearchCase{ "", 1, 0, 0, "/Browse.json?Start=0&Count=20&Search_Query=after%3A2024%2D05%2D07" }));

TEST_F(ClientTest, EveryOtherAddressCarriesItsTextsEncoded)
{
	Start(loggedInPrefs);
	std::vector<std::pair<ByteString, ByteString>> cases = {
		{ Inspectable<SaveInfoRequest>(1234, 0).Handle()->uri, "https://main.test/Browse/View.json?ID=1234" },
		{ Inspectable<SaveInfoRequest>(1234, 99).Handle()->uri, "https://main.test/Browse/View.json?ID=1234&Date=99" },
		{ Inspectable<SaveDataRequest>(1234, 0).Handle()->uri, "https://static.test/1234.cps" },
		{ Inspectable<SaveDataRequest>(1234, 99).Handle()->uri, "https://static.test/1234_99.cps" },
		{ Inspectable<ThumbnailRequest>(1234, 0, Vec2<int>(10, 10)).Handle()->uri, "https://static.test/1234_small.png" },
		{ Inspectable<ThumbnailRequest>(1234, 99, Vec2<int>(10, 10)).Handle()->uri, "https://static.test/1234_99_small.png" },
		{ Inspectable<CommentsRequest>(5, 20, 20).Handle()->uri, "https://main.test/Browse/Comments.json?ID=5&Start=20&Count=20" },
		{ Inspectable<SearchTagsRequest>(0, 24, "").Handle()->uri, "https://main.test/Browse/Tags.json?Start=0&Count=24" },
		{ Inspectable<SearchTagsRequest>(0, 24, "x y").Handle()->uri, "https://main.test/Browse/Tags.json?Start=0&Count=24&Search_Query=x%20y" },
		{ Inspectable<UserInfoRequest>("a b&c=d").Handle()->uri, "https://main.test/User.json?Name=a%20b%26c%3Dd" },
		{ Inspectable<EditTagRequest>(true, 5, "sand&x=1").Handle()->uri, "https://main.test/Browse/EditTag.json?Op=add&ID=5&Tag=sand%26x%3D1&Key=k%26y%201" },
		{ Inspectable<EditTagRequest>(false, 5, "sand").Handle()->uri, "https://main.test/Browse/EditTag.json?Op=delete&ID=5&Tag=sand&Key=k%26y%201" },
		{ Inspectable<FavouriteSaveRequest>(5, true).Handle()->uri, "https://main.test/Browse/Favourite.json?ID=5&Key=k%26y%201" },
		{ Inspectable<FavouriteSaveRequest>(5, false).Handle()->uri, "https://main.test/Browse/Favourite.json?ID=5&Key=k%26y%201&Mode=Remove" },
		{ Inspectable<DeleteSaveRequest>(5).Handle()->uri, "https://main.test/Browse/Delete.json?ID=5&Mode=Delete&Key=k%26y%201" },
		{ Inspectable<UnpublishSaveRequest>(5).Handle()->uri, "https://main.test/Browse/Delete.json?ID=5&Mode=Unpublish&Key=k%26y%201" },
		{ Inspectable<PublishSaveRequest>(5).Handle()->uri, "https://main.test/Browse/View.json?ID=5&Key=k%26y%201" },
		{ Inspectable<ReportSaveRequest>(5, "spam").Handle()->uri, "https://main.test/Browse/Report.json?ID=5&Key=k%26y%201" },
		{ Inspectable<LogoutRequest>().Handle()->uri, "https://main.test/Logout.json?Key=k%26y%201" },
		{ Inspectable<StartupRequest>(false).Handle()->uri, "https://main.test/Startup.json" },
		{ Inspectable<StartupRequest>(true).Handle()->uri, "https://update.test/VLX/Startup.json" },
	};
	for (auto &[uri, expected] : cases)
	{
		EXPECT_EQ(uri, expected);
	}
}

TEST_F(ClientTest, StartupRequestsNameTheUserAndSendTheSessionOnlyToTheMainServer)
{
	Start(loggedInPrefs);
	std::vector<Header> main = { { "X-Auth-User-Id", "7" }, { "X-Auth-Session-Key", "sid" } };
	std::vector<Header> update = { { "X-Auth-User", "Alice" } };
	EXPECT_EQ(Inspectable<StartupRequest>(false).Handle()->headers, main);
	EXPECT_EQ(Inspectable<StartupRequest>(true).Handle()->headers, update);
	// Comments and tags never identify the user.
	EXPECT_TRUE(Inspectable<CommentsRequest>(1, 0, 20).Handle()->headers.empty());
}

TEST_F(ClientTest, VotesAndFormsCarryTheirFieldsInOrder)
{
	Start(loggedInPrefs);
	EXPECT_EQ(FormText(*Inspectable<VoteRequest>(5, 1).Handle()), "ID=5;Action=Up;Key=k&y 1;");
	EXPECT_EQ(FormText(*Inspectable<VoteRequest>(5, 0).Handle()), "ID=5;Action=Reset;Key=k&y 1;");
	EXPECT_EQ(FormText(*Inspectable<VoteRequest>(5, -1).Handle()), "ID=5;Action=Down;Key=k&y 1;");
	EXPECT_EQ(FormText(*Inspectable<LoginRequest>("ann", "pw").Handle()), "name=ann;pass=pw;");
	EXPECT_EQ(FormText(*Inspectable<AddCommentRequest>(5, "Nice").Handle()), "Comment=Nice;Key=k&y 1;");
	EXPECT_EQ(FormText(*Inspectable<PublishSaveRequest>(5).Handle()), "ActionPublish=public;");
}

TEST_F(ClientTest, RequestsThatNeedALoginFailEarlyWhileLoggedOut)
{
	Start(loggedOutPrefs);
	for (auto handle : { Inspectable<LogoutRequest>().Handle(), Inspectable<VoteRequest>(5, 1).Handle(), Inspectable<DeleteSaveRequest>(5).Handle() })
	{
		ASSERT_TRUE(handle->failEarly);
		EXPECT_EQ(*handle->failEarly, "Not authenticated");
	}
	SaveInfo info(0, 0, 0, 0, 0, "", "castle");
	info.SetGameSave(std::make_unique<GameSave>(Vec2<int>(4, 4)));
	Inspectable<UploadSaveRequest> upload(info);
	ASSERT_TRUE(upload.Handle()->failEarly);
	EXPECT_EQ(*upload.Handle()->failEarly, "Not authenticated");
}

TEST_F(ClientTest, UploadSendsTheSerialisedSaveAsAFile)
{
	Start(loggedInPrefs);
	SaveInfo info(0, 0, 0, 0, 0, "", "Castle");
	info.description = "Tall";
	info.SetGameSave(std::make_unique<GameSave>(Vec2<int>(4, 4)));
	Inspectable<UploadSaveRequest> upload(info);
	auto &form = std::get<std::vector<FormItem>>(upload.Handle()->postData);
	ASSERT_EQ(form.size(), 5u);
	EXPECT_EQ(form[0].value, "Castle");
	EXPECT_EQ(form[1].value, "Tall");
	EXPECT_EQ(form[2].name, "Data");
	EXPECT_EQ(form[2].filename, ByteString("save.bin"));
	EXPECT_FALSE(form[2].contentType);
	EXPECT_EQ(form[2].value.substr(0, 4), "OPS1");
	EXPECT_EQ(form[3].value, "Private");
	EXPECT_EQ(form[4].value, "k&y 1");
}

TEST(UploadReplyTest, AnythingButOkAndANonZeroIdIsARequestError)
{
	std::vector<std::pair<const char *, std::string>> cases = {
		{ "OK 1234", "(no error)" },
		{ "OK 0", "Server did not return Save ID" },
		{ "OK", "Server did not return Save ID" },
		{ "OK x", "Server did not return Save ID" },
		{ "OK 12x", "Server did not return Save ID" },
		{ "Save refused: too large", "Save refused: too large" },
	};
	SaveInfo info(0, 0, 0, 0, 0, "", "");
	info.SetGameSave(std::make_unique<GameSave>(Vec2<int>(4, 4)));
	for (auto &[reply, error] : cases)
	{
		Inspectable<UploadSaveRequest> request(info);
		Reply(request, 200, reply);
		int id = 0;
		EXPECT_EQ(RequestErrorOf([&] { id = request.Finish(); }), error) << reply;
		if (error == "(no error)")
		{
			EXPECT_EQ(id, 1234);
		}
	}
}

struct StartupReplyCase
{
	const char *reply;
	std::optional<std::uint32_t> build;
	const char *file;
};

void PrintTo(const StartupReplyCase &c, std::ostream *os)
{
	*os << c.reply;
}

class StartupReplyTest : public ClientTest, public testing::WithParamInterface<StartupReplyCase>
{
};

TEST_P(StartupReplyTest, OffersOnlyANewerSnapshotWithAPlainPackagePath)
{
	Start(loggedOutPrefs);
	Inspectable<StartupRequest> request(true);
	Reply(request, 200, GetParam().reply);
	auto info = request.Finish();
	ASSERT_EQ(info.updateInfo.has_value(), GetParam().build.has_value());
	if (info.updateInfo)
	{
		EXPECT_EQ(info.updateInfo->build, *GetParam().build);
		EXPECT_EQ(info.updateInfo->channel, UpdateInfo::channelSnapshot);
		EXPECT_EQ(info.updateInfo->file, GetParam().file);
	}
}

INSTANTIATE_TEST_SUITE_P(Offers, StartupReplyTest, testing::Values(
	StartupReplyCase{ R"({"Updates": {"Snapshot": {"Snapshot": 8, "File": "/a.bin"}}})", std::nullopt, "" },
	StartupReplyCase{ R"({"Updates": {"Snapshot": {"Snapshot": 9, "File": "/a.bin", "Major": 1}}})", 9, "https://update.test/VLX/a.bin" },
	StartupReplyCase{ R"({"Updates": {"Snapshot": {"Snapshot": 4000000000, "File": "/a.bin"}}})", 4000000000u, "https://update.test/VLX/a.bin" },
	StartupReplyCase{ R"({"Updates": {"Snapshot": {"Snapshot": 4294967296, "File": "/a.bin"}}})", std::nullopt, "" },
	StartupReplyCase{ R"({"Updates": {"Snapshot": {"Snapshot": -1, "File": "/a.bin"}}})", std::nullopt, "" },
	StartupReplyCase{ R"({"Updates": {"Snapshot": {"Snapshot": "12", "File": "/a.bin"}}})", std::nullopt, "" },
	StartupReplyCase{ R"({"Updates": {"Snapshot": null}})", std::nullopt, "" },
	StartupReplyCase{ R"({"Updates": {"Stable": {"Snapshot": 99, "File": "/a.bin"}}})", std::nullopt, "" },
	StartupReplyCase{ R"({"Updates": {"Snapshot": {"Snapshot": 9, "File": "@evil.example/a.bin"}}})", std::nullopt, "" },
	StartupReplyCase{ R"({"Updates": {"Snapshot": {"Snapshot": 9, "File": "/../../a.bin"}}})", std::nullopt, "" },
	StartupReplyCase{ R"({"Updates": {"Snapshot": {"Snapshot": 9, "File": "/a.bin?x=1"}}})", std::nullopt, "" },
	StartupReplyCase{ R"({"Updates": {"Snapshot": {"Snapshot": 9, "File": "/%2e%2e/a.bin"}}})", std::nullopt, "" },
	StartupReplyCase{ R"({"Updates": {"Snapshot": {"Snapshot": 9, "File": "/a\\b.bin"}}})", std::nullopt, "" }));

TEST_F(ClientTest, StartupReplyGivesSessionMessageAndNotificationsOrARefusal)
{
	Start(loggedOutPrefs);
	Inspectable<StartupRequest> good(false);
	Reply(good, 200, R"({"Session": true, "MessageOfTheDay": "caf\u00e9", "Notifications": [{"Text": "a", "Link": "https://x/1"}, {"Text": "b", "Link": "https://x/2"}]})");
	auto info = good.Finish();
	EXPECT_TRUE(info.sessionGood);
	EXPECT_EQ(info.messageOfTheDay, String(U"caf\u00e9"));
	ASSERT_EQ(info.notifications.size(), 2u);
	EXPECT_EQ(info.notifications[1].link, "https://x/2");
	Inspectable<StartupRequest> refused(false);
	Reply(refused, 200, R"({"Status": 0, "Error": "Go away"})");
	EXPECT_EQ(RequestErrorOf([&] { refused.Finish(); }), "Go away");
	Inspectable<StartupRequest> broken(false);
	Reply(broken, 200, R"({"Status": 1, "Notifications": [{"Text": [5]}]})");
	EXPECT_EQ(RequestErrorOf([&] { broken.Finish(); }).rfind("Could not read response: ", 0), 0u);
}

TEST_F(ClientTest, ReadingRepliesFillTheRecordsOrFailAsUnreadable)
{
	Start(loggedInPrefs);
	Inspectable<SaveInfoRequest> textId(12, 0);
	Reply(textId, 200, R"({"ID": "12"})");
	auto error = RequestErrorOf([&] { textId.Finish(); });
	EXPECT_EQ(error.rfind("Could not read response: ", 0), 0u) << error;
	EXPECT_GT(error.size(), std::string("Could not read response: ").size());

	Inspectable<SaveInfoRequest> full(12, 0);
	Reply(full, 200, R"({"ID": 12, "Date": 200, "DateCreated": 100, "ScoreMine": -1, "Tags": ["b", "a"], "Favourite": true, "Views": 3, "Version": 97, "Name": "N"})");
	auto save = full.Finish();
	EXPECT_EQ(save->id, 12);
	EXPECT_EQ(save->updatedDate, 200);
	EXPECT_EQ(save->createdDate, 100);
	EXPECT_EQ(save->ownVote, -1);
	EXPECT_EQ(save->GetTags(), (std::list<ByteString>{ "a", "b" }));
	EXPECT_TRUE(save->favourite);
	EXPECT_EQ(save->version, 97);

	Inspectable<SearchSavesRequest> noSaves(0, 20, "", 0, 0, 0);
	Reply(noSaves, 200, R"({"Count": 4})");
	auto page = noSaves.Finish();
	EXPECT_EQ(page.first, 4);
	EXPECT_TRUE(page.second.empty());

	Inspectable<CommentsRequest> comments(1, 0, 20);
	Reply(comments, 200, R"([{"Username": "Alice", "Elevation": "Boss", "Text": "hi"}, {"Username": "Bob", "Elevation": "Admin", "IsBanned": true}])");
	auto list = comments.Finish();
	ASSERT_EQ(list.size(), 2u);
	EXPECT_EQ(list[0].authorElevation, UserElevation::None);
	EXPECT_TRUE(list[0].authorIsSelf);
	EXPECT_EQ(list[1].authorElevation, UserElevation::Admin);
	EXPECT_FALSE(list[1].authorIsSelf);
	EXPECT_TRUE(list[1].authorIsBanned);

	Inspectable<UserInfoRequest> noForum("ann");
	Reply(noForum, 200, R"({"User": {"ID": 3, "Saves": {"Count": 2, "AverageScore": 1.5}}})");
	auto profile = noForum.Finish();
	EXPECT_EQ(profile.userID, 3);
	EXPECT_EQ(profile.saveCount, 2);
	EXPECT_FLOAT_EQ(profile.averageScore, 1.5f);
	EXPECT_EQ(profile.topicCount, 0);
	EXPECT_EQ(profile.reputation, 0);
	Inspectable<UserInfoRequest> textCount("ann");
	Reply(textCount, 200, R"({"User": {"Saves": {"Count": "two"}}})");
	EXPECT_EQ(RequestErrorOf([&] { textCount.Finish(); }).rfind("Could not read response: ", 0), 0u);
}

TEST_F(ClientTest, LoginReplyGivesTheUserOrTheServersRefusal)
{
	Start(loggedOutPrefs);
	Inspectable<LoginRequest> good("ann", "pw");
	Reply(good, 200, R"({"Status": 1, "UserID": 9, "Username": "ann", "SessionID": "s", "SessionKey": "k", "Elevation": "Chief", "Notifications": [{"Text": "hi", "Link": "https://x"}]})");
	auto info = good.Finish();
	EXPECT_EQ(info.user.UserID, 9);
	EXPECT_EQ(info.user.SessionKey, "k");
	EXPECT_EQ(info.user.UserElevation, UserElevation::None);
	ASSERT_EQ(info.notifications.size(), 1u);
	Inspectable<LoginRequest> refused("ann", "pw");
	Reply(refused, 200, R"({"Status": 0, "Error": "Wrong password"})");
	EXPECT_EQ(RequestErrorOf([&] { refused.Finish(); }), "Wrong password");
}

TEST(ImageReplyTest, ScalesAPngOverBlackAndGivesAPlaceholderForAnythingElse)
{
	VideoBuffer source(Vec2<int>(4, 4));
	for (auto &pixel : std::span(source.Data(), 16))
	{
		pixel = 0xFFFF0000;
	}
	auto png = EncodePNG(source);
	ASSERT_TRUE(png);
	Inspectable<ImageRequest> picture("https://static.test/1.png", Vec2<int>(8, 6));
	Reply(picture, 200, ByteString(png->begin(), png->end()));
	auto scaled = picture.Finish();
	EXPECT_EQ(scaled->Size(), Vec2<int>(8, 6));
	// Red throughout, within the resampler's rounding.
	auto pixel = scaled->Data()[0];
	EXPECT_GE((pixel >> 16) & 0xFF, 0xF0u);
	EXPECT_LE(pixel & 0xFFFF, 0x0808u);
	Inspectable<ImageRequest> html("https://static.test/1.png", Vec2<int>(8, 6));
	Reply(html, 200, "<html>no</html>");
	auto placeholder = html.Finish();
	EXPECT_EQ(placeholder->Size(), Vec2<int>(15, 16));
	Inspectable<ImageRequest> missing("https://static.test/1.png", Vec2<int>(8, 6));
	Reply(missing, 404, "");
	EXPECT_EQ(RequestErrorOf([&] { missing.Finish(); }), "HTTP Error 404: Not Found");
}
