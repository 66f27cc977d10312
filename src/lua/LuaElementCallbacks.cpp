// The element callbacks that forward to script functions. Each acts only on a world that
// runs script callbacks (the game's own); on copies and previews it gives the fallback
// and never touches the script state.
#include "graphics/renderer/ElementGraphicsContext.h"
#include "lua/LuaBindings.h"
#include "lua/LuaElements.h"
#include "lua/LuaScriptInterface.h"
#include "lua/console/ScopeGuard.h"
#include "simulation/Element.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <array>
#include <utility>

namespace
{
	bool ScriptsActive(const SimulationState *world)
	{
		return world && world->useScriptCallbacks && LuaScriptInterface::Exists();
	}

	LuaRegistryRef &SlotRef(ElementCallbackRecord &record, ElementSlot slot)
	{
		switch (slot)
		{
		case ElementSlot::update:
			return record.update;
		case ElementSlot::graphics:
			return record.graphics;
		case ElementSlot::create:
			return record.create;
		case ElementSlot::createAllowed:
			return record.createAllowed;
		case ElementSlot::changeType:
			return record.changeType;
		case ElementSlot::ctypeDraw:
			break;
		}
		return record.ctypeDraw;
	}

	// The record of the type, or null for a type out of range.
	ElementCallbackRecord *Callbacks(int type)
	{
		if (type < 0 || type >= PT_NUM)
		{
			return nullptr;
		}
		return &LuaScriptInterface::Ref().elementCallbacks[type];
	}

	// Pushes the function of the type's slot; false (nothing pushed) when it has none.
	bool PushCallback(lua_State *L, int type, ElementSlot slot)
	{
		ElementCallbackRecord *record = Callbacks(type);
		if (!record || !SlotRef(*record, slot))
		{
			return false;
		}
		SlotRef(*record, slot).Push(L);
		return true;
	}

	// Logs the error on top of the stack behind the prefix and pops it.
	void LogFailure(LuaScriptInterface &host, const char *prefix)
	{
		lua_State *L = host.luaState;
		String text = lua_isstring(L, -1) ? ErrorText(L) : String("failed to execute");
		lua_pop(L, 1);
		host.Log(0, StringFromUtf8(prefix) + text);
	}

	// Calls the function pushed below argumentCount arguments with one result; the result
	// is on the stack when it returns true, nothing is when it returns false.
	bool CallWithResult(LuaScriptInterface &host, int argumentCount, int resultCount, int flags, const char *prefix)
	{
		if (host.CallProtected(argumentCount, resultCount, flags) != 0)
		{
			LogFailure(host, prefix);
			return false;
		}
		return true;
	}

	bool PopTrue(lua_State *L)
	{
		bool result = lua_isboolean(L, -1) && lua_toboolean(L, -1);
		lua_pop(L, 1);
		return result;
	}

	int UpdateTrampoline(UPDATE_FUNC_ARGS)
	{
		if (!ScriptsActive(sim))
		{
			return 0;
		}
		auto &host = LuaScriptInterface::Ref();
		lua_State *L = host.luaState;
		int entryType = parts[i].type;
		int mode = host.elementCallbacks[entryType].updateMode;
		UpdateFunc builtin = GetElements()[entryType].Update;
		if (builtin && mode == UPDATE_AFTER)
		{
			if (builtin(UPDATE_FUNC_SUBCALL_ARGS))
			{
				return 1;
			}
			x = CellCoordinate(parts[i].x);
			y = CellCoordinate(parts[i].y);
		}
		if (PushCallback(L, parts[i].type, ElementSlot::update))
		{
			lua_pushinteger(L, i);
			lua_pushinteger(L, x);
			lua_pushinteger(L, y);
			lua_pushinteger(L, surround_space);
			lua_pushinteger(L, nt);
			if (CallWithResult(host, 5, 1, ScriptContext::simulationEvent, "") && PopTrue(L))
			{
				return 1;
			}
			x = CellCoordinate(parts[i].x);
			y = CellCoordinate(parts[i].y);
		}
		if (builtin && mode == UPDATE_BEFORE)
		{
			return builtin(UPDATE_FUNC_SUBCALL_ARGS);
		}
		return 0;
	}

