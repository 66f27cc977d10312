/*
 * Turns a save into file bytes, author record included, and writes them. What SerialiseLocalSave
 * returns goes into WriteLocalSave, and LocalSaveErrorText words the outcome of either.
 */
#include "client/LocalSaveFile.h"
#include "client/Client.h"
#include "client/save/GameSave.h"
#include "client/save/SaveAuthors.h"
#include "platform/system/Platform.h"

String LocalSaveErrorText(LocalSaveOutcome outcome)
{
	switch (outcome)
	{
	case LocalSaveOutcome::ok:
		break;
	case LocalSaveOutcome::notSerialised:
		return "Unable to serialize game data.";
	case LocalSaveOutcome::notWritten:
		return "Unable to write save file.";
	}
	return String();
}

SerialisedLocalSave SerialiseLocalSave(const Client &client, GameSave *save, const ByteString &path, const AuthorDate &date)
{
	if (!save)
	{
		return { LocalSaveOutcome::notSerialised, {} };
	}
	Json::Value record = NewAuthorRecord("localsave", client.GetAuthUser().Username, date, path);
	client.WriteAuthorsInto(record);
	// Set before Serialise so that the bytes carry the record; it replaces the authors the
	// caller's save had.
	save->authors = record;
	auto bytes = save->Serialise().second;
	if (bytes.empty())
	{
		return { LocalSaveOutcome::notSerialised, {} };
	}
	return { LocalSaveOutcome::ok, std::move(bytes) };
}

LocalSaveOutcome WriteLocalSave(const ByteString &folder, const ByteString &path, const SerialisedLocalSave &serialised)
{
	// Done before the outcome is checked, so the folder is made even when serialising failed.
	Platform::MakeDirectory(folder);
	if (serialised.outcome != LocalSaveOutcome::ok)
	{
		return serialised.outcome;
	}
	return Platform::WriteFile(serialised.bytes, path) ? LocalSaveOutcome::ok : LocalSaveOutcome::notWritten;
}
