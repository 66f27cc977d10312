// The script table bz2: whole-string bzip2 compression and decompression.
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "client/codec/Bzip2.h"
#include <algorithm>
#include <vector>

namespace
{
	// The output bound of argument 2: 0, absent or negative mean none.
	size_t OutputBound(lua_State *L)
	{
		// The clamp comes before the cast, since -1 converted to size_t would be a huge bound
		// instead of none.
		return size_t(std::max(0, OptInt(L, 2, 0)));
	}

	// Returns three results with nil first, so a script can test the first one and look at the
	// code and the text only on failure.
	int Fail(lua_State *L, int code, const char *text)
	{
		lua_pushnil(L);
		lua_pushinteger(L, code);
		lua_pushstring(L, text);
		return 3;
	}

	// compress(data [, maxSize]) -> compressed | nil, code, text
	int Compress(lua_State *L)
	{
		size_t size;
		// The pointer belongs to the script string, which stays valid because the argument remains
		// on the stack during the call.
		const char *data = luaL_checklstring(L, 1, &size);
		size_t bound = OutputBound(L);
		std::vector<char> output;
		switch (Bz2Compress(output, data, size, bound))
		{
		case Bz2CompressResult::COMPRESS_OK:
			// The explicit size matters because compressed data can contain zero bytes.
			lua_pushlstring(L, output.data(), output.size());
			return 1;
		case Bz2CompressResult::COMPRESS_LIMIT:
			return Fail(L, 2, "size limit exceeded");
		case Bz2CompressResult::COMPRESS_NOMEM:
			// Running out of memory leaves the switch and is reported by the return below it.
			break;
		}
		return Fail(L, 1, "out of memory");
	}

	// decompress(data [, maxSize]) -> data | nil, code, text
	int Decompress(lua_State *L)
	{
		size_t size;
		const char *data = luaL_checklstring(L, 1, &size);
		size_t bound = OutputBound(L);
		std::vector<char> output;
		auto result = Bz2Decompress(output, data, size, bound);
		switch (result)
		{
		case Bz2DecompressResult::DECOMPRESS_OK:
			lua_pushlstring(L, output.data(), output.size());
			return 1;
		case Bz2DecompressResult::DECOMPRESS_NOMEM:
			return Fail(L, 1, "out of memory");
		case Bz2DecompressResult::DECOMPRESS_LIMIT:
			return Fail(L, 2, "size limit exceeded");
		case Bz2DecompressResult::DECOMPRESS_TYPE:
		case Bz2DecompressResult::DECOMPRESS_BAD:
		case Bz2DecompressResult::DECOMPRESS_EOF:
			// These three share one text, so only the code tells them apart. It is the result's
			// own number, the same one published in the table as DECOMPRESS_TYPE, DECOMPRESS_BAD
			// or DECOMPRESS_EOF.
			break;
		}
		return Fail(L, int(result), "corrupted stream");
	}
}

void LuaScriptInterface::InitBz2Table()
{
	lua_State *L = luaState;
	static const luaL_Reg functions[] = {
		{ "compress", Compress },
		{ "decompress", Decompress },
		{ nullptr, nullptr },
	};
	// The table stays on top while the functions and constants go in, and PublishTable pops it at
	// the end.
	lua_newtable(L);
	SetFunctions(L, functions);
	SetIntField(L, "COMPRESS_NOMEM", int(Bz2CompressResult::COMPRESS_NOMEM));
	SetIntField(L, "COMPRESS_LIMIT", int(Bz2CompressResult::COMPRESS_LIMIT));
	SetIntField(L, "DECOMPRESS_NOMEM", int(Bz2DecompressResult::DECOMPRESS_NOMEM));
	SetIntField(L, "DECOMPRESS_LIMIT", int(Bz2DecompressResult::DECOMPRESS_LIMIT));
	SetIntField(L, "DECOMPRESS_TYPE", int(Bz2DecompressResult::DECOMPRESS_TYPE));
	SetIntField(L, "DECOMPRESS_BAD", int(Bz2DecompressResult::DECOMPRESS_BAD));
	SetIntField(L, "DECOMPRESS_EOF", int(Bz2DecompressResult::DECOMPRESS_EOF));
	PublishTable(L, { "bz2" });
}
