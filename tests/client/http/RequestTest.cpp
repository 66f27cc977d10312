/*
 * Checks requests mostly without any traffic: which headers they carry, which inputs make them
 * fail, and how failures turn into status codes and texts. Most tests set up a request with one
 * defect, start it, and expect it to be done at once with status 600 and a fixed text. Fixtures
 * create the request manager first, and the session tests also load preferences from a temporary
 * directory before creating a client. The last tests cover the user agent and the mapping of
 * libcurl's codes.
 */
#include "support/LoopbackServer.h"
#include "RequestTestSupport.h"
#include "client/Client.h"
#include "client/http/ApiRequest.h"
#include "platform/system/Platform.h"
#include "platform/TestDirectory.h"
#include "preferences/PreferencesStore.h"
#include <gtest/gtest.h>

namespace
{
	using http_test::RequestErrorOf;
	using http_test::Inspectable;
	using http_test::InspectableRequest;

	// The request is never started; its headers are read from the handle it has prepared.
	std::vector<Header> AuthHeaders(const ByteString &id, const ByteString &session)
	{
		InspectableRequest request("https://127.0.0.1/");
		request.AddAuthHeaders(id, session);
		return request.Handle()->headers;
	}

	TEST(RequestTest, AuthHeadersFollowTheIdentification)
	{
		// An empty ID or "-1" means nobody is identified, so even a given session is not sent. An
		// ID with a session gives the user ID and key headers; an ID without one is sent as a user
		// name.
		EXPECT_TRUE(AuthHeaders("", "s3ss").empty());
		EXPECT_TRUE(AuthHeaders("-1", "s3ss").empty());
		EXPECT_TRUE(AuthHeaders("-1", "").empty());
		EXPECT_EQ(AuthHeaders("42", "s3ss"), (std::vector<Header>{ { "X-Auth-User-Id", "42" }, { "X-Auth-Session-Key", "s3ss" } }));
		EXPECT_EQ(AuthHeaders("ann", ""), (std::vector<Header>{ { "X-Auth-User", "ann" } }));
	}

