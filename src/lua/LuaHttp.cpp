// The script table http and its request objects: transfers that scripts start, poll and
// collect without blocking, through the program's request worker.
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "client/Client.h"
#include "common/Format.h"
#include "client/http/ReplyBounds.h"
#include "client/http/transport/JsonReply.h"
#include "client/http/transport/Request.h"
#include <json/json.h>
#include <iostream>
#include <memory>
#include <new>
#include <stdexcept>

namespace
{
	constexpr const char *requestTypeName = "HTTPRequest";

	enum class RequestKind
	{
		plain,
		authToken,
	};

	// The payload of an "HTTPRequest" userdata.
	struct ScriptRequest
	{
		std::unique_ptr<Request> request;
		bool dead = false;
		RequestKind kind = RequestKind::plain;
	};

	// The text of the value at the index without touching the value itself: a key read in
	// place would turn a number key into a string under lua_next.
	ByteString TextCopy(lua_State *L, int index)
	{
		lua_pushvalue(L, index);
		ByteString text = LooseByteString(L, -1);
		lua_pop(L, 1);
		return text;
	}

	bool IsText(lua_State *L, int index)
	{
		return lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER;
	}

	// Field i of the table at the index must be a string or number; "what" names it in the
	// error, with the element's position.
	ByteString TextField(lua_State *L, int table, int field, const char *what, int position)
	{
		lua_rawgeti(L, table, field);
		if (!IsText(L, -1))
		{
			luaL_error(L, what, position);
		}
		ByteString text = LooseByteString(L, -1);
		lua_pop(L, 1);
		return text;
	}

	std::optional<ByteString> OptionalTextField(lua_State *L, int table, int field, const char *what, int position)
	{
		lua_rawgeti(L, table, field);
		bool absent = lua_isnil(L, -1);
		lua_pop(L, 1);
		if (absent)
		{
			return std::nullopt;
		}
		return TextField(L, table, field, what, position);
	}

	// Every key and value pair of the table at the index, in traversal order.
	template<class Add>
	void ForEachPair(lua_State *L, int table, Add add)
	{
		lua_pushnil(L);
		while (lua_next(L, table))
		{
			add(TextCopy(L, -2), TextCopy(L, -1));
			lua_pop(L, 1);
		}
	}

	PostData ReadPostData(lua_State *L, int index)
	{
		if (IsText(L, index))
		{
			return LooseByteString(L, index);
		}
		if (!lua_istable(L, index))
		{
			return ByteString();
		}
		std::vector<FormItem> items;
		int count = int(lua_objlen(L, index));
		if (count == 0)
		{
			ForEachPair(L, index, [&items](ByteString name, ByteString value) {
				items.push_back({ std::move(name), std::move(value), std::nullopt, std::nullopt });
			});
			return items;
		}
		for (int i = 1; i <= count; i++)
		{
			lua_rawgeti(L, index, i);
			if (!lua_istable(L, -1))
			{
				luaL_error(L, "form item %d is not a table", i);
			}
			int item = lua_gettop(L);
			FormItem formItem;
			formItem.name = TextField(L, item, 1, "name of form item %d is not a string", i);
			formItem.value = TextField(L, item, 2, "value of form item %d is not a string", i);
			formItem.filename = OptionalTextField(L, item, 3, "filename of form item %d is not a string", i);
			formItem.contentType = OptionalTextField(L, item, 4, "content type of form item %d is not a string", i);
			items.push_back(std::move(formItem));
			lua_pop(L, 1);
		}
		return items;
	}

	std::vector<Header> ReadHeaders(lua_State *L, int index)
	{
		std::vector<Header> headers;
		if (!lua_istable(L, index))
		{
			return headers;
		}
		int count = int(lua_objlen(L, index));
		if (count == 0)
		{
			ForEachPair(L, index, [&headers](ByteString name, ByteString value) {
				headers.push_back({ std::move(name), std::move(value) });
			});
			return headers;
		}
		for (int i = 1; i <= count; i++)
		{
			lua_rawgeti(L, index, i);
			if (!lua_istable(L, -1))
			{
				luaL_error(L, "header %d is not a table", i);
			}
			int header = lua_gettop(L);
			ByteString name = TextField(L, header, 1, "name of header %d is not a string", i);
			ByteString value = TextField(L, header, 2, "value of header %d is not a string", i);
			headers.push_back({ std::move(name), std::move(value) });
			lua_pop(L, 1);
		}
		return headers;
	}

