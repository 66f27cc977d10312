// Files and directories over POSIX.
#include "platform/system/Platform.h"
#include "common/RNG.h"
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
	// How many temporary names WriteFile draws before it gives up. Each try is an exclusive
	// create, so only a generator that keeps hitting taken names (or is stuck) runs out.
	constexpr int temporaryNameTries = 64;

	void ReportFileError(const char *operation, const ByteString &path, int error)
	{
		std::fprintf(stderr, "%s: %s: %s\n", operation, path.c_str(), std::strerror(error));
	}

	constexpr char temporaryInfix[] = ".temp.";
	constexpr size_t temporaryDigits = 5;
	constexpr size_t temporarySuffix = sizeof(temporaryInfix) - 1 + temporaryDigits;

	// How many sub-folders deep a clearing of leftovers goes below the folder it is given;
	// each level holds one folder open.
	constexpr int maxClearingDepth = 32;

	// The last part of a path.
	ByteString NameOf(const ByteString &path)
	{
		size_t slash = path.rfind('/');
		return slash == ByteString::npos ? path : ByteString(path.substr(slash + 1));
	}

	// The longest file name the folder takes; the usual limit where the system cannot tell.
	size_t NameLimitOf(const ByteString &folder)
	{
		long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
		return limit > 0 ? size_t(limit) : size_t(NAME_MAX);
	}

	// What the temporary files of name carry before their suffix: the name itself, or where
	// the name and the suffix would pass the folder's limit, the name with its stem cut (never
	// inside a UTF-8 character) and its extension kept, so that the kind of file still shows.
	// A name the folder cannot take at all stays whole: its write fails as the system says.
	ByteString TemporaryBase(const ByteString &name, size_t limit)
	{
		if (limit <= temporarySuffix || name.size() > limit || name.size() + temporarySuffix <= limit)
		{
			return name;
		}
		size_t room = limit - temporarySuffix;
		size_t dot = name.rfind('.');
		size_t extension = dot != ByteString::npos && dot > 0 && name.size() - dot < room ? name.size() - dot : 0;
		size_t keep = room - extension;
		while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
		{
			keep--;
		}
		return ByteString(name.substr(0, keep)) + ByteString(name.substr(name.size() - extension));
	}

	ByteString TemporaryName(const ByteString &path, size_t limit)
	{
		char digits[8];
		std::snprintf(digits, sizeof(digits), "%05u", unsigned(GlobalRNG() % 100000U));
		ByteString name = NameOf(path);
		return ByteString(path.substr(0, path.size() - name.size())) + TemporaryBase(name, limit) + temporaryInfix + digits;
	}

	// The folder part of a path, "." for a bare name.
	ByteString FolderOf(const ByteString &path)
	{
		size_t slash = path.rfind('/');
		if (slash == ByteString::npos)
		{
			return ".";
		}
		return slash == 0 ? ByteString("/") : ByteString(path.substr(0, slash));
	}

	// Makes a rename or a new name in the folder durable; without it a power loss soon after
	// a write may bring back neither version under the name. Best effort: some file systems
	// cannot sync a folder, and the bytes are in place either way.
	void SyncFolder(const ByteString &path)
	{
		int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if (fd >= 0)
		{
			fsync(fd);
			close(fd);
		}
	}

	// A link to an existing regular file is written through: the file it points to is
	// replaced and the link kept. Anything else (no link, a dangling link, a link to a
	// folder) is handled at the path itself.
	ByteString WriteTarget(const ByteString &path)
	{
		struct stat info;
		if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
		{
			return path;
		}
		char *resolved = realpath(path.c_str(), nullptr);
		if (!resolved)
		{
			return path;
		}
		ByteString target = resolved;
		std::free(resolved);
		if (stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
		{
			return path;
		}
		return target;
	}

	// The name a temporary file "<name>.temp.NNNNN" (exactly five digits) stands in for, or
	// the empty text for any other entry.
	ByteString TemporaryFor(const ByteString &entry)
	{
		if (entry.size() <= temporarySuffix)
		{
			return {};
		}
		size_t infixAt = entry.size() - temporarySuffix;
		if (entry.compare(infixAt, sizeof(temporaryInfix) - 1, temporaryInfix) != 0)
		{
			return {};
		}
		bool digits = std::all_of(entry.begin() + std::ptrdiff_t(entry.size() - temporaryDigits), entry.end(), [](char ch) {
			return ch >= '0' && ch <= '9';
		});
		return digits ? ByteString(entry.substr(0, infixAt)) : ByteString();
	}

	// Removes the entry name of the folder when it is a regular file that no live writer holds.
	void RemoveIfAbandoned(int folder, const char *name)
	{
		struct stat info, named;
		// Anything else is not even opened: opening a device may act on it.
		if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
		{
			return;
		}
		int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
		if (fd < 0)
		{
			return;
		}
		// A writer holds its lock from creating the file until it is renamed; one that died
		// released it. The name must still be the file that was locked: a writer may have
		// renamed it away and another made a fresh file under it meanwhile.
		if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
		    fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == info.st_dev && named.st_ino == info.st_ino)
		{
			unlinkat(folder, name, 0);
		}
		close(fd);
	}

	// A sub-folder itself, not a link to one.
	bool IsRealFolder(int folder, const dirent &entry)
	{
		if (entry.d_type != DT_UNKNOWN)
		{
			return entry.d_type == DT_DIR;
		}
		struct stat info;
		return fstatat(folder, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
	}

	// Clears the open folder (fd, taken over) by rules, then the sub-folders they name, each
	// opened below the one before without following a link. Ends early once stop is asked.
	void ClearFolder(int fd, const Platform::WriteFolder &rules, int depth, const std::stop_token &stop)
	{
		DIR *dir = fdopendir(fd);
		if (!dir)
		{
			close(fd);
			return;
		}
		std::vector<std::pair<ByteString, const Platform::WriteFolder *>> subFolders;
		while (!stop.stop_requested())
		{
			dirent *entry = readdir(dir);
			if (!entry)
			{
				break;
			}
			ByteString name = entry->d_name;
			if (name == "." || name == "..")
			{
				continue;
			}
			ByteString standsFor = TemporaryFor(name);
			if (!standsFor.empty() && rules.isOwn && rules.isOwn(standsFor))
			{
				RemoveIfAbandoned(dirfd(dir), entry->d_name);
			}
			else if (rules.subFolder && depth < maxClearingDepth && IsRealFolder(dirfd(dir), *entry))
			{
				if (auto *subRules = rules.subFolder(name))
				{
					subFolders.emplace_back(name, subRules);
				}
			}
		}
		for (auto &[name, subRules] : subFolders)
		{
			if (stop.stop_requested())
			{
				break;
			}
			int sub = openat(dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
			if (sub >= 0)
			{
				ClearFolder(sub, *subRules, depth + 1, stop);
			}
		}
		closedir(dir);
	}

	void ClearFolderAt(const ByteString &folder, const Platform::WriteFolder &rules, const std::stop_token &stop = {})
	{
		int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if (fd >= 0)
		{
			ClearFolder(fd, rules, 0, stop);
		}
	}

	void RemoveLeftoversBeside(const ByteString &path)
	{
		ByteString folder = FolderOf(path);
		ByteString carried = TemporaryBase(NameOf(path), NameLimitOf(folder));
		ClearFolderAt(folder, { [&carried](const ByteString &standsFor) {
			return standsFor == carried;
		}, nullptr });
	}

	// What ReadToEnd gives for a file that passes its bound.
	constexpr int tooLarge = -1;

	// Reads fd to its end into contents, at most maxBytes; size is what the file claimed.
	// 0 when the end was reached, else tooLarge or the error number (ENOMEM when the
	// bytes do not fit in memory).
	int ReadToEnd(int fd, std::vector<char> &contents, std::uint64_t maxBytes, std::uint64_t size)
	{
		try
		{
			contents.reserve(size_t(size));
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
					return errno;
				}
				if (result == 0)
				{
					return 0;
				}
				if (std::uint64_t(result) > maxBytes - contents.size())
				{
					return tooLarge;
				}
				contents.insert(contents.end(), buffer, buffer + result);
			}
		}
		catch (const std::bad_alloc &)
		{
			return ENOMEM;
		}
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
			written += size_t(result);
		}
		return fsync(fd) == 0;
	}
}

