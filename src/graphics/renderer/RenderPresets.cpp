/*
 * Holds the table of display presets and copies a chosen one into a settings record. The table is
 * a function-local static, so it is built once, even with several threads calling, and the
 * returned reference stays valid.
 */
#include "graphics/renderer/RenderPresets.h"

const std::vector<RenderPreset> &RenderPresets()
{
	static const std::vector<RenderPreset> presets = [] {
		// RENDER_DEFAULT without the bits 0x00070000.
		constexpr std::uint32_t effects = 0xFF00F3F1;
		constexpr std::uint32_t basic = RENDER_BASC;
		const HeatDisplayLimits fixed{};
		// Two empty limits make the renderer measure the range for each frame; fixed keeps the
		// default 0 to 9999.
		const HeatDisplayLimits automatic{ std::nullopt, std::nullopt };
		return std::vector<RenderPreset>{
			{ "Alternative Velocity Display", effects, DISPLAY_AIRC, COLOUR_DEFAULT, fixed },
			{ "Velocity Display", effects, DISPLAY_AIRV, COLOUR_DEFAULT, fixed },
			{ "Pressure Display", effects, DISPLAY_AIRP, COLOUR_DEFAULT, fixed },
			{ "Persistent Display", effects, DISPLAY_PERS, COLOUR_DEFAULT, fixed },
			{ "Fire Display", RENDER_DEFAULT, 0, COLOUR_DEFAULT, fixed },
			{ "Blob Display", 0xFF07F3F2, 0, COLOUR_DEFAULT, fixed },
			{ "Heat Display", basic, DISPLAY_AIRH, COLOUR_HEAT, fixed },
			{ "Fancy Display", 0xFF07F3FD, DISPLAY_WARP, COLOUR_DEFAULT, fixed },
			{ "Nothing Display", basic, 0, COLOUR_DEFAULT, fixed },
			{ "Heat Gradient Display", basic, 0, COLOUR_GRAD, fixed },
			{ "Life Gradient Display", basic, 0, COLOUR_LIFE, fixed },
			{ "Dynamic Heat Display", basic, DISPLAY_AIRH, COLOUR_HEAT, automatic },
		};
	}();
	return presets;
}

void ApplyRenderPreset(const RenderPreset &preset, RenderSettings &settings)
{
	settings.renderMode = preset.renderMode;
	settings.displayMode = preset.displayMode;
	settings.colourMode = preset.colourMode;
	settings.heatDisplayLimits = preset.heatDisplayLimits;
}
