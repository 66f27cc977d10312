#include "simulation/AirField.h"
#include "common/WorkerPool.h"
#include "simulation/ParticleMath.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
// Rows of air blocks per part of the work spread over the worker pool.
constexpr int rowsPerPart = 8;
static_assert(YCELLS % rowsPerPart == 0);

// The smaller of value and high first, so that a NaN ends as high.
float Clamp(float value, float low, float high)
{
	float capped = value < high ? value : high;
	return capped > low ? capped : low;
}

// visit(y, x) for the two outermost columns of every row, then the two outermost rows of
// every column, so that the corner blocks come twice.
template<typename Visit>
void ForEachEdgeBlock(Visit visit)
{
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x : { 0, 1, XCELLS - 2, XCELLS - 1 })
		{
			visit(y, x);
		}
	}
	for (int x = 0; x < XCELLS; x++)
	{
		for (int y : { 0, 1, YCELLS - 2, YCELLS - 1 })
		{
			visit(y, x);
		}
	}
}

#ifdef __SSE2__
// All ones in the lanes of the four blocks from blocks[0] that are non-zero.
__m128 BlockLanes(const std::uint8_t *blocks)
{
	std::int32_t bytes;
	std::memcpy(&bytes, blocks, sizeof(bytes));
	__m128i zero = _mm_setzero_si128();
	__m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
	return _mm_castsi128_ps(_mm_xor_si128(_mm_cmpeq_epi32(lanes, zero), _mm_set1_epi32(-1)));
}
#endif

// Whether every float of the map is +0.0 (all bits clear).
bool AllBitsClear(const float (&map)[YCELLS][XCELLS])
{
	const float *values = &map[0][0];
	int k = 0;
#ifdef __SSE2__
	for (; k + 16 <= NCELL; k += 16)
	{
		__m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(values + k)),
		                         _mm_loadu_si128(reinterpret_cast<const __m128i *>(values + k + 4)));
		__m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(values + k + 8)),
		                         _mm_loadu_si128(reinterpret_cast<const __m128i *>(values + k + 12)));
		if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(a, b), _mm_setzero_si128())) != 0xFFFF)
		{
			return false;
		}
	}
#endif
	for (; k < NCELL; k++)
	{
		std::uint32_t bits;
		std::memcpy(&bits, values + k, sizeof(bits));
		if (bits)
		{
			return false;
		}
	}
	return true;
}

// Whether any block of the 3 by 6 window around blocks x..x + 3 of row y has one of bits
// set; the window must lie inside the map.
bool BlocksNearFour(const std::uint8_t (&blockMap)[YCELLS][XCELLS], std::uint8_t bits, int y, int x)
{
	std::uint32_t head = 0;
	std::uint16_t tail = 0;
	for (int j = -1; j <= 1; j++)
	{
		std::uint32_t rowHead;
		std::uint16_t rowTail;
		std::memcpy(&rowHead, &blockMap[y + j][x - 1], sizeof(rowHead));
		std::memcpy(&rowTail, &blockMap[y + j][x + 3], sizeof(rowTail));
		head |= rowHead;
		tail |= rowTail;
	}
	return (head & bits * 0x01010101U) || (tail & bits * 0x0101U);
}

using AirMap = float[YCELLS][XCELLS];

