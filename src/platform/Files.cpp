// Files and directories over POSIX.
#include "platform/Platform.h"
#include "common/RNG.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	// How many temporary names WriteFile draws before it gives up. Each try is an exclusive
	// create, so only a generator that keeps hitting taken names (or is stuck) runs out.
	constexpr int temporaryNameTries = 64;

	// Takes the error as a value, because calls made between the failure and the report may change
	// errno.
	void ReportFileError(const char *operation, const ByteString &path, int error)
	{
		std::fprintf(stderr, "%s: %s: %s\n", operation, path.c_str(), std::strerror(error));
	}

	ByteString TemporaryName(const ByteString &path)
	{
		char digits[8];
		// Pads to five digits, so 42 gives ".temp.00042". The name extends the full path, which
		// keeps the temporary file in the target's directory and lets a rename replace the target.
		std::snprintf(digits, sizeof(digits), "%05u", unsigned(GlobalRNG() % 100000U));
		return path + ".temp." + digits;
	}

	// Writes every byte and syncs; false with errno set on failure.
	bool WriteAll(int fd, std::span<const char> data)
	{
		size_t written = 0;
		while (written < data.size())
		{
			ssize_t result = write(fd, data.data() + written, data.size() - written);
			if (result < 0)
			{
				if (errno == EINTR)
				{
					continue;
				}
				return false;
			}
			// A write may accept fewer bytes than asked, so the next round continues after those
			// already taken.
			written += size_t(result);
		}
		// The data has to reach the disk before WriteFile renames the file into place; otherwise a
		// system crash could leave the final name on incomplete contents.
		return fsync(fd) == 0;
	}
}

namespace Platform
{
	bool ReadFile(std::vector<char> &data, ByteString path)
	{
		int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
		if (fd < 0)
		{
			ReportFileError("ReadFile", path, errno);
			return false;
		}
		std::vector<char> contents;
		struct stat info;
		if (fstat(fd, &info) == 0 && info.st_size > 0)
		{
			contents.reserve(size_t(info.st_size));
		}
		// Read to the end rather than trusting the size: the file may change under us.
		char buffer[65536];
		while (true)
		{
			ssize_t result = read(fd, buffer, sizeof(buffer));
			if (result < 0)
			{
				if (errno == EINTR)
				{
					continue;
				}
				int error = errno;
				close(fd);
				ReportFileError("ReadFile", path, error);
				return false;
			}
			if (result == 0)
			{
				break;
			}
			contents.insert(contents.end(), buffer, buffer + result);
		}
		close(fd);
		// The caller's vector changes only here, so a failed read leaves it as it was.
		data = std::move(contents);
		return true;
	}

	bool WriteFile(std::span<const char> data, ByteString path, bool ownerOnly)
	{
		// The process's umask still takes bits away from 0666; 0600 keeps other users out from the
		// moment of creation.
		mode_t createMode = ownerOnly ? 0600 : 0666;
		struct stat existing;
		bool replacing = false;
		// Uses lstat so that a symbolic link is seen as itself. It is then replaced by the rename
		// rather than written through.
		if (lstat(path.c_str(), &existing) == 0)
		{
			if (S_ISDIR(existing.st_mode))
			{
				ReportFileError("WriteFile", path, EISDIR);
				return false;
			}
			replacing = true;
		}

		// O_EXCL everywhere: a name that appears in the meantime, or a planted link, is never
		// followed or truncated.
		ByteString target = path;
		int fd = -1;
		// A new file is created directly under its name. An existing one is written beside it and
		// swapped in, so readers find either the old contents or the new, not a mixture.
		if (!replacing)
		{
			fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
			if (fd < 0 && errno != EEXIST)
			{
				ReportFileError("WriteFile", path, errno);
				return false;
			}
			// A failure here can only be EEXIST: the name appeared after the check above, so the
			// temporary file route takes over.
			replacing = fd < 0;
			if (replacing && lstat(path.c_str(), &existing) != 0)
			{
				// The name has vanished again. Mode 0 fails the S_ISREG test below, so no
				// permissions are copied from a file that is gone.
				existing.st_mode = 0;
			}
		}
		if (replacing)
		{
			for (int tries = 0; fd < 0 && tries < temporaryNameTries; tries++)
			{
				target = TemporaryName(path);
				fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
				// Only a taken name is worth another draw. In either case errno still holds the
				// last open's error for the report below.
				if (fd < 0 && errno != EEXIST)
				{
					break;
				}
			}
			if (fd < 0)
			{
				ReportFileError("WriteFile", path, errno);
				return false;
			}
			// The replacement keeps the old file's permission bits, except with ownerOnly, where
			// it stays at 0600 even if the old file was more open.
			if (!ownerOnly && S_ISREG(existing.st_mode))
			{
				fchmod(fd, existing.st_mode & 07777);
			}
		}

		bool written = WriteAll(fd, data);
		int error = errno;
		// Closing can reveal a delayed write error, which counts as failure. An earlier error from
		// WriteAll is kept instead.
		if (close(fd) != 0 && written)
		{
			written = false;
			error = errno;
		}
		if (!written)
		{
			ReportFileError("WriteFile", path, error);
			// When nothing was being replaced, target is the path itself, so this removes the
			// incomplete new file.
			unlink(target.c_str());
			return false;
		}
		if (replacing && !RenameFile(target, path, true))
		{
			unlink(target.c_str());
			return false;
		}
		return true;
	}

