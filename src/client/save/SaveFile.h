// A save or stamp stored on this computer: its path, the name shown, the parsed save once
// loaded and the error met while loading it.
#pragma once
#include "common/String.h"
#include <memory>

class GameSave;

class SaveFile
{
public:
	// The display name is the file name decoded from UTF-8. With lazyLoad the file is read
	// when the save is first asked for.
	SaveFile(ByteString fileName, bool lazyLoad = false);
	~SaveFile();
	SaveFile(const SaveFile &) = delete;
	SaveFile &operator=(const SaveFile &) = delete;

	// The held save, reading the file first when it is lazy and nothing was tried yet; a
	// read or parse failure lands in the load error and gives null, then and later.
	GameSave *LazyLoadGameSave();
	GameSave *GetGameSave() const
	{
		return gameSave.get();
	}
	std::unique_ptr<GameSave> TakeGameSave();
	void SetGameSave(std::unique_ptr<GameSave> save);

	const ByteString &GetName() const
	{
		return fileName;
	}
	void SetFileName(ByteString name);
	const String &GetDisplayName() const
	{
		return displayName;
	}
	void SetDisplayName(String name);
	const String &GetError() const
	{
		return loadError;
	}
	void SetLoadingError(String error);
	// Whether the file is read only when its save is first asked for.
	bool LazyLoad() const
	{
		return lazyLoad;
	}

private:
	std::unique_ptr<GameSave> gameSave;
	ByteString fileName;
	String displayName;
	String loadError;
	bool lazyLoad;
};
