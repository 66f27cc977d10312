// The platform layer: files and directories, the process, the desktop and the stack trace.
// Paths are UTF-8 ByteStrings with "/" as the separator, absolute or relative to the working
// directory. No function throws for a file-system failure; results say what happened.
#pragma once
#include "common/String.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

namespace Platform
{
	// Files and directories.

	enum class ReadOutcome
	{
		read,
		// Nothing at the path.
		missing,
		// Something is there that could not be read whole: no permission, no regular file,
		// a link to nothing, or more bytes than the reader takes.
		unreadable,
	};
	// The bound of a reader that takes a file of any size.
	inline constexpr std::uint64_t anySize = UINT64_MAX;
	// Reads the whole regular file at path into data (exactly its bytes) when it holds at
	// most maxBytes. A FIFO, a device, a folder or a link to one is refused at once (opening
	// never blocks) as "not a regular file", a larger file without reading it as "larger
	// than <maxBytes> bytes", and a link to nothing as "link to nothing". Every failure
	// prints "ReadFile: <path>: <reason>" on standard error and leaves data as it was.
	ReadOutcome ReadRegularFile(std::vector<char> &data, ByteString path, std::uint64_t maxBytes);

	// True when the file now holds exactly data. The bytes go to path + ".temp." + five digits
	// (drawn from GlobalRNG), created exclusively, synced and renamed over the target, and
	// the folder is synced after the rename, so a reader (or a crash, or a power loss) sees
	// the old bytes, or nothing for a new file, or the new bytes, never a part. Where the
	// name and that suffix would pass the folder's limit on a name (pathconf's NAME_MAX), the
	// temporary name carries the name with its stem cut and its extension kept: every name
	// the folder takes is written, a longer one fails as the system says. A replacement
	// keeps the old file's permission bits. A symbolic link to a regular file is written
	// through: the file it points to is replaced the same way and the link stays. Of two
	// writers of one file at once, the rename that comes last wins. ownerOnly creates the
	// file readable by its owner alone (also when it replaces an existing one). The cost
	// does not depend on what else the folder holds: the write lists nothing, and what
	// writers killed before their rename left is cleared by the functions below. A failure
	// prints "WriteFile: <path>: <error>" on standard error (a failed final rename prints
	// nothing) and leaves no temporary file.
	bool WriteFile(std::span<const char> data, ByteString path, bool ownerOnly = false);
	// Removes the temporary files that writers of path killed before their rename left
	// beside it (or beside the file its link points to): only names of the form
	// path + ".temp." + five digits (with the name cut as WriteFile cuts a long one) that are
	// regular files no live writer holds.
	void RemoveWriteLeftovers(ByteString path);
	// The same for every file of folder whose name ends with extension, for folders of files
	// that are each written once under a new name.
	void RemoveWriteLeftoversIn(ByteString folder, ByteString extension);
	// Which files of a folder the program writes, and which of its sub-folders it writes
	// into, for RemoveWriteLeftoversUnder.
	struct WriteFolder
	{
		// Whether a name is one the program writes here: the name that a temporary file
		// stands for (a long one cut as WriteFile cuts it). None when empty.
		std::function<bool(const ByteString &name)> isOwn;
		// The rules of the sub-folder of that name, or null where nothing is cleared.
		std::function<const WriteFolder *(const ByteString &name)> subFolder;
	};
	// Removes what writers killed before their rename left in folder and in the sub-folders
	// its rules name, level by level (32 at most): the temporary files of own names that are
	// regular files no live writer holds. Files of other names, even when they end like a
	// temporary file, are kept, and no link to a folder is followed below folder. Ends early,
	// between two entries, once stop is requested.
	void RemoveWriteLeftoversUnder(ByteString folder, const WriteFolder &rules, std::stop_token stop = {});

