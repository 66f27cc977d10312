// Moving the data of an older installation, kept beside the program, into the shared
// per-user folder. Nothing in the shared folder is ever replaced: a file already there is
// skipped and its source stays where it was.
#include "client/Client.h"
#include "platform/system/Platform.h"
#include <cstdio>
#include <memory>

namespace
{
	class Migration
	{
	public:
		Migration(ByteString oldDirectory, ByteString sharedDirectory) : from(std::move(oldDirectory)), to(std::move(sharedDirectory))
		{
			log.reset(std::fopen((from + "migrationlog.txt").c_str(), "wb"));
		}

		void Log(const ByteString &text, bool lineEnd = true)
		{
			if (log)
			{
				std::fputs(text.c_str(), log.get());
				if (lineEnd)
				{
					std::fputc('\n', log.get());
				}
				std::fflush(log.get());
			}
		}

		// Moves the files of list from the folder text into the same folder of the shared
		// folder and adds a line of counts to the result, shown under name.
		void MoveList(const std::vector<ByteString> &list, const ByteString &folder, const char *name)
		{
			result += "\n" + StringFromUtf8(name) + ": ";
			if (!list.empty() && !folder.empty())
			{
				Platform::MakeDirectory(to + folder);
			}
			int moved = 0;
			int failed = 0;
			for (auto &file : list)
			{
				auto source = from + folder + "/" + file;
				auto target = to + folder + "/" + file;
				if (Platform::Stat(target))
				{
					Log("skipping " + source + "(already exists)");
				}
				else if (Platform::MoveFile(source, target))
				{
					moved++;
					Log("moved " + source + " to " + target);
				}
				else
				{
					failed++;
					Log("failed to move " + source + " to " + target);
				}
			}
			movedFolders.push_back(folder);
			result += "\bt" + StringFromNumber(moved) + " migratated\x0E, \br" + StringFromNumber(failed) + " failed\x0E";
			int skipped = int(list.size()) - failed - moved;
			if (skipped != 0)
			{
				result += ", " + StringFromNumber(skipped) + " skipped (duplicate)";
			}
		}

		void MoveSingle(const ByteString &file)
		{
			auto source = from + file;
			auto target = to + file;
			auto shown = StringFromUtf8(file);
			if (Platform::Stat(target))
			{
				Log("skipping " + source + "(already exists)");
				result += "\n" + shown + " skipped (already exists)";
			}
			else if (Platform::MoveFile(source, target))
			{
				Log("moved " + source + " to " + target);
				result += "\n" + shown + " migrated";
			}
			else
			{
				Log("failed to move " + source + " to " + target);
				result += "\n\br" + shown + " migration failed\x0E";
			}
		}

		// Last moved first, so that a subfolder goes before its parent.
		void RemoveOldFolders()
		{
			for (auto it = movedFolders.rbegin(); it != movedFolders.rend(); ++it)
			{
				if (!Platform::DeleteDirectory(from + *it))
				{
					Log("failed to delete " + *it);
				}
			}
		}

		ByteString from;
		ByteString to;
		String result;

	private:
		struct Closer
		{
			void operator()(std::FILE *file) const
			{
				std::fclose(file);
			}
		};
		std::unique_ptr<std::FILE, Closer> log;
		std::vector<ByteString> movedFolders;
	};

	ByteString WithSlash(ByteString path)
	{
		if (!path.ends_with("/"))
		{
			path += "/";
		}
		return path;
	}
}

String Client::MigrateDataDirectory(ByteString oldDirectory, ByteString sharedDirectory)
{
	Migration migration(WithSlash(std::move(oldDirectory)), WithSlash(std::move(sharedDirectory)));
	auto &from = migration.from;
	auto &to = migration.to;
	migration.Log("Running migration of data from " + from + " to " + to);

	auto stamps = Platform::DirectorySearch(from + "stamps", "", { ".stm" });
	auto saves = Platform::DirectorySearch(from + "Saves", "", { ".cps", ".stm" });
	auto scripts = Platform::DirectorySearch(from + "scripts", "", { ".lua", ".txt" });
	auto downloadedScripts = Platform::DirectorySearch(from + "scripts/downloaded", "", { ".lua" });
	auto screenshots = Platform::DirectorySearch(from, "screenshot", { ".png" });
	bool sharedHasScriptInfo = Platform::Stat(to + "scripts/downloaded/scriptinfo");
	bool hasAutorun = Platform::Stat(from + "autorun.lua");
	bool hasPrefs = Platform::Stat(from + "vorlix.pref");

	if (stamps.empty() && saves.empty() && scripts.empty() && downloadedScripts.empty() && screenshots.empty() && !hasAutorun && !hasPrefs)
	{
		migration.Log("Nothing to migrate.", false);
		return "Nothing to migrate. This button is used to migrate data from pre-96.0 VLX installations to the shared directory";
	}

	// The old stamp order is not carried over: the moved stamps join the shared order
	// through the rescan at the end.
	Platform::RemoveFile(from + "stamps/stamps.def");
	Platform::RemoveFile(from + "stamps/stamps.json");

	migration.MoveList(stamps, "stamps", "Stamps");
	migration.MoveList(saves, "Saves", "Saves");
	if (!scripts.empty())
	{
		migration.MoveList(scripts, "scripts", "Scripts");
	}
	if (!sharedHasScriptInfo && !downloadedScripts.empty())
	{
		migration.MoveList(downloadedScripts, "scripts/downloaded", "Downloaded scripts");
		migration.MoveSingle("scripts/downloaded/scriptinfo");
	}
	if (!screenshots.empty())
	{
		migration.MoveList(screenshots, "", "Screenshots");
	}
	if (hasAutorun)
	{
		migration.MoveSingle("autorun.lua");
	}
	if (hasPrefs)
	{
		migration.MoveSingle("vorlix.pref");
	}
	migration.RemoveOldFolders();

	Platform::ChangeDir(to);
	RescanStamps();

	migration.Log("\n\nMigration complete. Results: " + StringToUtf8(migration.result), false);
	return migration.result;
}
