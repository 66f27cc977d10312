// The twelve named display presets: usual combinations of the three mode words and the heat
// display limits, chosen with the digit keys, scripts and the render options.
#pragma once
#include "common/String.h"
#include "graphics/renderer/RenderSettings.h"
#include <cstdint>
#include <vector>

struct RenderPreset
{
	String name;
	std::uint32_t renderMode;
	std::uint32_t displayMode;
	std::uint32_t colourMode;
	HeatDisplayLimits heatDisplayLimits;
};

// Built on first use, in the order of the digit keys.
const std::vector<RenderPreset> &RenderPresets();

// Copies the preset's three modes and both heat limits into the settings; the other fields
// stay.
void ApplyRenderPreset(const RenderPreset &preset, RenderSettings &settings);