// The kernel sums of row y of each of the maps into the same row of its out map, where a
// neighbour outside rows 1..lastRow, columns 1..lastColumn or with (blockMap & blockBits)
// set counts as the block itself. Each sum takes the order of operations of one block
// summed alone, whatever the number of maps.
template<std::size_t N, int lastRow, int lastColumn>
void KernelSumRow(const float (&weights)[3][3], const std::array<const AirMap *, N> &maps,
                  const std::array<AirMap *, N> &outs, const std::uint8_t (&blockMap)[YCELLS][XCELLS],
                  std::uint8_t blockBits, int y)
{
	auto sumAt = [&](const AirMap &map, int x, auto inWindow) {
		float centre = map[y][x];
		float sum = 0.0f;
		for (int j = -1; j <= 1; j++)
		{
			for (int i = -1; i <= 1; i++)
			{
				int sy = y + j, sx = x + i;
				bool open = inWindow(sy, sx) && !(blockMap[sy][sx] & blockBits);
				sum += weights[j + 1][i + 1] * (open ? map[sy][sx] : centre);
			}
		}
		return sum;
	};
	auto checked = [](int sy, int sx) {
		return sy >= 1 && sy <= lastRow && sx >= 1 && sx <= lastColumn;
	};
	auto inside = [](int, int) {
		return true;
	};
	int x = 0;
	// Every neighbour of the blocks from row 2 to lastRow - 1 and column 2 to lastColumn - 1
	// lies in the window.
	if (y >= 2 && y < lastRow)
	{
		for (; x < 2; x++)
		{
			for (std::size_t k = 0; k < N; k++)
			{
				(*outs[k])[y][x] = sumAt(*maps[k], x, checked);
			}
		}
#ifdef __SSE2__
		__m128 weightLanes[3][3];
		for (int j = 0; j < 3; j++)
		{
			for (int i = 0; i < 3; i++)
			{
				weightLanes[j][i] = _mm_set1_ps(weights[j][i]);
			}
		}
		// Four blocks at a time, each lane with the scalar order of operations, so the sums
		// are bit for bit those of the loop below.
		constexpr int vectorEnd = 2 + (lastColumn - 2) / 4 * 4;
		for (; x < vectorEnd; x += 4)
		{
			__m128 sums[N];
			for (__m128 &sum : sums)
			{
				sum = _mm_setzero_ps();
			}
			if (!BlocksNearFour(blockMap, blockBits, y, x))
			{
				// Every neighbour is open: the same products and sums without the masks, row
				// by row and left to right as in the scalar loop.
#pragma GCC unroll 3
				for (int j = 0; j < 3; j++)
				{
#pragma GCC unroll 3
					for (std::size_t k = 0; k < N; k++)
					{
						const float *row = &(*maps[k])[y + j - 1][x - 1];
						sums[k] = _mm_add_ps(sums[k], _mm_mul_ps(weightLanes[j][0], _mm_loadu_ps(row)));
						sums[k] = _mm_add_ps(sums[k], _mm_mul_ps(weightLanes[j][1], _mm_loadu_ps(row + 1)));
						sums[k] = _mm_add_ps(sums[k], _mm_mul_ps(weightLanes[j][2], _mm_loadu_ps(row + 2)));
					}
				}
			}
			else
			{
				__m128 centres[N];
				for (std::size_t k = 0; k < N; k++)
				{
					centres[k] = _mm_loadu_ps(&(*maps[k])[y][x]);
				}
				for (int j = -1; j <= 1; j++)
				{
					for (int i = -1; i <= 1; i++)
					{
						std::int32_t bytes;
						std::memcpy(&bytes, &blockMap[y + j][x + i], sizeof(bytes));
						__m128i zero = _mm_setzero_si128();
						__m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
						__m128i blocked = _mm_and_si128(lanes, _mm_set1_epi32(blockBits));
						__m128 open = _mm_castsi128_ps(_mm_cmpeq_epi32(blocked, zero));
						for (std::size_t k = 0; k < N; k++)
						{
							__m128 value = _mm_loadu_ps(&(*maps[k])[y + j][x + i]);
							__m128 chosen = _mm_or_ps(_mm_and_ps(open, value), _mm_andnot_ps(open, centres[k]));
							sums[k] = _mm_add_ps(sums[k], _mm_mul_ps(weightLanes[j + 1][i + 1], chosen));
						}
					}
				}
			}
			for (std::size_t k = 0; k < N; k++)
			{
				_mm_storeu_ps(&(*outs[k])[y][x], sums[k]);
			}
		}
#endif
		for (; x < lastColumn; x++)
		{
			for (std::size_t k = 0; k < N; k++)
			{
				(*outs[k])[y][x] = sumAt(*maps[k], x, inside);
			}
		}
	}
	for (; x < XCELLS; x++)
	{
		for (std::size_t k = 0; k < N; k++)
		{
			(*outs[k])[y][x] = sumAt(*maps[k], x, checked);
		}
	}
}

