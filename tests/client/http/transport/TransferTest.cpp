// Requests over real HTTPS against the loopback server.
#include "support/LoopbackServer.h"
#include "../RequestTestSupport.h"
#include <chrono>
#include <gtest/gtest.h>
#include <json/json.h>
#include <sstream>
#include <thread>

namespace
{
	using namespace std::chrono_literals;
	using http_test::InspectableRequest;
	using loopback::OnlineTest;
	using loopback::WaitDone;

	// Malformed JSON makes the extraction throw, so a broken reply ends the test instead of giving
	// an empty value.
	Json::Value ParseJson(const ByteString &body)
	{
		Json::Value value;
		std::istringstream(body) >> value;
		return value;
	}

	// Gathers six bits per character and emits a byte once eight are there. "TWE=" gives 19 and
	// 22, so 1238 with 12 bits; shifted right by 4 that is 77, 'M'. Then 4 makes 10 bits, which
	// yield 97, 'a'. The '=' is not in the alphabet and ends the loop, and the two bits left over
	// are dropped.
	ByteString Base64Decode(const std::string &text)
	{
		static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
		ByteString bytes;
		int bits = 0;
		int value = 0;
		for (auto c : text)
		{
			auto index = alphabet.find(c);
			if (index == alphabet.npos)
			{
				break;
			}
			value = (value << 6) | int(index);
			bits += 6;
			if (bits >= 8)
			{
				bits -= 8;
				// The mask removes the bits of bytes already emitted, which stay in the upper part
				// of value.
				bytes.push_back(char((value >> bits) & 0xFF));
			}
		}
		return bytes;
	}

	using loopback::Hex;

	class TransferTest : public OnlineTest
	{
	protected:
		struct Outcome
		{
			// Stays -1 when the request did not end in time, so a comparison with an expected
			// status fails as well.
			int status = -1;
			// The body, or the error text of a failed transfer.
			ByteString body;
			std::vector<Header> headers;
		};

		// Runs the request to its end.
		Outcome Run(Request &request)
		{
			request.Start();
			if (!WaitDone(request))
			{
				ADD_FAILURE() << "the request did not end";
				return {};
			}
			// Status and headers are taken before Finish, which throws for a failed transfer. The
			// catch puts the error text into body, so a test can compare replies and failures
			// through the same fields.
			Outcome outcome{ request.StatusCode(), "", request.ResponseHeaders() };
			try
			{
				outcome.body = request.Finish().second;
			}
			catch (const http::RequestError &e)
			{
				outcome.body = e.what();
			}
			return outcome;
		}

		// For paths that answer with a JSON description of the request. A status other than 200 is
		// recorded as a failure with the body as its message, but the body is still parsed.
		Json::Value Echo(Request &request)
		{
			auto outcome = Run(request);
			EXPECT_EQ(outcome.status, 200) << outcome.body;
			headers = outcome.headers;
			return ParseJson(outcome.body);
		}

		int StatusOf(const ByteString &uri)
		{
			Request request(uri);
			return Run(request).status;
		}

		// The response headers of the last Echo.
		std::vector<Header> headers;
	};

	TEST_F(TransferTest, GetSendsTheTargetAndTheHeadersInOrder)
	{
		Request request(server->Url("/echo/path?a=1&b=two"));
		request.AddHeader({ "X-Second", "2" });
		request.AddHeader({ "X-First", "1" });
		request.AddAuthHeaders("42", "s3ss");
		auto echo = Echo(request);
		EXPECT_EQ(echo["method"].asString(), "GET");
		EXPECT_EQ(echo["target"].asString(), "/echo/path?a=1&b=two");
		std::vector<std::string> names;
		ByteString userAgent;
		// The headers come back as an array of [name, value] pairs, which keeps the order they
		// were sent in.
		for (auto &header : echo["headers"])
		{
			names.push_back(header[0].asString());
			if (header[0].asString() == "User-Agent")
			{
				userAgent = header[1].asString();
			}
		}
		auto position = [&names](const char *name) {
			return std::find(names.begin(), names.end(), name) - names.begin();
		};
		EXPECT_LT(position("X-Second"), position("X-First"));
		EXPECT_LT(position("X-First"), position("X-Auth-User-Id"));
		EXPECT_LT(position("X-Auth-User-Id"), position("X-Auth-Session-Key"));
		// A name that was not found gets the position names.size(). This last bound, together with
		// the chain above, therefore proves that all four headers arrived.
		EXPECT_LT(position("X-Auth-Session-Key"), std::ptrdiff_t(names.size()));
		EXPECT_EQ(userAgent, manager->UserAgent());
		EXPECT_EQ(Base64Decode(echo["body"].asString()), "");
		EXPECT_NE(std::find(headers.begin(), headers.end(), Header{ "content-type", "application/json" }), headers.end());
	}

