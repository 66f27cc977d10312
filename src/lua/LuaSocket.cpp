// The script table socket: TCP client connections, plain or over TLS, on connect-only
// transfers of libcurl. Every wait polls on the main thread in steps of 10 ms.
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "client/http/requestmanager/RequestManager.h"
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <curl/curl.h>
#include <iostream>
#include <new>
#include <optional>
#include <vector>

namespace
{
	// The key of the metatable in the registry. Tcp, CheckSocket and InitSocketTable must all use
	// the same one, or the type check fails.
	constexpr const char *socketTypeName = "TCPSocket";
	constexpr size_t firstRoom = 4096;
	// The most one read of a byte count asks for; the buffer grows with what arrives.
	constexpr size_t countReadStep = 65536;

	// Status uses these values as indexes into its list of names, so both must keep the same
	// order. Dead is final: Connect refuses to start from it.
	enum class SocketState
	{
		ready,
		connecting,
		connected,
		dead,
	};

	// Lives inside Lua userdata: Tcp constructs it in place and Collect destroys it. Both handles
	// are null once CloseSocket has run.
	struct TcpSocket
	{
		CURL *easy = nullptr;
		CURLM *multi = nullptr;
		// libcurl writes into this array through the pointer Configure registers, so it has to
		// stay at one address while the transfer exists.
		char errorBuffer[CURL_ERROR_SIZE] = {};
		SocketState state = SocketState::ready;
		// With blocking and waitForever both set, calls wait without limit. With only blocking set
		// they wait up to timeout seconds, and without blocking they give up at the first step
		// that would wait.
		bool waitForever = true;
		bool blocking = true;
		double timeout = 0;
		std::vector<char> receiveBuffer;
		// Bytes at the start of receiveBuffer that the last receive did not return.
		size_t buffered = 0;
		bool receiveClosed = false;
		bool sendClosed = false;
	};

	void SleepMilliseconds(double milliseconds)
	{
		// Splits into whole seconds and nanoseconds: 1500 ms becomes 1 s and 500000000 ns.
		timespec request{ std::time_t(milliseconds / 1000), long(std::fmod(milliseconds, 1000.0) * 1e6) };
		timespec remaining{};
		// A signal can cut the sleep short; the loop then goes on with just the time that was
		// left.
		while (nanosleep(&request, &remaining) == -1 && errno == EINTR)
		{
			request = remaining;
		}
	}

	// Seconds since 1970-01-01 00:00 UTC in steps of 100 ns.
	double Now()
	{
		timespec now{};
		clock_gettime(CLOCK_REALTIME, &now);
		auto units = double(now.tv_sec) * 1e7 + double(now.tv_nsec / 100);
		return units / 1e7;
	}

	// Frees the transfer in every case; the text of a failed removal, if any.
	std::optional<ByteString> CloseSocket(TcpSocket &socket)
	{
		std::optional<ByteString> failure;
		// The transfer must leave the multi handle before either is freed, which is the order
		// libcurl asks for.
		if (socket.multi && socket.easy)
		{
			auto code = curl_multi_remove_handle(socket.multi, socket.easy);
			if (code != CURLM_OK)
			{
				failure = curl_multi_strerror(code);
			}
		}
		if (socket.multi)
		{
			curl_multi_cleanup(socket.multi);
			// Nulling the handles makes a repeated close do nothing, as when a script calls
			// close() and the collector comes by later.
			socket.multi = nullptr;
		}
		if (socket.easy)
		{
			curl_easy_cleanup(socket.easy);
			socket.easy = nullptr;
		}
		socket.state = SocketState::dead;
		return failure;
	}

	// The closing of the script's own calls: a failed removal is a script error.
	void CloseOrThrow(TcpSocket &socket)
	{
		// By the time this throws, everything is freed already. Collect calls CloseSocket directly
		// because it must not raise.
		if (auto failure = CloseSocket(socket))
		{
			throw http::CurlError(failure->c_str());
		}
	}

