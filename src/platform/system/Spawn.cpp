/*
 * Starts programs with posix_spawn and collects them with waitpid, on the calling thread or on a
 * detached one, so that ended children do not pile up as zombies.
 */
#include "platform/system/Spawn.h"
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>

extern char **environ;

namespace
{
	void Reap(pid_t pid)
	{
		int status;
		// A signal can interrupt the wait, which is then repeated; the exit status is dropped.
		while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
		{
		}
	}
}

namespace Platform
{
	bool HasControlBytes(const ByteString &text)
	{
		for (char ch : text)
		{
			// Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for
			// control bytes.
			auto byte = static_cast<unsigned char>(ch);
			if (byte < 0x20 || byte == 0x7F)
			{
				return true;
			}
		}
		return false;
	}

	int Spawn(const ByteString &program, const std::vector<ByteString> &arguments, bool searchPath, SpawnWait wait)
	{
		std::vector<char *> argv;
		for (auto &argument : arguments)
		{
			argv.push_back(const_cast<char *>(argument.c_str()));
		}
		argv.push_back(nullptr);
		pid_t pid;
		// Both calls return the error number instead of setting errno.
		int error = searchPath
			? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
			: posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
		if (error != 0)
		{
			return error;
		}
		if (wait == SpawnWait::wait)
		{
			Reap(pid);
			return 0;
		}
		try
		{
			std::thread(Reap, pid).detach();
		}
		catch (const std::system_error &)
		{
			// The child runs all the same; it stays a zombie until this process ends.
		}
		return 0;
	}
}
