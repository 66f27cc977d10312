// The render options' model: the game's own render settings, edited in place, and the
// views that show them.
#pragma once
#include <cstdint>
#include <vector>

class RenderView;
class Renderer;
class Simulation;
struct RenderSettings;

class RenderModel
{
public:
	RenderModel(Renderer &renderer, RenderSettings &settings);

	// Tells the view of the renderer and settings, then of all three modes.
	void AddObserver(RenderView *view);
	// Every view takes the world, then hears of all three modes again.
	void SetSimulation(Simulation *simulation);

	void SetRenderMode(std::uint32_t mode);
	void SetDisplayMode(std::uint32_t mode);
	void SetColourMode(std::uint32_t mode);
	std::uint32_t GetRenderMode() const;
	std::uint32_t GetDisplayMode() const;
	std::uint32_t GetColourMode() const;

	Renderer &GetRenderer() const
	{
		return renderer;
	}
	RenderSettings &GetSettings() const
	{
		return settings;
	}
	Simulation *GetSimulation() const
	{
		return simulation;
	}

private:
	void NotifyModes();

	std::vector<RenderView *> observers;
	Renderer &renderer;
	RenderSettings &settings;
	Simulation *simulation = nullptr;
};
