// Replies within their size bound that hold far more than is shown: the values a reply may
// build, the lists kept to what is shown and the texts cut to their kind's bound, from the
// loopback server through the request classes and the client.
#include "../SaveServerTestSupport.h"
#include "RequestTestSupport.h"
#include "client/SaveInfo.h"
#include "client/http/ReadRequests.h"
#include "client/http/ReplyBounds.h"
#include "client/http/StartupRequest.h"
#include "client/http/WriteRequests.h"
#include "common/ChildProcess.h"
#include "support/HostileReplies.h"
#include <functional>
#include <string>

using http_test::Finished;
using http_test::FinishedApiRequest;
using http_test::RequestErrorOf;

namespace
{
	// The full error a request reports: the general prefix for unreadable replies, then the
	// reason.
	const ByteString tooManyValues = ByteString("Could not read response: ") + http::TooManyValuesText();
	// A fragment of a JSON object, not a whole one: it ends in a comma, so further members must
	// follow where it is inserted.
	constexpr const char *loggedIn = R"("User": {"ID": 42, "Username": "Alice", "SessionID": "sid", "SessionKey": "key", "Elevation": "None"}, )";

	// The values of a parsed tree: each container and each scalar.
	size_t TreeValues(const Json::Value &value)
	{
		// Starts at one for the value itself; keys are not counted. The object with "a", "b" and
		// "c" in the test below gives 8: itself, the number, the array with its four items, and
		// the empty object.
		size_t count = 1;
		for (auto &child : value)
		{
			count += TreeValues(child);
		}
		return count;
	}

	// A JSON array of count zeros: count + 1 values.
	ByteString Zeros(size_t count)
	{
		// The last argument is the length in bytes: count digits, count - 1 commas and two
		// brackets. For 3 that is 7, as in "[0,0,0]".
		return hostile::RepeatedItems("[", "0", "]", 2 * count + 1);
	}

	using BoundedReplyTest = SaveServerTest;
}

TEST(JsonValueCountTest, CountsWhatTheReaderBuilds)
{
	// Brackets, commas and quotes inside strings or comments must not be counted, nor may an
	// escaped quote end its string. Those are the places where a counter that scans text could
	// drift from the parser.
	const char *texts[] = {
		"{}",
		"[]",
		"-12.5e3",
		R"("x")",
		R"({"a": 1, "b": [true, null, -2.5e3, "s"], "c": {}})",
		R"(["a\"b", "c\\", {"k\"": {"": []}}])",
		"/* \" [0,0] */ [1, 2] // ] [0]\n",
		"{\"a\" : /* [0] */ [[], [[]]], \"b\"\t:\r\n\"c\"}",
	};
	for (auto *text : texts)
	{
		// The parsed tree is the reference. The limit of 1000 is far above what these texts hold,
		// so it never cuts the count short.
		EXPECT_EQ(http::CountJsonValues(text, 1000), TreeValues(http::ParseJson(text))) << text;
	}
	// Counting ends just past its limit.
	EXPECT_EQ(http::CountJsonValues(Zeros(1000), 10), 11u);
}

TEST(JsonValueCountTest, AReplyPastTheValueBoundFailsAsUnreadable)
{
	struct Row
	{
		const char *name;
		ByteString body;
		bool accepted;
	};
	// The object and its array are values too, so bound - 2 zeros land exactly on the bound: 99998
	// + 2 = 100000. One zero more is refused. In the last row a counter that took the quote in the
	// comment for the start of a string would miss the values behind it.
	const Row rows[] = {
		{ "at the bound", "{\"X\": " + Zeros(http::maxReplyValues - 2) + "}", true },
		{ "one past the bound", "{\"X\": " + Zeros(http::maxReplyValues - 1) + "}", false },
		{ "a quote in a comment hides no values", "/* \" */ {\"X\": " + Zeros(http::maxReplyValues - 1) + "}", false },
	};
	// The refusal names the bound as the reader counts it.
	EXPECT_EQ(http::TooManyValuesText(), "the reply holds more than 100000 values");
	for (auto &row : rows)
	{
		// The bodies have no Status member, and the outcome must be the same whether or not the
		// request is told to check the status.
		for (bool checkStatus : { false, true })
		{
			FinishedApiRequest request(200, row.body, checkStatus);
			auto error = RequestErrorOf([&] { request.Finish(); });
			EXPECT_EQ(error, row.accepted ? "(no error)" : tooManyValues) << row.name << ", status checked " << checkStatus;
		}
	}
}

