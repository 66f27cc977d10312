// The listing of the local save browser, made on a task's thread: the save files of one
// folder as records that read their file only when first asked.
#pragma once
#include "common/String.h"
#include "common/Task.h"
#include <memory>
#include <vector>

class SaveFile;

// The ".cps" files of the folder (ending in "/") whose name contains search (ASCII letters
// compared lower-cased), sorted by the lower-cased name; each record is named folder +
// file name and shown as the file name cut before its last ".". A missing folder gives
// none. Opens no file.
std::vector<std::unique_ptr<SaveFile>> ListSaveFiles(const ByteString &folder, const ByteString &search);

class LoadFilesTask : public AbandonableTask
{
public:
	LoadFilesTask(ByteString folder, ByteString search);
	~LoadFilesTask() override;

	// Main thread, once the task is done.
	std::vector<std::unique_ptr<SaveFile>> TakeResult();

protected:
	bool doWork() override;

private:
	ByteString folder;
	ByteString search;
	std::vector<std::unique_ptr<SaveFile>> result;
};
