#pragma once
#include <cstdint>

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
};
static_assert(sizeof(Particle) == 14 * 4);

constexpr uint32_t FLAG_STAGNANT = 0x1;
constexpr uint32_t FLAG_SKIPMOVE = 0x2;
constexpr uint32_t FLAG_MOVABLE = 0x8;
constexpr uint32_t FLAG_PHOTDECO = 0x8;