// Sources further in than these take part in the bilinear carry (2 <= i <= 149 and
// 2 <= j <= 92 for the truncated source block); tested on the float so that a NaN or
// a huge value never reaches an int conversion.
bool InterpolationRange(float tx, float ty)
{
	return tx >= 2.0f && tx < float(XCELLS - 3) && ty >= 2.0f && ty < float(YCELLS - 3);
}
}

AirField::AirField(Simulation &sim) : sim(sim)
{
	float sum = 0.0f;
	for (int j = -1; j <= 1; j++)
	{
		for (int i = -1; i <= 1; i++)
		{
			kernel[j + 1][i + 1] = std::exp(-2.0f * float(i * i + j * j));
			sum += kernel[j + 1][i + 1];
		}
	}
	float scale = 1.0f / sum;
	for (auto &row : kernel)
	{
		for (float &value : row)
		{
			value *= scale;
		}
	}
	std::memset(airBlockMap, 0, sizeof(airBlockMap));
	std::memset(heatBlockMap, 0, sizeof(heatBlockMap));
	std::memset(nextVelocityX, 0, sizeof(nextVelocityX));
	std::memset(nextVelocityY, 0, sizeof(nextVelocityY));
	std::memset(nextPressure, 0, sizeof(nextPressure));
	std::memset(nextAmbientHeat, 0, sizeof(nextAmbientHeat));
	std::memset(sim.velocityX, 0, sizeof(sim.velocityX));
	std::memset(sim.velocityY, 0, sizeof(sim.velocityY));
	std::memset(sim.pressure, 0, sizeof(sim.pressure));
	std::memset(sim.ambientHeat, 0, sizeof(sim.ambientHeat));
}

void AirField::Clear()
{
	std::memset(sim.pressure, 0, sizeof(sim.pressure));
	std::memset(sim.velocityY, 0, sizeof(sim.velocityY));
	std::memset(sim.velocityX, 0, sizeof(sim.velocityX));
}

void AirField::UpdateAir()
{
	if (airMode == AIR_NOUPDATE || IsStill())
	{
		return;
	}
	DampEdges();
	StopAirAtWalls();
	ApplyDivergence();
	ApplyPressureGradient();
	SmoothAndAdvect();
}

bool AirField::IsStill() const
{
	if (!AllBitsClear(sim.pressure) || !AllBitsClear(sim.velocityX) || !AllBitsClear(sim.velocityY))
	{
		return false;
	}
	const std::uint8_t *walls = &sim.wallMap[0][0];
	const std::uint8_t *end = walls + NCELL;
	for (auto fan = walls; (fan = static_cast<const std::uint8_t *>(std::memchr(fan, WL_FAN, std::size_t(end - fan)))); fan++)
	{
		std::ptrdiff_t k = fan - walls;
		if ((&sim.fanVelocityX[0][0])[k] != 0.0f || (&sim.fanVelocityY[0][0])[k] != 0.0f)
		{
			return false;
		}
	}
	return true;
}

void AirField::DampEdges()
{
	auto &vx = sim.velocityX;
	auto &vy = sim.velocityY;
	auto &p = sim.pressure;
	ForEachEdgeBlock([&](int y, int x) {
		p[y][x] *= 0.8f;
		vx[y][x] *= 0.9f;
		vy[y][x] *= 0.9f;
	});
}

