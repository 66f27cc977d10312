// The pieces of the desktop registration, apart so that their quoting can be checked.
#pragma once
#include "common/String.h"
#include <optional>

namespace Platform
{
	// The MIME type of save and stamp files, also the save clipboard's format name.
	inline constexpr const char *saveMimeType = "application/vnd.vorlix.save";

	// One argument of a desktop entry's Exec key: double-quoted with the Exec escapes, then
	// the escapes of a string value and of field codes. None for text with control bytes,
	// which an Exec line cannot carry.
	std::optional<ByteString> DesktopExecArgument(const ByteString &argument);
	enum class DesktopEntryKind
	{
		// The menu entry for save and stamp files: "open" and the file's path (%f).
		files,
		// A hidden entry for "vlxsave:" links, given as one argument (%u).
		links,
	};
	// The desktop entry that starts the executable in the data directory; none when a path
	// cannot be written into it.
	std::optional<ByteString> DesktopEntry(const ByteString &executable, const ByteString &directory, DesktopEntryKind kind);
	// $XDG_DATA_HOME, else ~/.local/share; empty when neither is known.
	ByteString DataHome();
}
