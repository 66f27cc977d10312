// What a hostile server may answer a transfer with: a body past the request's bound, one
// that never ends, and a redirect that would take the request's credentials to another
// server.
#include "../SaveServerTestSupport.h"
#include "common/Format.h"

namespace
{
	class HostileReplyTest : public SaveServerTest
	{
	protected:
		struct Outcome
		{
			int status = -1;
			// The body, or the error text of a failed transfer.
			ByteString body;
		};

		Outcome Fetch(Request &request)
		{
			Run(request);
			Outcome outcome{ request.StatusCode(), "" };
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

		ByteString On(int port, const ByteString &target) const
		{
			return "https://127.0.0.1:" + std::to_string(port) + target;
		}

		// The requests that arrived under the test's token at the server on port.
		Json::Value ArrivedAt(int port)
		{
			Request request(On(port, "/arrived/" + token));
			return http::ParseJson(Fetch(request).body);
		}
	};

	TEST_F(HostileReplyTest, ABodyPastItsBoundFailsAsTooLarge)
	{
		struct Row
		{
			const char *name;
			size_t length;
			// Whether the reply announces its length.
			bool announced;
			std::uint64_t bound;
			int status;
		};
		const Row rows[] = {
			{ "at the bound", 1000, true, 1000, 200 },
			{ "past the bound", 1001, true, 1000, 600 },
			{ "at the bound, unannounced", 1000, false, 1000, 200 },
			{ "past the bound, unannounced", 1001, false, 1000, 600 },
			{ "no bound", 5000, true, 0, 200 },
		};
		for (auto &row : rows)
		{
			ByteString body(row.length, 'b');
			Request request(server->Url("/reply?body=" + body + (row.announced ? "" : "&length=no")));
			if (row.bound)
			{
				request.LimitResponseSize(row.bound);
			}
			auto outcome = Fetch(request);
			EXPECT_EQ(outcome.status, row.status) << row.name;
			EXPECT_EQ(outcome.body, row.status == 200 ? body : ByteString("reply too large: more than 1000 bytes")) << row.name;
		}
	}

	TEST_F(HostileReplyTest, TheTooLargeTextNamesTheBound)
	{
		EXPECT_EQ(http::TooLargeText(1000), "reply too large: more than 1000 bytes");
		EXPECT_EQ(http::TooLargeText(16 << 20), "reply too large: more than 16 MiB");
		EXPECT_EQ(http::TooLargeText((16 << 20) + 1), "reply too large: more than 16777217 bytes");
	}

	TEST_F(HostileReplyTest, AnEndlessBodyEndsAtItsBound)
	{
		constexpr std::uint64_t bound = 4 << 20;
		Control("endless", "/forever");
		Request request(server->Url("/vlx/" + token + "/forever"));
		request.LimitResponseSize(bound);
		auto outcome = Fetch(request);
		EXPECT_EQ(outcome.status, 600);
		EXPECT_EQ(outcome.body, "reply too large: more than 4 MiB");
		auto arrival = EndedArrival("/forever");
		ASSERT_TRUE(arrival.isObject());
		// The client hung up: the server stopped writing soon after the bound.
		EXPECT_TRUE(arrival.get("closed", false).asBool());
		EXPECT_LT(arrival["sent"].asUInt64(), bound + bufferedSlack);
	}

	TEST_F(HostileReplyTest, CredentialsFollowRedirectsOnlyOnTheirServer)
	{
		int second = loopback::SecondPort();
		ASSERT_GT(second, 0) << "the second loopback server did not start";
		ASSERT_NE(second, server->port);
		enum class Secret
		{
			none,
			session,
			password,
		};
		struct Row
		{
			const char *name;
			Secret secret;
			int redirectStatus;
			bool elsewhere;
		};
		const Row rows[] = {
			{ "no credentials, another server", Secret::none, 302, true },
			{ "session, another server, 302", Secret::session, 302, true },
			{ "session, another server, 307", Secret::session, 307, true },
			{ "password, another server, 307", Secret::password, 307, true },
			{ "session, the same server", Secret::session, 302, false },
			{ "password, the same server, 307", Secret::password, 307, false },
		};
		for (auto &row : rows)
		{
			token = ByteString("redirect-") + std::to_string(&row - rows);
			int landingPort = row.elsewhere ? second : server->port;
			auto landing = On(landingPort, "/vlx/" + token + "/landing");
			Request request(server->Url("/redirect-to?status=" + std::to_string(row.redirectStatus) + "&location=" + URLEncode(landing)));
			if (row.secret == Secret::session)
			{
				request.AddAuthHeaders("42", "secret-session");
			}
			if (row.secret == Secret::password)
			{
				request.KeepRedirectsOnServer();
				request.SetPostData(std::vector<FormItem>{ { "name", "alice", {}, {} }, { "pass", "secret-password", {}, {} } });
			}
			auto outcome = Fetch(request);
			auto arrived = ArrivedAt(landingPort);
			if (row.secret != Secret::none && row.elsewhere)
			{
				EXPECT_EQ(outcome.status, 600) << row.name;
				EXPECT_EQ(outcome.body, http::redirectRefusedText) << row.name;
				// Not a byte of a request reached the other server.
				EXPECT_EQ(arrived.size(), 0u) << row.name;
				continue;
			}
			// The landing route is not part of the protocol: its 404 shows the redirect was followed.
			EXPECT_EQ(outcome.status, 404) << row.name << ": " << outcome.body;
			ASSERT_EQ(arrived.size(), 1u) << row.name;
			EXPECT_EQ(HeaderOf(arrived[0], "X-Auth-Session-Key"), row.secret == Secret::session ? "secret-session" : "(none)") << row.name;
			if (row.secret == Secret::password)
			{
				// A 307 posts the form again, on the same server.
				EXPECT_EQ(arrived[0]["method"].asString(), "POST") << row.name;
				ASSERT_EQ(arrived[0]["form"].size(), 2u) << row.name;
				EXPECT_EQ(arrived[0]["form"][1]["text"].asString(), "secret-password") << row.name;
			}
		}
	}
}