void AirField::StopAirAtWalls()
{
	auto &vx = sim.velocityX;
	auto &vy = sim.velocityY;
	for (int y = 1; y < YCELLS - 1; y++)
	{
		for (int x = 1; x < XCELLS - 1; x++)
		{
			if (airBlockMap[y][x])
			{
				vx[y][x - 1] = 0.0f;
				vx[y][x] = 0.0f;
				vx[y][x + 1] = 0.0f;
				vy[y - 1][x] = 0.0f;
				vy[y][x] = 0.0f;
				vy[y + 1][x] = 0.0f;
			}
		}
	}
}

void AirField::ApplyDivergence()
{
	auto &vx = sim.velocityX;
	auto &vy = sim.velocityY;
	auto &p = sim.pressure;
	for (int y = 1; y < YCELLS - 1; y++)
	{
		int x = 1;
#ifdef __SSE2__
		// Four blocks at a time in the scalar order of operations.
		for (; x + 4 <= XCELLS - 1; x += 4)
		{
			__m128 divergence = _mm_add_ps(_mm_sub_ps(_mm_loadu_ps(&vy[y - 1][x]), _mm_loadu_ps(&vy[y + 1][x])),
			                               _mm_sub_ps(_mm_loadu_ps(&vx[y][x - 1]), _mm_loadu_ps(&vx[y][x + 1])));
			__m128 kept = _mm_mul_ps(_mm_loadu_ps(&p[y][x]), _mm_set1_ps(0.9999f));
			_mm_storeu_ps(&p[y][x], _mm_add_ps(_mm_mul_ps(divergence, _mm_set1_ps(0.15f)), kept));
		}
#endif
		for (; x < XCELLS - 1; x++)
		{
			float divergence = (vy[y - 1][x] - vy[y + 1][x]) + (vx[y][x - 1] - vx[y][x + 1]);
			p[y][x] = divergence * 0.15f + p[y][x] * 0.9999f;
		}
	}
}

void AirField::ApplyPressureGradient()
{
	auto &vx = sim.velocityX;
	auto &vy = sim.velocityY;
	auto &p = sim.pressure;
	for (int y = 1; y < YCELLS - 1; y++)
	{
		int x = 1;
#ifdef __SSE2__
		// Four blocks at a time in the scalar order of operations; a blocked lane ends 0.
		for (; x + 4 <= XCELLS - 1; x += 4)
		{
			__m128 nextX = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&p[y][x - 1]), _mm_loadu_ps(&p[y][x + 1])), _mm_set1_ps(0.2f)),
			                          _mm_mul_ps(_mm_loadu_ps(&vx[y][x]), _mm_set1_ps(0.999f)));
			__m128 nextY = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&p[y - 1][x]), _mm_loadu_ps(&p[y + 1][x])), _mm_set1_ps(0.2f)),
			                          _mm_mul_ps(_mm_loadu_ps(&vy[y][x]), _mm_set1_ps(0.999f)));
			__m128 stopX = _mm_or_ps(_mm_or_ps(BlockLanes(&airBlockMap[y][x - 1]), BlockLanes(&airBlockMap[y][x])),
			                         BlockLanes(&airBlockMap[y][x + 1]));
			__m128 stopY = _mm_or_ps(_mm_or_ps(BlockLanes(&airBlockMap[y - 1][x]), BlockLanes(&airBlockMap[y][x])),
			                         BlockLanes(&airBlockMap[y + 1][x]));
			_mm_storeu_ps(&vx[y][x], _mm_andnot_ps(stopX, nextX));
			_mm_storeu_ps(&vy[y][x], _mm_andnot_ps(stopY, nextY));
		}
#endif
		for (; x < XCELLS - 1; x++)
		{
			vx[y][x] = (p[y][x - 1] - p[y][x + 1]) * 0.2f + vx[y][x] * 0.999f;
			vy[y][x] = (p[y - 1][x] - p[y + 1][x]) * 0.2f + vy[y][x] * 0.999f;
			if (airBlockMap[y][x - 1] || airBlockMap[y][x] || airBlockMap[y][x + 1])
			{
				vx[y][x] = 0.0f;
			}
			if (airBlockMap[y - 1][x] || airBlockMap[y][x] || airBlockMap[y + 1][x])
			{
				vy[y][x] = 0.0f;
			}
		}
	}
}

