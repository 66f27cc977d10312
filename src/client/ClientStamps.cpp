// The stamp store: stamp files in "stamps", their order in "stamps/stamps.json", and the
// loading of save and stamp files. Every operation takes stampMutex, so the stamp
// browser's deleting task and the main thread never see half an order.
#include "client/Client.h"
#include "client/save/GameSave.h"
#include "client/save/SaveFile.h"
#include "client/save/SaveFormat.h"
#include "client/StampId.h"
#include "platform/system/Platform.h"
#include "preferences/PreferencesStore.h"
#include <algorithm>
#include <ctime>
#include <iostream>
#include <set>

namespace
{
	const char stampFolder[] = "stamps";
	const char orderKey[] = "MostRecentlyUsedFirst";

	// "stamps/<file>" with a file name that could be a stamp id: a path that stays inside
	// the stamp folder.
	bool IsPathInStampFolder(const ByteString &path)
	{
		ByteString prefix = ByteString(stampFolder) + "/";
		return path.starts_with(prefix) && IsValidStampId(path.substr(prefix.size()));
	}
}

void Client::SetErrorReporter(ErrorReporter reporter)
{
	errorReporter = std::move(reporter);
}

void Client::ReportError(const String &title, const String &message) const
{
	if (errorReporter)
	{
		errorReporter(title, message);
		return;
	}
	std::cerr << StringToUtf8(title) << ": " << StringToUtf8(message) << std::endl;
}

void Client::SetStampClock(StampClock clock)
{
	std::lock_guard lock(stampMutex);
	stampClock = std::move(clock);
}

ByteString Client::StampPath(const ByteString &id)
{
	return ByteString(stampFolder) + "/" + id + ".stm";
}

ByteString Client::LegacyStampListPath()
{
	return ByteString(stampFolder) + "/stamps.def";
}

void Client::InitializeStamps()
{
	std::lock_guard lock(stampMutex);
	stampsLib = std::make_unique<PreferencesStore>(ByteString(stampFolder) + "/stamps.json");
	stampIDs = stampsLib->GetByteStringList(orderKey, {});
	std::erase_if(stampIDs, [](const ByteString &id) { return !IsValidStampId(id); });
	PreferencesStore::DeferWrite deferred(*stampsLib);
	if (!stampsLib->IsLoaded())
	{
		ReadLegacyStampsLocked();
		WriteStampsLocked();
	}
	RescanStampsLocked();
}

std::vector<ByteString> Client::GetStamps() const
{
	std::lock_guard lock(stampMutex);
	return stampIDs;
}

ByteString Client::AddStamp(std::unique_ptr<GameSave> save)
{
	if (!save)
	{
		return {};
	}
	std::lock_guard lock(stampMutex);
	int64_t now = stampClock ? stampClock() : int64_t(std::time(nullptr));
	if (now == lastStampTime)
	{
		lastStampName += 1;
	}
	else
	{
		lastStampTime = now;
		lastStampName = 0;
	}
	ByteString id = FormatStampId(lastStampTime, lastStampName);
	while (Platform::Stat(StampPath(id)))
	{
		lastStampName += 1;
		id = FormatStampId(lastStampTime, lastStampName);
	}
	Platform::MakeDirectory(stampFolder);
	save->authors = StampAuthors(id, lastStampTime);
	auto data = save->Serialise().second;
	// A stamp that is not on disk must not enter the order: the caller reports the failure.
	if (data.empty() || !Platform::WriteFile(data, StampPath(id)))
	{
		return {};
	}
	MoveStampToFrontLocked(id);
	return id;
}

std::unique_ptr<SaveFile> Client::GetStamp(const ByteString &id) const
{
	if (IsValidStampId(id))
	{
		if (auto file = LoadSaveFile(StampPath(id)))
		{
			file->SetDisplayName(StringFromUtf8(id));
			return file;
		}
	}
	if (IsPathInStampFolder(id))
	{
		return LoadSaveFile(id);
	}
	return nullptr;
}

void Client::DeleteStamp(const ByteString &id)
{
	if (!IsValidStampId(id))
	{
		return;
	}
	std::lock_guard lock(stampMutex);
	if (std::erase(stampIDs, id))
	{
		Platform::RemoveFile(StampPath(id));
		WriteStampsLocked();
	}
}

