// The script class "window": a script-made window that forwards its ticks, drawing and
// input to script functions and keeps the components shown in it alive.
#pragma once
#include "lua/ComponentRefMap.h"
#include "lua/LuaComponentClass.h"
#include "lua/LuaRegistryRef.h"
#include <array>
#include <lua.hpp>
#include <memory>

class LuaScriptInterface;
class ScriptWindow;

class LuaWindow
{
public:
	// The callback slots in the order of the hooks.
	enum Callback
	{
		onInitialized,
		onExit,
		onTick,
		onDraw,
		onFocus,
		onBlur,
		onTryExit,
		onTryOkay,
		onMouseMove,
		onMouseDown,
		onMouseUp,
		onMouseWheel,
		onKeyPress,
		onKeyRelease,
		callbackCount,
	};

	static constexpr const char *className = "window";
	static const std::vector<LuaClassMethod<LuaWindow>> methods;

	// window(x 1, y 1, width 10, height 10): x or y below 1 become 1 except -1 (centred
	// when shown); sizes below 10 become 10.
	explicit LuaWindow(lua_State *L);
	LuaWindow(const LuaWindow &) = delete;
	LuaWindow &operator=(const LuaWindow &) = delete;
	// Lets go of the components, closes the window (with the ones above it) and deletes it
	// once nothing dispatches to it any more.
	~LuaWindow();

	// position() -> x, y; position(x, y), both at least 1
	int Position(lua_State *L);
	// size() -> w, h; size(w, h), both at least 10
	int Size(lua_State *L);
	// addComponent(component)
	int AddComponent(lua_State *L);
	// removeComponent(component)
	int RemoveComponent(lua_State *L);
	template<Callback slot>
	int SetCallback(lua_State *L);

	ScriptWindow *GetWindow() const
	{
		return window.get();
	}

	std::array<LuaRegistryRef, callbackCount> callbacks;
	ComponentRefMap components;
	LuaScriptInterface *host;

private:
	std::unique_ptr<ScriptWindow> window;
};
