// The body of the older save formats ("fuC" and "PSv"): plain byte sections after a
// bzip2 stream, read apart from their header so that the body alone can be tested.
#pragma once
#include <cstddef>

class GameSave;

// The newest program version whose saves use the older layout.
constexpr int maxLegacyVersion = 97;

// What the body's layout depends on, taken from the header.
struct LegacyHeader
{
	// The program version that wrote the save, 0 to maxLegacyVersion.
	int version = 0;
	// "PSv" rather than "fuC": two-byte temperatures from version 42.
	bool psv = false;
	// Cleared by an option byte of 2 or more in versions 34 to 43.
	bool storesTemperatures = true;
	// In blocks, at most 153 by 96 (larger ones are refused as "Save too large").
	int width = 0;
	int height = 0;
};

// Sizes the save to the header's blocks and reads the decompressed body into it: walls,
// fans, particles with their fields and signs, converted to today's meaning. Throws
// ParseException when a section runs past the body. The element numbers are left as the
// file's version numbered them.
void ReadLegacyBody(GameSave &save, const LegacyHeader &header, const unsigned char *body, size_t size);