bool Client::RenameStamp(const ByteString &oldId, const ByteString &newId)
{
	String failure;
	{
		std::lock_guard lock(stampMutex);
		if (!IsValidStampId(oldId) || !IsValidStampId(newId))
		{
			failure = "Could not rename the stamp.";
		}
		else if (Platform::Stat(StampPath(newId)))
		{
			failure = "A stamp with this name already exists.";
		}
		else if (!Platform::RenameFile(StampPath(oldId), StampPath(newId), false))
		{
			failure = "Could not rename the stamp.";
		}
		else
		{
			std::replace(stampIDs.begin(), stampIDs.end(), oldId, newId);
			WriteStampsLocked();
			return true;
		}
	}
	// Reported without the lock: the reporter may show a window.
	ReportError("Error renaming stamp", failure);
	return false;
}

void Client::MoveStampToFront(const ByteString &id)
{
	std::lock_guard lock(stampMutex);
	MoveStampToFrontLocked(id);
}

void Client::MoveStampToFrontLocked(const ByteString &id)
{
	if (!IsValidStampId(id))
	{
		return;
	}
	auto it = std::find(stampIDs.begin(), stampIDs.end(), id);
	if (it == stampIDs.begin() && it != stampIDs.end())
	{
		return;
	}
	if (it == stampIDs.end())
	{
		stampIDs.push_back(id);
		it = stampIDs.end() - 1;
	}
	std::rotate(stampIDs.begin(), it, it + 1);
	WriteStampsLocked();
}

void Client::RescanStamps()
{
	std::lock_guard lock(stampMutex);
	RescanStampsLocked();
}

void Client::RescanStampsLocked()
{
	// Every stamp is written once under a new name, so no later write of the same name
	// clears what a writer killed before its rename left.
	Platform::RemoveWriteLeftoversIn(stampFolder, ".stm");
	std::set<ByteString> found;
	for (auto &name : Platform::DirectorySearch(stampFolder, "", { ".stm" }))
	{
		auto id = name.substr(0, name.size() - 4);
		if (IsValidStampId(id))
		{
			found.insert(id);
		}
	}
	bool changed = false;
	std::vector<ByteString> order;
	for (auto &id : stampIDs)
	{
		if (found.contains(id))
		{
			order.push_back(id);
		}
		else
		{
			changed = true;
		}
	}
	std::set<ByteString> known(stampIDs.begin(), stampIDs.end());
	for (auto &id : found)
	{
		if (!known.contains(id))
		{
			order.push_back(id);
			changed = true;
		}
	}
	if (changed)
	{
		stampIDs = std::move(order);
		WriteStampsLocked();
	}
}

std::unique_ptr<SaveFile> Client::LoadSaveFile(const ByteString &path)
{
	std::unique_ptr<SaveFile> file;
	ByteString error;
	if (!Platform::Stat(path))
	{
		error = "does not exist";
	}
	else
	{
		file = std::make_unique<SaveFile>(path);
		std::vector<char> data;
		if (Platform::ReadRegularFile(data, path, maxSaveFileBytes) == Platform::ReadOutcome::read)
		{
			try
			{
				file->SetGameSave(std::make_unique<GameSave>(data));
			}
			catch (const ParseException &e)
			{
				error = e.what();
			}
		}
		else
		{
			error = "failed to open";
		}
	}
	if (!error.empty())
	{
		std::cerr << "Client: " << path << ": " << error << std::endl;
		if (file)
		{
			file->SetLoadingError(StringFromUtf8(error));
		}
	}
	return file;
}

void Client::ReadLegacyStamps()
{
	std::lock_guard lock(stampMutex);
	ReadLegacyStampsLocked();
}

void Client::ReadLegacyStampsLocked()
{
	// Usually absent: no line on standard error for that.
	if (!Platform::Stat(LegacyStampListPath()))
	{
		return;
	}
	std::vector<char> data;
	if (Platform::ReadRegularFile(data, LegacyStampListPath(), PreferencesStore::maxFileBytes) != Platform::ReadOutcome::read)
	{
		return;
	}
	// Only whole entries count; a shorter rest is a torn write and is dropped.
	for (size_t at = 0; at + 10 <= data.size(); at += 10)
	{
		ByteString id(data.data() + at, 10);
		if (IsValidStampId(id))
		{
			stampIDs.push_back(id);
		}
	}
}

void Client::WriteStamps()
{
	std::lock_guard lock(stampMutex);
	WriteStampsLocked();
}

void Client::WriteStampsLocked()
{
	if (stampIDs.empty() || !stampsLib)
	{
		return;
	}
	stampsLib->SetByteStringList(orderKey, stampIDs);
}
