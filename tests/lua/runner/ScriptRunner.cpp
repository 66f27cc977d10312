// Runs one script test: starts the program as RunProgram does (headless, a fresh data
// folder, no network), then runs the script as a coroutine, resumed through the host's
// protected call once per frame of the real main loop. The script drives the program with
// the runner-only table harness and waits with wait(frames); an error ends the run with
// status 1, the script's end with status 0.
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "platform/MainLoop.h"
#include "platform/system/Platform.h"
#include "platform/StartUp.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include "simulation/Simulation.h"
#include <SDL.h>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
	// The script clock: the test moves it by hand, or lets every read move it.
	std::uint32_t scriptNow = 1000;
	std::uint32_t scriptStepPerRead = 0;
	// The main loop's clock: one interface frame and one simulation tick per step.
	std::uint64_t loopNow = 0;
	constexpr std::uint64_t frameNanoseconds = 20'000'000;

	LuaScriptInterface &Host()
	{
		return LuaScriptInterface::Ref();
	}

	ui::Engine &Engine()
	{
		return ui::Engine::Ref();
	}

	// mouseDown(x, y [, button])
	int MouseDown(lua_State *L)
	{
		Engine().MouseDown(CheckInt(L, 1), CheckInt(L, 2), unsigned(OptInt(L, 3, 1)));
		return 0;
	}

	// mouseUp(x, y [, button])
	int MouseUp(lua_State *L)
	{
		Engine().MouseUp(CheckInt(L, 1), CheckInt(L, 2), unsigned(OptInt(L, 3, 1)));
		return 0;
	}

	// mouseMove(x, y)
	int MouseMove(lua_State *L)
	{
		Engine().UpdateMousePosition(CheckInt(L, 1), CheckInt(L, 2));
		return 0;
	}

	// mouseWheel(x, y, d)
	int MouseWheel(lua_State *L)
	{
		Engine().MouseWheel(CheckInt(L, 1), CheckInt(L, 2), CheckInt(L, 3));
		return 0;
	}

	// keyPress(key, scan [, shift, ctrl, alt, repeat])
	int KeyPress(lua_State *L)
	{
		Engine().KeyPress(CheckInt(L, 1), CheckInt(L, 2), ToBool(L, 6), ToBool(L, 3), ToBool(L, 4), ToBool(L, 5));
		return 0;
	}

	// setModState(bits): the keyboard modifier state SDL reports from now on.
	int SetModState(lua_State *L)
	{
		SDL_SetModState(SDL_Keymod(CheckInt(L, 1)));
		return 0;
	}

	// keyRelease(key, scan [, shift, ctrl, alt])
	int KeyRelease(lua_State *L)
	{
		Engine().KeyRelease(CheckInt(L, 1), CheckInt(L, 2), false, ToBool(L, 3), ToBool(L, 4), ToBool(L, 5));
		return 0;
	}

	// textInput(text)
	int TextInput(lua_State *L)
	{
		Engine().TextInput(CheckString(L, 1));
		return 0;
	}

	// setFlags(flags): the call context for the rest of this resume.
	int SetFlags(lua_State *L)
	{
		Host().contextFlags = CheckInt(L, 1);
		return 0;
	}

	// setCurrentParticle(index)
	int SetCurrentParticle(lua_State *L)
	{
		Host().currentParticle = CheckInt(L, 1);
		return 0;
	}

	// log() -> the game log's lines, newest first
	int Log(lua_State *L)
	{
		lua_newtable(L);
		int i = 1;
		for (auto &line : Host().gameModel->GetLog())
		{
			PushString(L, line);
			lua_rawseti(L, -2, i++);
		}
		return 1;
	}

	// stepClock(ms): moves the script clock on.
	int StepClock(lua_State *L)
	{
		scriptNow += std::uint32_t(CheckInt(L, 1));
		return 0;
	}

	// clockStepPerRead(ms): from now on each read of the script clock moves it on.
	int ClockStepPerRead(lua_State *L)
	{
		scriptStepPerRead = std::uint32_t(CheckInt(L, 1));
		return 0;
	}

	// setTimeout(ms)
	int SetTimeout(lua_State *L)
	{
		Host().timeoutMs = CheckInt(L, 1);
		return 0;
	}

	// runAutorun() -> status, and the reason when it is not 0
	int RunAutorun(lua_State *L)
	{
		auto &host = Host();
		int status = host.RunAutorun();
		lua_pushinteger(L, status);
		if (status == 0)
		{
			return 1;
		}
		// The reason lies on the host's own stack.
		lua_xmove(host.luaState, L, 1);
		return 2;
	}

	// typeAt(x, y) -> the type of the particle in the world cell, 0 for none
	int TypeAt(lua_State *L)
	{
		int x = CheckInt(L, 1);
		int y = CheckInt(L, 2);
		auto &sim = *Host().modelSimulation;
		lua_pushinteger(L, x >= 0 && x < XRES && y >= 0 && y < YRES ? TYP(sim.pmap[y][x]) : 0);
		return 1;
	}

	// windowPixel(x, y) -> the window buffer's colour there as 0xRRGGBB
	int WindowPixel(lua_State *L)
	{
		int x = CheckInt(L, 1);
		int y = CheckInt(L, 2);
		if (x < 0 || x >= Graphics::Width || y < 0 || y >= Graphics::Height)
		{
			return luaL_error(L, "outside the window buffer");
		}
		lua_pushinteger(L, Host().interfaceGraphics->Data()[y * Graphics::Width + x] & 0xFFFFFF);
		return 1;
	}

	// throw(text): a C++ exception through the binding layer.
	int Throw(lua_State *L)
	{
		throw std::runtime_error(CheckByteString(L, 1));
	}

	void RegisterHarness(lua_State *L)
	{
		static const luaL_Reg functions[] = {
			{ "mouseDown", MouseDown },
			{ "mouseUp", MouseUp },
			{ "mouseMove", MouseMove },
			{ "mouseWheel", MouseWheel },
			{ "keyPress", KeyPress },
			{ "keyRelease", KeyRelease },
			{ "setModState", SetModState },
			{ "textInput", TextInput },
			{ "setFlags", SetFlags },
			{ "setCurrentParticle", SetCurrentParticle },
			{ "log", Log },
			{ "stepClock", StepClock },
			{ "clockStepPerRead", ClockStepPerRead },
			{ "setTimeout", SetTimeout },
			{ "runAutorun", RunAutorun },
			{ "typeAt", TypeAt },
			{ "windowPixel", WindowPixel },
			{ "throw", Throw },
			{ nullptr, nullptr },
		};
		lua_newtable(L);
		SetFunctions(L, functions);
		PublishTable(L, { "harness" });
		luaL_dostring(L, "function wait(frames) for _ = 1, frames or 1 do coroutine.yield() end end");
		// raises(text, f, ...) -> the error of f(...), which must hold the text; a failure
		// names the test's line.
		luaL_dostring(L, R"lua(
			function raises(text, f, ...)
				local ok, err = pcall(f, ...)
				if ok then
					error("no error, expected " .. text, 2)
				end
				err = tostring(err)
				if not err:find(text, 1, true) then
					error(err .. " (expected " .. text .. ")", 2)
				end
				return err
			end
		)lua");
	}

	[[noreturn]] void Finish(int status, const std::string &message)
	{
		std::fprintf(status ? stderr : stdout, "%s\n", message.c_str());
		Platform::Exit(status);
	}
}