	TEST_F(TransferTest, BodiesGoOutAsGiven)
	{
		{
			Request request(server->Url("/echo"));
			// The explicit length of 10 (3 + 1 + 5 + 1) carries the NUL in the middle; without it
			// the string would end after "raw".
			request.SetPostData(ByteString("raw\0bytes\xff", 10));
			auto echo = Echo(request);
			EXPECT_EQ(echo["method"].asString(), "POST");
			EXPECT_EQ(Base64Decode(echo["body"].asString()), ByteString("raw\0bytes\xff", 10));
		}
		{
			// An empty body still makes a POST.
			Request request(server->Url("/echo"));
			request.SetPostData(ByteString());
			auto echo = Echo(request);
			EXPECT_EQ(echo["method"].asString(), "POST");
			EXPECT_EQ(Base64Decode(echo["body"].asString()), "");
		}
		{
			Request request(server->Url("/echo"));
			ByteString file("PNG\0\x01\x02", 6);
			// The first item has no file name and must arrive without one; the second has a name,
			// a type and binary content.
			request.SetPostData(std::vector<FormItem>{ { "Name", "A title", std::nullopt, std::nullopt }, { "Data", file, "save.cps", "application/octet-stream" } });
			auto echo = Echo(request);
			EXPECT_EQ(echo["method"].asString(), "POST");
			auto &form = echo["form"];
			// Ends the test on a wrong count, before the items are indexed.
			ASSERT_EQ(form.size(), 2u);
			EXPECT_EQ(form[0]["name"].asString(), "Name");
			EXPECT_TRUE(form[0]["filename"].isNull());
			EXPECT_EQ(Base64Decode(form[0]["value"].asString()), "A title");
			EXPECT_EQ(form[1]["name"].asString(), "Data");
			EXPECT_EQ(form[1]["filename"].asString(), "save.cps");
			EXPECT_EQ(form[1]["type"].asString(), "application/octet-stream");
			EXPECT_EQ(Base64Decode(form[1]["value"].asString()), file);
		}
		// Every character a method token may hold.
		for (ByteString verb : { "PURGE", "M-SEARCH", "!#$%&'*+-.^_`|~09AZaz" })
		{
			Request request(server->Url("/echo"));
			request.Verb(verb);
			EXPECT_EQ(Echo(request)["method"].asString(), verb);
		}
	}

	// A method that held a request line and a blank line would put a request of its own on
	// the connection, and the replies after it would answer the wrong requests.
	TEST_F(TransferTest, AMethodThatIsNotATokenSendsNothing)
	{
		// The test's name is the key under which the server notes requests, so the list fetched
		// below holds just those sent here.
		ByteString token = testing::UnitTest::GetInstance()->current_test_info()->name();
		Request smuggler(server->Url("/vlx/" + token + "/first"));
		// The trailing GET would join the real target and version, turning the rest into a second
		// well-formed request.
		smuggler.Verb("GET /vlx/" + token + "/smuggled HTTP/1.1\r\nHost: 127.0.0.1\r\nX: y\r\n\r\nGET");
		auto refused = Run(smuggler);
		EXPECT_EQ(refused.status, 600);
		EXPECT_EQ(refused.body, "invalid method");
		// A valid request through the same manager shows that the refusal did no lasting harm. Had
		// anything leaked, the list would also hold /first or /smuggled and its size would not be
		// 1.
		Request next(server->Url("/vlx/" + token + "/second"));
		Run(next);
		Request arrived(server->Url("/arrived/" + token));
		auto list = ParseJson(Run(arrived).body);
		ASSERT_EQ(list.size(), 1u) << list;
		EXPECT_EQ(list[0]["target"].asString(), "/second");
		EXPECT_EQ(list[0]["method"].asString(), "GET");
	}

