#pragma once
#include "simulation/StructProperty.h"
#include <cstdint>
#include <vector>

// One particle slot: 14 four-byte fields in this fixed order (saves, snapshots and the
// property tables rely on it). A slot whose type is 0 is free; its life then links the
// free list.
struct Particle
{
	int type;
	int life;
	int ctype;
	float x;
	float y;
	float vx;
	float vy;
	float temp;
	int tmp3;
	int tmp4;
	uint32_t flags;
	int tmp;
	int tmp2;
	uint32_t dcolour;

	// The 14 script-visible properties; a row's index is the property's number
	// (FIELD_ constants, CarriesTypeIn bits). The order is not the record order.
	static const std::vector<StructProperty> &GetProperties();
	// Alternative names: pavg0, pavg1 and dcolor.
	static const std::vector<StructPropertyAlias> &GetPropertyAliases();
	// Property indices that may hold an element type in their low 9 bits.
	static const std::vector<int> &PossiblyCarriesType();
};
static_assert(sizeof(Particle) == 14 * 4);

constexpr uint32_t FLAG_STAGNANT = 0x1;
constexpr uint32_t FLAG_SKIPMOVE = 0x2;
// One bit, two meanings on purpose: the movement step reads it as FLAG_MOVABLE only on
// SPNG (a moving sponge keeps its velocity) and PHOT's look reads it as FLAG_PHOTDECO only
// on photons (decoration colours the photon). Saves store the bit itself, so neither name
// may move to a bit of its own.
constexpr uint32_t FLAG_MOVABLE = 0x8;
constexpr uint32_t FLAG_PHOTDECO = 0x8;

// Indices into Particle::GetProperties.
constexpr int FIELD_TYPE = 0;
constexpr int FIELD_LIFE = 1;
constexpr int FIELD_CTYPE = 2;
constexpr int FIELD_X = 3;
constexpr int FIELD_Y = 4;
constexpr int FIELD_VX = 5;
constexpr int FIELD_VY = 6;
constexpr int FIELD_TEMP = 7;
constexpr int FIELD_FLAGS = 8;
constexpr int FIELD_TMP = 9;
constexpr int FIELD_TMP2 = 10;
constexpr int FIELD_TMP3 = 11;
constexpr int FIELD_TMP4 = 12;
constexpr int FIELD_DCOLOUR = 13;