TEST_F(BoundedReplyTest, StartupRepliesPastTheValueBoundFailFromBothServers)
{
	struct Row
	{
		const char *name;
		ByteString reply;
	};
	// Both replies are filled up to the byte bound. An item and its comma take three bytes, so
	// about a third as many values as bytes would have to be built.
	const Row rows[] = {
		{ "notifications of empty objects", hostile::RepeatedItems(R"({"Status":1,"Notifications":[)", "{}", "]}", http::maxJsonReplyBytes) },
		{ "empty arrays", hostile::RepeatedItems(R"({"X":[)", "[]", "]}", http::maxJsonReplyBytes) },
	};
	// Kept from before the loop, so a row's name is made of the original token and that row's own
	// index.
	auto baseToken = token;
	for (auto &row : rows)
	{
		// The pointer difference is the row's index. It works because row is a reference into the
		// array; a copy would break it.
		StartCase(baseToken + "-" + std::to_string(&row - rows));
		// The reply must fit the byte bound, or it would be refused for its size and the value
		// count would go untested.
		ASSERT_LE(row.reply.size(), http::maxJsonReplyBytes) << row.name;
		// Both startup routes get the same reply, so neither can supply a good answer that hides
		// the other's failure.
		Control("set", "/Startup.json", row.reply, "&type=application/json");
		Control("set", "/VLX/Startup.json", row.reply, "&type=application/json");
		client->BeginStartupRequest();
		ASSERT_TRUE(TickUntilDone(60)) << row.name;
		EXPECT_EQ(client->GetStartupRequestStatus(), StartupRequestStatus::failed) << row.name;
		// Stops here if there is no error, since the next line dereferences it.
		ASSERT_TRUE(client->GetStartupRequestError()) << row.name;
		EXPECT_EQ(*client->GetStartupRequestError(), tooManyValues) << row.name;
		// The failure is also shown to the user in place of the message of the day.
		EXPECT_EQ(StringToUtf8(client->GetMessageOfTheDay()), "Error while checking for updates: " + tooManyValues) << row.name;
		EXPECT_TRUE(client->GetServerNotifications().empty()) << row.name;
	}
}

TEST_F(BoundedReplyTest, ListsAreReadOnlyAsFarAsTheyAreShown)
{
	StartOnline();
	// Three values each: far more of them than are shown, within the value bound.
	auto notifications = hostile::RepeatedItems(R"({"Status":1,"Session":true,"UserID":7,"Username":"Bob","Notifications":[)", R"({"Text":"n","Link":"l"})", "]}", 500000);
	// An item and its comma take 24 bytes, so 500000 bytes hold about 20800 items, or some 62500
	// values. That stays below the bound of 100000, so the reply is accepted and the cut is made
	// by the list limit.
	Control("set", "/Startup.json", notifications, "&type=application/json");
	// The same body serves the login, which is why it also carries a user ID and name.
	Control("set", "/Login.json", notifications, "&type=application/json");
	Control("set", "/Browse/Comments.json", hostile::CommentsReply(5000, 10), "&type=application/json");

	StartupRequest startup(false);
	Run(startup);
	EXPECT_EQ(startup.Finish().notifications.size(), Client::maxNotificationsPerReply);

	LoginRequest login("Bob", "pw");
	Run(login);
	auto info = login.Finish();
	EXPECT_EQ(info.user.UserID, 7);
	EXPECT_EQ(info.notifications.size(), Client::maxNotificationsPerReply);

	CommentsRequest comments(1234, 0, 20);
	Run(comments);
	auto page = comments.Finish();
	// The server sends 5000 comments though 20 were asked for. The size is asserted first because
	// front and back need a non-empty page.
	ASSERT_EQ(page.size(), 20u);
	EXPECT_EQ(page.front().authorName, "u0");
	EXPECT_EQ(page.back().authorName, "u19");
}

