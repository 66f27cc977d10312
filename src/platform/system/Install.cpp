// Registration with the desktop: a desktop entry that opens save and stamp files, a hidden
// one for "vlxsave:" links, and the MIME package that names the two file types.
#include "platform/system/Platform.h"
#include "platform/system/Install.h"
#include "platform/system/Spawn.h"
#include <cstdlib>
#include <filesystem>

namespace
{
	ByteString EscapeStringValue(const ByteString &text)
	{
		ByteString escaped;
		for (char ch : text)
		{
			if (ch == '\\')
			{
				escaped += '\\';
			}
			escaped += ch;
		}
		return escaped;
	}

	ByteString MimePackage()
	{
		return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
		       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
		       "\t<mime-type type=\"" + ByteString(Platform::saveMimeType) + "\">\n"
		       "\t\t<comment>Vorlix Save</comment>\n"
		       "\t\t<glob pattern=\"*.cps\"/>\n"
		       "\t\t<glob pattern=\"*.stm\"/>\n"
		       "\t</mime-type>\n"
		       "</mime-info>\n";
	}

	bool WriteText(const std::filesystem::path &path, const ByteString &text)
	{
		std::error_code error;
		std::filesystem::create_directories(path.parent_path(), error);
		return !error && Platform::WriteFile(text, path.string());
	}
}

namespace Platform
{
	std::optional<ByteString> DesktopExecArgument(const ByteString &argument)
	{
		if (HasControlBytes(argument))
		{
			return std::nullopt;
		}
		ByteString quoted = "\"";
		for (char ch : argument)
		{
			if (ch == '"' || ch == '`' || ch == '$' || ch == '\\')
			{
				quoted += '\\';
			}
			quoted += ch;
		}
		quoted += '"';
		// The value's own escapes apply before the Exec quoting, and "%" starts a field code.
		ByteString escaped;
		for (char ch : EscapeStringValue(quoted))
		{
			escaped += ch;
			if (ch == '%')
			{
				escaped += '%';
			}
		}
		return escaped;
	}

	std::optional<ByteString> DesktopEntry(const ByteString &executable, const ByteString &directory, DesktopEntryKind kind)
	{
		auto quotedExecutable = DesktopExecArgument(executable);
		auto quotedDirectory = DesktopExecArgument(directory);
		if (!quotedExecutable || !quotedDirectory)
		{
			return std::nullopt;
		}
		bool files = kind == DesktopEntryKind::files;
		// A file manager hands a save over as a plain path (%f), which only the "open" option
		// takes as a file; a link arrives as one argument of its own (%u).
		return ByteString("[Desktop Entry]\n"
		       "Type=Application\n"
		       "Name=Orvane\n"
		       "Comment=Orvane\n") +
		       "Exec=" + *quotedExecutable + " ddir " + *quotedDirectory + (files ? " open %f\n" : " %u\n") +
		       "Path=" + EscapeStringValue(directory) + "\n"
		       "Terminal=false\n" +
		       (files ? "Categories=Game;Simulation;\n" : "NoDisplay=true\n") +
		       "MimeType=" + (files ? ByteString(saveMimeType) : ByteString("x-scheme-handler/vlxsave")) + ";\n";
	}

	ByteString DataHome()
	{
		const char *dataHome = std::getenv("XDG_DATA_HOME");
		if (dataHome && dataHome[0] == '/')
		{
			return dataHome;
		}
		const char *home = std::getenv("HOME");
		if (home && home[0] == '/')
		{
			return ByteString(home) + "/.local/share";
		}
		return {};
	}

	bool Install()
	{
		ByteString executable = ExecutableName();
		ByteString directory = GetCwd();
		ByteString dataHome = DataHome();
		if (executable.empty() || directory.empty() || dataHome.empty())
		{
			return false;
		}
		auto entry = DesktopEntry(executable, directory, DesktopEntryKind::files);
		auto linkEntry = DesktopEntry(executable, directory, DesktopEntryKind::links);
		if (!entry || !linkEntry)
		{
			return false;
		}
		std::filesystem::path root(static_cast<const std::string &>(dataHome));
		if (!WriteText(root / "mime" / "packages" / "Orvane.xml", MimePackage()) ||
		    !WriteText(root / "applications" / "Orvane.desktop", *entry) ||
		    !WriteText(root / "applications" / "Orvane-vlxsave.desktop", *linkEntry))
		{
			return false;
		}
		// The desktop's caches pick the new files up; without the tools the files still stand
		// and are read at the next rebuild of the caches.
		Spawn("update-mime-database", { "update-mime-database", (root / "mime").string() }, true, SpawnWait::wait);
		Spawn("update-desktop-database", { "update-desktop-database", (root / "applications").string() }, true, SpawnWait::wait);
		return true;
	}
}