template<typename Blocked>
void AirField::TraceSource(int x, int y, float dx, float dy, Blocked blocked, float &tx, float &ty)
{
	tx = float(x) - dx * 0.7f;
	ty = float(y) - dy * 0.7f;
	if (!(std::fabs(dx * 0.7f) > 1.0f || std::fabs(dy * 0.7f) > 1.0f))
	{
		return;
	}
	if (!(tx >= 2.0f && tx < float(XCELLS - 2) && ty >= 2.0f && ty < float(YCELLS - 2)))
	{
		return;
	}
	float stepX, stepY;
	int steps;
	if (std::fabs(dx) > std::fabs(dy))
	{
		stepX = dx >= 0.0f ? -1.0f : 1.0f;
		stepY = -dy / std::fabs(dx);
		steps = int(std::fabs(dx * 0.7f));
	}
	else
	{
		stepY = dy >= 0.0f ? -1.0f : 1.0f;
		stepX = -dx / std::fabs(dy);
		steps = int(std::fabs(dy * 0.7f));
	}
	float px = float(x);
	float py = float(y);
	for (int step = 0; step < steps; step++)
	{
		float nx = px + stepX;
		float ny = py + stepY;
		if (blocked(int(ny + 0.5f), int(nx + 0.5f)))
		{
			tx = px;
			ty = py;
			return;
		}
		px = nx;
		py = ny;
	}
}

void AirField::SmoothAndAdvect()
{
	auto &vx = sim.velocityX;
	auto &vy = sim.velocityY;
	auto &p = sim.pressure;
	auto airBlocked = [this](int by, int bx) {
		return airBlockMap[by][bx] != 0;
	};
	float weights[3][3];
	std::memcpy(weights, kernel, sizeof(weights));
	bool keepPressure = airMode != AIR_PRESSUREOFF && airMode != AIR_OFF;
	bool keepVelocity = airMode != AIR_VELOCITYOFF && airMode != AIR_OFF;
	auto advectBlock = [&](int y, int x) {
		float dx = nextVelocityX[y][x], dy = nextVelocityY[y][x], dp = nextPressure[y][x];

		float tx, ty;
		TraceSource(x, y, dx, dy, airBlocked, tx, ty);
		if (!airBlockMap[y][x] && InterpolationRange(tx, ty))
		{
			int i = int(tx), j = int(ty);
			float fx = tx - float(i), fy = ty - float(j);
			float w00 = (1.0f - fx) * (1.0f - fy);
			float w10 = fx * (1.0f - fy);
			float w01 = (1.0f - fx) * fy;
			float w11 = fx * fy;
			dx = dx * 0.7f + 0.3f * (w00 * vx[j][i] + w10 * vx[j][i + 1] + w01 * vx[j + 1][i] + w11 * vx[j + 1][i + 1]);
			dy = dy * 0.7f + 0.3f * (w00 * vy[j][i] + w10 * vy[j][i + 1] + w01 * vy[j + 1][i] + w11 * vy[j + 1][i + 1]);
		}

		if (sim.wallMap[y][x] == WL_FAN)
		{
			dx += sim.fanVelocityX[y][x];
			dy += sim.fanVelocityY[y][x];
		}
		dx = Clamp(dx, -256.0f, 256.0f);
		dy = Clamp(dy, -256.0f, 256.0f);
		dp = Clamp(dp, -256.0f, 256.0f);
		nextVelocityX[y][x] = keepVelocity ? dx : 0.0f;
		nextVelocityY[y][x] = keepVelocity ? dy : 0.0f;
		nextPressure[y][x] = keepPressure ? dp : 0.0f;
	};
	// Rows on the worker pool: each row's blocks read only the maps, which stay as they
	// were until the end, and write only their own cells of the work maps.
	WorkerPool::ForEach(YCELLS / rowsPerPart, [&](int part) {
		for (int y = part * rowsPerPart; y < (part + 1) * rowsPerPart; y++)
		{
			// The work maps take the sums of the row, then each block replaces its own with the
			// result.
			KernelSumRow<3, YCELLS - 2, XCELLS - 2>(weights, { &vx, &vy, &p }, { &nextVelocityX, &nextVelocityY, &nextPressure },
			                                        airBlockMap, 0xFF, y);
			int x = 0;
#ifdef __SSE2__
			for (; x + 4 <= XCELLS; x += 4)
			{
				if (!AdvectFour(y, x, keepVelocity, keepPressure))
				{
					for (int k = 0; k < 4; k++)
					{
						advectBlock(y, x + k);
					}
				}
			}
#endif
			for (; x < XCELLS; x++)
			{
				advectBlock(y, x);
			}
		}
	});
	std::memcpy(vx, nextVelocityX, sizeof(nextVelocityX));
	std::memcpy(vy, nextVelocityY, sizeof(nextVelocityY));
	std::memcpy(p, nextPressure, sizeof(nextPressure));
}