namespace Platform
{
	ReadOutcome ReadRegularFile(std::vector<char> &data, ByteString path, std::uint64_t maxBytes)
	{
		auto refuse = [&path](const char *reason) {
			std::fprintf(stderr, "ReadFile: %s: %s\n", path.c_str(), reason);
			return ReadOutcome::unreadable;
		};
		auto failed = [&path, &refuse](int error) {
			// A link to nothing is there all the same: whoever writes the path would replace
			// the link by a file of its own.
			struct stat link;
			if (error == ENOENT && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
			{
				return refuse("link to nothing");
			}
			ReportFileError("ReadFile", path, error);
			return error == ENOENT ? ReadOutcome::missing : ReadOutcome::unreadable;
		};
		// Anything else is not even opened: opening a device may act on it.
		struct stat info;
		if (stat(path.c_str(), &info) != 0)
		{
			return failed(errno);
		}
		if (!S_ISREG(info.st_mode))
		{
			return refuse("not a regular file");
		}
		// The name may have been swapped since: non-blocking, so that a FIFO put there in the
		// meantime cannot make the open wait for a writer, and checked again once open.
		int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
		if (fd < 0)
		{
			return failed(errno);
		}
		if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
		{
			close(fd);
			return refuse("not a regular file");
		}
		// Refused by its size before a byte is read: a sparse file may claim gigabytes it
		// does not hold on disk.
		std::uint64_t size = std::uint64_t(info.st_size);
		std::vector<char> contents;
		int error = size > maxBytes ? tooLarge : ReadToEnd(fd, contents, maxBytes, size);
		close(fd);
		if (error == tooLarge)
		{
			std::fprintf(stderr, "ReadFile: %s: larger than %llu bytes\n", path.c_str(), static_cast<unsigned long long>(maxBytes));
			return ReadOutcome::unreadable;
		}
		if (error != 0)
		{
			ReportFileError("ReadFile", path, error);
			return ReadOutcome::unreadable;
		}
		data = std::move(contents);
		return ReadOutcome::read;
	}

	bool WriteFile(std::span<const char> data, ByteString given, bool ownerOnly)
	{
		mode_t createMode = ownerOnly ? 0600 : 0666;
		ByteString path = WriteTarget(given);
		struct stat existing;
		if (lstat(path.c_str(), &existing) == 0)
		{
			if (S_ISDIR(existing.st_mode))
			{
				ReportFileError("WriteFile", given, EISDIR);
				return false;
			}
		}
		else
		{
			existing.st_mode = 0;
		}

		// New and existing files alike go through a temporary name, so that a kill never
		// leaves a partial file under the name itself. O_EXCL: a name that appears in the
		// meantime, or a planted link, is never followed or truncated.
		ByteString target;
		int fd = -1;
		size_t nameLimit = NameLimitOf(FolderOf(path));
		for (int tries = 0; fd < 0 && tries < temporaryNameTries; tries++)
		{
			target = TemporaryName(path, nameLimit);
			fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
			if (fd < 0)
			{
				if (errno != EEXIST)
				{
					break;
				}
				continue;
			}
			// Held until the file is renamed or removed, so that the clearing of leftovers
			// leaves the temporary files of live writers alone. Between the create and the
			// lock the fresh file looks abandoned: when a clearer took it in that moment,
			// the name is gone and another one is drawn.
			flock(fd, LOCK_EX);
			struct stat mine;
			if (fstat(fd, &mine) == 0 && mine.st_nlink == 0)
			{
				close(fd);
				fd = -1;
				errno = EEXIST;
			}
		}
		if (fd < 0)
		{
			ReportFileError("WriteFile", given, errno);
			return false;
		}
		// The lock lives on a second descriptor that outlasts the close below, whose result
		// still says whether the bytes arrived.
		int lockHolder = dup(fd);
		if (!ownerOnly && S_ISREG(existing.st_mode))
		{
			fchmod(fd, existing.st_mode & 07777);
		}

		bool written = WriteAll(fd, data);
		int error = errno;
		if (close(fd) != 0 && written)
		{
			written = false;
			error = errno;
		}
		// Two writers of one name are not coordinated: the rename that comes last wins.
		bool renamed = written && RenameFile(target, path, true);
		if (!renamed)
		{
			if (!written)
			{
				ReportFileError("WriteFile", given, error);
			}
			unlink(target.c_str());
		}
		if (lockHolder >= 0)
		{
			close(lockHolder);
		}
		if (renamed)
		{
			SyncFolder(path);
		}
		return renamed;
	}

	void RemoveWriteLeftovers(ByteString path)
	{
		RemoveLeftoversBeside(path);
		ByteString target = WriteTarget(path);
		if (target != path)
		{
			RemoveLeftoversBeside(target);
		}
	}

	void RemoveWriteLeftoversIn(ByteString folder, ByteString extension)
	{
		while (folder.size() > 1 && folder.back() == '/')
		{
			folder.pop_back();
		}
		ClearFolderAt(folder, { [&extension](const ByteString &standsFor) {
			return standsFor.ends_with(extension);
		}, nullptr });
	}

	void RemoveWriteLeftoversUnder(ByteString folder, const WriteFolder &rules, std::stop_token stop)
	{
		ClearFolderAt(folder, rules, stop);
	}

	bool Stat(ByteString path)
	{
		struct stat info;
		return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
	}

	bool Exists(ByteString path)
	{
		struct stat info;
		return stat(path.c_str(), &info) == 0;
	}

	bool IsDirectory(ByteString path)
	{
		struct stat info;
		return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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
		if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
		{
			return true;
		}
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
			unlink(to.c_str());
			return false;
		}
		return true;
	}

