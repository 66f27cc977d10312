// What the renderer draws and how: the render, display and colour mode words with their bit
// values, the highlight query and the settings record the game keeps and copies into a
// renderer before each draw.
#pragma once
#include "common/Rect.h"
#include "common/Vec2.h"
#include "simulation/ElementDefs.h"
#include "simulation/StructProperty.h"
#include <cstdint>
#include <optional>

// Render mode bits beyond the pixel-mode, option and fire bits of ElementDefs.h.
constexpr std::uint32_t EFFECT = 0xFF000000;
constexpr std::uint32_t EFFECT_GRAVIN = 0x01000000;
constexpr std::uint32_t EFFECT_GRAVOUT = 0x02000000;
constexpr std::uint32_t EFFECT_LINES = 0x04000000;
constexpr std::uint32_t EFFECT_DBGLINES = 0x08000000;

// Render mode words of the usual combinations.
constexpr std::uint32_t RENDER_EFFE = 0xFF00F270;
constexpr std::uint32_t RENDER_FIRE = 0x0003F380;
constexpr std::uint32_t RENDER_GLOW = 0x0000F388;
constexpr std::uint32_t RENDER_BLUR = 0x0000F384;
constexpr std::uint32_t RENDER_BLOB = 0x0000F382;
constexpr std::uint32_t RENDER_BASC = 0x0400F381;
constexpr std::uint32_t RENDER_NONE = 0x0000F201;
// Every effect and fire bit, every option, and flat, spark, flare, long flare, add, blend
// and stick figures.
constexpr std::uint32_t RENDER_DEFAULT = 0xFF07F3F1;

constexpr std::uint32_t DISPLAY_AIRC = 0x01;
constexpr std::uint32_t DISPLAY_AIRP = 0x02;
constexpr std::uint32_t DISPLAY_AIRV = 0x04;
constexpr std::uint32_t DISPLAY_AIRH = 0x08;
constexpr std::uint32_t DISPLAY_AIR = 0x0F;
constexpr std::uint32_t DISPLAY_WARP = 0x10;
// The previous frame fades instead of being cleared.
constexpr std::uint32_t DISPLAY_PERS = 0x20;
// Offered to scripts; no layer reads it.
constexpr std::uint32_t DISPLAY_EFFE = 0x40;

// Meant one at a time.
constexpr std::uint32_t COLOUR_DEFAULT = 0;
constexpr std::uint32_t COLOUR_HEAT = 1;
constexpr std::uint32_t COLOUR_LIFE = 2;
constexpr std::uint32_t COLOUR_GRAD = 4;
constexpr std::uint32_t COLOUR_BASC = 8;

// Particles whose property equals the value are shown in red, all others dimmed. The value
// must be of the kind the property needs (int for the type and integer properties,
// unsigned, float); another pairing throws std::bad_variant_access out of the particle pass.
// On the type property (offset 0) the value is type | ctype << 9, a ctype of 0 matching any.
struct HighlightQuery
{
	StructProperty property;
	PropertyValue value;
};

// A heat display limit: a fixed temperature in kelvin, or automatic when empty (taken from
// the temperatures inside the automatic area).
using HeatDisplayLimit = std::optional<float>;

struct HeatDisplayLimits
{
	HeatDisplayLimit minimum = 0.0f;
	HeatDisplayLimit maximum = 9999.0f;

	bool operator==(const HeatDisplayLimits &) const = default;
};

struct RenderSettings
{
	std::uint32_t renderMode = RENDER_DEFAULT;
	std::uint32_t displayMode = 0;
	std::uint32_t colourMode = COLOUR_DEFAULT;
	std::optional<HighlightQuery> highlightQuery;
	// Marks the gravity zones while a gravity wall tool is in hand.
	bool gravityZonesShown = false;
	bool gravityFieldEnabled = false;
	// 0 hidden, 1 shown, 2 only nearly opaque, nearly black decorations, as pure black.
	int decorationLevel = 1;
	// Needed for the debug lines between paired particles.
	bool debugMode = false;
	// The world cell under the mouse.
	Vec2<int> mousePosition{ 0, 0 };
	// 0 no grid, else a line every 4 x gridSize pixels.
	int gridSize = 0;
	// Kept for scripts; the fire sprite is always built for size 1.
	float fireSize = 1.0f;
	HeatDisplayLimits heatDisplayLimits;
	// The part of the world whose temperatures feed an automatic limit.
	Rect heatDisplayAutoArea{ 0, 0, XRES, YRES };
};