int main(int argc, char *argv[])
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: %s script.lua\n", argv[0]);
		return 2;
	}
	// The program moves into its data folder.
	ByteString script = std::filesystem::absolute(argv[1]).string();
	setenv("SDL_VIDEODRIVER", "dummy", 1);
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	char folder[] = "/tmp/vorlix-lua-XXXXXX";
	if (!mkdtemp(folder))
	{
		std::perror("mkdtemp");
		return 2;
	}
	// Not a first start (no install offer over the game screen), no start-up requests.
	ByteString prefs = "{\"AutoStartupRequest\": false}";
	Platform::WriteFile(std::span<const char>(prefs.data(), prefs.size()), ByteString(folder) + "/vorlix.pref");

	std::vector<char *> arguments = { argv[0], const_cast<char *>("ddir"), folder, const_cast<char *>("disable-network"), const_cast<char *>("disable-bluescreen") };
	MainLoop loop([] { return loopNow; });
	auto makeHost = [](GameController &controller, GameModel &model) -> std::unique_ptr<ScriptHost> {
		return std::make_unique<LuaScriptInterface>(&controller, &model, [] {
			scriptNow += scriptStepPerRead;
			return scriptNow;
		});
	};
	if (StartProgram(int(arguments.size()), arguments.data(), loop, makeHost) != 0)
	{
		return 2;
	}
	// After the shutdown, which still writes the preferences there.
	ExitCallbacks.push_back([dataFolder = ByteString(folder)] {
		std::filesystem::remove_all(dataFolder.c_str());
	});

	auto &host = Host();
	lua_State *L = host.luaState;
	RegisterHarness(L);
	if (luaL_loadfile(L, script.c_str()) != 0)
	{
		Finish(1, "FAILED: " + StringToUtf8(ErrorText(L)));
	}
	lua_State *thread = lua_newthread(L);
	lua_insert(L, -2);
	lua_xmove(L, thread, 1);
	LuaRegistryRef threadRef;
	threadRef.Take(L, -1);
	lua_pop(L, 1);

	constexpr int frameLimit = 100000;
	for (int frame = 0; frame < frameLimit; frame++)
	{
		loopNow += frameNanoseconds;
		loop.StepFrame();
		if (!Engine().running)
		{
			Finish(1, "FAILED: the program stopped before the script ended");
		}
		lua_getglobal(L, "coroutine");
		lua_getfield(L, -1, "resume");
		lua_remove(L, -2);
		threadRef.Push(L);
		if (host.CallProtected(1, 2, ScriptContext::interfaceEvent) != 0)
		{
			Finish(1, "FAILED: " + StringToUtf8(ErrorText(L)));
		}
		bool resumed = lua_toboolean(L, -2);
		if (!resumed)
		{
			Finish(1, "FAILED: " + StringToUtf8(LooseString(L, -1)));
		}
		lua_pop(L, 2);
		if (lua_status(thread) == 0)
		{
			Finish(0, "passed: " + script);
		}
	}
	Finish(1, "FAILED: the script was still waiting after " + std::to_string(frameLimit) + " frames");
}
