/*
 * Tests the Lua socket table against real connections on the loopback interface. Peer runs a small
 * server on its own thread, the script connects to its port, and results come back through Lua
 * globals or through strings that the peer's thread fills in. Such a string may be read only after
 * that thread has been joined, which is why several tests put the peer in an inner block. Peers
 * that read until the connection closes also depend on the script's side closing first, or the
 * join would not return. The TLS tests use the fixture's server instead.
 */
#include "OnlineScriptTestSupport.h"
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace script_test;

namespace
{
	// A TCP peer on 127.0.0.1 that accepts one connection and runs the behaviour on it.
	class Peer
	{
	public:
		// The socket listens before the thread starts, so a client may connect as soon as the
		// constructor returns, even if accept hasn't been reached yet.
		explicit Peer(std::function<void(int)> behaviour)
		{
			listener = socket(AF_INET, SOCK_STREAM, 0);
			// The port stays zero, which lets the system choose a free one, so tests running side
			// by side don't compete for a fixed number.
			sockaddr_in address{};
			address.sin_family = AF_INET;
			address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address));
			listen(listener, 1);
			socklen_t size = sizeof(address);
			// Reads back the port that the system chose; bind doesn't write it into the address.
			getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size);
			port = ntohs(address.sin_port);
			worker = std::thread([this, behaviour] {
				int connection = accept(listener, nullptr, nullptr);
				// accept fails when Join shuts the listener down before a client came, and the
				// behaviour is then skipped.
				if (connection >= 0)
				{
					behaviour(connection);
					close(connection);
				}
			});
		}

		~Peer()
		{
			// The thread uses the listener, so it must have ended before the descriptor is closed.
			Join();
			close(listener);
		}

		// Waits for the connection's behaviour to end; a peer that was never reached ends at once.
		void Join()
		{
			// After an explicit Join the destructor calls this again; the thread is no longer
			// joinable then, and nothing happens.
			if (worker.joinable())
			{
				// Wakes a thread still waiting in accept. A connection already accepted is a
				// separate socket and isn't cut off by this.
				shutdown(listener, SHUT_RDWR);
				worker.join();
			}
		}

		// MSG_NOSIGNAL keeps a client that has already closed from ending the whole test process
		// with SIGPIPE.
		static void Send(int connection, const std::string &data)
		{
			::send(connection, data.data(), data.size(), MSG_NOSIGNAL);
		}

		// Everything until the other side closes.
		static std::string ReadAll(int connection)
		{
			std::string data;
			char buffer[256];
			ssize_t n;
			// recv returns 0 when the other side has closed and a negative number on an error;
			// both end the loop.
			while ((n = recv(connection, buffer, sizeof(buffer), 0)) > 0)
			{
				data.append(buffer, size_t(n));
			}
			return data;
		}

		// In host byte order, ready to be written into a script.
		int port = 0;

	private:
		int listener = -1;
		std::thread worker;
	};

	class SocketTableTest : public OnlineScriptTest
	{
	protected:
		// Connects the global s to the port, plain or over TLS.
		void Connect(int port, bool secure = false)
		{
			// The outcome goes to the globals ok and why, so a failed connection shows its reason
			// in the test's output.
			ASSERT_EQ(Run("s = socket.tcp() ok, why = s:connect('127.0.0.1', " + std::to_string(port) + (secure ? ", true)" : ")")), "");
			ASSERT_EQ(Global("ok"), "1") << Global("why");
		}
	};

	TEST_F(SocketTableTest, SendSendsTheRangeAndReturnsItsLastIndex)
	{
		std::string received;
		{
			// The end of this block joins the peer, after which received is complete and may be
			// read.
			Peer peer([&received](int connection) { received = Peer::ReadAll(connection); });
			Connect(peer.port);
			// Indexes follow Lua's string rules: 2 is the second character and -2 the last but
			// one, which in six characters is the fifth. So bcde is sent and 5 returned.
			ASSERT_EQ(Run("last = s:send('abcdef', 2, -2) s:close()"), "");
			EXPECT_EQ(Global("last"), "5");
		}
		EXPECT_EQ(received, "bcde");
	}

	TEST_F(SocketTableTest, ALineLeavesTheRestBufferedForTheNextReceive)
	{
		Peer peer([](int connection) {
			Peer::Send(connection, "ab\r\ncd");
			// Holds the connection open until the script closes it; otherwise the last receive
			// would report closed instead of timeout.
			Peer::ReadAll(connection);
		});
		Connect(peer.port);
		// The line comes back without its CR and LF. The two characters after it are still
		// delivered with a timeout of 0, and only then does a receive time out.
		ASSERT_EQ(Run("line = s:receive('*L') s:settimeout(0) rest = s:receive(2) again, why, partial = s:receive(1)"), "");
		EXPECT_EQ(Global("line"), "ab");
		EXPECT_EQ(Global("rest"), "cd");
		EXPECT_EQ(Global("again"), "nil");
		EXPECT_EQ(Global("why"), "timeout");
		EXPECT_EQ(Global("partial"), "");
		ASSERT_EQ(Run("s:close()"), "");
	}

	TEST_F(SocketTableTest, ACountAndAllEndAtThePeersClose)
	{
		// Returning from the behaviour closes the connection, so the script meets the end of the
		// data after three characters.
		Peer peer([](int connection) { Peer::Send(connection, "xyz"); });
		Connect(peer.port);
		// The prefix is put in front of the result and doesn't count towards the two characters
		// asked for. The next call wants five, gets the remaining z as its partial result, and the
		// socket is dead afterwards.
		ASSERT_EQ(Run("two = s:receive(2, 'p:') none, why, partial = s:receive(5) state = s:status()"), "");
		EXPECT_EQ(Global("two"), "p:xy");
		EXPECT_EQ(Global("none"), "nil");
		EXPECT_EQ(Global("why"), "closed");
		EXPECT_EQ(Global("partial"), "z");
		EXPECT_EQ(Global("state"), "dead");

		Peer second([](int connection) { Peer::Send(connection, std::string(10000, 'q')); });
		Connect(second.port);
		// For '*a' the peer's close is the normal end, so the text is returned as a success and
		// not as a partial result.
		ASSERT_EQ(Run("all = #s:receive('*a')"), "");
		EXPECT_EQ(Global("all"), "10000");
	}

	TEST_F(SocketTableTest, MisuseRaisesItsErrors)
	{
		Peer peer([](int connection) { Peer::ReadAll(connection); });
		Connect(peer.port);
		struct Case
		{
			const char *code;
			const char *error;
		};
		// '*l' in lower case isn't a pattern, so it is taken for a count and fails as a number.
		// Nothing needs to answer on port 1, because the connected state is found first.
		const Case cases[] = {
			{ "s:receive('*l')", "number expected" },
			{ "s:receive(-1)", "bad argument #1" },
			{ "s:setoption('nodelay', true)", "unknown option" },
			{ "s:shutdown('sideways')", "unknown direction" },
			{ "s:connect('127.0.0.1', 1)", "attempt to connect connected socket" },
			{ "socket.tcp():send('x')", "attempt to send on socket while not connected" },
			{ "socket.tcp():receive(1)", "attempt to receive on socket while not connected" },
			{ "socket.tcp():getpeername()", "attempt to get remote socket info while not connected" },
			{ "socket.tcp():getsockname()", "attempt to get local socket info while not connected" },
			{ "socket.tcp().status(5)", "TCPSocket expected" },
		};
		for (auto &check : cases)
		{
			// The Run in the message is evaluated only if the check fails, so a passing case runs
			// its code once.
			EXPECT_NE(Run(check.code).find(check.error), std::string::npos) << check.code << ": " << Run(check.code);
		}
		// Runs on the same socket as the cases above, which shows that their errors left the
		// connection usable.
		ASSERT_EQ(Run("address, port = s:getpeername() s:setoption('tcp-nodelay', true) s:close() state = s:status()"), "");
		EXPECT_EQ(Global("address"), "127.0.0.1");
		EXPECT_EQ(Global("port"), std::to_string(peer.port));
		EXPECT_EQ(Global("state"), "dead");
		// A closed socket can't be connected again, and its error differs from that of a connected
		// one.
		EXPECT_NE(Run("s:connect('127.0.0.1', 1)").find("attempt to connect dead socket"), std::string::npos);
	}

	TEST_F(SocketTableTest, AZeroTimeoutGivesUpAtOnceAndAHalfSecondOneWaits)
	{
		// The peer never sends, so both receives can end only through their timeouts.
		Peer peer([](int connection) { Peer::ReadAll(connection); });
		Connect(peer.port);
		ASSERT_EQ(Run("s:settimeout(0) t0 = socket.getTime() a, why, partial = s:receive(1) quick = socket.getTime() - t0 "
		              "s:settimeout(0.5) t0 = socket.getTime() s:receive(1) slow = socket.getTime() - t0 s:close()"),
			"");
		EXPECT_EQ(Global("why"), "timeout");
		EXPECT_EQ(Global("partial"), "");
		// The limits leave room for a slow machine and a coarse clock: a zero timeout must stay
		// under 0.4 seconds, and one of 0.5 must last at least 0.45.
		EXPECT_LT(std::stod(Global("quick")), 0.4);
		EXPECT_GE(std::stod(Global("slow")), 0.45);
	}

	TEST_F(SocketTableTest, SleepCountsNegativeAndNaNAsZeroAndTheClockIsTheEpochs)
	{
		// 0/0 is NaN. Neither it nor a negative time may turn into a long wait or an error.
		ASSERT_EQ(Run("t0 = socket.getTime() socket.sleep(-1) socket.sleep(0/0) spent = socket.getTime() - t0"), "");
		EXPECT_LT(std::stod(Global("spent")), 0.5);
		ASSERT_EQ(Run("now = socket.getTime()"), "");
		EXPECT_NEAR(std::stod(Global("now")), double(std::time(nullptr)), 5.0);
		// The context is checked whatever the duration, so even a sleep of zero is refused outside
		// interface events.
		EXPECT_NE(Run("socket.sleep(0)", ScriptContext::simulationEvent).find("restricted to interface events"), std::string::npos);
	}

	TEST_F(SocketTableTest, TlsReachesTheServerWhoseCaIsTrusted)
	{
		Connect(server->port, true);
		// The doubled backslashes leave the escapes for Lua to translate. The empty line ends the
		// request, and the status line is returned without its line end.
		ASSERT_EQ(Run("s:send('GET /echo HTTP/1.0\\r\\n\\r\\n') status = s:receive('*L') s:close()"), "");
		EXPECT_EQ(Global("status"), "HTTP/1.1 200 OK");
	}

	TEST_F(SocketTableTest, AForeignCaFailsAlsoWhenVerificationIsAskedOff)
	{
		// The fixture's manager is replaced by one that knows only an unrelated CA, so the
		// server's certificate can't be verified.
		manager.reset();
		manager = RequestManager::Create("", server->unrelatedCaFile, "", false);
		// Asking for no verification must change nothing: both rounds fail to connect, give a
		// reason and leave the socket dead.
		for (auto option : { "", "s:setoption('verify-peer', false)" })
		{
			ASSERT_EQ(Run(std::string("s = socket.tcp() ") + option + " ok, why = s:connect('127.0.0.1', " + std::to_string(server->port) + ", true) state = s:status()"), "");
			EXPECT_EQ(Global("ok"), "nil") << option;
			EXPECT_NE(Global("why"), "") << option;
			EXPECT_EQ(Global("state"), "dead") << option;
		}
	}

	TEST_F(SocketTableTest, ASocketLeftOpenIsClosedWithTheScriptState)
	{
		std::string received = "(nothing)";
		{
			Peer peer([&received](int connection) { received = Peer::ReadAll(connection); });
			Connect(peer.port);
			ASSERT_EQ(Run("s:send('bye')"), "");
			// Ends the script state while s is still open. The peer reads until the connection
			// closes, so this has to come before the end of the block, where the peer is joined.
			controller.reset();
		}
		EXPECT_EQ(received, "bye");
	}

	// Sockets in every state at the state's end, a TLS one among them: each is freed once,
	// after nothing else of the script state is left to reach it (the sanitizer build sees
	// a double or late free).
	TEST_F(SocketTableTest, SocketsInEveryStateAreFreedWithTheScriptState)
	{
		std::string received = "(nothing)";
		{
			Peer peer([&received](int connection) { received = Peer::ReadAll(connection); });
			// Accepts the TCP connection but never answers the TLS handshake, which keeps the
			// socket named pending in its connecting state.
			Peer unanswered([](int connection) { Peer::ReadAll(connection); });
			ASSERT_EQ(Run("ready = socket.tcp() "
			              "dead = socket.tcp() dead:close() "
			              "plain = socket.tcp() assert(plain:connect('127.0.0.1', " + std::to_string(peer.port) + ")) plain:send('left open') "
			              "tls = socket.tcp() assert(tls:connect('127.0.0.1', " + std::to_string(server->port) + ", true)) "
			              "tls:send('GET /echo HTTP/1.0\\r\\n') "
			              "pending = socket.tcp() pending:settimeout(0) pending:connect('127.0.0.1', " + std::to_string(unanswered.port) + ", true) "
			              "states = table.concat({ ready:status(), dead:status(), plain:status(), tls:status(), pending:status() }, ' ')"),
				"");
			// Confirms that all the intended states are present before the script state ends;
			// otherwise the rest would test less than it seems to.
			EXPECT_EQ(Global("states"), "ready dead connected connected connecting");
			controller.reset();
		}
		EXPECT_EQ(received, "left open");
	}

	TEST_F(SocketTableTest, ASocketTheScriptLetsGoOfIsClosedByTheCollector)
	{
		std::string received = "(nothing)";
		// Atomic because the peer's thread sets it while the test polls it. It is set after
		// received, so seeing it means the text is complete.
		std::atomic<bool> closed = false;
		Peer peer([&](int connection) {
			received = Peer::ReadAll(connection);
			closed = true;
		});
		Connect(peer.port);
		// Clearing s drops the script's reference to the socket, so only the collector is left to
		// close it.
		ASSERT_EQ(Run("s:send('collected') s = nil collectgarbage() collectgarbage()"), "");
		// The peer's read ends only when the connection closes.
		for (int wait = 0; wait < 500 && !closed; wait++)
		{
			// Up to 500 waits of 10 ms, so the test gives up after about five seconds instead of
			// hanging.
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		// Doesn't end the test on failure, so the cleanup below still runs and the peer's thread
		// can be joined.
		EXPECT_TRUE(closed) << "the collector left the connection open";
		// Lets the peer's thread end either way.
		controller.reset();
		// Joined here explicitly because received is compared before the peer goes out of scope.
		peer.Join();
		EXPECT_EQ(received, "collected");
	}

	class SocketTableOfflineTest : public SocketTableTest
	{
	protected:
		void SetUp() override
		{
			// Has to be set before the base SetUp runs, since that is where the fixture is built.
			disableNetwork = true;
			SocketTableTest::SetUp();
		}
	};

	TEST_F(SocketTableOfflineTest, NoSocketWhileTheNetworkIsDisabled)
	{
		// The refusal already comes when the socket is created, not when it connects.
		EXPECT_NE(Run("socket.tcp()").find("network disabled"), std::string::npos);
	}
}
