// The process-wide description of the kinds of things in a world: the live element
// records, the graphics cache, walls, menu sections, the movement table and the custom
// life types, with the render lock that keeps renderers and script edits apart.
#pragma once
#include "common/ExplicitSingleton.h"
#include "common/RGB.h"
#include "common/String.h"
#include "common/Vec2.h"
#include "simulation/Element.h"
#include "simulation/LifeRules.h"
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

class VideoBuffer;

constexpr int CANMOVE_BOUNCE = 0;
constexpr int CANMOVE_SWAP = 1;
constexpr int CANMOVE_ENTER = 2;
constexpr int CANMOVE_BUILTIN = 3;

// Wall type numbers as the wall map stores them; 0 is also "no wall".
constexpr int WL_ERASE = 0;
constexpr int WL_WALLELEC = 1;
constexpr int WL_EWALL = 2;
constexpr int WL_DETECT = 3;
constexpr int WL_STREAM = 4;
constexpr int WL_FAN = 5;
constexpr int WL_ALLOWLIQUID = 6;
constexpr int WL_DESTROYALL = 7;
constexpr int WL_WALL = 8;
constexpr int WL_ALLOWAIR = 9;
constexpr int WL_ALLOWPOWDER = 10;
constexpr int WL_ALLOWALLELEC = 11;
constexpr int WL_EHOLE = 12;
constexpr int WL_ALLOWGAS = 13;
constexpr int WL_GRAV = 14;
constexpr int WL_ALLOWENERGY = 15;
constexpr int WL_BLOCKAIR = 16;
constexpr int WL_ERASEALL = 17;
constexpr int WL_STASIS = 18;
constexpr int UI_WALLCOUNT = 19;

using WallIconFunc = std::unique_ptr<VideoBuffer> (*)(int wallType, Vec2<int> size);

struct WallType
{
	RGB colour;
	// The colour while the wall is powered.
	RGB eColour;
	// 0 to 4: how the renderer and the icon paint the wall.
	int drawStyle;
	// Makes the wall's menu icon; the renderer provides it.
	WallIconFunc textureGen;
	String name;
	ByteString identifier;
	String description;
};

struct MenuSection
{
	// A character of the built-in icon font.
	char32_t icon;
	String name;
	// Scripts read and change it.
	int visible;
};

// The nine outputs of a Graphics call, kept per type when they depend only on the type.
struct GraphicsCacheEntry
{
	int isReady;
	int pixelMode;
	int colA;
	int colR;
	int colG;
	int colB;
	int fireA;
	int fireR;
	int fireG;
	int fireB;
};

class SimulationCatalog : public ExplicitSingleton<SimulationCatalog>
{
public:
	std::array<Element, PT_NUM> elements;
	std::array<GraphicsCacheEntry, PT_NUM> graphicsCache;
	std::vector<WallType> wallTypes;
	std::vector<MenuSection> menuSections;
	// [moving type][type on the destination cell]: one of the CANMOVE_ values.
	std::uint8_t canMove[PT_NUM][PT_NUM];

private:
	// Exclusive while a frame is drawn or element records change, shared for previews.
	mutable std::shared_mutex renderLock;
	// Sorted by rule number.
	std::vector<CustomGol> customGol;

public:
	SimulationCatalog();

	// Recomputes canMove from the current element records.
	void InitCanMove();

	// The custom type with the rule number, by binary search; none when there is none.
	std::optional<CustomGol> GetCustomGol(int rule) const;
	const std::vector<CustomGol> &GetCustomGolList() const
	{
		return customGol;
	}
	// Sorts the list by rule number and makes it the catalog's.
	void SetCustomGol(std::vector<CustomGol> newCustomGol);

	// The name shown for a type; for LIFE the ctype selects the life type.
	String ElementResolve(int type, int ctype) const;
	// A particle's name with what it contains (molten types, pipe contents).
	String BasicParticleInfo(const Particle &sample) const;
	// The type a name stands for (any case), -1 when none; C4 and C5 are accepted too.
	int GetParticleType(ByteString type) const;

	std::unique_lock<std::shared_mutex> LockRenderExclusive() const
	{
		return std::unique_lock(renderLock);
	}

	std::shared_lock<std::shared_mutex> LockRenderShared() const
	{
		return std::shared_lock(renderLock);
	}
};
