// The online client against the save protocol of the loopback server: each test gets its
// own token, so the server keeps the requests that test sent apart from the others.
#pragma once
#include "ClientTestSupport.h"
#include "client/http/ServerAccess.h"
#include "support/LoopbackServer.h"
#include <atomic>
#include <chrono>
#include <thread>

class SaveServerTest : public ClientTest
{
protected:
	void SetUp() override
	{
		ClientTest::SetUp();
		server = loopback::RequireServer();
		if (!server)
		{
			return;
		}
		manager = RequestManager::Create("", server->caFile, "", false);
		static std::atomic<int> counter = 0;
		token = ByteString("t") + std::to_string(counter++) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name();
		for (auto &c : token)
		{
			if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
			{
				c = '-';
			}
		}
	}

	void TearDown() override
	{
		ClientTest::TearDown();
		manager.reset();
	}

	// The bases of the three servers under the token, then the rest of the object's members
	// (each followed by a comma).
	ByteString PrefsText(const ByteString &members = "") const
	{
		auto base = server->Url("/vlx/" + token);
		return "{" + members + "\"Server\": {\"Main\": \"" + base + "\", \"Static\": \"" + base + "\", \"Update\": \"" + base + "/VLX\"}}";
	}

	void StartOnline(const ByteString &members = "")
	{
		Start(PrefsText(members).c_str());
	}

	// A fresh client for the next case of a table, under a token of its own, so that the
	// server keeps the cases' routes and arrivals apart.
	void StartCase(const ByteString &caseToken, const ByteString &members = "")
	{
		token = caseToken;
		client.reset();
		prefs.reset();
		StartOnline(members);
	}

	// Ticks the client until nothing of the start-up round is left, within a bound.
	bool TickUntilDone(int seconds = 20)
	{
		auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
		while (std::chrono::steady_clock::now() < end)
		{
			client->Tick();
			if (client->GetStartupRequestStatus() != StartupRequestStatus::inProgress)
			{
				return true;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		return false;
	}

	// Starts the request and waits for it.
	template<class R>
	R &Run(R &request)
	{
		request.Start();
		EXPECT_TRUE(loopback::WaitDone(request));
		return request;
	}

	// A control request of the loopback server for a route under the token.
	void Control(const ByteString &action, const ByteString &route, const ByteString &body = "", const ByteString &extra = "")
	{
		Request request(server->Url("/control/" + token + "/" + action + "?route=" + route + extra));
		if (!body.empty())
		{
			request.SetPostData(body);
		}
		Run(request);
		request.Finish();
	}

	// The requests that arrived under the token, in order.
	Json::Value Arrived()
	{
		Request request(server->Url("/arrived/" + token));
		Run(request);
		return http::ParseJson(request.Finish().second);
	}

	// What the socket buffers may have taken beyond a reply's bound when the client hung
	// up; a client without the bound takes all that an endless route sends.
	static constexpr std::uint64_t bufferedSlack = 32 << 20;

	// The arrival of an endless route (set with Control("endless", ...)) once the server
	// has stopped writing it, or null after a bounded wait.
	Json::Value EndedArrival(const ByteString &target)
	{
		auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		while (std::chrono::steady_clock::now() < end)
		{
			for (auto &entry : Arrived())
			{
				if (entry["target"].asString() == target && entry.isMember("sent"))
				{
					return entry;
				}
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
		return Json::Value();
	}

	// Name and text of every form part, "name=text;".
	static ByteString FormOf(const Json::Value &arrived)
	{
		ByteString text;
		for (auto &part : arrived["form"])
		{
			text += part["name"].asString() + "=" + part["text"].asString() + ";";
		}
		return text;
	}

	static ByteString HeaderOf(const Json::Value &arrived, const char *name)
	{
		for (auto &header : arrived["headers"])
		{
			if (header[0].asString() == name)
			{
				return header[1].asString();
			}
		}
		return "(none)";
	}

	const loopback::Server *server = nullptr;
	std::unique_ptr<RequestManager> manager;
	ByteString token;
};
