// The online screens against the loopback server's save protocol: the client under a
// token of the test's own, an interface engine on a hand-driven clock, the preview
// renderer, and helpers that drive frames until a request has been taken and read what
// the server saw and what the screens show.
#pragma once
#include "../../client/SaveServerTestSupport.h"
#include "../../interface/InterfaceTestSupport.h"
#include "../game/GameScreenTestSupport.h"
#include "client/save/GameSave.h"
#include "graphics/Graphics.h"
#include "interface/Button.h"
#include "interface/Engine.h"
#include "interface/ErrorMessage.h"
#include "interface/InformationMessage.h"
#include "interface/Label.h"
#include "interface/Panel.h"
#include "interface/Window.h"
#include "simulation/SavePreviewRenderer.h"
#include <functional>
#include <vector>

namespace online_test
{
	// The label texts of a window in component order, panels included.
	inline std::vector<String> Texts(ui::Window *window)
	{
		return game_test::LabelTexts(window);
	}

	// A world with something in it, as the server's save data.
	inline std::vector<char> SampleSave()
	{
		GameSave save(Vec2<int>(XCELLS, YCELLS));
		for (int x = 10; x < 40; x++)
		{
			save.wallMap(x, 30) = WL_WALL;
		}
		return save.Serialise().second;
	}

	// The ways the network can fail a screen, and a part of the text each gives.
	enum class Offline
	{
		networkDisabled,
		refusedPort,
		stalledReply,
	};
	struct OfflineCase
	{
		const char *name;
		Offline kind;
		const char *text;
	};

	inline void PrintTo(const OfflineCase &c, std::ostream *os)
	{
		*os << c.name;
	}
	inline const OfflineCase offlineCases[] = {
		{ "disable-network", Offline::networkDisabled, "network disabled upon request" },
		{ "refused port", Offline::refusedPort, "Couldn't connect to server" },
		{ "stalled reply", Offline::stalledReply, "Operation too slow" },
	};

	class OnlineScreenTest : public SaveServerTest
	{
	protected:
		void SetUp() override
		{
			SaveServerTest::SetUp();
			engine.graphics = std::make_unique<Graphics>();
			// Avatars would add downloads of their own to what the server sees.
			engine.showAvatars = false;
		}

		void TearDown() override
		{
			// Messages a test left open: closing a screen would only close them.
			while (dynamic_cast<ErrorMessage *>(engine.activeWindow) || dynamic_cast<InformationMessage *>(engine.activeWindow))
			{
				auto *message = engine.activeWindow;
				engine.CloseWindow(message);
				delete message;
			}
			closeScreens();
			SaveServerTest::TearDown();
		}

		// Between the cases of a table: the screens and the client of the last case go.
		void NextCase()
		{
			closeScreens();
			closeScreens = [] {};
			client.reset();
			prefs.reset();
		}

		// The client with the servers under the token; loggedIn signs in user 42 "Alice".
		void StartScreens(bool loggedIn, const ByteString &members = "")
		{
			ByteString user = loggedIn ? R"("User": {"ID": 42, "Username": "Alice", "SessionID": "sid", "SessionKey": "key", "Elevation": "None"}, )" : "";
			StartOnline(user + "\"AutoStartupRequest\": false, " + members);
		}

		// The client and the request worker as the case has them; a stalled reply holds the
		// route. False when the server cannot run here.
		bool StartOffline(const OfflineCase &offline, const ByteString &stalledRoute, bool loggedIn = false)
		{
			if (!server)
			{
				return false;
			}
			manager.reset();
			manager = RequestManager::Create("", server->caFile, "", offline.kind == Offline::networkDisabled);
			if (offline.kind == Offline::refusedPort)
			{
				auto base = "https://127.0.0.1:" + std::to_string(loopback::ClosedPort());
				ByteString user = loggedIn ? R"("User": {"ID": 42, "Username": "Alice", "SessionID": "sid", "SessionKey": "key", "Elevation": "None"}, )" : "";
				Start(("{" + user + "\"AutoStartupRequest\": false, \"Server\": {\"Main\": \"" + base + "\", \"Static\": \"" + base + "\"}}").c_str());
				return true;
			}
			StartScreens(loggedIn);
			if (offline.kind == Offline::stalledReply)
			{
				manager->SetLowSpeedTime(1);
				Control("hold", stalledRoute, "", "&seconds=10");
			}
			return true;
		}

		// One interface frame, the clock moving on by 20 ms.
		void Frame()
		{
			now += 20;
			engine.Tick();
			engine.Draw();
		}

		// Frames until the test holds, within a bound of real time.
		bool FramesUntil(const std::function<bool()> &test, int seconds = 20)
		{
			auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
			while (!test())
			{
				if (std::chrono::steady_clock::now() > end)
				{
					return false;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(2));
				Frame();
			}
			return true;
		}

		// A few frames with the clock moving, so that fades end.
		void Settle(int frames = 60)
		{
			for (int i = 0; i < frames; i++)
			{
				Frame();
			}
		}

		void ServeSave(int id, const std::vector<char> &data)
		{
			Control("set", "/" + std::to_string(id) + ".cps", ByteString(data.begin(), data.end()));
		}

		// The targets that arrived under the token, in order.
		std::vector<ByteString> ArrivedTargets()
		{
			std::vector<ByteString> targets;
			for (auto &entry : Arrived())
			{
				targets.push_back(entry["target"].asString());
			}
			return targets;
		}

		// Presses and releases the left button over the component.
		void Click(ui::Component *component)
		{
			auto origin = component->ParentOrigin() + component->position + Vec2<int>(2, 2);
			engine.UpdateMousePosition(origin.x, origin.y);
			engine.UpdateMousePosition(origin.x, origin.y);
			engine.MouseDown(origin.x, origin.y, 1);
			engine.MouseUp(origin.x, origin.y, 1);
		}

		// Text for the active window's focused component.
		void Type(const String &text)
		{
			engine.activeWindow->DoTextInput(text);
		}

		// The active window when it is a T.
		template<class T>
		T *Active()
		{
			return dynamic_cast<T *>(engine.activeWindow);
		}

		std::uint32_t now = 1000;
		SimulationCatalog &catalog = TestCatalog();
		ui::Engine engine{ [this] { return now; }, nullptr, std::make_unique<interface_test::FakeClipboard>() };
		SavePreviewRenderer previewRenderer;
		// Tests deleting their screens before the client goes.
		std::function<void()> closeScreens = [] {};
	};
}
