// The process-wide drawer of save previews: a private world and renderer that draw a save
// the way the game would, for any thread.
#pragma once
#include "common/ExplicitSingleton.h"
#include "graphics/renderer/RenderSettings.h"
#include <memory>

class GameSave;
class Renderer;
class Simulation;
class VideoBuffer;

// Previews are drawn on worker threads (thumbnail tasks) that may outlive the service and
// the catalog: shutdown stops the service first, which waits for the preview in flight.
class SavePreviewRenderer : public ExplicitSingleton<SavePreviewRenderer>
{
	// Touched only under the previews' mutex.
	std::unique_ptr<Simulation> simulation;
	std::unique_ptr<Renderer> renderer;
	bool stopped = false;

	std::unique_ptr<VideoBuffer> RenderLocked(const GameSave &save, bool fire, RenderSettings settings);

public:
	// The catalog need not exist yet; it must by the first Render.
	SavePreviewRenderer();
	// Stops first.
	~SavePreviewRenderer();

	// The save's picture, 4 pixels per block each way; none once stopped. fire builds the
	// fire layer up over several passes first, as a running world would have it. One
	// preview runs at a time in the process; element records cannot change while one runs
	// (the catalog's render lock is held shared).
	std::unique_ptr<VideoBuffer> Render(const GameSave &save, bool fire, RenderSettings settings);
	// As Render on the service while it exists and runs, else none without touching it or
	// the catalog: for threads that may outlive the service.
	static std::unique_ptr<VideoBuffer> RenderIfRunning(const GameSave &save, bool fire, RenderSettings settings);
	// Returns once the preview in flight (if any) has ended; later previews give none and
	// touch no catalog. Must come before the catalog goes.
	void Stop();
};