	bool Stat(ByteString path)
	{
		struct stat info;
		// Follows symbolic links, so a link to a regular file counts while a directory does not.
		return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
	}

	bool IsLink(ByteString path)
	{
		struct stat info;
		return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
	}

	bool RemoveFile(ByteString path)
	{
		return unlink(path.c_str()) == 0;
	}

	bool RenameFile(ByteString from, ByteString to, bool replace)
	{
		if (replace)
		{
			return rename(from.c_str(), to.c_str()) == 0;
		}
		// Testing for the name and renaming happen in one step, so no other process can create the
		// name in between.
		if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
		{
			return true;
		}
		// An existing destination gives EEXIST and ends here; only a lack of support goes on to
		// the fallback.
		if (errno != EINVAL && errno != ENOSYS)
		{
			return false;
		}
		// File systems without RENAME_NOREPLACE: a hard link fails on an existing name too.
		if (link(from.c_str(), to.c_str()) != 0)
		{
			return false;
		}
		if (unlink(from.c_str()) != 0)
		{
			// Both names exist for a moment. When the old one cannot be removed the new one is
			// taken back, leaving things as before.
			unlink(to.c_str());
			return false;
		}
		return true;
	}

	bool DeleteDirectory(ByteString path)
	{
		return rmdir(path.c_str()) == 0;
	}

	bool MakeDirectory(ByteString path)
	{
		return mkdir(path.c_str(), 0777) == 0;
	}

	bool ChangeDir(ByteString path)
	{
		return chdir(path.c_str()) == 0;
	}

	ByteString GetCwd()
	{
		// With a null buffer glibc allocates one of fitting size, which has to be freed here.
		char *cwd = getcwd(nullptr, 0);
		if (!cwd)
		{
			return {};
		}
		ByteString result = cwd;
		std::free(cwd);
		return result;
	}

	std::vector<ByteString> DirectoryList(ByteString directory)
	{
		std::vector<ByteString> names;
		DIR *dir = opendir(directory.c_str());
		if (!dir)
		{
			return names;
		}
		while (dirent *entry = readdir(dir))
		{
			// The entries "." and ".." are included, and the order is whatever the file system
			// gives.
			names.push_back(entry->d_name);
		}
		closedir(dir);
		return names;
	}

	std::vector<ByteString> DirectorySearch(ByteString directory, ByteString search, std::vector<ByteString> extensions)
	{
		if (directory.empty() || directory.back() != '/')
		{
			directory += '/';
		}
		ByteString needle = search.ToLower();
		std::vector<ByteString> matches;
		for (auto &name : DirectoryList(directory))
		{
			// Extensions are compared with exact case, the search text without. An empty extension
			// list or search text lets every name pass that test.
			bool extensionMatches = extensions.empty() || std::any_of(extensions.begin(), extensions.end(), [&name](const ByteString &extension) {
				return name.ends_with(extension);
			});
			if (extensionMatches && (needle.empty() || name.ToLower().find(needle) != ByteString::npos))
			{
				matches.push_back(name);
			}
		}
		return matches;
	}
}
