// The in-memory form of a save or stamp: a rectangle of the world in blocks of 4 by 4
// pixels with its particles, block maps, signs, stickman data, settings, palette and
// authorship, and the entry points of the binary format.
#pragma once
#include "client/save/Plane.h"
#include "client/save/SaveExceptions.h"
#include "client/save/SaveVersion.h"
#include "common/Mat2.h"
#include "common/String.h"
#include "common/Vec2.h"
#include "common/ZeroPagesAllocator.h"
#include "simulation/Particle.h"
#include "simulation/Sign.h"
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <utility>
#include <vector>
#include <json/json.h>

class BsonBuilder;

struct PaletteItem
{
	ByteString identifier;
	// The type number the identifier had where the save was written.
	int id;

	bool operator==(const PaletteItem &) const = default;
};

// What a read save uses that this program lacks.
struct MissingElements
{
	// Identifier of each unknown element the palette named -> its saved type number.
	std::map<ByteString, int> identifiers;
	// Saved type numbers that found no element.
	std::set<int> ids;
};

struct StkmData
{
	bool rocketBoots1 = false;
	bool rocketBoots2 = false;
	bool fan1 = false;
	bool fan2 = false;
	// Fighter slots 0 to 99.
	std::vector<unsigned int> rocketBootsFigh;
	std::vector<unsigned int> fanFigh;

	bool HasData() const;
};

class GameSave
{
public:
	// Size of the rectangle in blocks.
	Vec2<int> blockSize = { 0, 0 };
	bool fromNewerVersion = false;
	SaveVersion version{};
	bool hasPressure = false;
	bool hasAmbientHeat = false;
	bool hasBlockAirMaps = false;
	bool hasGravity = false;
	bool ensureDeterminism = false;
	bool hasRngState = false;
	std::pair<uint64_t, uint64_t> rngState = { 0, 0 };
	uint64_t frameCount = 0;

	// Used entries at the start of particles.
	int particleCount = 0;
	// Always MAX_PARTS entries; positions in pixels relative to the top left corner. The
	// unused zero entries take no memory, nor do they in a copy.
	std::vector<Particle, ZeroPagesAllocator<Particle>> particles;

	Plane<unsigned char> wallMap;
	Plane<float> fanVelocityX;
	Plane<float> fanVelocityY;
	Plane<float> pressure;
	Plane<float> velocityX;
	Plane<float> velocityY;
	// Kelvin.
	Plane<float> ambientHeat;
	Plane<unsigned char> blockAir;
	Plane<unsigned char> blockAirHeat;
	Plane<float> gravityMass;
	Plane<uint32_t> gravityMask;
	Plane<float> gravityForceX;
	Plane<float> gravityForceY;

	bool waterEEnabled = false;
	bool legacyEnable = false;
	bool gravityEnable = false;
	bool aheatEnable = false;
	bool paused = false;
	// 3 is custom gravity.
	int gravityMode = 0;
	float customGravityX = 0.0f;
	float customGravityY = 0.0f;
	int airMode = 0;
	// Kelvin.
	float ambientAirTemp = 295.15f;
	int edgeMode = 0;

	MissingElements missingElements;
	// Positions in pixels relative to the rectangle; at most MAX_SIGNS in a read save.
	std::vector<Sign> signs;
	StkmData stkm;
	std::vector<PaletteItem> palette;
	Json::Value authors;
	// Low bits that hold the element type in the type-carrying fields of this save.
	int pmapbits = 8;

	explicit GameSave(Vec2<int> newBlockSize);
	// Parses a whole save or stamp; a ParseException is printed on standard output and
	// rethrown.
	explicit GameSave(std::span<const char> data);

	// Resets particleCount, the particles and every plane to the new size; the gravity
	// mask reads 0xFFFFFFFF everywhere, every other plane 0.
	void SetSize(Vec2<int> newBlockSize);

	// The complete save, and whether its minimum version is above the latest release.
	// Empty bytes (and false) when writing failed; the failure is printed on standard output.
	std::pair<bool, std::vector<char>> Serialise() const;

	// Recognises the format and reads it, then translates the element numbers.
	void Read(std::span<const char> data);
	void ReadCurrentFormat(std::span<const char> data);
	// The older formats, "fuC" and "PSv".
	void ReadLegacy(std::span<const char> data);
	// Throws BuildException; out of memory propagates as std::bad_alloc.
	std::pair<bool, std::vector<char>> WriteCurrentFormat() const;
	// Fills the builder with the finished document and gives its minimum version; throws
	// as WriteCurrentFormat. The encoded planes and particles it copies in are gone once it
	// returns, before the document is compressed.
	SaveVersion BuildDocument(BsonBuilder &builder) const;

	// Renames the identifiers of older saves in the palette.
	void ReplacePaletteIdentifiers();
	// Translates the saved element numbers into this program's through the palette.
	void RemapElementIds();

	// Turns and mirrors the save in place with one of the eight symmetries of the square
	// (entries -1, 0 and 1, one non-zero entry per row and column) and shifts its particles
	// and signs by nudge pixels (each 0 to 3; a non-zero component widens the area by one
	// block). The area moves back to non-negative coordinates and is cut to the world's
	// size; particles that land outside become type 0 (particleCount stays), signs outside
	// keep their place with an empty text, blocks outside are dropped. Pipe directions turn
	// with the matrix. Another matrix or nudge fails an assertion.
	void Transform(Mat2<int> matrix, Vec2<int> nudge);
};
