#include "lua/LuaScriptInterface.h"
#include "lua/LuaBindings.h"
#include "lua/LuaElements.h"
#include "lua/LuaInterfaceFunctions.h"
#include "lua/console/ScopeGuard.h"
#include "client/http/transport/Request.h"
#include "interface/Engine.h"
#include "platform/system/Platform.h"
#include "preferences/PreferencesStore.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include "screens/game/GameView.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/tools/Tool.h"
#include <stdexcept>

namespace
{
	[[noreturn]] int Panic(lua_State *L)
	{
		throw std::runtime_error("Unprotected lua panic: " + LooseByteString(L, -1));
	}

	int TimeoutPreference()
	{
		int timeout = GlobalPrefs::Ref().GetInt("LuaHookTimeout", LuaScriptInterface::defaultTimeoutMs);
		return timeout < 0 ? LuaScriptInterface::defaultTimeoutMs : timeout;
	}
}

int EventContextFlags(int kind)
{
	using namespace ScriptContext;
	static constexpr std::array<int, LuaScriptInterface::eventKinds> flags = {
		interfaceEvent, // TEXTINPUT
		interfaceEvent, // TEXTEDITING
		interfaceEvent, // KEYPRESS
		interfaceEvent, // KEYRELEASE
		interfaceEvent, // MOUSEDOWN
		interfaceEvent, // MOUSEUP
		interfaceEvent, // MOUSEMOVE
		interfaceEvent, // MOUSEWHEEL
		interfaceEvent | interfaceGraphics, // TICK
		interfaceEvent, // BLUR
		interfaceEvent, // CLOSE
		simulationEvent, // BEFORESIM
		simulationEvent, // AFTERSIM
		simulationGraphics | interfaceEvent | immutableSimulation, // BEFORESIMDRAW
		simulationGraphics | interfaceEvent | immutableSimulation, // AFTERSIMDRAW
	};
	return flags[kind];
}

std::unique_ptr<ScriptHost> MakeLuaScriptHost(GameController &controller, GameModel &model)
{
	return std::make_unique<LuaScriptInterface>(&controller, &model);
}

LuaScriptInterface::LuaScriptInterface(GameController *gameController, GameModel *gameModel) :
	LuaScriptInterface(gameController, gameModel, ui::Engine::SystemMilliseconds)
{
}

LuaScriptInterface::LuaScriptInterface(GameController *gameController, GameModel *gameModel, MillisecondClock clock, std::string_view compat) :
	CommandInterface(gameController, gameModel),
	stateOwner(luaL_newstate()),
	modelRenderer(&gameModel->GetRenderer()),
	luaState(stateOwner.get()),
	gameView(gameController->GetView()),
	modelSimulation(&gameModel->GetSimulation()),
	interfaceGraphics(ui::Engine::Ref().graphics.get()),
	timeoutMs(TimeoutPreference()),
	canMoveOverrides(std::size_t(PT_NUM) * PT_NUM, 0),
	clock(std::move(clock))
{
	if (!luaState)
	{
		throw std::runtime_error("cannot create the script state");
	}
	lua_State *L = luaState;
	lua_sethook(L, TimeoutHook, LUA_MASKCOUNT, hookInstructions);
	lua_atpanic(L, Panic);
	luaL_openlibs(L);
	luaopen_bit(L);
	lua_pop(L, 1);
	// Compiled traces run no hook, so with the compiler on a script in an endless loop
	// could never be stopped. A script that turns it back on (jit.on) gives that up.
	luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
	lua_pushlightuserdata(L, reinterpret_cast<void *>(&WrapCFunction));
	luaJIT_setmode(L, -1, LUAJIT_MODE_WRAPCFUNC | LUAJIT_MODE_ON);
	lua_pop(L, 1);

	InitBz2Table();
	InitElementsTable();
	InitEventTable();
	InitFileSystemTable();
	InitGraphicsTable();
	InitHttpTable();
	InitInterfaceTable();
	InitVlxTable();
	InitPlatformTable();
	InitRendererTable();
	InitSimulationTable();
	InitSocketTable();
	InitToolsTable();

	auto &tools = gameModel->GetTools();
	for (int i = 0; i < int(tools.size()); i++)
	{
		if (tools[i])
		{
			SetToolIndex(tools[i]->identifier, i);
		}
	}
	ReplaceStandardFunctions();
	RunBuiltinCompat(compat);
}

LuaScriptInterface::~LuaScriptInterface()
{
	gameViewComponents.Clear();
	scriptManagerRequest.reset();
	currentEventHandlerIts.clear();
	for (auto &handlers : eventHandlers)
	{
		handlers.clear();
	}
	pendingConsoleInput.clear();
	{
		auto lock = SimulationCatalog::Ref().LockRenderExclusive();
		RestoreBuiltInCallbacks();
	}
	for (auto &record : elementCallbacks)
	{
		record = ElementCallbackRecord();
	}
	customTools.clear();
	// Garbage-collection functions of the remaining script objects run now and may still
	// reach the host.
	stateOwner.reset();
	luaState = nullptr;
}

