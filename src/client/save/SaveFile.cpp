/*
 * Reads a save from disk on demand and keeps the outcome as either a parsed save or an error text.
 * A non-empty error also marks the attempt as failed, so it blocks another read.
 */
#include "client/save/SaveFile.h"
#include "client/save/GameSave.h"
#include "client/save/SaveFormat.h"
#include "platform/system/Platform.h"
#include <exception>
#include <vector>

SaveFile::SaveFile(ByteString fileName, bool lazyLoad) :
	fileName(std::move(fileName)), lazyLoad(lazyLoad)
{
	// The parameter has already been moved from, so the text comes from the member.
	displayName = StringFromUtf8(this->fileName);
}

SaveFile::~SaveFile() = default;

GameSave *SaveFile::LazyLoadGameSave()
{
	// Taking the save away leaves no error, so a lazy file is read again at the next call.
	if (!gameSave && loadError.empty() && lazyLoad)
	{
		std::vector<char> data;
		if (Platform::ReadRegularFile(data, fileName, maxSaveFileBytes) != Platform::ReadOutcome::read)
		{
			loadError = "cannot access file";
		}
		else
		{
			try
			{
				gameSave = std::make_unique<GameSave>(data);
			}
			catch (const std::exception &e)
			{
				loadError = StringFromUtf8(e.what());
			}
		}
	}
	return gameSave.get();
}

std::unique_ptr<GameSave> SaveFile::TakeGameSave()
{
	return std::move(gameSave);
}

void SaveFile::SetGameSave(std::unique_ptr<GameSave> save)
{
	gameSave = std::move(save);
}

void SaveFile::SetFileName(ByteString name)
{
	fileName = std::move(name);
}

void SaveFile::SetDisplayName(String name)
{
	displayName = std::move(name);
}

void SaveFile::SetLoadingError(String error)
{
	loadError = std::move(error);
}
