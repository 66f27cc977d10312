// The script host: owns the LuaJIT state, builds the script tables, dispatches the game's
// events to script handlers under their call contexts, stops scripts that run too long and
// keeps what scripts leave behind between calls.
#pragma once
#include "common/ExplicitSingleton.h"
#include "lua/console/CommandInterface.h"
#include "lua/CompatChunk.h"
#include "lua/ComponentRefMap.h"
#include "lua/DeferredDeletions.h"
#include "lua/LuaRegistryRef.h"
#include "lua/events/ScriptEvents.h"
#include "simulation/SimulationConfig.h"
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <lua.hpp>
#include <memory>
#include <string_view>
#include <vector>

class GameController;
class GameModel;
class GameView;
class Graphics;
class Renderer;
class Request;
class Simulation;

// The script callbacks of one element type, filled by the elements table.
struct ElementCallbackRecord
{
	int updateMode = 0;
	LuaRegistryRef update;
	LuaRegistryRef graphics;
	LuaRegistryRef ctypeDraw;
	LuaRegistryRef create;
	LuaRegistryRef createAllowed;
	LuaRegistryRef changeType;
};

// The script functions of one custom tool, by tool index. Moving hands the references
// over; overwriting or destroying a record releases them.
struct CustomToolRecord
{
	bool valid = false;
	LuaRegistryRef perform;
	LuaRegistryRef click;
	LuaRegistryRef drag;
	LuaRegistryRef draw;
	LuaRegistryRef drawLine;
	LuaRegistryRef drawRect;
	LuaRegistryRef drawFill;
	LuaRegistryRef select;
};

// Where one event dispatch in progress stands: the node of its kind's list it calls next.
struct EventDispatchPosition
{
	int kind;
	std::list<LuaRegistryRef>::iterator next;
};

class LuaScriptInterface : public CommandInterface, public ScriptHost, public ExplicitSingleton<LuaScriptInterface>
{
public:
	// Milliseconds of a wrapping 32-bit counter: the time-out clock.
	using MillisecondClock = std::function<std::uint32_t()>;
	static constexpr int eventKinds = int(std::variant_size_v<ScriptEvent>);
	// The hook's period in virtual-machine instructions.
	static constexpr int hookInstructions = 200;
	static constexpr char timeoutMessage[] = "Error: Script not responding";
	// The time-out in milliseconds when "LuaHookTimeout" is missing, not an integer, or
	// below 0 (which would stop every call at its first hook, the built-in chunk's too).
	static constexpr int defaultTimeoutMs = 3000;

	// Needs the interface engine, the catalog and the preferences; the controller's view
	// and the model must exist. Throws std::runtime_error when the built-in chunk fails.
	LuaScriptInterface(GameController *gameController, GameModel *gameModel);
	// compat is the built-in chunk's text, CompatChunk() but in tests of its failure.
	LuaScriptInterface(GameController *gameController, GameModel *gameModel, MillisecondClock clock, std::string_view compat = CompatChunk());
	~LuaScriptInterface() override;

	// ScriptHost.
	bool HandleEvent(const ScriptEvent &event) override;
	void SetToolIndex(const ByteString &identifier, std::optional<int> index) override;
	bool HasBeforeSimDrawHandler() const override;
	bool HasScriptGraphics(int type) const override;
	// Runs "autorun.lua" from the working folder under the interface-event context. 0 on
	// success ("Loaded autorun.lua" in the log); 1 when the file is missing (nothing is
	// logged) or fails (its error is logged). A 1 leaves exactly one value on the stack.
	int RunAutorun() override;
	void PopValue() override;
	// Once the script-manager download is done: its failure, or the question whether to
	// install it.
	void PollScriptManagerInstall() override;
	void ClearGameViewComponents() override;
	CommandInterface *GetCommandInterface() override
	{
		return this;
	}

