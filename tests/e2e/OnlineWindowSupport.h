// A running program against the loopback server, as the online screens' window tests drive
// it: the server's routes set per test, the requests that arrived, keys, text and clicks.
#pragma once
#include "GameWindowSupport.h"
#include "client/save/GameSave.h"
#include "client/http/ServerAccess.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationCatalog.h"
#include "support/LoopbackServer.h"
#include <gtest/gtest.h>

namespace e2e
{
	class OnlineWindowTest : public WindowTest
	{
	protected:
		void SetUp() override
		{
			WindowTest::SetUp();
			if (IsSkipped())
			{
				return;
			}
			server = loopback::RequireServer();
			if (!server)
			{
				return;
			}
			manager = RequestManager::Create("", server->caFile, "", false);
			token = ByteString("e2e-") + testing::UnitTest::GetInstance()->current_test_info()->name();
			// Credentials of a login go to a file of the test, never into a keyring.
			unsetenv("DBUS_SESSION_BUS_ADDRESS");
			setenv("XDG_RUNTIME_DIR", work.Path().c_str(), 1);
			auto base = server->Url("/vlx/" + token);
			PutFile(data / "vorlix.pref", "{\"Scale\": 1, \"AutoStartupRequest\": false, \"ShowAvatars\": false, \"Server\": {\"Main\": \"" + base +
				"\", \"Static\": \"" + base + "\"}}");
		}

		void TearDown() override
		{
			program.reset();
			manager.reset();
		}

		// Sets, holds or releases one of this test's routes on the server.
		void Control(const ByteString &action, const ByteString &route, const ByteString &body = "")
		{
			Request request(server->Url("/control/" + token + "/" + action + "?route=" + route));
			if (!body.empty())
			{
				request.SetPostData(body);
			}
			request.Start();
			ASSERT_TRUE(loopback::WaitDone(request));
			request.Finish();
		}

		// The requests of this test that reached the server, in order.
		Json::Value Arrived()
		{
			Request request(server->Url("/arrived/" + token));
			request.Start();
			EXPECT_TRUE(loopback::WaitDone(request));
			return http::ParseJson(request.Finish().second);
		}

		void Launch(const std::vector<ByteString> &options)
		{
			std::vector<ByteString> withCa = { "cafile:" + server->caFile };
			withCa.insert(withCa.end(), options.begin(), options.end());
			program = std::make_unique<Program>(Program::WithNetwork{}, data.Path(), log, withCa);
			ASSERT_GT(program->pid, 0);
			window = FindWindow();
			ASSERT_TRUE(window) << TakeFile(log);
		}

		void Type(const std::string &text)
		{
			RunCommand("xdotool windowfocus --sync " + window->id + " type --delay 50 " + text);
		}

		void Key(const std::string &key)
		{
			RunCommand("xdotool windowfocus --sync " + window->id + " key " + key);
			std::this_thread::sleep_for(100ms);
		}

		void ClickAt(int x, int y)
		{
			RunCommand("xdotool mousemove --window " + window->id + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
		}

		const loopback::Server *server = nullptr;
		std::unique_ptr<RequestManager> manager;
		ByteString token;
		ByteString log = work / "program.log";
		std::unique_ptr<Program> program;
		std::optional<WindowGeometry> window;
	};

	// A save with a wall across the world at block row 60: a picture that cannot be mistaken
	// for an empty world.
	inline std::vector<char> WallAcrossSave()
	{
		GameSave save(Vec2<int>(XCELLS, YCELLS));
		for (int x = 20; x < 130; x++)
		{
			save.wallMap(x, 60) = WL_WALL;
		}
		return save.Serialise().second;
	}
}
