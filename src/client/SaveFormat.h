// Pieces of the save document shared by the reader and the writer: the binary fields
// found in a document, the type-carrying particle fields and the block map decoders.
#pragma once
#include "simulation/Particle.h"
#include <cstddef>
#include <cstdint>

class GameSave;

// The header: magic, version, cell size, block size, document length.
constexpr size_t saveHeaderSize = 12;
// Largest document the reader accepts.
constexpr uint32_t maxDocumentSize = 209715200;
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

// The wall, fan, air, heat, block-air and gravity maps, in that order.
void ReadBlockMaps(GameSave &save, const SaveBinaryFields &fields);
// The particles and their soap links. majorVersion selects the conversions of older saves.
void ReadParticles(GameSave &save, const SaveBinaryFields &fields, int majorVersion);