	// Calls the function below the arguments on the stack, protected, with the flags as
	// the call context; returns the lua_pcall status. The call has its own time-out start;
	// the caller's start and flags are back when it returns, so an outer call that is
	// already overdue stops at its next hook.
	int CallProtected(int argumentCount, int resultCount, int flags);
	// vlx.installScriptManager: starts the download when a typed console line asks for it
	// and none is pending; otherwise says why not.
	void StartScriptManagerInstall();
	// The user agreed: keeps the old "autorun.lua" as the next free backup, writes the
	// script in its place and runs it, and tells how that went.
	void InstallScriptManager(const ByteString &body);
	static ByteString ScriptManagerUri();

	// Appends the text to the game log; kind 0 errors and 2 script output are echoed on
	// standard output, kind 1 notices are not.
	void Log(int kind, const String &text);

	// These take the state of the calling binding: a script running in a coroutine has a
	// stack of its own, and errors must be raised in it.

	// Appends the function at the stack index to the handlers of the kind (0 to 14).
	void AddEventHandler(lua_State *L, int kind, int index);
	// Removes the first handler of the kind equal to the value at the index; every dispatch
	// in progress that would call it next moves on to the one after it.
	void RemoveEventHandler(lua_State *L, int kind, int index);
	// The mutable-simulation check, then the restriction to the current particle.
	void CheckParticleAccess(lua_State *L, int index);
	// The catalog's can-move table rebuilt, then every override with bit 7 applied.
	void ApplyCanMoveOverrides();

	lua_State *GetState() const
	{
		return luaState;
	}

	// Owned by the script host; closing it collects every script value.
	struct StateCloser
	{
		void operator()(lua_State *L) const
		{
			lua_close(L);
		}
	};
	// Declared before the state so that it outlives it: collecting the last script
	// components and windows hands their interface objects here.
	DeferredDeletions deferredDeletions;
	std::unique_ptr<lua_State, StateCloser> stateOwner;
	Renderer *modelRenderer;
	lua_State *luaState;
	GameView *gameView;
	Simulation *modelSimulation;
	Graphics *interfaceGraphics;
	std::array<ElementCallbackRecord, PT_NUM> elementCallbacks;
	// Indexed by tool index; never shrinks.
	std::vector<CustomToolRecord> customTools;
	int contextFlags = 0;
	// The console line in progress has already added a logged line to outputText.
	bool logHookUsed = false;
	// The lines of an incomplete script statement, joined with line breaks.
	String pendingConsoleInput;
	std::uint32_t timeoutStartTick = 0;
	int currentParticle = -1;
	std::array<std::list<LuaRegistryRef>, eventKinds> eventHandlers;
	std::deque<EventDispatchPosition *> currentEventHandlerIts;
	int timeoutMs;
	ComponentRefMap gameViewComponents;
	std::unique_ptr<Request> scriptManagerRequest;
	// grabTextInput calls not matched by dropTextInput; the game view wants text input
	// while it is above 0.
	std::int32_t textInputCount = 0;
	// [moving type * PT_NUM + obstacle type]; bit 7 marks an override of the low 7 bits.
	std::vector<std::uint8_t> canMoveOverrides;
	MillisecondClock clock;

protected:
	// Tries the line with "return" in front, then as a statement; an incomplete statement
	// is kept and continued by the next line. What the line logs is collected into
	// outputText, followed by the returned values.
	int RunScriptLine(const String &line) override;

private:
	static void TimeoutHook(lua_State *L, lua_Debug *debug);
	// One builder per script table, each in its own file, called in this order.
	void InitBz2Table();
	void InitElementsTable();
	void InitEventTable();
	void InitFileSystemTable();
	void InitGraphicsTable();
	void InitHttpTable();
	void InitInterfaceTable();
	void InitVlxTable();
	void InitPlatformTable();
	void InitRendererTable();
	void InitSimulationTable();
	void InitSocketTable();
	void InitToolsTable();
	void ReplaceStandardFunctions();
	void RunBuiltinCompat(std::string_view compat);
};

// The call-context flags of each event kind, by kind number.
int EventContextFlags(int kind);

// The maker the program hands the game controller.
std::unique_ptr<ScriptHost> MakeLuaScriptHost(GameController &controller, GameModel &model);
