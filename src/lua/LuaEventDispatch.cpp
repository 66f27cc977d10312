// The dispatch of game events to script handlers and the handler lists.
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "lua/console/ScopeGuard.h"
#include "screens/game/GameModel.h"
#include <cassert>
#include <initializer_list>

namespace
{
	// Pushes the event's fields as the handler's arguments; returns their count.
	struct PushEventArguments
	{
		lua_State *L;

		int operator()(const TextInputEvent &event) const
		{
			PushString(L, event.text);
			return 1;
		}
		int operator()(const TextEditingEvent &event) const
		{
			PushString(L, event.text);
			return 1;
		}
		int operator()(const KeyPressEvent &event) const
		{
			return Key(event);
		}
		int operator()(const KeyReleaseEvent &event) const
		{
			return Key(event);
		}
		int Key(const KeyEvent &event) const
		{
			lua_pushinteger(L, event.key);
			lua_pushinteger(L, event.scan);
			lua_pushboolean(L, event.repeat);
			lua_pushboolean(L, event.shift);
			lua_pushboolean(L, event.ctrl);
			lua_pushboolean(L, event.alt);
			return 6;
		}
		int operator()(const MouseDownEvent &event) const
		{
			return Integers({ event.x, event.y, event.button });
		}
		int operator()(const MouseUpEvent &event) const
		{
			return Integers({ event.x, event.y, event.button, event.reason });
		}
		int operator()(const MouseMoveEvent &event) const
		{
			return Integers({ event.x, event.y, event.dx, event.dy });
		}
		int operator()(const MouseWheelEvent &event) const
		{
			return Integers({ event.x, event.y, event.d });
		}
		int Integers(std::initializer_list<lua_Integer> values) const
		{
			for (auto value : values)
			{
				lua_pushinteger(L, value);
			}
			return int(values.size());
		}
		// The events without fields.
		template<class Event>
		int operator()(const Event &) const
		{
			// Overload resolution prefers the exact overloads above, so this one takes the rest.
			// An event that gains fields needs its own overload, or its handlers get no arguments.
			return 0;
		}
	};
}

// Calls the handlers of the event's kind in list order; the last non-nil result decides, and true
// stands when there is none. Results of false, nil, true give true, and no result ends the loop
// early.
bool LuaScriptInterface::HandleEvent(const ScriptEvent &event)
{
	lua_State *L = luaState;
	int kind = int(event.index());
	auto &handlers = eventHandlers[kind];
	EventDispatchPosition it{ kind, handlers.begin() };
	// Dispatches can nest, so the open positions form a stack, which RemoveEventHandler walks to
	// keep each of them valid.
	currentEventHandlerIts.push_back(&it);
	ScopeExit popPosition([this, &it] {
		assert(currentEventHandlerIts.back() == &it);
		currentEventHandlerIts.pop_back();
	});
	bool result = true;
	while (it.next != handlers.end())
	{
		it.next->Push(L);
		// Moved on before the call, so that the handler may remove itself.
		++it.next;
		// The call consumes this copy; the original stays below it for the removal after a
		// time-out and is popped at the end of the pass.
		lua_pushvalue(L, -1);
		int argumentCount = std::visit(PushEventArguments{ L }, event);
		if (CallProtected(argumentCount, 1, EventContextFlags(kind)) == 0)
		{
			if (!lua_isnil(L, -1))
			{
				result = lua_toboolean(L, -1);
			}
			lua_pop(L, 1);
		}
		else
		{
			String text = ErrorText(L);
			lua_pop(L, 1);
			gameModel->Log(text, true);
			// Only the bare message: a handler whose time-out happened deeper down, with the
			// engine's position in front, stays.
			if (text.EqualsLiteral(timeoutMessage))
			{
				// The error text is already popped, so -1 is the handler itself.
				RemoveEventHandler(L, kind, -1);
			}
		}
		lua_pop(L, 1);
	}
	return result;
}

void LuaScriptInterface::AddEventHandler(lua_State *L, int kind, int index)
{
	LuaRegistryRef ref;
	ref.Take(L, index);
	eventHandlers[kind].push_back(std::move(ref));
}

// Removes the first entry equal to the function at the index, so one registered twice stays once;
// without a match nothing changes.
void LuaScriptInterface::RemoveEventHandler(lua_State *L, int kind, int index)
{
	// Copied before anything else is pushed, as a relative index such as -1 would mean another
	// value inside the loop.
	lua_pushvalue(L, index);
	auto &handlers = eventHandlers[kind];
	for (auto node = handlers.begin(); node != handlers.end(); ++node)
	{
		node->Push(L);
		bool equal = lua_equal(L, -1, -2);
		lua_pop(L, 1);
		if (equal)
		{
			for (auto *position : currentEventHandlerIts)
			{
				// A position about to call this node steps past it, since erasing the node would
				// leave it dangling. If A runs and removes B from the list A, B, C, next moves
				// from B to C.
				if (position->kind == kind && position->next == node)
				{
					++position->next;
				}
			}
			handlers.erase(node);
			break;
		}
	}
	lua_pop(L, 1);
}