	TEST_F(TransferTest, ResponseHeadersAreTrimmedAndLowerCase)
	{
		// The reply is passed as hex so that the doubled space, the tabs and the line ends reach
		// the client exactly as written here.
		Request request(server->Url("/raw?hex=" + Hex("HTTP/1.1 200 OK\r\nContent-Type:  text/plain \r\nX-Tab:\tv\t\r\nContent-Length: 2\r\n\r\nhi")));
		auto outcome = Run(request);
		EXPECT_EQ(outcome.status, 200);
		EXPECT_EQ(outcome.body, "hi");
		// Names are lowered, blanks around values are stripped, and the order of arrival is kept.
		EXPECT_EQ(outcome.headers, (std::vector<Header>{ { "content-type", "text/plain" }, { "x-tab", "v" }, { "content-length", "2" } }));
	}

	TEST_F(TransferTest, ProgressKnowsTheSizeOnlyFromContentLength)
	{
		{
			Request request(server->Url("/reply?body=hello"));
			request.Start();
			ASSERT_TRUE(WaitDone(request));
			// The pair is the total size, then the bytes received so far.
			EXPECT_EQ(request.CheckProgress(), (std::pair<int64_t, int64_t>{ 5, 5 }));
			EXPECT_EQ(request.Finish().second, "hello");
		}
		{
			Request request(server->Url("/reply?body=hello&length=no"));
			request.Start();
			ASSERT_TRUE(WaitDone(request));
			// Without a Content-Length the total stays -1 even after the transfer has ended, while
			// the received count is still exact.
			EXPECT_EQ(request.CheckProgress(), (std::pair<int64_t, int64_t>{ -1, 5 }));
			EXPECT_EQ(request.Finish(), (std::pair<int, ByteString>{ 200, "hello" }));
		}
	}

	TEST_F(TransferTest, TransportFailuresGetTheirClientCodes)
	{
		auto plain = "http://127.0.0.1:" + std::to_string(server->port) + "/echo";
		struct Case
		{
			ByteString uri;
			int status;
		};
		// Plain HTTP gives 601 whether asked for directly or reached by a redirect. The redirect
		// limit lies between two rows: ten are followed to a 200, an eleventh gives 611. A header
		// line ending in a bare line feed gives 600, a port nobody listens on 607, and an address
		// with an unclosed bracket 606.
		for (auto &check : std::vector<Case>{
			     { plain, 601 },
			     { server->Url("/redirect-http"), 601 },
			     { server->Url("/redirect?count=10"), 200 },
			     { server->Url("/redirect?count=11"), 611 },
			     { server->Url("/raw?hex=" + Hex("HTTP/1.1 200 OK\r\nX-Bare: lf\nContent-Length: 0\r\n\r\n")), 600 },
			     { "https://127.0.0.1:" + std::to_string(loopback::ClosedPort()) + "/", 607 },
			     { "https://[127.0.0.1/", 606 },
		     })
		{
			EXPECT_EQ(StatusOf(check.uri), check.status) << check.uri;
		}
	}

	TEST_F(TransferTest, FailuresCarryTheLibrarysTextAndAreLoggedOnce)
	{
		Request request("http://127.0.0.1:" + std::to_string(server->port) + "/echo?Key=key-not-for-logs");
		testing::internal::CaptureStderr();
		auto outcome = Run(request);
		auto log = testing::internal::GetCapturedStderr();
		EXPECT_EQ(outcome.status, 601);
		EXPECT_FALSE(outcome.body.empty());
		// Compared whole rather than searched, so a second log line would fail the test too.
		EXPECT_EQ(log, outcome.body + "\n");
	}

	TEST_F(TransferTest, ALoggedStatusLeavesOutTheQuery)
	{
		Request request(server->Url("/reply?status=404&body=gone&Key=key-not-for-logs"));
		request.AddAuthHeaders("42", "sid-not-for-logs");
		testing::internal::CaptureStderr();
		auto outcome = Run(request);
		auto log = testing::internal::GetCapturedStderr();
		EXPECT_EQ(outcome.status, 404);
		EXPECT_EQ(outcome.body, "gone");
		// The exact line leaves no room for the query's key or for the session value from the
		// headers.
		EXPECT_EQ(log, "status code 404 for request to " + server->Url("/reply") + "\n");
	}

	TEST_F(TransferTest, CertificatesComeFromTheConfiguredSource)
	{
		struct Case
		{
			const char *name;
			ByteString cafile;
			ByteString capath;
			int status;
		};
		for (auto &check : std::vector<Case>{
			     { "own CA file", server->caFile, "", 200 },
			     { "unrelated CA file", server->unrelatedCaFile, "", 600 },
			     { "missing CA file", server->scratch + "/missing.pem", "", 618 },
			     { "CA path over a wrong file", server->unrelatedCaFile, server->caPath, 200 },
			     // The system's bundle does not know the loopback CA.
			     { "system bundle", "", "", 600 },
		     })
		{
			// Each case gets a manager with its own certificate settings, and StatusOf then builds
			// its request under that one. The CA path row shows that a fitting path wins over a
			// file that does not fit.
			MakeManager(check.cafile, check.capath);
			EXPECT_EQ(StatusOf(server->Url("/reply?body=ok")), check.status) << check.name;
		}
	}

