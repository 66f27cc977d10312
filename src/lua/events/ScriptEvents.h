// The events the game screen raises into the script host, and the part of the host that
// the game screen calls. LuaScriptInterface implements ScriptHost; until a host is set the
// game raises no events and registers no tool indices.
#pragma once
#include "common/String.h"
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

class CommandInterface;
class GameController;
class GameModel;

struct TextInputEvent
{
	String text;
};

struct TextEditingEvent
{
	String text;
};

struct KeyEvent
{
	int key;
	int scan;
	bool repeat;
	bool shift;
	bool ctrl;
	bool alt;
};

struct KeyPressEvent : KeyEvent
{
};

struct KeyReleaseEvent : KeyEvent
{
};

struct MouseDownEvent
{
	int x;
	int y;
	unsigned int button;
};

// reason: 0 the button was released, 1 the view lost the focus, 2 the stroke was cut at
// the edge of the zoom window.
struct MouseUpEvent
{
	int x;
	int y;
	unsigned int button;
	int reason;
};

struct MouseMoveEvent
{
	int x;
	int y;
	int dx;
	int dy;
};

struct MouseWheelEvent
{
	int x;
	int y;
	int d;
};

struct TickEvent
{
};

struct BlurEvent
{
};

struct CloseEvent
{
};

struct BeforeSimEvent
{
};

struct AfterSimEvent
{
};

struct BeforeSimDrawEvent
{
};

struct AfterSimDrawEvent
{
};

// The index of the alternative is the event number scripts register for (TEXTINPUT 0 to
// AFTERSIMDRAW 14); keep the order.
using ScriptEvent = std::variant<
	TextInputEvent,
	TextEditingEvent,
	KeyPressEvent,
	KeyReleaseEvent,
	MouseDownEvent,
	MouseUpEvent,
	MouseMoveEvent,
	MouseWheelEvent,
	TickEvent,
	BlurEvent,
	CloseEvent,
	BeforeSimEvent,
	AfterSimEvent,
	BeforeSimDrawEvent,
	AfterSimDrawEvent>;

namespace script_event_detail
{
	template<class Event, class Variant>
	struct KindOf;

	template<class Event, class... Types>
	struct KindOf<Event, std::variant<Types...>>
	{
		static constexpr int value = [] {
			int index = 0;
			bool found = false;
			((found || (std::is_same_v<Event, Types> ? (found = true) : (++index, false))), ...);
			return index;
		}();
	};
}

// The kind number of an event type.
template<class Event>
inline constexpr int ScriptEventKind = script_event_detail::KindOf<Event, ScriptEvent>::value;

class ScriptHost
{
public:
	virtual ~ScriptHost() = default;

	// Runs the handlers of the event's kind in order. False when a handler returned false,
	// which consumes an input event; true when none did or none is registered.
	virtual bool HandleEvent(const ScriptEvent &event) = 0;
	// Sets tools.index[identifier] to the index, or to nil without one.
	virtual void SetToolIndex(const ByteString &identifier, std::optional<int> index) = 0;
	// Whether a handler is registered for BEFORESIMDRAW: it must see the renderer on the
	// main thread.
	virtual bool HasBeforeSimDrawHandler() const = 0;
	// Whether a script gave the element type a Graphics callback.
	virtual bool HasScriptGraphics(int type) const = 0;
	// The rest have nothing to do in a host without a script state (the test doubles).

	// Runs the start-up script: 0 when it ran, non-zero when it is missing or failed. A
	// non-zero result leaves one value (the reason) on the script stack for PopValue.
	virtual int RunAutorun()
	{
		return 0;
	}
	// Drops the top value of the script stack.
	virtual void PopValue()
	{
	}
	// Once per drawn frame, before TICK: finishes a pending script download.
	virtual void PollScriptManagerInstall()
	{
	}
	// Takes the script components off the game view and releases them; the game controller
	// calls it before it deletes the view.
	virtual void ClearGameViewComponents()
	{
	}
	// The interpreter the console runs its lines through; null in a host without one.
	virtual CommandInterface *GetCommandInterface()
	{
		return nullptr;
	}
};

// Makes the script host of a game controller: the program passes the script layer's
// maker, tests of the game screen pass none and run without scripts.
using ScriptHostMaker = std::function<std::unique_ptr<ScriptHost>(GameController &controller, GameModel &model)>;
