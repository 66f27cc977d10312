// The texts of the game screen's status lines: what lies under the pointer, the debug line
// and the frame-rate line with its flags.
#pragma once
#include "common/String.h"
#include "simulation/SimulationSample.h"

struct RenderSettings;
class Simulation;

// " (" + the FILT mode's name + ")", " (unknown mode)" for a tmp outside the twelve modes.
String FilterModeText(int tmp);
// The first status line: the particle, wall or empty cell under the pointer.
String SampleText(const SimulationSample &sample, bool debug, int temperatureScale);
// The second status line, shown with the debug HUD.
String DebugText(const SimulationSample &sample, const Simulation &sim, int temperatureScale);

struct FrameRateLine
{
	float fps;
	bool debug;
	// -1 when no find query is set.
	int foundParticles;
	int particleCount;
	// The renderer found a range while a heat limit is automatic.
	bool showHeatRange;
	float heatLow;
	float heatHigh;
	int temperatureScale;
	int replaceModeFlags;
	int gridSize;
};
String FrameRateText(const FrameRateLine &line);