	TEST_F(TransferTest, AStalledTransferEndsAfterTheLowSpeedTime)
	{
		// One second against a stall of twenty: the 605 has to come from the low-speed limit, not
		// from the server ending the reply.
		manager->SetLowSpeedTime(1);
		Request request(server->Url("/stall?seconds=20"));
		auto outcome = Run(request);
		EXPECT_EQ(outcome.status, 605) << outcome.body;
	}

	TEST_F(TransferTest, FiftyRequestsInFlightAllFinish)
	{
		// Held by pointer, so that growth of the vector does not move a request that is already
		// running.
		std::vector<std::unique_ptr<Request>> requests;
		for (int i = 0; i < 50; i++)
		{
			requests.push_back(std::make_unique<Request>(server->Url("/echo?n=" + std::to_string(i))));
			requests.back()->Start();
		}
		for (int i = 0; i < 50; i++)
		{
			ASSERT_TRUE(WaitDone(*requests[i])) << i;
			auto [status, body] = requests[i]->Finish();
			EXPECT_EQ(status, 200);
			// The index in the target ties each reply to its own request; two swapped replies
			// would be noticed.
			EXPECT_EQ(ParseJson(body)["target"].asString(), "/echo?n=" + std::to_string(i));
		}
	}

	TEST_F(TransferTest, ADestroyedRunningRequestIsDoneOnce)
	{
		// Destroyed at moments spread over the transfer's life, some racing its finish. A
		// second MarkDone would fail its assertion.
		std::vector<std::shared_ptr<RequestHandle>> handles;
		for (int i = 0; i < 120; i++)
		{
			InspectableRequest request(server->Url("/reply?body=x"));
			request.Start();
			// Waits 0 to 1950 microseconds in steps of 50 and goes through that range three times.
			// For i = 45 the wait is 5 * 50 = 250.
			std::this_thread::sleep_for(std::chrono::microseconds((i % 40) * 50));
			// The shared handle outlives the request, which is destroyed at the end of this
			// iteration, and lets the final state be checked later.
			handles.push_back(request.Handle());
		}
		for (auto &handle : handles)
		{
			// The state is awaited under its mutex, and the lock is kept while the status and the
			// error are read.
			std::unique_lock lock(handle->stateMutex);
			ASSERT_TRUE(handle->stateCv.wait_for(lock, 10s, [&handle] {
				return handle->state == RequestHandle::done;
			}));
			// 0: cancelled; 200: it had finished before the cancel arrived.
			EXPECT_TRUE(handle->statusCode == 0 || handle->statusCode == 200) << handle->statusCode;
			EXPECT_FALSE(handle->error);
		}
	}

	TEST_F(TransferTest, WaitWorksFromAnotherThread)
	{
		Request request(server->Url("/reply?body=late"));
		request.Start();
		// Wait has to return whether the transfer ends during the call or had ended before it.
		std::thread waiter([&request] {
			request.Wait();
		});
		waiter.join();
		EXPECT_TRUE(request.CheckDone());
		EXPECT_EQ(request.Finish().second, "late");
	}

	TEST_F(TransferTest, ShutdownEndsATransferInFlight)
	{
		InspectableRequest request(server->Url("/stall?seconds=20"));
		request.Start();
		// Until the first byte has arrived: the transfer is surely under way.
		auto end = std::chrono::steady_clock::now() + 10s;
		while (request.CheckProgress().second == 0 && std::chrono::steady_clock::now() < end)
		{
			std::this_thread::sleep_for(5ms);
		}
		// The loop above also ends on its time limit or when the reply is over; a transfer that
		// had finished would leave the shutdown nothing to end.
		ASSERT_FALSE(request.CheckDone());
		auto start = std::chrono::steady_clock::now();
		// The request outlives its manager here. It must be done as soon as the manager is gone,
		// long before the twenty seconds are up, and still answer for its status and error.
		manager.reset();
		EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
		ASSERT_TRUE(request.CheckDone());
		EXPECT_EQ(request.StatusCode(), 600);
		EXPECT_EQ(request.Handle()->error, ByteString(RequestManager::shutdownError));
	}
}
