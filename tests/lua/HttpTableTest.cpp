/*
 * Drives the script's http table against the loopback server and compares what the server saw with
 * what the script got back. Fetch carries a request through start, wait and finish, and leaves r,
 * body, status and headers as Lua globals, which Global then reads. The /echo route describes the
 * request in its JSON reply, while routes under /vlx/TOKEN are recorded for Arrived, so a test can
 * also show that nothing was sent. The offline fixture runs the same host with the network
 * disabled.
 */
#include "OnlineScriptTestSupport.h"
#include "client/http/transport/JsonReply.h"

using namespace script_test;

namespace
{
	class HttpTableTest : public OnlineScriptTest
	{
	protected:
		// Starts the request expression as r, waits for it and finishes it into body, status
		// and headers; the echo's report when it is JSON.
		Json::Value Fetch(const std::string &request)
		{
			// The text is pasted behind an assignment, so it has to be a single Lua expression.
			// The checks here are EXPECTs because a gtest ASSERT can't stand in a function that
			// returns a value; after a failure the remaining steps still run.
			EXPECT_EQ(Run("r = " + request), "");
			EXPECT_TRUE(WaitFor("r:status() == 'done'"));
			// All three results are taken in one call, since a finished request is dead and a
			// second finish() returns nothing.
			EXPECT_EQ(Run("body, status, headers = r:finish()"), "");
			// One push and one pop, so repeated calls leave the Lua stack at the height they found
			// it.
			lua_getglobal(L, "body");
			ByteString text = LooseByteString(L, -1);
			lua_pop(L, 1);
			// ParseJson drops the parser's verdict, so a plain or empty body raises no failure
			// here. Tests that expect such a body ignore the returned value and read the globals.
			return ParseJson(text);
		}

		std::string Url(const std::string &target)
		{
			// The result is a single-quoted Lua literal with no escaping, so a target must not
			// hold a quote or a backslash.
			return "'" + std::string(server->Url(target)) + "'";
		}
	};

	TEST_F(HttpTableTest, PostSendsFormsRawBytesAndNothingAsTheEchoShows)
	{
		// List shape: each item is { name, value, filename, content type }, the last two optional.
		// An item without a filename must arrive without one, not with an empty one.
		auto form = Fetch("http.post(" + Url("/echo") + ", { { 'a', '1' }, { 'f', 'xyz', 'f.txt', 'text/plain' } })");
		EXPECT_EQ(Global("status"), "200");
		ASSERT_EQ(form["form"].size(), 2u);
		EXPECT_EQ(form["form"][0]["name"].asString(), "a");
		EXPECT_TRUE(form["form"][0]["filename"].isNull());
		EXPECT_EQ(form["form"][1]["filename"].asString(), "f.txt");

		// Map shape: the key becomes the field's name and the value its content.
		auto pair = Fetch("http.post(" + Url("/echo") + ", { k = 'v' })");
		ASSERT_EQ(pair["form"].size(), 1u);
		EXPECT_EQ(pair["form"][0]["name"].asString(), "k");

		// base64 of "a", NUL, "b"; a raw body keeps its NUL byte.
		EXPECT_EQ(Fetch("http.post(" + Url("/echo") + ", 'a\\0b')")["body"].asString(), "YQBi");
		// With no body argument the request stays a POST and its body is empty.
		auto empty = Fetch("http.post(" + Url("/echo") + ")");
		EXPECT_EQ(empty["body"].asString(), "");
		EXPECT_EQ(empty["method"].asString(), "POST");
	}

	TEST_F(HttpTableTest, TheTwoHeaderShapesSendTheSameHeaderAndAVerbReplacesTheMethod)
	{
		// First a list of { name, value } pairs, then a map from name to value.
		for (auto headers : { "{ { 'X-Test', 'one' } }", "{ ['X-Test'] = 'one' }" })
		{
			auto echo = Fetch("http.get(" + Url("/echo") + ", " + headers + ", 'PUT')");
			EXPECT_EQ(echo["method"].asString(), "PUT");
			bool found = false;
			// The list is searched, so the order of the headers and whatever else the request
			// carries don't matter.
			for (auto &header : echo["headers"])
			{
				found = found || (header[0].asString() == "X-Test" && header[1].asString() == "one");
			}
			EXPECT_TRUE(found) << headers;
		}
	}