#ifdef __SSE2__
bool AirField::AdvectFour(int y, int x, bool keepVelocity, bool keepPressure)
{
	std::uint32_t blocked;
	std::memcpy(&blocked, &airBlockMap[y][x], sizeof(blocked));
	const std::uint8_t *walls = &sim.wallMap[y][x];
	if (blocked || walls[0] == WL_FAN || walls[1] == WL_FAN || walls[2] == WL_FAN || walls[3] == WL_FAN)
	{
		return false;
	}
	__m128 dx = _mm_loadu_ps(&nextVelocityX[y][x]);
	__m128 dy = _mm_loadu_ps(&nextVelocityY[y][x]);
	__m128 seventenths = _mm_set1_ps(0.7f);
	__m128 one = _mm_set1_ps(1.0f);
	__m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
	__m128 shiftX = _mm_mul_ps(dx, seventenths);
	__m128 shiftY = _mm_mul_ps(dy, seventenths);
	// A lane that would trace its source along a path goes the scalar way.
	__m128 long_ = _mm_or_ps(_mm_cmpgt_ps(_mm_and_ps(shiftX, absMask), one), _mm_cmpgt_ps(_mm_and_ps(shiftY, absMask), one));
	if (_mm_movemask_ps(long_))
	{
		return false;
	}
	__m128 tx = _mm_sub_ps(_mm_setr_ps(float(x), float(x + 1), float(x + 2), float(x + 3)), shiftX);
	__m128 ty = _mm_sub_ps(_mm_set1_ps(float(y)), shiftY);
	__m128 inRange = _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(tx, _mm_set1_ps(2.0f)), _mm_cmplt_ps(tx, _mm_set1_ps(float(XCELLS - 3)))),
	                            _mm_and_ps(_mm_cmpge_ps(ty, _mm_set1_ps(2.0f)), _mm_cmplt_ps(ty, _mm_set1_ps(float(YCELLS - 3)))));
	if (_mm_movemask_ps(inRange) != 0xF)
	{
		return false;
	}
	__m128i ii = _mm_cvttps_epi32(tx);
	__m128i jj = _mm_cvttps_epi32(ty);
	__m128 fx = _mm_sub_ps(tx, _mm_cvtepi32_ps(ii));
	__m128 fy = _mm_sub_ps(ty, _mm_cvtepi32_ps(jj));
	__m128 gx = _mm_sub_ps(one, fx);
	__m128 gy = _mm_sub_ps(one, fy);
	__m128 w00 = _mm_mul_ps(gx, gy);
	__m128 w10 = _mm_mul_ps(fx, gy);
	__m128 w01 = _mm_mul_ps(gx, fy);
	__m128 w11 = _mm_mul_ps(fx, fy);
	alignas(16) std::int32_t is[4], js[4];
	_mm_store_si128(reinterpret_cast<__m128i *>(is), ii);
	_mm_store_si128(reinterpret_cast<__m128i *>(js), jj);
	int offsets[4];
	for (int k = 0; k < 4; k++)
	{
		offsets[k] = js[k] * XCELLS + is[k];
	}
	// The bilinear blend of one map, summed in the scalar order. Each lane's two corner
	// pairs are adjacent floats: two 8-byte loads per lane, then a transpose.
	auto blend = [&](const float (&map)[YCELLS][XCELLS]) {
		const float *base = &map[0][0];
		auto pair = [base](int offset) {
			return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(base + offset)));
		};
		__m128 top01 = _mm_unpacklo_ps(pair(offsets[0]), pair(offsets[1]));
		__m128 top23 = _mm_unpacklo_ps(pair(offsets[2]), pair(offsets[3]));
		__m128 bottom01 = _mm_unpacklo_ps(pair(offsets[0] + XCELLS), pair(offsets[1] + XCELLS));
		__m128 bottom23 = _mm_unpacklo_ps(pair(offsets[2] + XCELLS), pair(offsets[3] + XCELLS));
		__m128 v00 = _mm_movelh_ps(top01, top23);
		__m128 v10 = _mm_movehl_ps(top23, top01);
		__m128 v01 = _mm_movelh_ps(bottom01, bottom23);
		__m128 v11 = _mm_movehl_ps(bottom23, bottom01);
		__m128 sum = _mm_add_ps(_mm_mul_ps(w00, v00), _mm_mul_ps(w10, v10));
		sum = _mm_add_ps(sum, _mm_mul_ps(w01, v01));
		return _mm_add_ps(sum, _mm_mul_ps(w11, v11));
	};
	__m128 threetenths = _mm_set1_ps(0.3f);
	dx = _mm_add_ps(_mm_mul_ps(dx, seventenths), _mm_mul_ps(threetenths, blend(sim.velocityX)));
	dy = _mm_add_ps(_mm_mul_ps(dy, seventenths), _mm_mul_ps(threetenths, blend(sim.velocityY)));
	// min then max: the order of Clamp, so that a NaN ends as the upper bound.
	__m128 low = _mm_set1_ps(-256.0f);
	__m128 high = _mm_set1_ps(256.0f);
	auto clamp = [&](__m128 value) {
		return _mm_max_ps(_mm_min_ps(value, high), low);
	};
	__m128 dp = clamp(_mm_loadu_ps(&nextPressure[y][x]));
	_mm_storeu_ps(&nextVelocityX[y][x], keepVelocity ? clamp(dx) : _mm_setzero_ps());
	_mm_storeu_ps(&nextVelocityY[y][x], keepVelocity ? clamp(dy) : _mm_setzero_ps());
	_mm_storeu_ps(&nextPressure[y][x], keepPressure ? dp : _mm_setzero_ps());
	return true;
}
#endif