	int GraphicsTrampoline(GRAPHICS_FUNC_ARGS)
	{
		int type = cpart->type;
		const SimulationState *world = gfctx.sim;
		if (!ScriptsActive(world))
		{
			return Element::DefaultGraphics(GRAPHICS_FUNC_SUBCALL_ARGS);
		}
		auto &host = LuaScriptInterface::Ref();
		lua_State *L = host.luaState;
		if (!PushCallback(L, type, ElementSlot::graphics))
		{
			return Element::DefaultGraphics(GRAPHICS_FUNC_SUBCALL_ARGS);
		}
		// A record drawn on behalf of another particle (a pipe's content) stands in for that
		// particle's slot while the script runs.
		Particle *substitute = nullptr;
		int index;
		if (gfctx.extra[0] && gfctx.extra[1] == cpart)
		{
			index = int(static_cast<const Particle *>(gfctx.extra[0]) - world->parts);
			substitute = static_cast<Particle *>(gfctx.extra[1]);
		}
		else
		{
			index = int(cpart - world->parts);
		}
		bool swapped = substitute && index >= 0 && index < MAX_PARTS;
		if (swapped)
		{
			std::swap(host.modelSimulation->parts[index], *substitute);
		}
		lua_pushinteger(L, index);
		lua_pushinteger(L, colr);
		lua_pushinteger(L, colg);
		lua_pushinteger(L, colb);
		int status = host.CallProtected(4, 10, ScriptContext::simulationGraphics | ScriptContext::immutableSimulation);
		if (swapped)
		{
			std::swap(host.modelSimulation->parts[index], *substitute);
		}
		if (status != 0)
		{
			LogFailure(host, "");
			return 0;
		}
		int base = lua_gettop(L) - 9;
		for (int result = 0; result < 10; result++)
		{
			int t = lua_type(L, base + result);
			if (t != LUA_TNUMBER && t != LUA_TNIL)
			{
				lua_pop(L, 10);
				return 0;
			}
		}
		int cache = 0;
		int *outputs[] = { &cache, &pixel_mode, &cola, &colr, &colg, &colb, &firea, &firer, &fireg, &fireb };
		for (int result = 0; result < 10; result++)
		{
			if (lua_type(L, base + result) == LUA_TNUMBER)
			{
				*outputs[result] = NumberToInt(lua_tonumber(L, base + result));
			}
		}
		lua_pop(L, 10);
		return cache;
	}

	// Create and ChangeType: the particle's function with its index, position and two
	// types, with particle management restricted to that particle for the call.
	void CallRestricted(Simulation *sim, int i, ElementSlot slot, std::array<int, 4> arguments, const char *prefix)
	{
		if (!ScriptsActive(sim) || i < 0 || i >= MAX_PARTS)
		{
			return;
		}
		auto &host = LuaScriptInterface::Ref();
		lua_State *L = host.luaState;
		if (!PushCallback(L, sim->parts[i].type, slot))
		{
			return;
		}
		RestoreOnExit<int> particle(host.currentParticle, i);
		lua_pushinteger(L, i);
		for (int argument : arguments)
		{
			lua_pushinteger(L, argument);
		}
		CallWithResult(host, 5, 0, ScriptContext::simulationEvent | ScriptContext::particleRestricted, prefix);
	}

	void CreateTrampoline(Simulation *sim, int i, int x, int y, int t, int v)
	{
		CallRestricted(sim, i, ElementSlot::create, { x, y, t, v }, "In create func: ");
	}