	// Each would let the script say where a header, the header block, a part or the body
	// ends: the request fails before anything leaves, with its reason on the log.
	TEST_F(HttpTableTest, HeadersAndFormItemsThatWouldFrameTheMessageSendNothing)
	{
		struct Case
		{
			// After the URI's argument.
			const char *arguments;
			const char *reason;
		};
		// These are raw strings, so an escape such as \0 reaches Lua as a backslash and a digit,
		// and Lua makes the byte. A real NUL in the C string would cut the call short at that
		// point.
		const Case cases[] = {
			{ R"(, { ['Content-Length'] = '0' })", "invalid header" },
			{ R"(, { { 'content-length', '5' } })", "invalid header" },
			{ R"(, { { 'TrAnSfEr-EnCoDiNg', 'chunked' } })", "invalid header" },
			{ R"(, { ['X-Inj: 1\tX-B'] = 'c' })", "invalid header" },
			{ R"(, { { 'X-A:', 'v' } })", "invalid header" },
			{ R"(, { { 'X A', 'v' } })", "invalid header" },
			{ R"(, { { 'X\tA', 'v' } })", "invalid header" },
			{ R"(, { { '', 'v' } })", "invalid header" },
			{ R"(, { { 'X-Bad', 'a\nb' } })", "invalid header" },
			{ R"(, { { 'X-Bad', 'a\rb' } })", "invalid header" },
			{ R"(, { { 'X-Bad', 'a\0b' } })", "invalid header" },
		};
		// Kept apart because http.post takes a body or a form before its headers: the first two
		// cases put the headers in third place, the others have only a form.
		const Case postCases[] = {
			// The body would reach the server as a second request.
			{ R"(, 'GET /x HTTP/1.1\r\nHost: h\r\n\r\n', { ['Content-Length'] = '0' })", "invalid header" },
			{ R"(, 'x', { { 'Transfer-Encoding', 'chunked' } })", "invalid header" },
			{ R"(, { { 'a\r\nX-Part: 1', 'v' } })", "invalid form item" },
			{ R"(, { { 'f', 'v', 'f.txt\r\nContent-Type: text/html' } })", "invalid form item" },
			{ R"(, { { 'f', 'v', 'f.txt', 'text/plain\r\nX-Part: 1' } })", "invalid form item" },
			{ R"(, { { 'f', 'v', 'f.txt', 'text/plain\0x' } })", "invalid form item" },
			{ R"(, { { 'ok', 'v' }, { 'a\nb', 'v' } })", "invalid form item" },
		};
		// Compares the whole captured log with the one reason line, so a second message or a
		// missing one fails too. SCOPED_TRACE adds the call to a failure, as all cases share these
		// lines.
		auto check = [this](const std::string &call, const char *reason) {
			SCOPED_TRACE(call);
			testing::internal::CaptureStderr();
			// Fetch expects no Lua error, so the refusal must come back as a finished request with
			// status 600 and not as a raised error.
			Fetch(call);
			EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(reason) + "\n");
			EXPECT_EQ(Global("status"), "600");
			EXPECT_EQ(Global("body"), "");
		};
		for (auto &framing : cases)
		{
			check("http.get(" + Url("/vlx/" + token + "/get") + framing.arguments + ")", framing.reason);
		}
		for (auto &framing : postCases)
		{
			check("http.post(" + Url("/vlx/" + token + "/post") + framing.arguments + ")", framing.reason);
		}
		// Every URL above lies under this test's token, so a request that had gone out would be
		// listed here.
		EXPECT_EQ(Arrived().size(), 0u);
	}

	TEST_F(HttpTableTest, OrdinaryHeadersAndFormsArriveIntact)
	{
		// The counterpart of the refusals: the first header name holds all the punctuation an HTTP
		// token allows, and its value holds a colon, which is refused only in a name. It is
		// double-quoted in Lua because it contains an apostrophe.
		auto echo = Fetch("http.post(" + Url("/echo") + R"(, { { 'a b', 'line\r\nnext', 'f.txt', 'text/plain; charset=utf-8' } }, )"
			R"({ { "X-!#$%&'*+.^_`|~1", 'a: b; c' }, { 'Content-Type-Extra', 'x' } }))");
		EXPECT_EQ(Global("status"), "200");
		std::vector<std::pair<std::string, std::string>> arrived;
		for (auto &header : echo["headers"])
		{
			// Name and value are stored as one pair, so the search below can't match a name with
			// another header's value.
			arrived.emplace_back(header[0].asString(), header[1].asString());
		}
		for (const auto &header : std::vector<std::pair<std::string, std::string>>{ { "X-!#$%&'*+.^_`|~1", "a: b; c" }, { "Content-Type-Extra", "x" } })
		{
			EXPECT_NE(std::find(arrived.begin(), arrived.end(), header), arrived.end()) << header.first;
		}
		ASSERT_EQ(echo["form"].size(), 1u);
		EXPECT_EQ(echo["form"][0]["name"].asString(), "a b");
		EXPECT_EQ(echo["form"][0]["filename"].asString(), "f.txt");
		// The item was sent with a charset parameter; the echo reports the type without it.
		EXPECT_EQ(echo["form"][0]["type"].asString(), "text/plain");
		// base64 of "line", CR LF, "next": a value is data, CR LF included.
		EXPECT_EQ(echo["form"][0]["value"].asString(), "bGluZQ0KbmV4dA==");
	}

	// The smuggled line would reach the server as a request of its own.
	TEST_F(HttpTableTest, AMethodThatIsNotATokenRaisesAndSendsNothing)
	{
		// The single quotes belong to the text, which is pasted into the calls as a Lua literal.
		// The doubled backslashes leave it to Lua to turn \r\n into the bytes.
		const std::string smuggled = "'GET /vlx/" + token + "/smuggled HTTP/1.1\\r\\nX: y\\r\\n\\r\\nGET'";
		for (auto call : { "http.get(" + Url("/vlx/" + token + "/get") + ", nil, " + smuggled + ")",
			     "http.post(" + Url("/vlx/" + token + "/post") + ", 'body', nil, " + smuggled + ")",
			     "http.get(" + Url("/vlx/" + token + "/get") + ", nil, 'GET X')",
			     "http.get(" + Url("/vlx/" + token + "/get") + ", nil, 'PU\\0T')" })
		{
			// r is cleared first, so a request left from an earlier round can't hide that this
			// call gave none. pcall keeps the error inside the script, which lets Run succeed and
			// the test read ok and why.
			EXPECT_EQ(Run("r = nil ok, why = pcall(function() r = " + call + " end)"), "") << call;
			EXPECT_EQ(Global("ok"), "false") << call;
			// After the position of the calling line, as every error a binding raises.
			auto why = Global("why");
			// In "x:1: invalid method" the first ": " is at index 3, so the text from index 5 on
			// is the bare reason.
			EXPECT_EQ(why.substr(why.find(": ") + 2), "invalid method") << call;
			EXPECT_EQ(Global("r"), "nil") << call;
		}
		// An empty verb is none: the request goes out with its usual method.
		Fetch("http.get(" + Url("/vlx/" + token + "/plain") + ", nil, '')");
		auto arrived = Arrived();
		// Exactly one arrival also proves that none of the four refused calls sent anything, as
		// they used the same token.
		ASSERT_EQ(arrived.size(), 1u) << arrived;
		// The server lists the target without its /vlx/TOKEN prefix.
		EXPECT_EQ(arrived[0]["target"].asString(), "/plain");
		EXPECT_EQ(arrived[0]["method"].asString(), "GET");
	}

	TEST_F(HttpTableTest, ResponsesKeepTheirBytesAndHeadersComeAsPairs)
	{
		// A reply whose body holds a NUL byte, with an extra header.
		Fetch("http.get(" + Url("/raw?hex=485454502f312e3120323030204f4b0d0a436f6e74656e742d4c656e6774683a20330d0a582d4f6e653a20310d0a0d0a610062") + ")");
		// The body is compared inside Lua, where a string may hold a NUL; a failed assert would
		// make Run return its error. The header's name is looked up in lower case.
		EXPECT_EQ(Run("assert(body == 'a\\0b' and status == 200) "
		              "found = false for _, h in ipairs(headers) do found = found or (h[1] == 'x-one' and h[2] == '1') end"),
			"");
		EXPECT_EQ(Global("found"), "true");
	}

	TEST_F(HttpTableTest, FormAndHeaderShapesThatAreWrongRaiseTheirErrors)
	{
		struct Case
		{
			const char *call;
			const char *error;
		};
		// Items and headers count from one in the messages, and the first wrong one is named. The
		// nil filename in the fifth case is accepted, so the error is about the content type
		// behind it.
		const Case cases[] = {
			{ "http.post('https://127.0.0.1/', { 5 })", "form item 1 is not a table" },
			{ "http.post('https://127.0.0.1/', { { true, 'v' } })", "name of form item 1 is not a string" },
			{ "http.post('https://127.0.0.1/', { { 'n', 'v' }, { 'n' } })", "value of form item 2 is not a string" },
			{ "http.post('https://127.0.0.1/', { { 'n', 'v', true } })", "filename of form item 1 is not a string" },
			{ "http.post('https://127.0.0.1/', { { 'n', 'v', nil, {} } })", "content type of form item 1 is not a string" },
			{ "http.get('https://127.0.0.1/', { 7 })", "header 1 is not a table" },
			{ "http.get('https://127.0.0.1/', { { false, 'v' } })", "name of header 1 is not a string" },
			{ "http.get('https://127.0.0.1/', { { 'n' } })", "value of header 1 is not a string" },
		};
		for (auto &check : cases)
		{
			// Searched for and not compared whole, since the error may carry the position of the
			// call in front.
			EXPECT_NE(Run(check.call).find(check.error), std::string::npos) << check.call;
		}
	}

	TEST_F(HttpTableTest, PlainHttpEndsWith601AndAFinishedRequestIsDead)
	{
		// A plain http address doesn't raise: the request reaches 'done' like others and the
		// status tells the reason.
		Fetch("http.get('http://127.0.0.1:1/')");
		EXPECT_EQ(Global("status"), "601");
		EXPECT_EQ(Global("body"), "");
		// Fetch has already finished r. select('#', ...) counts the results, which tells no values
		// at all from a nil.
		EXPECT_EQ(Run("count = select('#', r:finish()) state = r:status() p = select('#', r:progress())"), "");
		EXPECT_EQ(Global("count"), "0");
		EXPECT_EQ(Global("state"), "dead");
		EXPECT_EQ(Global("p"), "0");
	}

	TEST_F(HttpTableTest, FinishWhileRunningGivesNothingYetAndCancelEndsIt)
	{
		// Everything runs in one chunk while the server holds back its reply. An early finish()
		// gives an empty body, status 0 and an empty header table, and it doesn't use the request
		// up: the status afterwards is still 'running'.
		ASSERT_EQ(Run("r = http.get(" + Url("/stall?seconds=5") + ") b, s, h = r:finish() n = #h state = r:status()"), "");
		EXPECT_EQ(Global("b"), "");
		EXPECT_EQ(Global("s"), "0");
		EXPECT_EQ(Global("n"), "0");
		EXPECT_EQ(Global("state"), "running");
		ASSERT_EQ(Run("r:cancel() state = r:status()"), "");
		EXPECT_EQ(Global("state"), "dead");
	}

	TEST_F(HttpTableTest, ASizeTheServerNeverAnnouncedShowsAsMinusOne)
	{
		ASSERT_EQ(Run("r = http.get(" + Url("/reply?body=abc&length=no") + ")"), "");
		// Waits without finishing, because progress() returns nothing once the request is dead.
		ASSERT_TRUE(WaitFor("r:status() == 'done'"));
		ASSERT_EQ(Run("total, done = r:progress()"), "");
		// The total is unknown, yet the bytes received are counted: 3 for "abc".
		EXPECT_EQ(Global("total"), "-1");
		EXPECT_EQ(Global("done"), "3");
	}

	TEST_F(HttpTableTest, EveryFunctionAndMethodRefusesOutsideInterfaceEvents)
	{
		// Made in a permitted event, so the methods below have a real request and can only fail on
		// the event check.
		ASSERT_EQ(Run("r = http.get(" + Url("/echo") + ")"), "");
		for (auto call : { "http.get('https://127.0.0.1/')", "http.post('https://127.0.0.1/')", "http.getAuthToken('a')",
			     "r:status()", "r:progress()", "r:cancel()", "r:finish()" })
		{
			EXPECT_NE(Run(call, ScriptContext::simulationEvent).find("this functionality is restricted to interface events"), std::string::npos) << call;
		}
	}

	TEST_F(HttpTableTest, AuthTokenNeedsALoginAndReadsTheReply)
	{
		// Without a user the call doesn't raise: it returns nil and the reason, and no request is
		// made.
		ASSERT_EQ(Run("r, why = http.getAuthToken('a b')"), "");
		EXPECT_EQ(Global("r"), "nil");
		EXPECT_EQ(Global("why"), "not authenticated");
		EXPECT_EQ(Arrived().size(), 0u);

		User user(42, "Alice");
		user.SessionID = "sid 42";
		client->SetAuthUser(user);
		Fetch("http.getAuthToken('a b')");
		EXPECT_EQ(Global("status"), "200");
		EXPECT_EQ(Global("body"), "token for a b");
		// Read before the next two calls, which would add their own arrivals under the same token.
		auto arrived = Arrived();
		ASSERT_EQ(arrived.size(), 1u);
		// The space in the audience must be percent-encoded, as the query string can't carry it
		// raw.
		EXPECT_EQ(arrived[0]["target"].asString(), "/ExternalAuth.api?Action=Get&Audience=a%20b");
		bool idHeader = false;
		for (auto &header : arrived[0]["headers"])
		{
			idHeader = idHeader || (header[0].asString() == "X-Auth-User-Id" && header[1].asString() == "42");
		}
		EXPECT_TRUE(idHeader);

		// An HTTP error passes through with the server's own status and body, whereas a 200 reply
		// that can't be read, as below, becomes 600 with an empty body.
		Fetch("http.getAuthToken('deny')");
		EXPECT_EQ(Global("status"), "403");
		EXPECT_EQ(Global("body"), "Denied");
		testing::internal::CaptureStderr();
		Fetch("http.getAuthToken('junk')");
		EXPECT_NE(testing::internal::GetCapturedStderr().find("bad auth response: "), std::string::npos);
		EXPECT_EQ(Global("status"), "600");
		EXPECT_EQ(Global("body"), "");
	}

	TEST_F(HttpTableTest, AnAuthTokenReplyPastTheValueBoundFinishesWith600AndNoBody)
	{
		User user(42, "Alice");
		user.SessionID = "sid 42";
		client->SetAuthUser(user);
		struct Case
		{
			// The reply's values: the object, its two texts, the array and its zeros.
			size_t values;
			const char *status;
			const char *body;
		};
		// The last size that is accepted and the first that isn't.
		for (auto bounded : { Case{ http::maxReplyValues, "200", "t" }, Case{ http::maxReplyValues + 1, "600", "" } })
		{
			SCOPED_TRACE(bounded.values);
			std::string zeros;
			// Starts at 4 for the object, its two texts and the array, so the array gets values -
			// 4 zeros: a bound of 6 would give "0,0" and a total of 6.
			for (size_t i = 4; i < bounded.values; i++)
			{
				zeros += i > 4 ? ",0" : "0";
			}
			// Replaces the reply of the token route for this test only. The request must be
			// complete before the script asks for its token, or the script could still get the
			// usual reply.
			Request set(server->Url("/control/" + token + "/set?route=/ExternalAuth.api&type=application/json"));
			set.SetPostData(ByteString(R"({"Status":"OK","Token":"t","Pad":[)" + zeros + "]}"));
			set.Start();
			ASSERT_TRUE(loopback::WaitDone(set));
			set.Finish();
			Fetch("http.getAuthToken('a')");
			EXPECT_EQ(Global("status"), bounded.status);
			EXPECT_EQ(Global("body"), bounded.body);
		}
	}

	class HttpTableOfflineTest : public HttpTableTest
	{
	protected:
		void SetUp() override
		{
			// Must come before the base SetUp, which hands the flag to RequestManager::Create.
			disableNetwork = true;
			HttpTableTest::SetUp();
		}
	};

	TEST_F(HttpTableOfflineTest, WithTheNetworkDisabledARequestIsDoneAtOnceWith604)
	{
		// No wait between the lines: the status is read in the same chunk that makes the request,
		// so it has to be 'done' already.
		ASSERT_EQ(Run("r = http.get(" + Url("/echo") + ") state = r:status() body, status = r:finish()"), "");
		EXPECT_EQ(Global("state"), "done");
		EXPECT_EQ(Global("status"), "604");
		EXPECT_EQ(Global("body"), "");
	}
}
