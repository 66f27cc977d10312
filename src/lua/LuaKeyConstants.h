// The key and button names scripts compare event arguments with.
#pragma once
#include <cstddef>
#include <lua.hpp>

inline constexpr std::size_t keyConstantCount = 505;

// Sets every name as an integer field of the table on top of the stack.
void SetKeyConstants(lua_State *L);
