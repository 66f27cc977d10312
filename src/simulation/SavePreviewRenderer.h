// The process-wide drawer of save previews: a private world and renderer that draw a save
// the way the game would, for any thread.
#pragma once
#include "common/ExplicitSingleton.h"
#include "graphics/RenderSettings.h"
#include <memory>
#include <mutex>

class GameSave;
class Renderer;
class Simulation;
class VideoBuffer;

class SavePreviewRenderer : public ExplicitSingleton<SavePreviewRenderer>
{
	// Touched only under mutex.
	std::unique_ptr<Simulation> simulation;
	std::unique_ptr<Renderer> renderer;
	std::mutex mutex;

public:
	// Needs the catalog.
	SavePreviewRenderer();
	~SavePreviewRenderer();

	// The save's picture, 4 pixels per block each way. fire builds the fire layer up over
	// several passes first, as a running world would have it. One preview runs at a time;
	// element records cannot change while one runs (the catalog's render lock is held
	// shared).
	std::unique_ptr<VideoBuffer> Render(const GameSave &save, bool fire, RenderSettings settings);
};
