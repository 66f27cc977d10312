/*
 * Ties a script's window value to the engine window it owns. Components are tracked twice: the
 * window holds them for display, and a map of registry references keeps their script values alive.
 * Adding and removing must update both, along with the links stored in the component itself. The
 * destructor undoes those links before it closes the window and passes it on for deferred
 * deletion.
 */
#include "lua/LuaWindow.h"
#include "interface/Engine.h"
#include "lua/LuaComponent.h"
#include "lua/LuaComponentClasses.h"
#include "lua/LuaScriptInterface.h"
#include "lua/ScriptWindow.h"
#include <algorithm>
#include <memory>

namespace
{
	// A coordinate below 1 becomes 1; -1 stays and asks the engine to centre the window.
	int ConstructorCoordinate(int value)
	{
		return value < 1 && value != -1 ? 1 : value;
	}
}

const std::vector<LuaClassMethod<LuaWindow>> LuaWindow::methods = {
	{ "position", &LuaWindow::Position },
	{ "size", &LuaWindow::Size },
	{ "addComponent", &LuaWindow::AddComponent },
	{ "removeComponent", &LuaWindow::RemoveComponent },
	{ "onInitialized", &LuaWindow::SetCallback<onInitialized> },
	{ "onExit", &LuaWindow::SetCallback<onExit> },
	{ "onTick", &LuaWindow::SetCallback<onTick> },
	{ "onDraw", &LuaWindow::SetCallback<onDraw> },
	{ "onFocus", &LuaWindow::SetCallback<onFocus> },
	{ "onBlur", &LuaWindow::SetCallback<onBlur> },
	{ "onTryExit", &LuaWindow::SetCallback<onTryExit> },
	{ "onTryOkay", &LuaWindow::SetCallback<onTryOkay> },
	{ "onMouseMove", &LuaWindow::SetCallback<onMouseMove> },
	{ "onMouseDown", &LuaWindow::SetCallback<onMouseDown> },
	{ "onMouseUp", &LuaWindow::SetCallback<onMouseUp> },
	{ "onMouseWheel", &LuaWindow::SetCallback<onMouseWheel> },
	{ "onKeyPress", &LuaWindow::SetCallback<onKeyPress> },
	{ "onKeyRelease", &LuaWindow::SetCallback<onKeyRelease> },
};

LuaWindow::LuaWindow(lua_State *L) : host(&LuaScriptInterface::Ref())
{
	// Values out of range are adjusted here, whereas the setters raise an error. For example,
	// window(0, -1, 5, 200) gets x 1, y -1 and a size of 10 by 200.
	int x = ConstructorCoordinate(OptInt(L, 1, 1));
	int y = ConstructorCoordinate(OptInt(L, 2, 1));
	int w = std::max(OptInt(L, 3, 10), 10);
	int h = std::max(OptInt(L, 4, 10), 10);
	window = std::make_unique<ScriptWindow>(this, Vec2<int>(x, y), Vec2<int>(w, h));
}

LuaWindow::~LuaWindow()
{
	for (auto &[component, ref] : components)
	{
		window->RemoveComponent(component->GetComponent());
		// selfRef is only a copy of the reference number owned by the map, so it is reset before
		// the map is cleared below.
		component->selfRef = LUA_REFNIL;
		component->ownerWindow = nullptr;
	}
	// The window can outlive this object in the deferred deletions, so its pointer back must be
	// cleared first.
	window->owner = nullptr;
	// Closing may run the hooks of the window uncovered now, which may collect more.
	if (ui::Engine::Exists())
	{
		ui::Engine::Ref().CloseWindow(window.get());
	}
	host->deferredDeletions.Delete(std::move(window));
	components.Clear();
	for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it)
	{
		it->Release();
	}
}

int LuaWindow::Position(lua_State *L)
{
	if (NoArguments(L))
	{
		return PushPair(L, window->position);
	}
	auto position = CheckPairArguments(L);
	// Unlike in the constructor, -1 is refused here.
	if (position.x <= 0 || position.y <= 0)
	{
		return luaL_error(L, "Invalid position: '%d,%d'", position.x, position.y);
	}
	window->position = position;
	return 0;
}

int LuaWindow::Size(lua_State *L)
{
	if (NoArguments(L))
	{
		return PushPair(L, window->size);
	}
	auto size = CheckPairArguments(L);
	if (size.x < 10 || size.y < 10)
	{
		return luaL_error(L, "Invalid size: '%d,%d'", size.x, size.y);
	}
	window->size = size;
	return 0;
}

int LuaWindow::AddComponent(lua_State *L)
{
	auto *component = CheckAnyComponent(L, firstArgument);
	if (!component)
	{
		return 0;
	}
	// Adding the same component again takes no second reference, so a single removal is enough to
	// let go of it.
	if (components.Find(component) == components.end())
	{
		LuaRegistryRef ref;
		ref.Take(L, firstArgument);
		component->selfRef = ref.Get();
		components.InsertIfAbsent(component, ref);
	}
	window->AddComponent(component->GetComponent());
	component->ownerWindow = this;
	return 0;
}

int LuaWindow::RemoveComponent(lua_State *L)
{
	auto *component = CheckAnyComponent(L, firstArgument);
	if (!component)
	{
		return 0;
	}
	window->RemoveComponent(component->GetComponent());
	auto it = components.Find(component);
	// The links are reset only if this window's map holds the component; one held by another
	// window keeps its reference and owner. The argument on the stack keeps the script value alive
	// past the erase.
	if (it != components.end())
	{
		components.Erase(it);
		component->selfRef = LUA_REFNIL;
		component->ownerWindow = nullptr;
	}
	return 0;
}

// The slot is a template argument, so each name in the method table is bound to its own entry in
// callbacks.
template<LuaWindow::Callback slot>
int LuaWindow::SetCallback(lua_State *L)
{
	return SetScriptCallback(L, callbacks[slot]);
}
