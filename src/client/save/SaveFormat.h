// Pieces of the save document shared by the reader and the writer: the binary fields of a
// document, the type-carrying particle fields, and the encoders and decoders of the fields.
#pragma once
#include "client/save/SaveVersion.h"
#include "simulation/Particle.h"
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

class GameSave;

// The header: magic, version, cell size, block size, document length.
constexpr size_t saveHeaderSize = 12;
// Largest document the reader accepts.
constexpr uint32_t maxDocumentSize = 209715200;
// Largest save or stamp the reader accepts: the header and a bzip2 stream of the largest
// document (bzip2 grows data it cannot compress by at most 1% and 600 bytes).
constexpr uint64_t maxSaveFileBytes = saveHeaderSize + maxDocumentSize + maxDocumentSize / 100 + 600;
constexpr int maxSaveBlocksX = 153;
constexpr int maxSaveBlocksY = 96;

// A binary of the document read in place: its bytes and their count. data is null when
// the field is absent.
struct SaveBinaryField
{
	const unsigned char *data = nullptr;
	size_t length = 0;
};

struct SaveBinaryFields
{
	SaveBinaryField parts;
	SaveBinaryField partsPos;
	SaveBinaryField wallMap;
	SaveBinaryField pressMap;
	SaveBinaryField vxMap;
	SaveBinaryField vyMap;
	SaveBinaryField ambientMap;
	SaveBinaryField blockAir;
	SaveBinaryField gravity;
	SaveBinaryField fanMap;
	SaveBinaryField soapLinks;
};

// SOAP particles mark their links in ctype: the forward link is in tmp, the backward one
// in tmp2.
constexpr int soapLinkForward = 2;
constexpr int soapLinkBackward = 4;

// The field of one of Particle::PossiblyCarriesType (an element's CarriesTypeIn bit n
// says property n holds a type).
int &TypeCarryingField(Particle &part, int property);

// The block maps of a save as the document stores them.
struct SaveBlockMaps
{
	std::vector<unsigned char> walls;
	std::vector<unsigned char> fans;
	std::vector<unsigned char> pressure;
	std::vector<unsigned char> velocityX;
	std::vector<unsigned char> velocityY;
	std::vector<unsigned char> ambientHeat;
	std::vector<unsigned char> blockAir;
	std::vector<unsigned char> gravity;
	bool hasWalls = false;
};

// The particle fields of a save as the document stores them, with the types they use.
struct SaveParticleData
{
	std::vector<unsigned char> parts;
	std::vector<unsigned char> partsPos;
	std::vector<unsigned char> soapLinks;
	std::set<int> paletteTypes;
	int written = 0;
	bool hasSoap = false;
};

// Both raise minimumVersion by the rules of what they encode.
SaveBlockMaps EncodeBlockMaps(const GameSave &save, SaveVersion &minimumVersion);
SaveParticleData EncodeParticles(const GameSave &save, SaveVersion &minimumVersion);

// Rewrites a particle read from a save of an older major version into today's meaning.
void ConvertOlderParticle(Particle &part, int majorVersion);
// The part of that rewrite that saves of the older layout share with the current one:
// photons, embers, filters, quartz, vines, conveyors, pipes and switches of versions
// before 93.
void ConvertOlderParticleCommon(Particle &part, int majorVersion);

// The wall, fan, air, heat, block-air and gravity maps, in that order.
void ReadBlockMaps(GameSave &save, const SaveBinaryFields &fields);
// The particles and their soap links. majorVersion selects the conversions of older saves.
void ReadParticles(GameSave &save, const SaveBinaryFields &fields, int majorVersion);
