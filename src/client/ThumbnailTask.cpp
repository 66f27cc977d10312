#include "client/ThumbnailTask.h"
#include "client/save/GameSave.h"
#include "graphics/renderer/RenderSettings.h"
#include "graphics/VideoBuffer.h"
#include "simulation/SavePreviewRenderer.h"
#include <atomic>

namespace
{
	// Abandoned tasks are destroyed on their worker threads.
	std::atomic<int> liveTasks = 0;
}

ThumbnailTask::ThumbnailTask(const GameSave &save, Vec2<int> size, int decorationLevel, bool fire) :
	save(std::make_unique<GameSave>(save)),
	size(size),
	decorationLevel(decorationLevel),
	fire(fire)
{
	liveTasks++;
}

ThumbnailTask::~ThumbnailTask()
{
	liveTasks--;
}

int ThumbnailTask::LiveCount()
{
	return liveTasks;
}

bool ThumbnailTask::doWork()
{
	RenderSettings settings;
	settings.decorationLevel = decorationLevel;
	thumbnail = SavePreviewRenderer::RenderIfRunning(*save, fire, settings);
	if (!thumbnail)
	{
		return false;
	}
	thumbnail->ResizeToFit(size);
	size = thumbnail->Size();
	return true;
}

std::unique_ptr<VideoBuffer> ThumbnailTask::Finish()
{
	// Waiting first keeps an early call from taking the picture while it is written.
	WaitForDone();
	auto picture = std::move(thumbnail);
	Poll();
	delete this;
	return picture;
}