TEST_F(BoundedReplyTest, ServerTextsAreCutToTheirKindsBound)
{
	struct Row
	{
		const char *name;
		const char *route;
		ByteString reply;
		// What the kept text begins with and the character it holds up to its cut.
		String start;
		// Must be the character right before the cut, as the last check in the loop compares it.
		char32_t filler;
		size_t bound;
		// What asks for the route; the text as it is kept.
		std::function<String()> run;
	};
	// "é" is two bytes: the bound counts characters.
	std::string accents;
	// The shift binds tighter than the comparison: 7340032 rounds of two bytes make 14680064
	// bytes.
	for (int i = 0; i < 7 << 20; i++)
	{
		accents += "\xc3\xa9";
	}
	auto startupRound = [this] {
		client->BeginStartupRequest();
		EXPECT_TRUE(TickUntilDone(60));
	};
	// The run functions are called in the loop below, while the locals they capture by reference
	// are still alive. When a reply does not give the expected object, they return a short text in
	// parentheses; its length then fails the size check, which prints it.
	const Row rows[] = {
		{ "message of the day", "/VLX/Startup.json", R"({"MessageOfTheDay":")" + accents + "\"}", U"\u00e9", U'\u00e9', http::messageOfTheDayText.bound,
			[&] {
				startupRound();
				return client->GetMessageOfTheDay();
			} },
		{ "notification", "/Startup.json", R"({"Notifications":[{"Text":")" + std::string(5 << 20, 'n') + R"(","Link":"l"}]})", U"n", U'n', http::notificationText.bound,
			[&] {
				// The row's own reply goes to the other startup route, so this one is given a
				// quiet reply and the list holds just the notification under test.
				Control("set", "/VLX/Startup.json", hostile::quietStartupReply, "&type=application/json");
				startupRound();
				auto notifications = client->GetServerNotifications();
				return notifications.size() == 1 ? notifications[0].text : String(U"(not one)");
			} },
		{ "login refusal", "/Login.json", R"({"Status":0,"Error":")" + std::string(14 << 20, 'e') + "\"}", U"e", U'e', http::maxRefusalLength,
			[this] {
				LoginRequest login("Alice", "pw");
				Run(login);
				return StringFromUtf8(RequestErrorOf([&] { login.Finish(); }));
			} },
		{ "vote reply", "/Vote.api", std::string(http::maxJsonReplyBytes, 'v'), U"v", U'v', http::maxRefusalLength,
			[this] {
				VoteRequest vote(1234, 1);
				Run(vote);
				return StringFromUtf8(RequestErrorOf([&] {
					// Calls the base class's Finish to get the raw status and body, then has
					// HandleResponse judge them. The body of v's is no valid answer and becomes
					// the error text.
					auto [status, body] = vote.Request::Finish();
					http::HandleResponse(body, status, http::responseOk);
				}));
			} },
		{ "comment", "/Browse/Comments.json", hostile::CommentsReply(20, 700000), U"19c", U'c', http::commentText.bound,
			[this] {
				CommentsRequest comments(1234, 0, 20);
				Run(comments);
				// Looks at the last of 20 long comments, so the cut has to hold for later entries
				// too, not just the first.
				auto page = comments.Finish();
				return page.size() == 20 ? page[19].comment : String(U"(not 20)");
			} },
		{ "changelog", "/VLX/Startup.json", R"({"Updates":{"Snapshot":{"Snapshot":9,"File":"/u.bin","Changelog":")" + accents + "\"}}}", U"\u00e9", U'\u00e9', http::changelogText.bound,
			[&] {
				startupRound();
				auto update = client->GetUpdateInfo();
				return update ? update->changelog : String(U"(no update)");
			} },
		{ "biography", "/User.json", R"({"User":{"Username":"Bob","Biography":")" + std::string(12 << 20, 'b') + "\"}}", U"b", U'b', http::biographyText.bound,
			[this] {
				UserInfoRequest profile("Bob");
				Run(profile);
				auto info = profile.Finish();
				// Just the text that was cut may be marked so; the other flag must stay clear.
				return info.biographyCut && !info.locationCut ? info.biography : String(U"(not marked cut)");
			} },
		{ "location, a text the table does not name", "/User.json", R"({"User":{"Username":"Bob","Location":")" + accents + "\"}}", U"\u00e9", U'\u00e9', http::otherText.bound,
			[this] {
				UserInfoRequest profile("Bob");
				Run(profile);
				auto info = profile.Finish();
				return info.locationCut && !info.biographyCut ? info.location : String(U"(not marked cut)");
			} },
	};
	auto baseToken = token;
	for (auto &row : rows)
	{
		StartCase(baseToken + "-" + std::to_string(&row - rows), loggedIn);
		Control("set", row.route, row.reply, "&type=application/json");
		auto text = row.run();
		// Must stop on a wrong size: with a text shorter than bound - 4 the substr below would
		// throw.
		ASSERT_EQ(text.size(), row.bound) << row.name << ": " << StringToUtf8(text.substr(0, 100));
		EXPECT_TRUE(text.starts_with(row.start)) << row.name;
		// The three dots count towards the bound. With a bound of 10, the kept text would be seven
		// characters and then "...".
		EXPECT_EQ(text.substr(row.bound - 4), String(1, row.filler) + String(U"...")) << row.name;
	}
}