	struct RequestArguments
	{
		ByteString uri;
		std::optional<PostData> postData;
		ByteString verb;
		std::vector<Header> headers;
	};

	// Makes and starts the request and pushes its object; a token request while nobody is
	// logged in pushes nil and "not authenticated" instead.
	int MakeRequest(lua_State *L, RequestArguments arguments, RequestKind kind)
	{
		CheckInterfaceEvent(L);
		User user = Client::Ref().GetAuthUser();
		if (kind == RequestKind::authToken && user.UserID == 0)
		{
			lua_pushnil(L);
			lua_pushliteral(L, "not authenticated");
			return 2;
		}
		auto *payload = new (lua_newuserdata(L, sizeof(ScriptRequest))) ScriptRequest();
		payload->kind = kind;
		payload->request = std::make_unique<Request>(arguments.uri);
		// The metatable goes on at once so that the collector frees the payload even when a
		// step below throws.
		luaL_getmetatable(L, requestTypeName);
		lua_setmetatable(L, -2);
		auto &request = *payload->request;
		request.LimitResponseSize(kind == RequestKind::authToken ? http::maxJsonReplyBytes : http::maxScriptRequestReplyBytes);
		if (!arguments.verb.empty())
		{
			request.Verb(arguments.verb);
		}
		for (auto &header : arguments.headers)
		{
			request.AddHeader(std::move(header));
		}
		if (arguments.postData)
		{
			request.SetPostData(std::move(*arguments.postData));
		}
		if (kind == RequestKind::authToken)
		{
			request.AddAuthHeaders(ByteString(std::to_string(user.UserID)), user.SessionID);
		}
		request.Start();
		return 1;
	}

	// Empty for none. A method that is not a token is refused here, before anything is
	// made, so that the script learns why; the request would only fail early with it.
	ByteString OptVerb(lua_State *L, int index)
	{
		ByteString verb = lua_isnoneornil(L, index) ? ByteString() : CheckByteString(L, index);
		if (!verb.empty() && !http::IsToken(verb))
		{
			luaL_error(L, "%s", http::invalidMethodText);
		}
		return verb;
	}

	// get(uri [, headers [, verb]]) -> request
	int Get(lua_State *L)
	{
		RequestArguments arguments;
		arguments.uri = CheckByteString(L, 1);
		arguments.headers = ReadHeaders(L, 2);
		arguments.verb = OptVerb(L, 3);
		return MakeRequest(L, std::move(arguments), RequestKind::plain);
	}

	// post(uri [, data [, headers [, verb]]]) -> request
	int Post(lua_State *L)
	{
		RequestArguments arguments;
		arguments.uri = CheckByteString(L, 1);
		arguments.postData = ReadPostData(L, 2);
		arguments.headers = ReadHeaders(L, 3);
		arguments.verb = OptVerb(L, 4);
		return MakeRequest(L, std::move(arguments), RequestKind::plain);
	}

	// getAuthToken(audience) -> request | nil, "not authenticated"
	int GetAuthToken(lua_State *L)
	{
		RequestArguments arguments;
		ByteString audience = CheckByteString(L, 1);
		arguments.uri = Client::Ref().GetServers().main + "/ExternalAuth.api?Action=Get&Audience=" + URLEncode(audience);
		return MakeRequest(L, std::move(arguments), RequestKind::authToken);
	}

	ScriptRequest &CheckRequest(lua_State *L)
	{
		CheckInterfaceEvent(L);
		return *static_cast<ScriptRequest *>(luaL_checkudata(L, 1, requestTypeName));
	}

	// status() -> "dead" | "done" | "running"
	int Status(lua_State *L)
	{
		auto &payload = CheckRequest(L);
		if (payload.dead)
		{
			lua_pushliteral(L, "dead");
		}
		else if (payload.request->CheckDone())
		{
			lua_pushliteral(L, "done");
		}
		else
		{
			lua_pushliteral(L, "running");
		}
		return 1;
	}

