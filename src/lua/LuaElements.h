// The elements table's callback slots: script functions stored in the host's per-element
// records, reached from the element records through the trampolines.
#pragma once

struct lua_State;

// The element's Update runs first, then the script; only the script; the script first.
inline constexpr int UPDATE_AFTER = 0;
inline constexpr int UPDATE_REPLACE = 1;
inline constexpr int UPDATE_BEFORE = 2;

enum class ElementSlot
{
	update,
	graphics,
	create,
	createAllowed,
	changeType,
	ctypeDraw,
};

// References the function at the stack index for the element's slot and points the
// record's slot at the slot's trampoline.
void SetScriptCallback(lua_State *L, int index, int id, ElementSlot slot);
// Releases the slot's reference and puts the built-in callback back into the record.
void ClearScriptCallback(int id, ElementSlot slot);
// Every record slot that points at a trampoline gets its built-in callback back: for the
// host's end, after which the catalog's records must not lead into the script state.
void RestoreBuiltInCallbacks();
