// The running process: opening links, the executable's path, restart, self-update and exit.
#include "platform/system/Platform.h"
#include "platform/system/Spawn.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Exit runs these in the order they were added, before std::exit.
std::vector<std::function<void()>> ExitCallbacks;

namespace
{
	bool StartsWithNoCase(const ByteString &text, const char *prefix)
	{
		size_t length = std::strlen(prefix);
		return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
	}

	// Web links, file links and absolute paths of existing files and folders; nothing that
	// the opener could take for an option or for another kind of handler.
	bool IsOpenable(const ByteString &uri)
	{
		// A zero byte counts as a control byte, so stat and the opener, which get a C string, see
		// the whole text. The empty test also has to come before uri[0] below.
		if (uri.empty() || Platform::HasControlBytes(uri))
		{
			return false;
		}
		for (auto prefix : { "http://", "https://", "file://" })
		{
			if (StartsWithNoCase(uri, prefix))
			{
				return uri.size() > std::strlen(prefix);
			}
		}
		struct stat info;
		// stat follows symbolic links, so a link to a file or folder passes, while sockets, FIFOs
		// and devices do not.
		return uri[0] == '/' && stat(uri.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
	}

	// The executable path without a final ".exe" (byte-exact), to which the update suffixes
	// are appended.
	ByteString UpdateBase(const ByteString &executable)
	{
		// "/opt/app.exe" has 12 bytes and gives the first 8, "/opt/app"; "/opt/app" and
		// "/opt/app.EXE" come back unchanged.
		return executable.ends_with(".exe") ? ByteString(executable.substr(0, executable.size() - 4)) : executable;
	}

	// Set on the main thread at start-up, before anything can restart.
	std::vector<ByteString> restartArguments;
}

namespace Platform
{
	bool OpenURI(ByteString uri)
	{
		if (!IsOpenable(uri))
		{
			std::fputs("cannot open URI: only web links, file links and local paths are opened\n", stderr);
			return false;
		}
		// Success means only that xdg-open was started: its exit status is not looked at, so true
		// does not prove that the link opened.
		if (int error = Spawn("xdg-open", { "xdg-open", uri }, true, SpawnWait::detach))
		{
			std::fprintf(stderr, "cannot open URI: xdg-open could not be started: %s\n", std::strerror(error));
			return false;
		}
		return true;
	}

	bool IsWebLink(const ByteString &link)
	{
		auto colon = link.find(':');
		if (colon == ByteString::npos)
		{
			return false;
		}
		ByteString scheme;
		for (auto c : link.substr(0, colon))
		{
			scheme.push_back(char(std::tolower(static_cast<unsigned char>(c))));
		}
		return (scheme == "http" || scheme == "https") && link.compare(colon, 3, "://") == 0;
	}

	bool OpenWebLink(ByteString link)
	{
		if (!IsWebLink(link))
		{
			std::fputs("cannot open URI: only web links are opened from here\n", stderr);
			return false;
		}
		return OpenURI(std::move(link));
	}

	ByteString ExecutableName()
	{
		std::vector<char> buffer(256);
		while (true)
		{
			// readlink adds no terminator and cuts a long path without an error. A result that
			// fills the buffer may therefore be cut, so it is read again with twice the room: 256,
			// 512 and so on.
			ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
			if (length < 0)
			{
				std::fprintf(stderr, "readlink /proc/self/exe: %s\n", std::strerror(errno));
				return {};
			}
			if (size_t(length) < buffer.size())
			{
				return ByteString(buffer.data(), size_t(length));
			}
			buffer.resize(buffer.size() * 2);
		}
	}

	void SetRestartArguments(std::vector<ByteString> arguments)
	{
		restartArguments = std::move(arguments);
	}

	const std::vector<ByteString> &RestartArguments()
	{
		return restartArguments;
	}

	void Restart()
	{
		ByteString executable = ExecutableName();
		if (executable.empty())
		{
			std::fputs("cannot restart: no executable name???\n", stderr);
			Exit(-1);
		}
		// The path goes first because Spawn takes the first argument as argv[0]; the stored
		// arguments follow it.
		std::vector<ByteString> arguments{ executable };
		arguments.insert(arguments.end(), restartArguments.begin(), restartArguments.end());
		if (int error = Spawn(executable, arguments, false, SpawnWait::detach))
		{
			std::fprintf(stderr, "cannot restart: posix_spawn(...) failed: %s\n", std::strerror(error));
			Exit(-1);
		}
		// The new process is already running when Exit calls the callbacks, so the two overlap for
		// a moment.
		Exit(0);
	}

	bool UpdateStart(std::span<const char> data)
	{
		// The path is looked up before anything is renamed: afterwards /proc/self/exe of this
		// process would name the "_upd" file.
		return UpdateStart(data, ExecutableName());
	}

	bool UpdateStart(std::span<const char> data, ByteString executable)
	{
		if (executable.empty())
		{
			return false;
		}
		ByteString old = UpdateBase(executable) + "_upd";
		struct stat info;
		// Read before the rename, while the old file still has this name, so that the new file can
		// get the same permission bits; 0755 stands in when stat fails.
		mode_t mode = stat(executable.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0755;
		// The running program is moved aside rather than overwritten, which keeps a copy to go
		// back to. If this fails, nothing has been changed yet.
		if (!RenameFile(executable, old, false))
		{
			return false;
		}
		bool started = WriteFile(data, executable) && chmod(executable.c_str(), mode | S_IXUSR) == 0;
		if (started)
		{
			if (int error = Spawn(executable, { executable }, false, SpawnWait::detach))
			{
				std::fprintf(stderr, "UpdateStart: %s: %s\n", executable.c_str(), std::strerror(error));
				started = false;
			}
		}
		if (!started)
		{
			// Undoes the update after a failed write, chmod or start: the new file goes and the
			// old one gets its name back.
			unlink(executable.c_str());
			RenameFile(old, executable, true);
		}
		return started;
	}

	bool UpdateFinish()
	{
		ByteString executable = ExecutableName();
		return !executable.empty() && UpdateFinish(executable);
	}

	bool UpdateFinish(ByteString executable)
	{
		ByteString base = UpdateBase(executable);
		ByteString old = base + "_upd";
		// Five tries with a pause after each but the last wait 2 seconds at most. A file that is
		// already gone counts as success, so calling this without a pending update returns true at
		// once.
		for (int attempt = 1; attempt <= 5; attempt++)
		{
			if (unlink(old.c_str()) == 0)
			{
				return true;
			}
			if (errno == ENOENT)
			{
				// Older updaters left the new executable under this name.
				unlink((base + "_update").c_str());
				return true;
			}
			if (attempt < 5)
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(500));
			}
		}
		return false;
	}

	void OpenConsole()
	{
	}

	void Exit(int status)
	{
		// A copy of each callback runs, so one that appends to the list does not move itself.
		for (size_t i = 0; i < ExitCallbacks.size(); i++)
		{
			auto callback = ExitCallbacks[i];
			callback();
		}
		std::exit(status);
	}
}
