// A started game screen driven as the engine drives it: pointer and key events into the
// view, frames, a script host that records what reaches scripts and a clipboard of the
// test's own.
#pragma once
#include "GameScreenTestSupport.h"
#include "client/save/GameSave.h"
#include "screens/game/GameClipboard.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SavePreviewRenderer.h"
#include "simulation/Snapshot.h"
#include "simulation/tools/Tool.h"
#include <variant>

namespace game_test
{
	class EventHost : public ScriptHost
	{
	public:
		bool HandleEvent(const ScriptEvent &event) override
		{
			events.push_back(event);
			return !consume || event.index() != *consume;
		}
		void SetToolIndex(const ByteString &, std::optional<int>) override
		{
		}
		bool HasBeforeSimDrawHandler() const override
		{
			return beforeSimDraw;
		}
		bool HasScriptGraphics(int type) const override
		{
			return type == graphicsType;
		}
		CommandInterface *GetCommandInterface() override
		{
			return commandInterface;
		}

		std::vector<int> MouseUpReasons() const
		{
			std::vector<int> reasons;
			for (auto &event : events)
			{
				if (auto *up = std::get_if<MouseUpEvent>(&event))
				{
					reasons.push_back(up->reason);
				}
			}
			return reasons;
		}

		std::vector<ScriptEvent> events;
		// The event kind whose handler returns false.
		std::optional<std::size_t> consume;
		bool beforeSimDraw = false;
		int graphicsType = -1;
		// The console's interpreter, none unless a test gives one.
		CommandInterface *commandInterface = nullptr;
	};

	class TestClipboard : public GameClipboard
	{
	public:
		void Push(std::unique_ptr<GameSave> save) override
		{
			held = std::move(save);
			pushes++;
		}
		const GameSave *Pull() override
		{
			pulls++;
			return held.get();
		}
		std::unique_ptr<GameSave> held;
		int pushes = 0;
		int pulls = 0;
	};

	class GameInputTest : public GameScreenTest
	{
	protected:
		GameController &StartPaused(const char *prefsText = "{}")
		{
			previews = std::make_unique<SavePreviewRenderer>();
			auto &started = Start(prefsText);
			started.scriptHost = &host;
			started.clipboard = &clipboard;
			Model().SetPaused(true);
			View().introFade.Restart(0);
			return started;
		}

		void TearDown() override
		{
			if (controller)
			{
				controller->scriptHost = nullptr;
			}
			GameScreenTest::TearDown();
			previews.reset();
		}

		GameView &Window() const
		{
			return View();
		}

		void Move(int x, int y)
		{
			View().DoMouseMove(x, y, 0, 0);
		}
		void Down(int x, int y, unsigned button = ui::MouseButtonLeft)
		{
			Move(x, y);
			View().DoMouseDown(x, y, button);
		}
		void Up(int x, int y, unsigned button = ui::MouseButtonLeft)
		{
			Move(x, y);
			View().DoMouseUp(x, y, button);
		}
		void Drag(std::vector<Vec2<int>> points, unsigned button = ui::MouseButtonLeft)
		{
			Down(points.front().x, points.front().y, button);
			for (std::size_t i = 1; i < points.size(); i++)
			{
				Move(points[i].x, points[i].y);
			}
			Up(points.back().x, points.back().y, button);
		}
		// A key press and its release with the modifiers held through both, then the
		// modifiers' release.
		void Key(int scan, int key = 0, bool shift = false, bool ctrl = false, bool alt = false, bool repeat = false)
		{
			View().DoKeyPress(key, scan, repeat, shift, ctrl, alt);
			if (engine.activeWindow == &View())
			{
				View().DoKeyRelease(key, scan, repeat, shift, ctrl, alt);
				if (shift || ctrl || alt)
				{
					ReleaseModifiers();
				}
			}
		}
		void HoldModifiers(bool shift, bool ctrl, bool alt = false)
		{
			View().DoKeyPress(0, 0, false, shift, ctrl, alt);
		}
		void ReleaseModifiers()
		{
			View().DoKeyRelease(0, 0, false, false, false, false);
		}
		// One interface frame with a simulation tick.
		void Frame()
		{
			engine.Tick();
			if (engine.activeWindow)
			{
				engine.activeWindow->DoSimTick();
			}
			engine.Draw();
			now += 16;
		}
		Simulation &Sim() const
		{
			return Model().GetSimulation();
		}
		// Particles of the type, counted over the slots (sparking a conductor changes its type
		// outside the per-type counts).
		int Count(int type) const
		{
			int count = 0;
			for (int i = 0; i <= Sim().lastActiveIndex; i++)
			{
				count += Sim().parts[i].type == type;
			}
			return count;
		}
		int TypeAt(int x, int y) const
		{
			return TYP(Sim().pmap[y][x]);
		}
		std::uint32_t WorldHash() const
		{
			return Sim().CreateSnapshot()->Hash();
		}
		void LeftTool(const ByteString &identifier, int slot = 0)
		{
			controller->SetActiveTool(slot, identifier);
		}
		std::vector<String> DialogueTexts() const
		{
			return engine.activeWindow == &View() ? std::vector<String>() : LabelTexts(engine.activeWindow);
		}

		std::unique_ptr<SavePreviewRenderer> previews;
		EventHost host;
		TestClipboard clipboard;
	};
}