void AirField::UpdateHeat()
{
	auto &vx = sim.velocityX;
	auto &vy = sim.velocityY;
	auto &h = sim.ambientHeat;
	ForEachEdgeBlock([&](int y, int x) {
		h[y][x] = ambientAirTemp;
	});

	auto heatBlocked = [this](int by, int bx) {
		return (heatBlockMap[by][bx] & HEAT_BLOCKED) != 0;
	};
	// A local copy that the stores into the maps cannot alias.
	float weights[3][3];
	std::memcpy(weights, kernel, sizeof(weights));
	// The heat sums read only the heat map: rows on the worker pool.
	WorkerPool::ForEach(YCELLS / rowsPerPart, [&](int part) {
		for (int y = part * rowsPerPart; y < (part + 1) * rowsPerPart; y++)
		{
			KernelSumRow<1, YCELLS - 3, XCELLS - 3>(weights, { &h }, { &nextAmbientHeat }, heatBlockMap, HEAT_BLOCKED, y);
		}
	});
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			// The velocity sums read the velocities this pass has already changed.
			float dh = nextAmbientHeat[y][x], dx = 0.0f, dy = 0.0f;
			bool inner = y >= 2 && y <= YCELLS - 4 && x >= 2 && x <= XCELLS - 4;
			for (int j = -1; j <= 1; j++)
			{
				for (int i = -1; i <= 1; i++)
				{
					int sy = y + j, sx = x + i;
					bool inWindow = inner || (sy >= 1 && sy <= YCELLS - 3 && sx >= 1 && sx <= XCELLS - 3);
					if (!inWindow || heatBlocked(sy, sx))
					{
						sy = y;
						sx = x;
					}
					dx += weights[j + 1][i + 1] * vx[sy][sx];
					dy += weights[j + 1][i + 1] * vy[sy][sx];
				}
			}

			float tx, ty;
			TraceSource(x, y, dx, dy, heatBlocked, tx, ty);
			if (!heatBlocked(y, x) && InterpolationRange(tx, ty))
			{
				int i = int(tx), j = int(ty);
				float fx = tx - float(i), fy = ty - float(j);
				auto corner = [&](int cy, int cx) {
					return heatBlocked(cy, cx) ? dh : h[cy][cx];
				};
				float blend = (1.0f - fx) * (1.0f - fy) * corner(j, i) + fx * (1.0f - fy) * corner(j, i + 1) +
				              (1.0f - fx) * fy * corner(j + 1, i) + fx * fy * corner(j + 1, i + 1);
				dh = dh * 0.7f + 0.3f * blend;
			}
			nextAmbientHeat[y][x] = Clamp(dh, MIN_TEMP, MAX_TEMP);

			if (x >= 2 && x <= XCELLS - 3 && y >= 2 && y <= YCELLS - 3)
			{
				Vec2<float> gravity = sim.GravityAt(x * CELL, y * CELL, -1.0f, -1.0f);
				float length = std::sqrt(gravity.x * gravity.x + gravity.y * gravity.y);
				if (length > 10.0f)
				{
					float scale = 10.0f / length;
					gravity.x *= scale;
					gravity.y *= scale;
				}
				float weight = (h[y][x] - ambientAirTemp) * 0.0001f;
				if (weight > 0.01f)
				{
					weight = 0.01f;
				}
				vx[y][x] += weight * gravity.x;
				vy[y][x] += weight * gravity.y;
			}
			vx[y][x] = Clamp(vx[y][x], -256.0f, 256.0f);
			vy[y][x] = Clamp(vy[y][x], -256.0f, 256.0f);
		}
	}
	std::memcpy(h, nextAmbientHeat, sizeof(nextAmbientHeat));
}

void AirField::EstimateBlockMaps()
{
	const auto &elements = SimulationCatalog::Ref().elements;
	for (int i = 0; i <= sim.lastActiveIndex; i++)
	{
		const Particle &part = sim.parts[i];
		int type = part.type;
		if (!type)
		{
			continue;
		}
		int x = CellCoordinate(part.x);
		int y = CellCoordinate(part.y);
		if (!InGrid(x, y))
		{
			continue;
		}
		int bx = x / CELL;
		int by = y / CELL;
		if (type == PT_TTAN)
		{
			airBlockMap[by][bx] = 1;
			heatBlockMap[by][bx] = HEAT_BLOCKED;
			continue;
		}
		int heatConduct = elements[type].HeatConduct;
		bool insulates;
		if (heatConduct == 0)
		{
			insulates = true;
		}
		else if (type == PT_HSWC)
		{
			insulates = part.life != 10;
		}
		else if (type == PT_PIPE || type == PT_PPIP)
		{
			insulates = !(part.tmp & 1);
		}
		else
		{
			insulates = int(sim.rng() % 250U) >= heatConduct;
		}
		if (insulates && !(heatBlockMap[by][bx] & HEAT_BLOCKED))
		{
			heatBlockMap[by][bx]++;
		}
	}
}