TEST_F(BoundedReplyTest, NamesKeysAndAddressesPastTheirBoundFailTheirReply)
{
	struct Row
	{
		const char *name;
		const char *route;
		ByteString reply;
		// The error the reply fails with, or "(no error)".
		ByteString error;
		// What asks for the route; the error its reply fails with.
		std::function<std::string()> run;
	};
	// 100 characters of two bytes each, and one more.
	std::string accents;
	// 200 bytes but 100 characters, so a check that counted bytes would wrongly refuse it. The row
	// one past the bound puts an "e" in front, which makes 101.
	for (int i = 0; i < 100; i++)
	{
		accents += "\xc3\xa9";
	}
	auto huge = std::string(8 << 20, 'x');
	// Builds the expected error, such as "Could not read response: Link is longer than 2000
	// bytes". The unit is part of the text: names are measured in characters, keys and addresses
	// in bytes.
	auto tooLong = [](const char *key, const char *bound) {
		return ByteString("Could not read response: ") + key + " is longer than " + bound;
	};
	// This and the next five functions each send one kind of request and return the error its
	// Finish throws, or "(no error)".
	auto browse = [this] {
		SearchSavesRequest search(0, 20, "", 0, 0, 0);
		Run(search);
		return RequestErrorOf([&] { search.Finish(); });
	};
	auto details = [this] {
		SaveInfoRequest save(1234, 0);
		Run(save);
		return RequestErrorOf([&] { save.Finish(); });
	};
	auto comments = [this] {
		CommentsRequest page(1234, 0, 20);
		Run(page);
		return RequestErrorOf([&] { page.Finish(); });
	};
	auto profile = [this] {
		UserInfoRequest request("Bob");
		Run(request);
		return RequestErrorOf([&] { request.Finish(); });
	};
	auto login = [this] {
		LoginRequest request("Alice", "pw");
		Run(request);
		return RequestErrorOf([&] { request.Finish(); });
	};
	auto startup = [this] {
		StartupRequest request(true);
		Run(request);
		return RequestErrorOf([&] { request.Finish(); });
	};
	// The member goes last because rows repeat Name or Username with an overlong value. The
	// expected errors rest on the later of two equal keys being the one read.
	auto saveWith = [](const std::string &member) {
		return R"({"ID":1234,"Name":"n","Username":"u",)" + member + "}";
	};
	// Repeats keys in the same way: a huge SessionID or SessionKey follows the short one.
	auto loginWith = [](const std::string &member) {
		return R"({"Status":1,"UserID":7,"Username":"Bob","SessionID":"s","SessionKey":"k",)" + member + "}";
	};
	// The rows at a bound expect success and their neighbours failure, which fixes both limits
	// exactly. The other overlong rows use an 8 MiB text.
	const Row rows[] = {
		{ "a browsed save's user name at the bound", "/Browse.json", R"({"Count":1,"Saves":[{"ID":1,"Name":"n","Username":")" + accents + "\"}]}", "(no error)", browse },
		{ "a browsed save's user name one past it", "/Browse.json", R"({"Count":1,"Saves":[{"ID":1,"Name":"n","Username":"e)" + accents + "\"}]}", tooLong("Username", "100 characters"), browse },
		{ "a browsed save's title", "/Browse.json", R"({"Count":1,"Saves":[{"ID":1,"Username":"u","Name":")" + huge + "\"}]}", tooLong("Name", "100 characters"), browse },
		{ "a save's title", "/Browse/View.json", saveWith(R"("Name":")" + huge + "\""), tooLong("Name", "100 characters"), details },
		{ "a save's user name", "/Browse/View.json", saveWith(R"("Username":")" + huge + "\""), tooLong("Username", "100 characters"), details },
		{ "a comment's user name", "/Browse/Comments.json", R"([{"Username":")" + huge + R"(","Text":"t"}])", tooLong("Username", "100 characters"), comments },
		{ "a profile's user name", "/User.json", R"({"User":{"Username":")" + huge + "\"}}", tooLong("Username", "100 characters"), profile },
		{ "a profile's website at the bound", "/User.json", R"({"User":{"Username":"Bob","Website":")" + std::string(2000, 'w') + "\"}}", "(no error)", profile },
		{ "a profile's website one past it", "/User.json", R"({"User":{"Username":"Bob","Website":")" + std::string(2001, 'w') + "\"}}", tooLong("Website", "2000 bytes"), profile },
		{ "the login's session id", "/Login.json", loginWith(R"("SessionID":")" + huge + "\""), tooLong("SessionID", "2000 bytes"), login },
		{ "the login's session key", "/Login.json", loginWith(R"("SessionKey":")" + huge + "\""), tooLong("SessionKey", "2000 bytes"), login },
		{ "the login's notification link", "/Login.json", loginWith(R"("Notifications":[{"Text":"t","Link":")" + huge + "\"}]"), tooLong("Link", "2000 bytes"), login },
		{ "the update's package path", "/VLX/Startup.json", R"({"Updates":{"Snapshot":{"Snapshot":9,"File":"/)" + huge + "\"}}}", tooLong("File", "2000 bytes"), startup },
	};
	auto baseToken = token;
	for (auto &row : rows)
	{
		StartCase(baseToken + "-" + std::to_string(&row - rows), loggedIn);
		Control("set", row.route, row.reply, "&type=application/json");
		// Compares the whole error, so a reply refused for another reason or because of another
		// member fails the row.
		EXPECT_EQ(row.run(), row.error) << row.name;
	}
}

