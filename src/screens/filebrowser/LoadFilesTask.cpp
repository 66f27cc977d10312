/*
 * Builds the browser's sorted records from a directory search; the task runs this on its own
 * thread and keeps the list until the main thread takes it.
 */
#include "screens/filebrowser/LoadFilesTask.h"
#include "client/save/SaveFile.h"
#include "platform/system/Platform.h"
#include <algorithm>

std::vector<std::unique_ptr<SaveFile>> ListSaveFiles(const ByteString &folder, const ByteString &search)
{
	auto names = Platform::DirectorySearch(folder, search, { ".cps" });
	std::vector<std::pair<ByteString, ByteString>> sorted;
	sorted.reserve(names.size());
	for (auto &name : names)
	{
		// Pairs compare the lower-cased key first and the real name on a tie, so "Boat.cps" comes
		// before "boat.cps" whatever order the directory gives.
		sorted.emplace_back(name.ToLower(), std::move(name));
	}
	std::sort(sorted.begin(), sorted.end());
	std::vector<std::unique_ptr<SaveFile>> files;
	files.reserve(sorted.size());
	for (auto &[key, name] : sorted)
	{
		auto file = std::make_unique<SaveFile>(folder + name, true);
		file->SetDisplayName(StringFromUtf8(name.substr(0, name.rfind('.'))));
		files.push_back(std::move(file));
	}
	return files;
}

LoadFilesTask::LoadFilesTask(ByteString folder, ByteString search) : folder(std::move(folder)), search(std::move(search))
{
}

LoadFilesTask::~LoadFilesTask() = default;

std::vector<std::unique_ptr<SaveFile>> LoadFilesTask::TakeResult()
{
	// Moves the list out, so a second call finds nothing.
	return std::move(result);
}

bool LoadFilesTask::doWork()
{
	notifyProgress(-1);
	result = ListSaveFiles(folder, search);
	return true;
}
