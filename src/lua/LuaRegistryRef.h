// Holders of script values that must outlive a script call: one registry reference, a
// shared one for the completion callbacks of a dialogue.
#pragma once
#include <lua.hpp>
#include <memory>

// One reference in the script registry; -1 when empty (referencing nil gives -1 too).
// Movable, not copyable; destroying or overwriting a holder releases its reference.
class LuaRegistryRef
{
public:
	LuaRegistryRef() = default;
	LuaRegistryRef(const LuaRegistryRef &) = delete;
	LuaRegistryRef &operator=(const LuaRegistryRef &) = delete;
	LuaRegistryRef(LuaRegistryRef &&other) noexcept;
	LuaRegistryRef &operator=(LuaRegistryRef &&other) noexcept;
	~LuaRegistryRef();

	// Releases the old reference, then references the value at the index (a negative index
	// counts from the top); the stack is left as it was.
	void Take(lua_State *L, int index);
	// Frees the registry entry while the script host and its state exist; harmless on an
	// empty holder and after the host is gone. Never throws.
	void Release() noexcept;
	// Pushes the referenced value, nil for an empty holder.
	void Push(lua_State *L) const;

	int Get() const
	{
		return ref;
	}
	explicit operator bool() const
	{
		return ref != LUA_REFNIL && ref != LUA_NOREF;
	}

private:
	int ref = LUA_REFNIL;
};

// Every completion callback of a script dialogue holds one share; the reference goes with
// the last share, when the dialogue and its callbacks are destroyed.
using SharedCallbackRef = std::shared_ptr<LuaRegistryRef>;

inline SharedCallbackRef MakeSharedCallbackRef()
{
	return std::make_shared<LuaRegistryRef>();
}