	// A regular file exists at the path (following links); a directory gives false.
	bool Stat(ByteString path);
	// Something exists at the path (following links): a file, a directory or anything else.
	bool Exists(ByteString path);
	// A directory exists at the path (following links).
	bool IsDirectory(ByteString path);
	// The path itself is a symbolic link (dangling ones included).
	bool IsLink(ByteString path);
	bool RemoveFile(ByteString path);
	// With replace, an existing 'to' is replaced atomically; without it, an existing 'to'
	// makes the call fail and nothing is overwritten.
	bool RenameFile(ByteString from, ByteString to, bool replace);
	// RenameFile without replace; across file systems the bytes and permission bits of a
	// regular file are copied into a new file (an existing 'to' still makes it fail, and
	// anything else, a FIFO too, fails at once) and the source is removed once the copy is
	// complete and synced.
	bool MoveFile(ByteString from, ByteString to);
	// Removes an empty directory.
	bool DeleteDirectory(ByteString path);
	// Creates one directory, not its parents.
	bool MakeDirectory(ByteString path);
	bool ChangeDir(ByteString path);
	// The working directory, or the empty text when it cannot be had.
	ByteString GetCwd();
	// Every entry name of the directory in the system's order, "." and ".." and
	// subdirectories included; empty when the directory cannot be read.
	std::vector<ByteString> DirectoryList(ByteString directory);
	// The entry names that end with one of the extensions (byte-exact; any name when the list
	// is empty) and contain the search text, compared with ASCII letters lower-cased.
	std::vector<ByteString> DirectorySearch(ByteString directory, ByteString search, std::vector<ByteString> extensions);

	// The process and the desktop.

	// Hands an http or https link, a file link or the absolute path of an existing local file
	// or folder to the desktop's opener (xdg-open, started without a shell). Anything else is
	// refused. True when the opener was started; failures print "cannot open URI: ..." on
	// standard error.
	bool OpenURI(ByteString uri);
	// An "http://" or "https://" link (scheme in any case).
	bool IsWebLink(const ByteString &link);
	// For links that come from outside (server texts, notifications): opens web links
	// through OpenURI and refuses file links and paths with one line on standard error.
	bool OpenWebLink(ByteString link);
	// The full path of the running executable, or the empty text.
	ByteString ExecutableName();
	// What a restart passes after the executable's path; none until set. Start-up keeps
	// the data folder option there, so that a restart comes back in the same folder.
	void SetRestartArguments(std::vector<ByteString> arguments);
	const std::vector<ByteString> &RestartArguments();
	// Starts the executable again with the restart arguments alone, so that no file or
	// link of this start is opened again, and ends this process through Exit.
	[[noreturn]] void Restart();
	// Registers the program with the desktop for the current user: a desktop entry for the
	// save and stamp types and the "vlxsave" link scheme, and the types' MIME package, under
	// $XDG_DATA_HOME (default ~/.local/share). True only when every file was written.
	bool Install();
	// Puts the new executable in place of the running one (moved aside to its "_upd" name)
	// and starts it. True when it was started; on false the old executable is back in place.
	bool UpdateStart(std::span<const char> data);
	bool UpdateStart(std::span<const char> data, ByteString executable);
	// Removes what an update left behind beside the executable; false when the old
	// executable could not be removed.
	bool UpdateFinish();
	bool UpdateFinish(ByteString executable);
	// The terminal already carries the program's output; nothing to attach.
	void OpenConsole();
	// Runs ExitCallbacks in the order they were appended, then ends the process with status.
	[[noreturn]] void Exit(int status);
	// The calling thread's stack, one line per frame: "module(symbol+0xN) [0xA]",
	// "module(+0xN) [0xA]" or "0xA". Always present here.
	std::optional<std::vector<String>> StackTrace();

	// One frame line of StackTrace made from a line of glibc's backtrace_symbols, with the
	// symbol demangled.
	String FormatStackFrame(const char *symbolLine);
}

// Run by Platform::Exit, first appended first, on the thread that calls it.
extern std::vector<std::function<void()>> ExitCallbacks;
