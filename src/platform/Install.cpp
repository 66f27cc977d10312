// Registration with the desktop: a desktop entry that opens save and stamp files and
// "vlxsave:" links, and the MIME package that names the two file types.
#include "platform/Platform.h"
#include "platform/Install.h"
#include "platform/Spawn.h"
#include <cstdlib>
#include <filesystem>

namespace
{
	// Doubles each backslash, because a string value in a desktop entry uses it to start an
	// escape.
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
		// The type name comes from the same constant as the MimeType line in DesktopEntry; the two
		// have to agree for the desktop to connect the files with the program.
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
		// Refused rather than escaped: a line break, for one, would end the Exec line and turn the
		// rest into a line of its own.
		if (HasControlBytes(argument))
		{
			return std::nullopt;
		}
		ByteString quoted = "\"";
		for (char ch : argument)
		{
			// These four characters keep a special meaning inside double quotes on an Exec line.
			if (ch == '"' || ch == '`' || ch == '$' || ch == '\\')
			{
				quoted += '\\';
			}
			quoted += ch;
		}
		quoted += '"';
		// The value's own escapes apply before the Exec quoting, and "%" starts a field code.
		ByteString escaped;
		// For the argument a$b%c the quoting above gives "a\$b%c", doubling the backslash gives
		// "a\\$b%c", and doubling the percent sign gives "a\\$b%%c". The desktop undoes these
		// layers in reverse.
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

	std::optional<ByteString> DesktopEntry(const ByteString &executable, const ByteString &directory)
	{
		auto quotedExecutable = DesktopExecArgument(executable);
		auto quotedDirectory = DesktopExecArgument(directory);
		if (!quotedExecutable || !quotedDirectory)
		{
			return std::nullopt;
		}
		// The desktop puts the opened file or link in place of %u, and ParseCommandLine receives
		// it after the "ddir" pair. Path is a plain string and not a command, so it gets the
		// backslash escape without quotes.
		return "[Desktop Entry]\n"
		       "Type=Application\n"
		       "Name=Orvane\n"
		       "Comment=Orvane\n"
		       "Exec=" + *quotedExecutable + " ddir " + *quotedDirectory + " %u\n"
		       "Path=" + EscapeStringValue(directory) + "\n"
		       "Terminal=false\n"
		       "Categories=Game;Simulation;\n"
		       "MimeType=" + ByteString(saveMimeType) + ";x-scheme-handler/vlxsave;\n";
	}

	ByteString DataHome()
	{
		const char *dataHome = std::getenv("XDG_DATA_HOME");
		// The XDG base directory rules call for an absolute path, so a relative or empty value is
		// passed over in favour of the default below HOME.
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
		// Nothing is written until the inputs and the entry are known to be usable. The current
		// directory becomes the data directory of later launches from the desktop.
		if (executable.empty() || directory.empty() || dataHome.empty())
		{
			return false;
		}
		auto entry = DesktopEntry(executable, directory);
		if (!entry)
		{
			return false;
		}
		std::filesystem::path root(static_cast<const std::string &>(dataHome));
		// The package is written first; if the entry then fails, the package stays on disk
		// although the result is false.
		if (!WriteText(root / "mime" / "packages" / "Orvane.xml", MimePackage()) ||
		    !WriteText(root / "applications" / "Orvane.desktop", *entry))
		{
			return false;
		}
		// The desktop's caches pick the new files up; without the tools the files still stand
		// and are read at the next rebuild of the caches.
		Spawn("update-mime-database", { "update-mime-database", (root / "mime").string() }, true, SpawnWait::wait);
		Spawn("update-desktop-database", { "update-desktop-database", (root / "applications").string() }, true, SpawnWait::wait);
		// The tools' results are not looked at: success means that both files were written.
		return true;
	}
}