	// No request traffic: with the network disabled nothing would leave anyway, and a request
	// that fails early must be done before Start returns.
	class EarlyEndTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// Proxy settings from the environment could otherwise change what the requests do.
			loopback::ClearProxyEnvironment();
			manager = RequestManager::Create("", "", "", disableNetwork);
		}

		// Starts the request, which must be done when Start returns, with the status and the
		// error text; Wait returns at once.
		void ExpectEndedAtStart(Request &request, int status, const std::string &error)
		{
			request.Start();
			// Asserted before Wait, so that a request still running fails the test instead of
			// holding it up.
			ASSERT_TRUE(request.CheckDone());
			request.Wait();
			EXPECT_EQ(request.StatusCode(), status);
			EXPECT_EQ(RequestErrorOf([&request] {
				request.Finish();
			}), error);
		}

		// Read by SetUp, so a derived fixture has to set it before calling the base version.
		bool disableNetwork = false;
		std::unique_ptr<RequestManager> manager;
	};

	// A header that would split the block, start another header or say where the body ends.
	TEST_F(EarlyEndTest, AHeaderThatWouldFrameTheMessageFailsTheRequest)
	{
		// The explicit length in ByteString("a\0b", 3) keeps the NUL byte, at which a plain
		// literal would end. The mixed-case names show that the framing headers are refused
		// whatever their case.
		for (Header header : std::vector<Header>{ { "X-Session", "a\r\nX-Other: 1" }, { "X-Session", "a\nb" }, { "X-A\rB", "v" },
			     { "X-Session", ByteString("a\0b", 3) }, { "X-Inj: 1\tX-B", "c" }, { "X A", "v" }, { "X\tA", "v" }, { "", "v" },
			     { "X-\xc3\xa9", "v" }, { "Content-Length", "0" }, { "cONTENT-lENGTH", "0" }, { "Transfer-Encoding", "chunked" },
			     { "transfer-encoding", "identity" } })
		{
			SCOPED_TRACE(header.name);
			Request request("https://127.0.0.1:1/");
			// A valid header goes first, so the bad one must be found behind it.
			request.AddHeader({ "X-Good", "1" });
			request.AddHeader(header);
			ExpectEndedAtStart(request, 600, "invalid header");
		}
	}

	TEST_F(EarlyEndTest, AFormItemThatWouldSplitItsPartHeadersFailsTheRequest)
	{
		// Line breaks in the value are allowed, since the value is the part's body. The limits
		// apply to the name, file name and content type, which go into the part's headers.
		const FormItem good{ "ok", "a\r\nb", "f.txt", "text/plain" };
		for (FormItem item : std::vector<FormItem>{ { "a\r\nX: 1", "v", {}, {} }, { ByteString("a\0b", 3), "v", {}, {} },
			     { "f", "v", "f.txt\nX: 1", {} }, { "f", "v", "f.txt", "text/plain\rX: 1" }, { "f", "v", {}, ByteString("a\0b", 3) } })
		{
			SCOPED_TRACE(item.name);
			Request request("https://127.0.0.1:1/");
			request.SetPostData(std::vector<FormItem>{ good, item });
			ExpectEndedAtStart(request, 600, "invalid form item");
		}
	}

	TEST_F(EarlyEndTest, AMethodThatIsNotATokenFailsTheRequest)
	{
		// Includes the empty method, separators such as ':' and '/', quotes, control characters
		// and bytes beyond ASCII, none of which a method token may contain.
		for (ByteString verb : std::vector<ByteString>{ "GET /smuggled HTTP/1.1\r\nX: y\r\n\r\nGET", "GET /x", "PU\tT", "PUT\n",
			     ByteString("PU\0T", 4), "", "a:b", "a/b", "(GET)", "\"GET\"", "caf\xc3\xa9", "\x7f" })
		{
			SCOPED_TRACE(verb);
			Request request("https://127.0.0.1:1/");
			request.Verb(verb);
			ExpectEndedAtStart(request, 600, "invalid method");
		}
	}

	TEST_F(EarlyEndTest, OfAWrongMethodAndAWrongHeaderTheFirstIsReported)
	{
		{
			// The two blocks make the same mistakes in opposite order, so a fixed order of checks
			// would fail one of them.
			Request request("https://127.0.0.1:1/");
			request.Verb("GET X");
			request.AddHeader({ "X-Bad", "a\nb" });
			ExpectEndedAtStart(request, 600, "invalid method");
		}
		{
			Request request("https://127.0.0.1:1/");
			request.AddHeader({ "X-Bad", "a\nb" });
			request.Verb("GET X");
			ExpectEndedAtStart(request, 600, "invalid header");
		}
	}

	TEST_F(EarlyEndTest, FailEarlyEndsAtStartAndWaitReturns)
	{
		Request request("https://127.0.0.1:1/");
		request.FailEarly("Not today");
		// Capturing starts after FailEarly and still sees the text, so it is written when the
		// request starts, not when the failure is set.
		testing::internal::CaptureStderr();
		ExpectEndedAtStart(request, 600, "Not today");
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "Not today\n");
	}

	TEST_F(EarlyEndTest, RequireWithNobodyLoggedInFailsWithoutTraffic)
	{
		// This fixture creates no client, so the constructor already records the failure, before
		// the broken header is added.
		ApiRequest request("https://127.0.0.1:1/Login.json", ApiRequest::authRequire, true);
		// The first reason to fail is the one reported.
		request.AddHeader({ "X-Broken", "a\r\nb" });
		ExpectEndedAtStart(request, 600, "Not authenticated");
	}

	class DisabledNetworkTest : public EarlyEndTest
	{
	protected:
		void SetUp() override
		{
			// Has to come before the base SetUp, which passes the flag to the manager.
			disableNetwork = true;
			EarlyEndTest::SetUp();
		}
	};

	TEST_F(DisabledNetworkTest, EveryRequestEndsAtStart)
	{
		// An address that would be refused at once were it tried: 604 shows it was not.
		Request request("https://127.0.0.1:" + std::to_string(loopback::ClosedPort()) + "/");
		testing::internal::CaptureStderr();
		ExpectEndedAtStart(request, 604, "network disabled upon request");
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "network disabled upon request\n");
	}

	TEST_F(DisabledNetworkTest, AFailingEarlyRequestKeepsItsOwnText)
	{
		Request request("https://127.0.0.1:1/");
		// The request's own failure wins over the disabled network: 600 with its text, not 604.
		request.FailEarly("Not authenticated");
		ExpectEndedAtStart(request, 600, "Not authenticated");
	}

	// The session user of the online client, read from its preferences.
	class SessionTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			previousDirectory = Platform::GetCwd();
			// The preferences are read from the working directory, so the order matters: change
			// directory, write the file, load the preferences, then create the client that uses
			// them.
			ASSERT_TRUE(Platform::ChangeDir(directory.Path()));
			PutFile(directory / "vorlix.pref",
				R"({"User":{"ID":77,"Username":"ann","SessionID":"sid-not-for-logs","SessionKey":"key-not-for-logs","Elevation":"None"}})");
			prefs = std::make_unique<GlobalPrefs>();
			client = std::make_unique<Client>();
		}

		void TearDown() override
		{
			// Undoes SetUp in reverse: the client goes before the preferences it reads, and the
			// directory is left before its member is destroyed.
			client.reset();
			prefs.reset();
			Platform::ChangeDir(previousDirectory);
		}

		std::vector<Header> HeadersOf(ApiRequest::AuthMode mode)
		{
			// The temporary request lives until the end of the statement, long enough for its
			// headers to be copied into the result.
			return Inspectable<ApiRequest>("https://127.0.0.1/", mode, true).Handle()->headers;
		}

		TestDirectory directory;
		ByteString previousDirectory;
		std::unique_ptr<GlobalPrefs> prefs;
		std::unique_ptr<Client> client;
	};

	TEST_F(SessionTest, ApiRequestsCarryTheSessionUnlessTheyOmitIt)
	{
		std::vector<Header> session = { { "X-Auth-User-Id", "77" }, { "X-Auth-Session-Key", "sid-not-for-logs" } };
		EXPECT_EQ(HeadersOf(ApiRequest::authRequire), session);
		EXPECT_EQ(HeadersOf(ApiRequest::authUse), session);
		// Omitting the session works even though a user is logged in.
		EXPECT_TRUE(HeadersOf(ApiRequest::authOmit).empty());
	}

	TEST(ApiRequestTest, WithoutAClientNobodyIsLoggedIn)
	{
		// Without a session, authUse goes ahead with no headers, while authRequire marks the
		// request as failed when it is built.
		Inspectable<ApiRequest> use("https://127.0.0.1/", ApiRequest::authUse, true);
		EXPECT_TRUE(use.Handle()->headers.empty());
		EXPECT_FALSE(use.Handle()->failEarly);
		Inspectable<ApiRequest> require("https://127.0.0.1/", ApiRequest::authRequire, true);
		EXPECT_EQ(require.Handle()->failEarly, ByteString("Not authenticated"));
	}

	TEST(RequestManagerTest, UserAgentNamesThisBuild)
	{
		auto manager = RequestManager::Create("", "", "", true);
		// The text contains the version and platform, so it differs between build configurations
		// and has to be updated with them.
		EXPECT_EQ(manager->UserAgent(), "Vorlix/1.5 (LIN64; NO; M8; Pdefault; X86_64-LINUX-GCC) VLXPP/97.0.8R.8");
	}

	TEST(RequestManagerTest, CheckCurlEasyCodeThrowsTheLibrarysText)
	{
		// Zero is libcurl's code for success and must not throw.
		EXPECT_NO_THROW(http::CheckCurlEasyCode(0));
		try
		{
			// CURLE_COULDNT_CONNECT.
			http::CheckCurlEasyCode(7);
			// Reached if nothing was thrown; without it the test would pass silently.
			ADD_FAILURE() << "no error";
		}
		catch (const http::CurlError &e)
		{
			EXPECT_STREQ(e.what(), "Couldn't connect to server");
		}
	}

	TEST(RequestManagerTest, TransferFailuresMapToClientCodes)
	{
		struct Case
		{
			int curlCode;
			int status;
		};
		// libcurl's numbers, as its API fixes them.
		for (auto &check : std::vector<Case>{ { 1, 601 }, { 3, 606 }, { 5, 608 }, { 6, 602 }, { 7, 607 }, { 28, 605 }, { 35, 612 }, { 47, 611 },
			     { 53, 613 }, { 54, 614 }, { 58, 615 }, { 59, 616 }, { 66, 617 }, { 77, 618 }, { 82, 619 }, { 83, 620 }, { 90, 621 },
			     { 91, 609 },
			     // A refused peer certificate and an aborted write are plain transport failures.
			     { 60, 600 }, { 23, 600 }, { 2, 600 }, { 56, 600 } })
		{
			// Codes with a meaning for the client get their own status, such as 28, a timeout,
			// giving 605. Those without one fall back to 600.
			auto status = http::StatusFromCurlCode(check.curlCode);
			EXPECT_EQ(status, check.status) << check.curlCode;
			// Every code the worker stores has a text of its own.
			EXPECT_STRNE(http::StatusText(status), "Unknown Status Code") << check.curlCode;
		}
	}
}
