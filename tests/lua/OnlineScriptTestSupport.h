// The script host against the loopback HTTPS server: a request manager that trusts the
// server's CA and a client whose servers lie under the server's /vlx/TOKEN routes, one
// token per test.
#pragma once
#include "ScriptHostTestSupport.h"
#include "support/LoopbackServer.h"
#include <algorithm>
#include <chrono>
#include <json/json.h>
#include <sstream>
#include <thread>

namespace script_test
{
	class OnlineScriptTest : public ScriptHostTest
	{
	protected:
		void SetUp() override
		{
			GameScreenTest::SetUp();
			loopback::ClearProxyEnvironment();
			server = loopback::RequireServer();
			if (!server)
			{
				return;
			}
			manager = RequestManager::Create("", server->caFile, "", disableNetwork);
			token = testing::UnitTest::GetInstance()->current_test_info()->name();
			// A parameterised test's name holds a slash, which would end the token.
			std::replace(token.begin(), token.end(), '/', '_');
			StartHost(R"({"Server":{"Main":")" + std::string(server->Url("/vlx/" + token)) + R"(","Scripts":")" +
				std::string(server->Url("/vlx/" + token + scriptToken)) + R"("}})");
		}

		void TearDown() override
		{
			GameScreenTest::TearDown();
			manager.reset();
		}

		// Runs the script expression until it is true, 20 seconds at most.
		bool WaitFor(const std::string &condition)
		{
			for (int i = 0; i < 2000; i++)
			{
				if (!Run("waited = (" + condition + ")").empty())
				{
					return false;
				}
				if (Global("waited") == "true")
				{
					return true;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
			}
			return false;
		}

		// The requests that arrived under this test's token, as the server lists them.
		Json::Value Arrived()
		{
			Request request(server->Url("/arrived/" + token));
			request.Start();
			EXPECT_TRUE(loopback::WaitDone(request));
			return ParseJson(request.Finish().second);
		}

		static Json::Value ParseJson(const ByteString &text)
		{
			Json::Value value;
			std::istringstream stream(text);
			Json::parseFromStream(Json::CharReaderBuilder(), stream, &value, nullptr);
			return value;
		}

		bool disableNetwork = false;
		// Appended to the token of the script server's base.
		std::string scriptToken;
		std::string token;
		const loopback::Server *server = nullptr;
		std::unique_ptr<RequestManager> manager;
	};
}