	TcpSocket &CheckSocket(lua_State *L)
	{
		CheckInterfaceEvent(L);
		return *static_cast<TcpSocket *>(luaL_checkudata(L, 1, socketTypeName));
	}

	// Called when a step would block: true when the call gives up, else after a 10 ms nap.
	bool GiveUp(const TcpSocket &socket, double start)
	{
		// The limit is tested before the nap, so a call can overrun its timeout by about one nap.
		// With a start of 100.0 and a timeout of 0.5, it gives up from 100.5 on.
		if (!socket.blocking || (!socket.waitForever && start + socket.timeout <= Now()))
		{
			return true;
		}
		SleepMilliseconds(10);
		return false;
	}

	template<class Value>
	void SetOption(CURL *easy, CURLoption option, Value value)
	{
		http::CheckCurlEasyCode(curl_easy_setopt(easy, option, value));
	}

	void Configure(lua_State *L, TcpSocket &socket)
	{
		ByteString host = CheckByteString(L, 2);
		int port = CheckInt(L, 3);
		bool secure = ToBool(L, 4);
		CURL *easy = socket.easy;
		SetOption(easy, CURLOPT_ERRORBUFFER, socket.errorBuffer);
		// Makes libcurl stop once the connection stands, including the TLS handshake for https,
		// without sending a request. After that, curl_easy_send and curl_easy_recv carry the
		// script's raw bytes.
		SetOption(easy, CURLOPT_CONNECT_ONLY, 1L);
		SetOption(easy, CURLOPT_PORT, long(port));
		// Keeps libcurl from using signals, which would act on the whole process.
		SetOption(easy, CURLOPT_NOSIGNAL, 1L);
		SetOption(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
		if (secure)
		{
			SetOption(easy, CURLOPT_PROTOCOLS_STR, "https");
			SetOption(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
			RequestManager::Ref().SetupCurlEasyTls(easy);
			// The temporary string may die after this call because libcurl copies string options.
			SetOption(easy, CURLOPT_URL, ByteString("https://" + host).c_str());
		}
		else
		{
			SetOption(easy, CURLOPT_PROTOCOLS_STR, "http");
			SetOption(easy, CURLOPT_URL, ByteString("http://" + host).c_str());
		}
	}

	// One round of the socket's multi handle: the finished transfer's result, if it ended.
	std::optional<CURLcode> Poll(TcpSocket &socket)
	{
		int running = 0;
		CURLMcode code;
		// Some libcurl versions ask with this code to be called again at once.
		do
		{
			code = curl_multi_perform(socket.multi, &running);
		} while (code == CURLM_CALL_MULTI_PERFORM);
		if (code != CURLM_OK)
		{
			throw http::CurlError(curl_multi_strerror(code));
		}
		std::optional<CURLcode> result;
		int queued = 0;
		// Empties the whole message queue. No result means that the transfer is still under way.
		while (CURLMsg *message = curl_multi_info_read(socket.multi, &queued))
		{
			if (message->msg == CURLMSG_DONE)
			{
				result = message->data.result;
			}
		}
		return result;
	}

	// connect(host, port [, secure]) -> 1 | nil, error | nil, "timeout"
	int Connect(lua_State *L)
	{
		auto &socket = CheckSocket(L);
		double start = Now();
		if (socket.state == SocketState::dead)
		{
			return luaL_error(L, "attempt to connect dead socket");
		}
		if (socket.state == SocketState::connected)
		{
			return luaL_error(L, "attempt to connect connected socket");
		}
		// Only the first call configures the transfer. After a timeout the state stays connecting,
		// so calling connect again resumes the same attempt and does not look at the host or port
		// again.
		if (socket.state == SocketState::ready)
		{
			socket.state = SocketState::connecting;
			Configure(L, socket);
		}
		while (true)
		{
			if (auto result = Poll(socket))
			{
				if (*result == CURLE_OK)
				{
					socket.state = SocketState::connected;
					lua_pushinteger(L, 1);
					return 1;
				}
				// The text libcurl wrote for this attempt is preferred as the more specific one;
				// the general text of the code is the fallback.
				ByteString error = socket.errorBuffer[0] ? ByteString(socket.errorBuffer) : ByteString(curl_easy_strerror(*result));
				CloseOrThrow(socket);
				lua_pushnil(L);
				PushByteString(L, error);
				return 2;
			}
			if (GiveUp(socket, start))
			{
				lua_pushnil(L);
				lua_pushliteral(L, "timeout");
				return 2;
			}
		}
	}

	// close()
	int Close(lua_State *L)
	{
		CloseOrThrow(CheckSocket(L));
		return 0;
	}

	// A position of send's range: negative counts from the end.
	long long RangePosition(long long value, long long length)
	{
		// With a length of 5, -1 becomes 5 and -5 becomes 1.
		return value < 0 ? length + 1 + value : value;
	}

	// send(data [, i [, j]]) -> last index | nil, "closed" or "timeout", last index
	int Send(lua_State *L)
	{
		auto &socket = CheckSocket(L);
		double start = Now();
		if (socket.state != SocketState::connected)
		{
			return luaL_error(L, "attempt to send on socket while not connected");
		}
		size_t size;
		const char *data = luaL_checklstring(L, 2, &size);
		auto length = (long long)size;
		long long first = std::min(length, std::max(RangePosition(OptInt(L, 3, 1), length), 1LL));
		long long last = std::min(length, std::max(RangePosition(OptInt(L, 4, -1), length), 1LL));
		// Empty data clamps both ends to 0; raising first to 1 makes the count 0, so the call
		// succeeds and returns 0. In the usual case, send("hello", 2, 4) has a count of 3 and
		// returns 4.
		first = std::max(first, 1LL);
		size_t count = last >= first ? size_t(last - first + 1) : 0;
		size_t sent = 0;
		auto pushFailure = [&](const char *why) {
			lua_pushnil(L);
			lua_pushstring(L, why);
			// The index of the last byte that went out, counted in the whole string, so a script
			// can go on from the next one after a timeout.
			lua_pushinteger(L, lua_Integer(first - 1 + (long long)sent));
			return 3;
		};
		while (true)
		{
			CURLcode code = CURLE_OK;
			if (!socket.sendClosed)
			{
				if (sent == count)
				{
					lua_pushinteger(L, lua_Integer(first - 1 + (long long)sent));
					return 1;
				}
				size_t now = 0;
				// May accept only part of the bytes. The loop offers the rest again, and naps only
				// when nothing could be taken.
				code = curl_easy_send(socket.easy, data + (first - 1) + sent, count - sent, &now);
				sent += now;
				if (code != CURLE_OK && code != CURLE_AGAIN)
				{
					socket.sendClosed = true;
				}
			}
			if (socket.sendClosed)
			{
				// A closed sending side ends the whole socket, receiving included, whether it came
				// from shutdown or from a failed send.
				CloseOrThrow(socket);
				return pushFailure("closed");
			}
			if (code == CURLE_AGAIN && GiveUp(socket, start))
			{
				return pushFailure("timeout");
			}
		}
	}

	enum class ReceiveMode
	{
		all,
		line,
		count,
	};

	// Argument 3 of receive, as text; it goes in front of the result's last value.
	std::optional<ByteString> ReadPrefix(lua_State *L)
	{
		// Only a missing argument means no prefix; an explicit nil is turned into text like any
		// other value.
		if (lua_isnone(L, 3))
		{
			return std::nullopt;
		}
		PushValueText(L, 3);
		ByteString prefix = LooseByteString(L, -1);
		lua_pop(L, 1);
		return prefix;
	}

	// receive(pattern [, prefix]) -> data | nil, "closed" or "timeout", partial data
	int Receive(lua_State *L)
	{
		auto &socket = CheckSocket(L);
		double start = Now();
		if (socket.state != SocketState::connected)
		{
			return luaL_error(L, "attempt to receive on socket while not connected");
		}
		ReceiveMode mode = ReceiveMode::count;
		size_t wanted = 0;
		size_t patternSize = 0;
		// The type is tested first because lua_tolstring would convert a number on the stack into
		// a string in place.
		const char *pattern = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &patternSize) : nullptr;
		if (pattern && patternSize == 2 && !std::memcmp(pattern, "*a", 2))
		{
			mode = ReceiveMode::all;
		}
		else if (pattern && patternSize == 2 && !std::memcmp(pattern, "*L", 2))
		{
			mode = ReceiveMode::line;
		}
		else
		{
			int count = CheckInt(L, 2);
			luaL_argcheck(L, count >= 0, 2, "number expected, got a negative count");
			wanted = size_t(count);
		}
		auto prefix = ReadPrefix(L);
		auto pushData = [L, &prefix](const char *data, size_t size) {
			PushByteString(L, prefix.value_or(ByteString()) + ByteString(data, size));
		};
		auto &buffer = socket.receiveBuffer;
		size_t length = socket.buffered;
		// The leftover bytes now belong to this call. Paths that want to keep bytes for later set
		// the count again.
		socket.buffered = 0;
		// The open-ended modes need free room before the first read. A byte count sizes its buffer
		// inside the loop instead.
		if (mode != ReceiveMode::count && buffer.size() < length + firstRoom)
		{
			buffer.resize(length + firstRoom);
		}
		// Keeps the bytes from the position on for the next receive.
		auto keepFrom = [&](size_t position) {
			std::memmove(buffer.data(), buffer.data() + position, length - position);
			socket.buffered = length - position;
		};
		auto fail = [&](const char *why) {
			lua_pushnil(L);
			lua_pushstring(L, why);
			// An unfinished line stays buffered for the next call, and the script gets just the
			// prefix. The other modes hand over the bytes they have and keep none.
			if (mode == ReceiveMode::line)
			{
				socket.buffered = length;
				pushData("", 0);
			}
			else
			{
				pushData(buffer.data(), length);
			}
			return 3;
		};
		// Leftover bytes may already answer the request, so the first round looks at them without
		// a read that could wait for data nobody needs.
		bool takeBufferedFirst = length > 0;
		while (true)
		{
			CURLcode code = CURLE_OK;
			if (!takeBufferedFirst)
			{
				if (mode == ReceiveMode::count && length < wanted)
				{
					// Grows in steps, so a huge count does not allocate everything up front: for
					// 100000 bytes the first read has room for 65536 and, if that fills, the next
					// for the remaining 34464.
					buffer.resize(length + std::min(wanted - length, countReadStep));
				}
				size_t room = buffer.size() - length;
				size_t now = 0;
				if (room > 0)
				{
					code = curl_easy_recv(socket.easy, buffer.data() + length, room, &now);
					length += now;
					// A successful read of zero bytes means that the other side has closed.
					// CURLE_AGAIN only means that nothing has arrived yet; other errors count as
					// closed.
					if ((code == CURLE_OK && now == 0) || (code != CURLE_OK && code != CURLE_AGAIN))
					{
						socket.receiveClosed = true;
					}
				}
			}
			takeBufferedFirst = false;
			if (mode == ReceiveMode::count && length >= wanted)
			{
				keepFrom(wanted);
				pushData(buffer.data(), wanted);
				return 1;
			}
			if (mode == ReceiveMode::line)
			{
				auto *end = std::find(buffer.data(), buffer.data() + length, '\n');
				if (end != buffer.data() + length)
				{
					ByteString line;
					for (auto *p = buffer.data(); p < end; p++)
					{
						// Carriage returns are dropped anywhere in the line, not only before the
						// line feed.
						if (*p != '\r')
						{
							line.push_back(*p);
						}
					}
					// The line has been copied out by now, so the remaining bytes may move over
					// it. The extra 1 skips the line feed itself.
					keepFrom(size_t(end - buffer.data()) + 1);
					pushData(line.data(), line.size());
					return 1;
				}
			}
			// Tested after the buffer was searched, so a complete line that came in together with
			// the close is still delivered.
			if (socket.receiveClosed)
			{
				CloseOrThrow(socket);
				// Reading everything ends by the close, so here the close is the success case.
				if (mode == ReceiveMode::all)
				{
					pushData(buffer.data(), length);
					return 1;
				}
				return fail("closed");
			}
			if (mode != ReceiveMode::count && length == buffer.size())
			{
				// Doubling a full buffer guarantees room for the next read; without room the loop
				// would skip reading and never get further.
				buffer.resize(buffer.size() * 2);
			}
			if (code == CURLE_AGAIN && GiveUp(socket, start))
			{
				return fail("timeout");
			}
		}
	}

	// lasterror() -> text
	int LastError(lua_State *L)
	{
		// Empty until libcurl has written something. The buffer is part of the socket and not of
		// the transfer, so it can still be read after a close.
		lua_pushstring(L, CheckSocket(L).errorBuffer);
		return 1;
	}

	// status() -> "ready" | "connecting" | "connected" | "dead"
	int Status(lua_State *L)
	{
		static constexpr const char *names[] = { "ready", "connecting", "connected", "dead" };
		lua_pushstring(L, names[int(CheckSocket(L).state)]);
		return 1;
	}

	int PushAddress(lua_State *L, TcpSocket &socket, CURLINFO ipInfo, CURLINFO portInfo, const char *notConnected)
	{
		if (socket.state != SocketState::connected)
		{
			return luaL_error(L, "%s", notConnected);
		}
		char *address = nullptr;
		long port = 0;
		http::CheckCurlEasyCode(curl_easy_getinfo(socket.easy, ipInfo, &address));
		http::CheckCurlEasyCode(curl_easy_getinfo(socket.easy, portInfo, &port));
		// The address belongs to libcurl; lua_pushstring copies it. A missing address becomes an
		// empty string.
		lua_pushstring(L, address ? address : "");
		lua_pushinteger(L, port);
		return 2;
	}

	// getpeername() -> address, port
	int GetPeerName(lua_State *L)
	{
		return PushAddress(L, CheckSocket(L), CURLINFO_PRIMARY_IP, CURLINFO_PRIMARY_PORT, "attempt to get remote socket info while not connected");
	}

	// getsockname() -> address, port
	int GetSockName(lua_State *L)
	{
		return PushAddress(L, CheckSocket(L), CURLINFO_LOCAL_IP, CURLINFO_LOCAL_PORT, "attempt to get local socket info while not connected");
	}

	// settimeout([seconds]): none waits for ever, 0 never waits
	int SetTimeout(lua_State *L)
	{
		auto &socket = CheckSocket(L);
		// Set again on each call, since an earlier settimeout(0) may have cleared it.
		socket.blocking = true;
		if (lua_isnoneornil(L, 2))
		{
			socket.waitForever = true;
			return 0;
		}
		socket.waitForever = false;
		socket.timeout = CheckNumber(L, 2);
		if (socket.timeout == 0)
		{
			socket.blocking = false;
		}
		return 0;
	}

	// setoption(name, value)
	int SetSocketOption(lua_State *L)
	{
		auto &socket = CheckSocket(L);
		ByteString name = CheckByteString(L, 2);
		long value = ToBool(L, 3) ? 1L : 0L;
		CURLcode code = CURLE_OK;
		if (name == "keepalive")
		{
			code = curl_easy_setopt(socket.easy, CURLOPT_TCP_KEEPALIVE, value);
		}
		else if (name == "tcp-nodelay")
		{
			code = curl_easy_setopt(socket.easy, CURLOPT_TCP_NODELAY, value);
		}
		else if (name != "verify-peer")
		{
			// Peer verification of TLS connections is accepted as an option but never
			// turned off.
			return luaL_error(L, "unknown option");
		}
		if (code != CURLE_OK)
		{
			return luaL_error(L, "%s", curl_easy_strerror(code));
		}
		return 0;
	}

	// shutdown([direction]): "receive", "send" or "both"
	int Shutdown(lua_State *L)
	{
		auto &socket = CheckSocket(L);
		ByteString direction = OptByteString(L, 2, "both");
		if (direction == "receive" || direction == "both")
		{
			// Only a mark is set here and nothing is sent. The connection is closed later, when
			// send or receive acts on the mark.
			socket.receiveClosed = true;
		}
		if (direction == "send" || direction == "both")
		{
			socket.sendClosed = true;
		}
		if (direction != "receive" && direction != "send" && direction != "both")
		{
			return luaL_error(L, "unknown direction");
		}
		return 0;
	}

	// Closes the socket when the script lets go of it; never raises, also while the
	// state closes.
	int Collect(lua_State *L)
	{
		auto *socket = static_cast<TcpSocket *>(lua_touserdata(L, 1));
		if (auto failure = CloseSocket(*socket))
		{
			std::cerr << "closing a script socket: " << *failure << std::endl;
		}
		// Lua frees only the raw memory of the userdata, so the destructor has to run by hand to
		// release the receive buffer.
		socket->~TcpSocket();
		return 0;
	}

	// tcp() -> socket
	int Tcp(lua_State *L)
	{
		CheckInterfaceEvent(L);
		if (RequestManager::Ref().NetworkDisabled())
		{
			return luaL_error(L, "network disabled");
		}
		// The object is fully constructed and gets its metatable before the libcurl handles are
		// made. If a later step fails, the collector finds a valid socket, and CloseSocket skips
		// handles that are still null.
		auto *socket = new (lua_newuserdata(L, sizeof(TcpSocket))) TcpSocket();
		luaL_getmetatable(L, socketTypeName);
		lua_setmetatable(L, -2);
		socket->easy = curl_easy_init();
		if (!socket->easy)
		{
			return luaL_error(L, "curl_easy_init failed");
		}
		socket->multi = curl_multi_init();
		if (!socket->multi)
		{
			return luaL_error(L, "curl_multi_init failed");
		}
		// Nothing connects yet: Connect sets the options before it first drives the multi handle.
		auto code = curl_multi_add_handle(socket->multi, socket->easy);
		if (code != CURLM_OK)
		{
			throw http::CurlError(curl_multi_strerror(code));
		}
		return 1;
	}

	// sleep(seconds): blocks; negative and NaN count as 0
	int Sleep(lua_State *L)
	{
		CheckInterfaceEvent(L);
		double seconds = CheckNumber(L, 1);
		// Written as a negated comparison because every comparison with NaN is false, so NaN ends
		// up here too.
		if (!(seconds > 0))
		{
			seconds = 0;
		}
		// The cap is the largest 32-bit signed integer in milliseconds, close to 25 days, so
		// infinity also becomes a finite time.
		SleepMilliseconds(std::min(seconds * 1000.0, 2147483647.0));
		return 0;
	}

	// getTime() -> seconds since the epoch
	int GetTime(lua_State *L)
	{
		CheckInterfaceEvent(L);
		lua_pushnumber(L, Now());
		return 1;
	}
}

void LuaScriptInterface::InitSocketTable()
{
	lua_State *L = luaState;
	static const luaL_Reg functions[] = {
		{ "sleep", Sleep },
		{ "getTime", GetTime },
		{ nullptr, nullptr },
	};
	lua_newtable(L);
	SetFunctions(L, functions);

	static const luaL_Reg methods[] = {
		{ "connect", Connect },
		{ "close", Close },
		{ "send", Send },
		{ "receive", Receive },
		{ "lasterror", LastError },
		{ "status", Status },
		{ "getpeername", GetPeerName },
		{ "getsockname", GetSockName },
		{ "settimeout", SetTimeout },
		{ "setoption", SetSocketOption },
		{ "shutdown", Shutdown },
		{ nullptr, nullptr },
	};
	// The new socket table must still be on top afterwards, since tcp is added to it next. Collect
	// is registered here as the function that releases a socket.
	RegisterObjectType(L, socketTypeName, Collect, methods);

	lua_pushcfunction(L, Tcp);
	lua_setfield(L, -2, "tcp");
	PublishTable(L, { "socket" });
}