	// progress() -> total, done | nothing once dead
	int Progress(lua_State *L)
	{
		auto &payload = CheckRequest(L);
		if (payload.dead)
		{
			return 0;
		}
		auto [total, done] = payload.request->CheckProgress();
		lua_pushinteger(L, lua_Integer(total));
		lua_pushinteger(L, lua_Integer(done));
		return 2;
	}

	// cancel()
	int Cancel(lua_State *L)
	{
		auto &payload = CheckRequest(L);
		if (!payload.dead)
		{
			payload.request.reset();
			payload.dead = true;
		}
		return 0;
	}

	// The token reply of a finished token request: the token and 200, the refusal's text
	// and 403, or nothing and 600 when the reply is not the expected JSON or holds more
	// values than any reply may.
	std::pair<int, ByteString> ReadTokenReply(const ByteString &body)
	{
		Json::Value root;
		try
		{
			root = http::ParseJson(body);
		}
		catch (const std::exception &error)
		{
			std::cerr << "bad auth response: " << error.what() << std::endl;
			return { 600, ByteString() };
		}
		auto textMember = [&root](const char *name) -> std::optional<ByteString> {
			const Json::Value &member = root[name];
			if (member.isNull())
			{
				return ByteString();
			}
			if (!member.isString())
			{
				return std::nullopt;
			}
			return ByteString(member.asString());
		};
		if (!root.isObject())
		{
			std::cerr << "bad auth response: not an object" << std::endl;
			return { 600, ByteString() };
		}
		auto status = textMember("Status");
		auto token = textMember("Token");
		if (!status || !token)
		{
			std::cerr << "bad auth response: Status and Token must be texts" << std::endl;
			return { 600, ByteString() };
		}
		if (*status == "OK")
		{
			return { 200, *token };
		}
		return { 403, *status };
	}

	// finish() -> body, status, headers | nothing once dead
	int Finish(lua_State *L)
	{
		auto &payload = CheckRequest(L);
		if (payload.dead)
		{
			return 0;
		}
		auto &request = *payload.request;
		if (!request.CheckDone())
		{
			lua_pushliteral(L, "");
			lua_pushinteger(L, 0);
			lua_newtable(L);
			return 3;
		}
		std::vector<Header> headers;
		if (payload.kind == RequestKind::plain)
		{
			headers = request.ResponseHeaders();
		}
		int status = request.StatusCode();
		ByteString body;
		try
		{
			body = request.Finish().second;
		}
		catch (const http::RequestError &)
		{
		}
		payload.request.reset();
		if (payload.kind == RequestKind::authToken && status == 200)
		{
			std::tie(status, body) = ReadTokenReply(body);
		}
		payload.dead = true;
		PushByteString(L, body);
		lua_pushinteger(L, status);
		lua_createtable(L, int(headers.size()), 0);
		for (int i = 0; i < int(headers.size()); i++)
		{
			lua_createtable(L, 2, 0);
			PushByteString(L, headers[i].name);
			lua_rawseti(L, -2, 1);
			PushByteString(L, headers[i].value);
			lua_rawseti(L, -2, 2);
			lua_rawseti(L, -2, i + 1);
		}
		return 3;
	}

	// Cancels a transfer the script dropped without finishing it.
	int Collect(lua_State *L)
	{
		auto *payload = static_cast<ScriptRequest *>(lua_touserdata(L, 1));
		payload->~ScriptRequest();
		return 0;
	}
}

void LuaScriptInterface::InitHttpTable()
{
	lua_State *L = luaState;
	static const luaL_Reg methods[] = {
		{ "status", Status },
		{ "progress", Progress },
		{ "cancel", Cancel },
		{ "finish", Finish },
		{ nullptr, nullptr },
	};
	RegisterObjectType(L, requestTypeName, Collect, methods);

	static const luaL_Reg functions[] = {
		{ "get", Get },
		{ "post", Post },
		{ "getAuthToken", GetAuthToken },
		{ nullptr, nullptr },
	};
	lua_newtable(L);
	SetFunctions(L, functions);
	PublishTable(L, { "http" });
}
