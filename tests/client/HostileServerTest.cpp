// The online client against a hostile server of the loopback kind: replies that never end
// stop at their kind's bound, and redirects to another server get neither the session nor
// a password.
#include "SaveServerTestSupport.h"
#include "client/http/ReadRequests.h"
#include "client/http/ReplyBounds.h"
#include "client/http/StartupRequest.h"
#include "client/http/WriteRequests.h"
#include "graphics/VideoBuffer.h"
#include "http/RequestTestSupport.h"
#include "common/Format.h"
#include <functional>

using http_test::RequestErrorOf;

namespace
{
	constexpr const char *loggedIn = R"("User": {"ID": 42, "Username": "Alice", "SessionID": "sid 42", "SessionKey": "key&42", "Elevation": "Mod"}, )";


	using HostileServerTest = SaveServerTest;
}

TEST_F(HostileServerTest, EndlessRepliesStopAtTheirKindsBound)
{
	struct Row
	{
		const char *name;
		const char *route;
		std::uint64_t bound;
		// What comes before the too-large text where the user is shown it.
		const char *shownBefore;
		// Runs what asks for the route; the failure text the user is shown.
		std::function<std::string()> run;
	};
	auto startupRound = [this] {
		client->BeginStartupRequest();
		EXPECT_TRUE(TickUntilDone(40));
		EXPECT_EQ(client->GetStartupRequestStatus(), StartupRequestStatus::failed);
	};
	const Row rows[] = {
		{ "start-up of the update server", "/VLX/Startup.json", http::maxJsonReplyBytes, "Error while checking for updates: ",
			[&] {
				startupRound();
				return StringToUtf8(client->GetMessageOfTheDay());
			} },
		{ "start-up of the main server", "/Startup.json", http::maxJsonReplyBytes, "",
			[&] {
				startupRound();
				auto error = client->GetStartupRequestError();
				return error ? std::string(*error) : std::string("(no error)");
			} },
		{ "thumbnail", "/1234_small.png", http::maxPictureReplyBytes, "",
			[this] {
				ThumbnailRequest request(1234, 0, { 53, 34 });
				Run(request);
				return RequestErrorOf([&] { request.Finish(); });
			} },
		{ "save data", "/1234.cps", http::maxSaveDataReplyBytes, "",
			[this] {
				SaveDataRequest request(1234, 0);
				Run(request);
				return RequestErrorOf([&] { request.Finish(); });
			} },
	};
	auto baseToken = token;
	for (auto &row : rows)
	{
		StartCase(baseToken + "-" + std::to_string(&row - rows));
		Control("endless", row.route);
		EXPECT_EQ(row.run(), row.shownBefore + http::TooLargeText(row.bound)) << row.name;
		auto arrival = EndedArrival(row.route);
		ASSERT_TRUE(arrival.isObject()) << row.name;
		EXPECT_TRUE(arrival.get("closed", false).asBool()) << row.name;
		EXPECT_GT(arrival["sent"].asUInt64(), row.bound) << row.name;
		EXPECT_LT(arrival["sent"].asUInt64(), row.bound + bufferedSlack) << row.name;
	}
}

TEST_F(HostileServerTest, AStartupRedirectToAnotherServerKeepsTheSession)
{
	int second = loopback::SecondPort();
	ASSERT_GT(second, 0) << "the second loopback server did not start";
	auto elsewhere = "https://127.0.0.1:" + std::to_string(second);
	StartOnline(loggedIn);
	Control("set", "/Startup.json", "moved", "&status=302&location=" + URLEncode(elsewhere + "/vlx/" + token + "/Startup.json"));
	client->BeginStartupRequest();
	ASSERT_TRUE(TickUntilDone());
	EXPECT_EQ(client->GetStartupRequestStatus(), StartupRequestStatus::failed);
	ASSERT_TRUE(client->GetStartupRequestError());
	EXPECT_EQ(*client->GetStartupRequestError(), http::redirectRefusedText);
	// The failed check is no reply about the session: the user stays logged in.
	EXPECT_EQ(client->GetAuthUser().UserID, 42);
	Request arrivedElsewhere(elsewhere + "/arrived/" + token);
	Run(arrivedElsewhere);
	EXPECT_EQ(http::ParseJson(arrivedElsewhere.Finish().second).size(), 0u);
}

TEST_F(HostileServerTest, ALoginRedirectedToAnotherServerSendsItNothing)
{
	int second = loopback::SecondPort();
	ASSERT_GT(second, 0) << "the second loopback server did not start";
	auto elsewhere = "https://127.0.0.1:" + std::to_string(second);
	StartOnline();
	for (int status : { 302, 307 })
	{
		// The other server would answer the password "right" with a session of its own.
		Control("set", "/Login.json", "moved", "&status=" + std::to_string(status) + "&location=" + URLEncode(elsewhere + "/vlx/" + token + "/Login.json"));
		LoginRequest login("Alice", "right");
		Run(login);
		EXPECT_EQ(login.StatusCode(), 600) << status;
		EXPECT_EQ(RequestErrorOf([&] { login.Finish(); }), http::redirectRefusedText) << status;
	}
	EXPECT_EQ(client->GetAuthUser().UserID, 0);
	Request arrivedElsewhere(elsewhere + "/arrived/" + token);
	Run(arrivedElsewhere);
	EXPECT_EQ(http::ParseJson(arrivedElsewhere.Finish().second).size(), 0u);
	// Both attempts reached this server, and nothing else did.
	EXPECT_EQ(Arrived().size(), 2u);
}