void LuaScriptInterface::RunBuiltinCompat(std::string_view compat)
{
	lua_State *L = luaState;
	int status = luaL_loadbuffer(L, compat.data(), compat.size(), "@[built-in compat.lua]");
	if (status == 0)
	{
		status = CallProtected(0, 0, 0);
	}
	if (status != 0)
	{
		ByteString text = LooseByteString(L, -1);
		lua_pop(L, 1);
		throw std::runtime_error("failed to load built-in compat: " + text);
	}
}

void LuaScriptInterface::TimeoutHook(lua_State *L, lua_Debug *)
{
	lua_sethook(L, TimeoutHook, LUA_MASKCOUNT, hookInstructions);
	auto &host = Ref();
	auto elapsed = std::int32_t(host.clock() - host.timeoutStartTick);
	if (elapsed > host.timeoutMs)
	{
		luaL_error(L, "%s", timeoutMessage);
	}
}

int LuaScriptInterface::CallProtected(int argumentCount, int resultCount, int flags)
{
	int status;
	{
		RestoreOnExit<std::uint32_t> start(timeoutStartTick, clock());
		RestoreOnExit<int> context(contextFlags, flags);
		status = lua_pcall(luaState, argumentCount, resultCount, 0);
	}
	// The instruction count runs on through nested calls: a caller that loops over a call
	// whose rounds fit the hook period a whole number of times would meet the hook only
	// inside the nested call, on its fresh clock, and never be stopped. Its own clock is
	// back now; after a call that ended normally the hook looks at it on its next
	// instruction. A failed call leaves the caller its usual period to handle the failure.
	if (status == 0)
	{
		lua_sethook(luaState, TimeoutHook, LUA_MASKCOUNT, 1);
	}
	return status;
}

void LuaScriptInterface::Log(int kind, const String &text)
{
	gameModel->Log(text, kind == 0 || kind == 2);
}

int LuaScriptInterface::RunAutorun()
{
	lua_State *L = luaState;
	if (!Platform::Stat("autorun.lua"))
	{
		lua_pushliteral(L, "autorun.lua not found");
		return 1;
	}
	int status = luaL_loadfile(L, "autorun.lua");
	if (status == 0)
	{
		RestoreOnExit<int> particle(currentParticle, -1);
		status = CallProtected(0, 0, ScriptContext::interfaceEvent);
	}
	if (status == 0)
	{
		Log(1, "Loaded autorun.lua");
		return 0;
	}
	Log(0, ErrorText(L));
	return 1;
}

void LuaScriptInterface::PopValue()
{
	lua_pop(luaState, 1);
}

void LuaScriptInterface::ClearGameViewComponents()
{
	TakeComponentsOffGameView(*this);
}

namespace
{
	// tools.index[identifier] = index (or nil without an index), read and written raw so
	// that no script metamethod runs; a tools or index that is not a table is left alone.
	int SetToolIndexRaw(lua_State *L)
	{
		lua_pushliteral(L, "tools");
		lua_rawget(L, LUA_GLOBALSINDEX);
		if (!lua_istable(L, -1))
		{
			return 0;
		}
		lua_pushliteral(L, "index");
		lua_rawget(L, -2);
		if (!lua_istable(L, -1))
		{
			return 0;
		}
		lua_pushvalue(L, 1);
		lua_pushvalue(L, 2);
		lua_rawset(L, -3);
		return 0;
	}
}

void LuaScriptInterface::SetToolIndex(const ByteString &identifier, std::optional<int> index)
{
	// Called from the game model, outside any script call: protected, so that not even a
	// memory error can escape into the program.
	lua_State *L = luaState;
	lua_pushcfunction(L, SetToolIndexRaw);
	PushByteString(L, identifier);
	if (index)
	{
		lua_pushinteger(L, *index);
	}
	else
	{
		lua_pushnil(L);
	}
	if (lua_pcall(L, 2, 0, 0) != 0)
	{
		lua_pop(L, 1);
	}
}

bool LuaScriptInterface::HasBeforeSimDrawHandler() const
{
	return !eventHandlers[ScriptEventKind<BeforeSimDrawEvent>].empty();
}

bool LuaScriptInterface::HasScriptGraphics(int type) const
{
	return type >= 0 && type < PT_NUM && bool(elementCallbacks[type].graphics);
}

void LuaScriptInterface::CheckParticleAccess(lua_State *L, int index)
{
	CheckMutableSimulation(L);
	if ((contextFlags & ScriptContext::particleRestricted) && index != currentParticle)
	{
		luaL_error(L, "particle management is restricted to ID %d", currentParticle);
	}
}

void LuaScriptInterface::ApplyCanMoveOverrides()
{
	auto &catalog = SimulationCatalog::Ref();
	catalog.InitCanMove();
	for (int moving = 0; moving < PT_NUM; moving++)
	{
		for (int obstacle = 0; obstacle < PT_NUM; obstacle++)
		{
			auto value = canMoveOverrides[std::size_t(moving) * PT_NUM + obstacle];
			if (value & 0x80)
			{
				catalog.canMove[moving][obstacle] = value & 0x7F;
			}
		}
	}
}
