// The built-in compatibility chunk: script text, built into the program from
// data/lua/compat.lua, that recreates older scripts' names on top of the current tables.
#pragma once
#include <string_view>

std::string_view CompatChunk();
