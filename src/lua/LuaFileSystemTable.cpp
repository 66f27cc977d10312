// The script table fileSystem (also fs): listing, testing, creating and removing files and
// directories. Paths are not restricted: these are the user's own scripts, acting with the
// user's rights. Every file-system failure is a false result, never an error.
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "platform/system/Platform.h"
#include <cstring>
#include <optional>
#include <vector>

namespace
{
	// The path argument; none when it holds a NUL byte, which the system calls would take
	// for its end and so act on another, shorter path.
	std::optional<ByteString> PathArgument(lua_State *L, int index)
	{
		std::size_t length;
		const char *bytes = luaL_checklstring(L, index, &length);
		if (std::memchr(bytes, '\0', length))
		{
			return std::nullopt;
		}
		return ByteString(bytes, length);
	}

	// Runs the test or operation on the path argument and pushes its result.
	template<class Operation>
	int PathResult(lua_State *L, Operation operation)
	{
		CheckInterfaceEvent(L);
		auto path = PathArgument(L, 1);
		lua_pushboolean(L, path && operation(*path));
		return 1;
	}

	// -- list(path) -> the entry names, empty when the directory cannot be read
	int List(lua_State *L)
	{
		CheckInterfaceEvent(L);
		auto path = PathArgument(L, 1);
		lua_newtable(L);
		if (!path)
		{
			return 1;
		}
		int next = 1;
		for (auto &name : Platform::DirectorySearch(*path, "", {}))
		{
			if (name != "." && name != "..")
			{
				PushByteString(L, name);
				lua_rawseti(L, -2, next++);
			}
		}
		return 1;
	}

	int PathExists(lua_State *L)
	{
		return PathResult(L, Platform::Exists);
	}

	int IsFile(lua_State *L)
	{
		return PathResult(L, Platform::Stat);
	}

	int IsDirectory(lua_State *L)
	{
		return PathResult(L, Platform::IsDirectory);
	}

	// The link itself is tested, so a link whose target is missing still counts.
	int IsLink(lua_State *L)
	{
		return PathResult(L, Platform::IsLink);
	}

	int MakeDirectory(lua_State *L)
	{
		return PathResult(L, Platform::MakeDirectory);
	}

	int RemoveDirectory(lua_State *L)
	{
		return PathResult(L, Platform::DeleteDirectory);
	}

	int RemoveFile(lua_State *L)
	{
		return PathResult(L, Platform::RemoveFile);
	}

	// -- move(from, to [, replace]): an existing target stays unless replace is true
	int Move(lua_State *L)
	{
		CheckInterfaceEvent(L);
		auto from = PathArgument(L, 1);
		auto to = PathArgument(L, 2);
		bool replace = ToBool(L, 3);
		lua_pushboolean(L, from && to && Platform::RenameFile(*from, *to, replace));
		return 1;
	}

	// -- copy(from, to): the whole file through memory; only a regular file, so that a FIFO
	// or a device cannot hold the program or fill its memory. Its size is the script's
	// business.
	int Copy(lua_State *L)
	{
		CheckInterfaceEvent(L);
		auto from = PathArgument(L, 1);
		auto to = PathArgument(L, 2);
		std::vector<char> data;
		lua_pushboolean(L, from && to && Platform::ReadRegularFile(data, *from, Platform::anySize) == Platform::ReadOutcome::read && Platform::WriteFile(data, *to));
		return 1;
	}
}

void LuaScriptInterface::InitFileSystemTable()
{
	lua_State *L = luaState;
	lua_newtable(L);
	static const luaL_Reg functions[] = {
		{ "list", List },
		{ "exists", PathExists },
		{ "isFile", IsFile },
		{ "isDirectory", IsDirectory },
		{ "isLink", IsLink },
		{ "makeDirectory", MakeDirectory },
		{ "removeDirectory", RemoveDirectory },
		{ "removeFile", RemoveFile },
		{ "move", Move },
		{ "copy", Copy },
		{ nullptr, nullptr },
	};
	SetFunctions(L, functions);
	PublishTable(L, { "fileSystem", "fs" });
}