TEST_F(BoundedReplyTest, TheLargestServerTextsCostAboutTenTimesTheirReply)
{
	struct Row
	{
		const char *name;
		// The reply holds the text of nearly the reply's bound.
		const char *before;
		// Closes the JSON opened by before; the filler between them is the text's content.
		const char *after;
		// Reads the reply; what it gave, for the report.
		std::function<std::string(ByteString body)> read;
	};
	// Takes any request type. A successful read is fine here as well: the result is reported but
	// not checked, because the test is about memory.
	auto errorOf = [](auto &request) {
		return RequestErrorOf([&] { request.Finish(); });
	};
	const Row rows[] = {
		{ "a save's title", R"({"ID":1,"Name":")", "\"}", [&](ByteString body) {
			 Finished<SaveInfoRequest> request(200, std::move(body), 1, 0);
			 return errorOf(request);
		 } },
		{ "a save's description, kept whole", R"({"ID":1,"Description":")", "\"}", [&](ByteString body) {
			 Finished<SaveInfoRequest> request(200, std::move(body), 1, 0);
			 return errorOf(request);
		 } },
		{ "a comment's user name", R"([{"Username":")", "\"}]", [&](ByteString body) {
			 Finished<CommentsRequest> request(200, std::move(body), 1, 0, 20);
			 return errorOf(request);
		 } },
		{ "the changelog", R"({"Status":1,"Updates":{"Snapshot":{"Snapshot":9,"File":"/u","Changelog":")", "\"}}}", [&](ByteString body) {
			 Finished<StartupRequest> request(200, std::move(body), true);
			 return errorOf(request);
		 } },
		{ "a biography", R"({"User":{"Biography":")", "\"}}", [&](ByteString body) {
			 Finished<UserInfoRequest> request(200, std::move(body), "Bob");
			 return errorOf(request);
		 } },
		{ "the login's user name", R"({"Status":1,"UserID":7,"Username":")", "\"}", [&](ByteString body) {
			 Finished<LoginRequest> request(200, std::move(body), "Bob", "pw");
			 return errorOf(request);
		 } },
	};
	StartOnline();
	for (auto &row : rows)
	{
		std::string before = row.before, after = row.after;
		// The filler takes what before and after leave, so the body is exactly as long as the byte
		// bound allows.
		ByteString body = before + std::string(http::maxJsonReplyBytes - before.size() - after.size(), 'x') + after;
		// The reading is measured in a child so that memory used by earlier rows does not count.
		// The limit below still needs the body's size here, so the body must be moved from in the
		// child alone.
		auto cost = CostInChild([&] { return row.read(std::move(body)); });
		ASSERT_TRUE(cost.finished) << row.name;
		// Growth is compared in KiB: a body of 1024 KiB would be allowed 10240 KiB, times the
		// allowance factor.
		EXPECT_LT(cost.peakGrowthKiB, 10 * long(body.size() / 1024) * residentAllowanceFactor) << row.name << ": " << cost.outcome;
	}
}
