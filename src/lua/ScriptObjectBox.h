// Script objects whose C++ object may die before the script value does: the userdata holds
// a box shared with the object, and the object empties the box in its destructor. A script
// that calls a method later gets a clean error instead of touching freed memory.
#pragma once
#include <lua.hpp>
#include <memory>
#include <new>

// Kept by the C++ object for as long as it lives.
template<class Type>
class ScriptObjectLifeline
{
public:
	explicit ScriptObjectLifeline(Type *object) : box(std::make_shared<Type *>(object))
	{
	}
	ScriptObjectLifeline(const ScriptObjectLifeline &) = delete;
	ScriptObjectLifeline &operator=(const ScriptObjectLifeline &) = delete;
	~ScriptObjectLifeline()
	{
		*box = nullptr;
	}

	// Pushes a new userdata holding a share of the box, with the metatable registered
	// under typeName (luaL_newmetatable), whose "__gc" must call DestroyScriptObjectBox.
	void Push(lua_State *L, const char *typeName) const
	{
		void *memory = lua_newuserdata(L, sizeof(std::shared_ptr<Type *>));
		new (memory) std::shared_ptr<Type *>(box);
		luaL_getmetatable(L, typeName);
		lua_setmetatable(L, -2);
	}

private:
	std::shared_ptr<Type *> box;
};

// The object of the boxed userdata at the index, after the standard type check for
// typeName; null once the object has died.
template<class Type>
Type *ScriptObjectFromBox(lua_State *L, int index, const char *typeName)
{
	auto *box = static_cast<std::shared_ptr<Type *> *>(luaL_checkudata(L, index, typeName));
	return *box ? **box : nullptr;
}

// As ScriptObjectFromBox, raising "<typeName> is no longer valid" for a dead object.
template<class Type>
Type &CheckScriptObject(lua_State *L, int index, const char *typeName)
{
	Type *object = ScriptObjectFromBox<Type>(L, index, typeName);
	if (!object)
	{
		luaL_error(L, "%s is no longer valid", typeName);
	}
	return *object;
}

// Drops the userdata's share of the box; for the "__gc" of a boxed type. Safe to call twice.
template<class Type>
void DestroyScriptObjectBox(lua_State *L, int index)
{
	auto *box = static_cast<std::shared_ptr<Type *> *>(lua_touserdata(L, index));
	if (box)
	{
		box->reset();
	}
}