	namespace
	{
		bool CopyInto(int in, int out)
		{
			char buffer[65536];
			while (true)
			{
				ssize_t got = read(in, buffer, sizeof(buffer));
				if (got < 0 && errno == EINTR)
				{
					continue;
				}
				if (got <= 0)
				{
					return got == 0;
				}
				for (ssize_t done = 0; done < got;)
				{
					ssize_t put = write(out, buffer + done, size_t(got - done));
					if (put < 0 && errno == EINTR)
					{
						continue;
					}
					if (put <= 0)
					{
						return false;
					}
					done += put;
				}
			}
		}
	}

	bool MoveFile(ByteString from, ByteString to)
	{
		if (RenameFile(from, to, false))
		{
			return true;
		}
		if (errno != EXDEV)
		{
			return false;
		}
		// Non-blocking: a FIFO must not make the open wait for a writer; it is refused below.
		int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
		if (in < 0)
		{
			return false;
		}
		struct stat info;
		if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode))
		{
			close(in);
			return false;
		}
		int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
		if (out < 0)
		{
			close(in);
			return false;
		}
		bool copied = CopyInto(in, out) && fsync(out) == 0;
		copied = close(out) == 0 && copied;
		close(in);
		if (!copied)
		{
			unlink(to.c_str());
			return false;
		}
		return unlink(from.c_str()) == 0;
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
