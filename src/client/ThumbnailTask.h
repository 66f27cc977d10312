// The picture of a save, drawn and shrunk on a worker thread for save buttons.
#pragma once
#include "common/Task.h"
#include "common/Vec2.h"
#include <memory>

class GameSave;
class VideoBuffer;

// Renders a private copy of the save with the preview service and shrinks the picture to
// fit the wanted size. The owner polls it and takes the picture with Finish, or walks away
// with Abandon; an abandoned task deletes itself on its thread once the work ends.
class ThumbnailTask : public AbandonableTask
{
public:
	// Copies the save; the owner then calls Start.
	ThumbnailTask(const GameSave &save, Vec2<int> size, int decorationLevel, bool fire);
	~ThumbnailTask() override;

	// Owner's thread, once Poll has seen the task done: the picture (none when nothing was
	// rendered, for example after shutdown stopped the previews). Deletes the task.
	std::unique_ptr<VideoBuffer> Finish();

	// The wanted bound; once the work succeeded, the thumbnail's own size.
	Vec2<int> GetSize() const
	{
		return size;
	}

	// Thumbnail tasks that exist, on any thread.
	static int LiveCount();

protected:
	// Worker thread: renders, shrinks and stores the thumbnail; false without a picture.
	bool doWork() override;

private:
	std::unique_ptr<GameSave> save;
	Vec2<int> size;
	int decorationLevel;
	bool fire;
	std::unique_ptr<VideoBuffer> thumbnail;
};
