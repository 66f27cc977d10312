#include "simulation/AirField.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <cmath>
#include <cstring>
#include <initializer_list>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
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
	if (airMode == AIR_NOUPDATE)
	{
		return;
	}
	DampEdges();
	StopAirAtWalls();
	ApplyDivergence();
	ApplyPressureGradient();
	SmoothAndAdvect();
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
		for (int x = 1; x < XCELLS - 1; x++)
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
		for (int x = 1; x < XCELLS - 1; x++)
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

void AirField::KernelSums(const float (&map)[YCELLS][XCELLS], float (&out)[YCELLS][XCELLS],
                          const std::uint8_t (&blockMap)[YCELLS][XCELLS], std::uint8_t blockBits, int lastRow,
                          int lastColumn) const
{
	float weights[3][3];
	std::memcpy(weights, kernel, sizeof(weights));
	auto sumAt = [&](int y, int x, auto inWindow) {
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
	auto checked = [lastRow, lastColumn](int sy, int sx) {
		return sy >= 1 && sy <= lastRow && sx >= 1 && sx <= lastColumn;
	};
	auto inside = [](int, int) {
		return true;
	};
	for (int y = 0; y < YCELLS; y++)
	{
		int x = 0;
		// Every neighbour of the blocks from row 2 to lastRow - 1 and column 2 to
		// lastColumn - 1 lies in the window.
		if (y >= 2 && y < lastRow)
		{
			for (; x < 2; x++)
			{
				out[y][x] = sumAt(y, x, checked);
			}
#ifdef __SSE2__
			// Four blocks at a time, each lane with the scalar order of operations, so the
			// sums are bit for bit those of the loop below.
			for (; x + 4 <= lastColumn; x += 4)
			{
				__m128 centre = _mm_loadu_ps(&map[y][x]);
				__m128 sum = _mm_setzero_ps();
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
						__m128 value = _mm_loadu_ps(&map[y + j][x + i]);
						__m128 chosen = _mm_or_ps(_mm_and_ps(open, value), _mm_andnot_ps(open, centre));
						sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(weights[j + 1][i + 1]), chosen));
					}
				}
				_mm_storeu_ps(&out[y][x], sum);
			}
#endif
			for (; x < lastColumn; x++)
			{
				out[y][x] = sumAt(y, x, inside);
			}
		}
		for (; x < XCELLS; x++)
		{
			out[y][x] = sumAt(y, x, checked);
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
	// The work maps hold the sums until each block replaces its own with the result.
	KernelSums(vx, nextVelocityX, airBlockMap, 0xFF, YCELLS - 2, XCELLS - 2);
	KernelSums(vy, nextVelocityY, airBlockMap, 0xFF, YCELLS - 2, XCELLS - 2);
	KernelSums(p, nextPressure, airBlockMap, 0xFF, YCELLS - 2, XCELLS - 2);
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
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
			switch (airMode)
			{
			case AIR_PRESSUREOFF:
				dp = 0.0f;
				break;
			case AIR_VELOCITYOFF:
				dx = 0.0f;
				dy = 0.0f;
				break;
			case AIR_OFF:
				dx = 0.0f;
				dy = 0.0f;
				dp = 0.0f;
				break;
			default:
				break;
			}
			nextVelocityX[y][x] = dx;
			nextVelocityY[y][x] = dy;
			nextPressure[y][x] = dp;
		}
	}
	std::memcpy(vx, nextVelocityX, sizeof(nextVelocityX));
	std::memcpy(vy, nextVelocityY, sizeof(nextVelocityY));
	std::memcpy(p, nextPressure, sizeof(nextPressure));
}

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
	KernelSums(h, nextAmbientHeat, heatBlockMap, HEAT_BLOCKED, YCELLS - 3, XCELLS - 3);
	// A local copy that the stores into the maps cannot alias.
	float weights[3][3];
	std::memcpy(weights, kernel, sizeof(weights));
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
		int bx = int(part.x + 0.5f) / CELL;
		int by = int(part.y + 0.5f) / CELL;
		if (bx < 0 || by < 0 || bx >= XCELLS || by >= YCELLS)
		{
			continue;
		}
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
