/*
 * Runs the tests' HTTPS server as child processes, with certificates made by the openssl command.
 * One static object holds the folder, the processes and any failure text; the first call that
 * needs it makes the folder, then the certificates, then the first server, and its destructor
 * stops the processes. The second server waits for its own first call. A failure is kept as text,
 * which RequireServer turns into a skipped or failed test. The test fixture asks for the server
 * first and builds its request manager only after that.
 */
#include "support/LoopbackServer.h"
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace loopback
{
	namespace
	{
		using namespace std::chrono_literals;

		// The ca_ext section goes into both self-signed CAs and leaf_ext into the server's
		// certificate. The address is listed as an IP entry because clients check a URL with a
		// numeric host against IP entries, not DNS ones. The commands pass -subj, which replaces
		// the name under dn.
		constexpr const char *certificateConfig = R"(
[req]
distinguished_name = dn
prompt = no
[dn]
CN = Vorlix Loopback
[ca_ext]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[leaf_ext]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
authorityKeyIdentifier = keyid
subjectKeyIdentifier = hash
)";

		std::string ReadFile(const std::string &path)
		{
			std::ifstream in(path, std::ios::binary);
			std::ostringstream text;
			text << in.rdbuf();
			return text.str();
		}

		// Waits for the child within the limit, killing it after; its exit status or -1.
		int WaitChild(pid_t pid, std::chrono::milliseconds limit)
		{
			auto end = std::chrono::steady_clock::now() + limit;
			// Polls with WNOHANG, as waitpid itself takes no time limit.
			while (true)
			{
				int raw;
				if (waitpid(pid, &raw, WNOHANG) == pid)
				{
					// A child ended by a signal gives -1, the same as one that ran out of time, so
					// 0 is the only sign of success.
					return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
				}
				if (std::chrono::steady_clock::now() > end)
				{
					kill(pid, SIGKILL);
					// After SIGKILL a blocking wait is short, and it reaps the child so that no
					// zombie stays behind.
					waitpid(pid, &raw, 0);
					return -1;
				}
				std::this_thread::sleep_for(5ms);
			}
		}

		// Owns the folder and both processes. An empty failure means that the certificates exist
		// and the first server has told its port; with a failure set, no second server is started.
		class Running
		{
		public:
			Server server;
			std::string failure;

			Running()
			{
				// A writable array, since mkdtemp puts the folder's name in place of the X
				// characters.
				char pattern[] = "/tmp/vorlix-loopback-XXXXXX";
				if (!mkdtemp(pattern))
				{
					failure = "no temporary folder";
					return;
				}
				directory = pattern;
				if (!MakeCertificates())
				{
					return;
				}
				StartServer();
			}

			~Running()
			{
				// The second server goes first, because the first one is given the folder to
				// remove when it ends.
				for (auto *process : { &second, &first })
				{
					if (process->input >= 0)
					{
						// The server ends with its input.
						close(process->input);
					}
					if (process->pid > 0 && WaitChild(process->pid, 2s) < 0)
					{
						kill(process->pid, SIGKILL);
					}
				}
				// The error code overload keeps a destructor from throwing; the folder may be gone
				// already, or never have been made.
				std::error_code error;
				std::filesystem::remove_all(directory, error);
			}

			// The second server's port, started on the first call; 0 when it did not start.
			int SecondPort()
			{
				if (failure.empty() && second.pid < 0 && !secondTried)
				{
					// Set before the attempt, so a failed start is not repeated on each call: the
					// port then stays 0. The reason goes to a local string, which leaves failure
					// empty and the first server usable.
					secondTried = true;
					std::string ignored;
					secondPort = StartServer(second, false, ignored);
				}
				return secondPort;
			}

		private:
			struct Process
			{
				// Stays -1 until a process is started, which the destructor and SecondPort test.
				pid_t pid = -1;
				// Write end of the pipe that is the child's standard input; closing it tells the
				// server to end.
				int input = -1;
			};

			std::string directory;
			Process first;
			Process second;
			bool secondTried = false;
			int secondPort = 0;

			std::string In(const std::string &name) const
			{
				return directory + "/" + name;
			}

			// Runs one command to its end and reports whether it exited with 0. On failure the
			// text names the command and its first argument, so arguments needs at least two
			// entries.
			bool Tool(std::vector<std::string> arguments)
			{
				auto log = In("tool.log");
				posix_spawn_file_actions_t actions;
				posix_spawn_file_actions_init(&actions);
				// With no terminal on its input, a command that asks a question gets end of file
				// instead of waiting.
				posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
				posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
				// The actions run in the order they were added, so standard error joins the log
				// only once descriptor 1 is the log.
				posix_spawn_file_actions_adddup2(&actions, 1, 2);
				std::vector<char *> argv;
				for (auto &argument : arguments)
				{
					// These point into the strings of arguments, which must not change before the
					// spawn.
					argv.push_back(argument.data());
				}
				argv.push_back(nullptr);
				pid_t child;
				auto spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
				posix_spawn_file_actions_destroy(&actions);
				if (spawned != 0)
				{
					failure = arguments[0] + " is not installed";
					return false;
				}
				if (WaitChild(child, 30s) != 0)
				{
					failure = arguments[0] + " " + arguments[1] + " failed: " + ReadFile(log);
					return false;
				}
				return true;
			}

			bool MakeCertificates()
			{
				// The temporary stream closes at the end of this statement, so the file is
				// complete before openssl reads it.
				std::ofstream(In("openssl.cnf")) << certificateConfig;
				auto makeCa = [this](const std::string &name, const std::string &subject) {
					return Tool({ "openssl", "req", "-config", In("openssl.cnf"), "-x509", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
						"-nodes", "-keyout", In(name + ".key"), "-out", In(name + ".pem"), "-days", "2", "-subj", subject, "-extensions", "ca_ext" });
				};
				if (!makeCa("ca", "/CN=Vorlix Loopback CA") || !makeCa("unrelated", "/CN=Vorlix Unrelated CA"))
				{
					return false;
				}
				// Two steps: req makes the key and a signing request, then x509 signs that request
				// with the CA's key. The extensions belong to the second step, which reads them
				// from the same configuration file.
				if (!Tool({ "openssl", "req", "-config", In("openssl.cnf"), "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
						"-keyout", In("leaf.key"), "-out", In("leaf.csr"), "-subj", "/CN=127.0.0.1" }) ||
					!Tool({ "openssl", "x509", "-req", "-in", In("leaf.csr"), "-CA", In("ca.pem"), "-CAkey", In("ca.key"), "-set_serial", "2", "-days", "2",
						"-extfile", In("openssl.cnf"), "-extensions", "leaf_ext", "-out", In("leaf.pem") }))
				{
					return false;
				}
				std::error_code error;
				std::filesystem::create_directory(In("capath"), error);
				std::filesystem::create_directory(In("scratch"), error);
				std::filesystem::copy_file(In("ca.pem"), In("capath/ca.pem"), error);
				// rehash adds the hash-named entries by which OpenSSL finds a CA in a folder; the
				// plain ca.pem would not be found there.
				if (error || !Tool({ "openssl", "rehash", In("capath") }))
				{
					// Tool has already written its own reason; a failed copy has not.
					failure = failure.empty() ? "could not fill the CA folder" : failure;
					return false;
				}
				server.caFile = In("ca.pem");
				server.unrelatedCaFile = In("unrelated.pem");
				server.caPath = In("capath");
				server.scratch = In("scratch");
				return true;
			}

			void StartServer()
			{
				// On a failed start the port is 0 and failure holds the reason, so Get returns
				// null.
				server.port = StartServer(first, true, failure);
			}

			// Starts one server process on the certificates; its port, or 0 with the reason.
			// Only the first one removes the folder when it ends.
			int StartServer(Process &process, bool ownsFolder, std::string &reason)
			{
				int toServer[2];
				int fromServer[2];
				// Close-on-exec keeps later children from inheriting these ends. A second server
				// holding the write end of the first one's input would keep the first from seeing
				// its end.
				if (pipe2(toServer, O_CLOEXEC) != 0 || pipe2(fromServer, O_CLOEXEC) != 0)
				{
					reason = "no pipe";
					return 0;
				}
				posix_spawn_file_actions_t actions;
				posix_spawn_file_actions_init(&actions);
				// The copies made by dup2 do not carry the close-on-exec flag, so the child keeps
				// just 0 and 1.
				posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
				posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
				std::string script = VORLIX_SOURCE_DIR "/tests/support/loopback_server.py";
				std::string cert = In("leaf.pem");
				std::string key = In("leaf.key");
				// The server removes the folder when it ends, also after this process crashed.
				std::vector<char *> argv = { const_cast<char *>("python3"), script.data(), cert.data(), key.data(), directory.data(), nullptr };
				if (!ownsFolder)
				{
					// Ends the argument list before the folder, so this server does not get it.
					argv[4] = nullptr;
				}
				auto spawned = posix_spawnp(&process.pid, "python3", &actions, nullptr, argv.data(), environ);
				posix_spawn_file_actions_destroy(&actions);
				// The child's ends are closed here; while this process held the write end of the
				// output, a server that died would not show as end of file below.
				close(toServer[0]);
				close(fromServer[1]);
				process.input = toServer[1];
				if (spawned != 0)
				{
					process.pid = -1;
					close(fromServer[0]);
					reason = "python3 is not installed";
					return 0;
				}
				// The port, on one line, within a few seconds.
				std::string line;
				auto end = std::chrono::steady_clock::now() + 10s;
				while (line.find('\n') == line.npos && std::chrono::steady_clock::now() < end)
				{
					// Waits in steps of 100 ms so that the deadline in the loop condition is
					// checked even when the server stays silent.
					pollfd wait = { fromServer[0], POLLIN, 0 };
					if (poll(&wait, 1, 100) > 0)
					{
						char buffer[64];
						auto count = read(fromServer[0], buffer, sizeof(buffer));
						// Zero or less is end of file or an error: the server ended before a full
						// line.
						if (count <= 0)
						{
							break;
						}
						line.append(buffer, size_t(count));
					}
				}
				close(fromServer[0]);
				// An empty or non-numeric line gives 0 and so counts as a failed start.
				int port = std::atoi(line.c_str());
				if (port <= 0)
				{
					reason = "the loopback server did not start";
					return 0;
				}
				return port;
			}
		};

		Running &TheServers()
		{
			// Built on the first call, once even with several threads, and destroyed at normal
			// process exit.
			static Running running;
			return running;
		}
	}

	const Server *Get(std::string &reason)
	{
		auto &running = TheServers();
		reason = running.failure;
		return running.failure.empty() ? &running.server : nullptr;
	}

	int SecondPort()
	{
		return TheServers().SecondPort();
	}

	int ClosedPort()
	{
		int socketFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		// The port stays 0, which makes bind pick a free one; getsockname then reads which it was.
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t size = sizeof(address);
		bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
		getsockname(socketFd, reinterpret_cast<sockaddr *>(&address), &size);
		close(socketFd);
		return ntohs(address.sin_port);
	}

	void ClearProxyEnvironment()
	{
		for (auto name : { "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY" })
		{
			unsetenv(name);
		}
	}

	bool WaitDone(Request &request, int seconds)
	{
		auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
		// The request is checked before the clock, so one that is already done succeeds with a
		// limit of 0 too.
		while (!request.CheckDone())
		{
			if (std::chrono::steady_clock::now() > end)
			{
				return false;
			}
			std::this_thread::sleep_for(2ms);
		}
		return true;
	}

	const Server *RequireServer()
	{
		// Comes before anything else here, so SetUp creates its manager with the variables already
		// gone.
		ClearProxyEnvironment();
		std::string reason;
		auto *server = Get(reason);
		if (!server)
		{
			auto ci = std::getenv("CI");
			// Both are recorded for the running test, so that its body does not run; the
			// lambdas only give them the function without a result that they return from.
			if (ci && std::string(ci) == "true")
			{
				[&reason] { FAIL() << reason; }();
			}
			else
			{
				[&reason] { GTEST_SKIP() << reason; }();
			}
		}
		return server;
	}

	void OnlineTest::SetUp()
	{
		server = RequireServer();
		if (!server)
		{
			return;
		}
		MakeManager(server->caFile, "");
	}

	void OnlineTest::TearDown()
	{
		manager.reset();
	}

	void OnlineTest::MakeManager(ByteString cafile, ByteString capath, bool disableNetwork)
	{
		// Destroys the old manager before the new one is created; assignment alone would have both
		// alive for a moment.
		manager.reset();
		manager = RequestManager::Create("", std::move(cafile), std::move(capath), disableNetwork);
	}
}