	// i is -1 or -3 when no particle exists yet; the type asked for chooses the function.
	bool CreateAllowedTrampoline(Simulation *sim, int i, int x, int y, int t)
	{
		if (!ScriptsActive(sim))
		{
			return true;
		}
		auto &host = LuaScriptInterface::Ref();
		lua_State *L = host.luaState;
		if (!PushCallback(L, t, ElementSlot::createAllowed))
		{
			return true;
		}
		lua_pushinteger(L, i);
		lua_pushinteger(L, x);
		lua_pushinteger(L, y);
		lua_pushinteger(L, t);
		return CallWithResult(host, 4, 1, ScriptContext::simulationEvent | ScriptContext::immutableSimulation, "In create allowed: ") && PopTrue(L);
	}

	void ChangeTypeTrampoline(Simulation *sim, int i, int x, int y, int from, int to)
	{
		CallRestricted(sim, i, ElementSlot::changeType, { x, y, from, to }, "In change type: ");
	}

	bool CtypeDrawTrampoline(Simulation *sim, int i, int t, int v)
	{
		if (!ScriptsActive(sim) || i < 0 || i >= MAX_PARTS)
		{
			return false;
		}
		auto &host = LuaScriptInterface::Ref();
		lua_State *L = host.luaState;
		if (!PushCallback(L, sim->parts[i].type, ElementSlot::ctypeDraw))
		{
			return false;
		}
		lua_pushinteger(L, i);
		lua_pushinteger(L, t);
		lua_pushinteger(L, v);
		return CallWithResult(host, 3, 1, ScriptContext::simulationEvent, "") && PopTrue(L);
	}

	// Points the record's slot at the trampoline, or back at the built-in record's callback.
	void PointSlot(int id, ElementSlot slot, bool script)
	{
		Element &element = SimulationCatalog::Ref().elements[id];
		const Element &builtin = GetElements()[id];
		switch (slot)
		{
		case ElementSlot::update:
			element.Update = script ? UpdateTrampoline : builtin.Update;
			break;
		case ElementSlot::graphics:
			element.Graphics = script ? GraphicsTrampoline : builtin.Graphics;
			break;
		case ElementSlot::create:
			element.Create = script ? CreateTrampoline : builtin.Create;
			break;
		case ElementSlot::createAllowed:
			element.CreateAllowed = script ? CreateAllowedTrampoline : builtin.CreateAllowed;
			break;
		case ElementSlot::changeType:
			element.ChangeType = script ? ChangeTypeTrampoline : builtin.ChangeType;
			break;
		case ElementSlot::ctypeDraw:
			element.CtypeDraw = script ? CtypeDrawTrampoline : builtin.CtypeDraw;
			break;
		}
	}
}

void SetScriptCallback(lua_State *L, int index, int id, ElementSlot slot)
{
	SlotRef(LuaScriptInterface::Ref().elementCallbacks[id], slot).Take(L, index);
	PointSlot(id, slot, true);
}

void ClearScriptCallback(int id, ElementSlot slot)
{
	SlotRef(LuaScriptInterface::Ref().elementCallbacks[id], slot).Release();
	PointSlot(id, slot, false);
}

void RestoreBuiltInCallbacks()
{
	auto &elements = SimulationCatalog::Ref().elements;
	const ElementTable &builtins = GetElements();
	for (int id = 0; id < PT_NUM; id++)
	{
		Element &element = elements[id];
		const Element &builtin = builtins[id];
		if (element.Update == UpdateTrampoline)
		{
			element.Update = builtin.Update;
		}
		if (element.Graphics == GraphicsTrampoline)
		{
			element.Graphics = builtin.Graphics;
		}
		if (element.Create == CreateTrampoline)
		{
			element.Create = builtin.Create;
		}
		if (element.CreateAllowed == CreateAllowedTrampoline)
		{
			element.CreateAllowed = builtin.CreateAllowed;
		}
		if (element.ChangeType == ChangeTypeTrampoline)
		{
			element.ChangeType = builtin.ChangeType;
		}
		if (element.CtypeDraw == CtypeDrawTrampoline)
		{
			element.CtypeDraw = builtin.CtypeDraw;
		}
	}
}
