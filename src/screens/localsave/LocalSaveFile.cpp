/*
 * Serialises the world with a fresh author record and writes the bytes, showing a message and
 * returning false when there are no bytes or the write fails.
 */
#include "screens/localsave/LocalSaveFile.h"
#include "client/Client.h"
#include "client/save/GameSave.h"
#include "client/save/SaveAuthors.h"
#include "interface/ErrorMessage.h"
#include "platform/system/Platform.h"
#include <vector>

bool WriteLocalSave(const Client &client, GameSave *save, const ByteString &folder, const ByteString &path, const Json::Value &date, const std::function<void()> &afterSerialising)
{
	Platform::MakeDirectory(folder);
	std::vector<char> bytes;
	if (save)
	{
		Json::Value record = NewAuthorRecord("localsave", client.GetAuthUser().Username, date, path);
		client.WriteAuthorsInto(record);
		// Set before Serialise(), so that the bytes carry the new record.
		save->authors = record;
		bytes = save->Serialise().second;
	}
	if (afterSerialising)
	{
		afterSerialising();
	}
	// Also catches a null save, which left bytes empty.
	if (bytes.empty())
	{
		new ErrorMessage("Error", "Unable to serialize game data.");
		return false;
	}
	if (!Platform::WriteFile(bytes, path))
	{
		new ErrorMessage("Error", "Unable to write save file.");
		return false;
	}
	return true;
}
