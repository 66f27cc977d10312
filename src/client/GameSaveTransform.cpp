// Turning, mirroring and nudging a save that is being placed.
#include "client/GameSave.h"
#include "common/Rect.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/SimulationConfig.h"
#include "simulation/elements/PIPE.h"
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace
{
	// Moves a coordinate that lies within 0.001 of a pixel edge (a half) off it, so that
	// mirroring cannot round it into the neighbouring pixel.
	void KeepOffPixelEdge(float &value)
	{
		float distance = value - (std::floor(value) + 0.5f);
		if (std::fabs(distance) < 0.001f)
		{
			value += distance < 0.0f ? -0.001f : 0.001f;
		}
	}

	void KeepOffExactHalf(float &value)
	{
		if (value - std::floor(value) == 0.5f)
		{
			value += 0.001f;
		}
	}

	// A pipe direction field: three bits at shift, used when flag is set.
	int RemapPipeDirection(int tmp, int flag, int shift, const std::array<int, 8> &remap)
	{
		if (!(tmp & flag))
		{
			return tmp;
		}
		int index = (tmp >> shift) & 7;
		return (tmp & ~(7 << shift)) | (remap[index] << shift);
	}
}

void GameSave::Transform(Mat2<int> matrix, Vec2<int> nudge)
{
	assert((Vec2{ CELL, CELL }.OriginRect().Contains(nudge)));
	auto [a, b, c, d] = matrix;

	// Only a symmetry of the square maps every neighbour onto a neighbour: this also
	// bounds every product below.
	std::array<int, 8> remap{};
	for (int i = 0; i < 8; i++)
	{
		auto it = std::find(Element_PIPE_offsets.begin(), Element_PIPE_offsets.end(), matrix * Element_PIPE_offsets[i]);
		assert(it != Element_PIPE_offsets.end());
		remap[i] = int(it - Element_PIPE_offsets.begin());
	}

	int bw = blockSize.x;
	int bh = blockSize.y;
	int width = bw * CELL;
	int height = bh * CELL;
	int tx = std::max(0, -(a * (width - 1) + b * (height - 1))) + nudge.x;
	int ty = std::max(0, -(c * (width - 1) + d * (height - 1))) + nudge.y;
	int bx = std::max(0, -(a * (bw - 1) + b * (bh - 1)));
	int by = std::max(0, -(c * (bw - 1) + d * (bh - 1)));
	Vec2<int> newSize{
		std::clamp(std::abs(a * bw + b * bh) + (nudge.x ? 1 : 0), 0, XCELLS),
		std::clamp(std::abs(c * bw + d * bh) + (nudge.y ? 1 : 0), 0, YCELLS),
	};
	int newWidth = newSize.x * CELL;
	int newHeight = newSize.y * CELL;

	for (auto &sign : signs)
	{
		// A crafted save may place a sign anywhere: 64 bits cannot overflow here.
		int64_t x = int64_t(a) * sign.x + int64_t(b) * sign.y + tx;
		int64_t y = int64_t(c) * sign.x + int64_t(d) * sign.y + ty;
		if (x >= 0 && x < newWidth && y >= 0 && y < newHeight)
		{
			sign.x = int(x);
			sign.y = int(y);
		}
		else
		{
			sign.text.clear();
		}
	}

	float fa = float(a);
	float fb = float(b);
	float fc = float(c);
	float fd = float(d);
	int count = std::clamp(particleCount, 0, int(particles.size()));
	for (int i = 0; i < count; i++)
	{
		auto &part = particles[i];
		if (!part.type)
		{
			continue;
		}
		KeepOffPixelEdge(part.x);
		KeepOffPixelEdge(part.y);
		KeepOffExactHalf(part.x);
		KeepOffExactHalf(part.y);
		float x = (fb * part.y + fa * part.x) + float(tx);
		float y = float(ty) + (fd * part.y + fc * part.x);
		// Compared as floats: a position that is not finite or lies far out never becomes
		// an int (which it could not be); it fails the test and the particle is dropped.
		float pixelX = std::floor(x + 0.5f);
		float pixelY = std::floor(y + 0.5f);
		if (!(pixelX >= 0.0f && pixelX < float(newWidth) && pixelY >= 0.0f && pixelY < float(newHeight)))
		{
			part.type = 0;
			continue;
		}
		part.x = x;
		part.y = y;
		float vx = part.vx;
		float vy = part.vy;
		part.vx = fb * vy + fa * vx;
		part.vy = fd * vy + fc * vx;
		if (part.type == PT_PIPE || part.type == PT_PPIP)
		{
			part.tmp = RemapPipeDirection(part.tmp, 0x200, 10, remap);
			part.tmp = RemapPipeDirection(part.tmp, 0x2000, 14, remap);
		}
	}

	Plane<unsigned char> newWallMap(newSize.x, newSize.y, 0);
	Plane<float> newFanVelocityX(newSize.x, newSize.y, 0.0f);
	Plane<float> newFanVelocityY(newSize.x, newSize.y, 0.0f);
	Plane<float> newPressure(newSize.x, newSize.y, 0.0f);
	Plane<float> newVelocityX(newSize.x, newSize.y, 0.0f);
	Plane<float> newVelocityY(newSize.x, newSize.y, 0.0f);
	Plane<float> newAmbientHeat(newSize.x, newSize.y, 0.0f);
	Plane<unsigned char> newBlockAir(newSize.x, newSize.y, 0);
	Plane<unsigned char> newBlockAirHeat(newSize.x, newSize.y, 0);
	Plane<float> newGravityMass(newSize.x, newSize.y, 0.0f);
	Plane<uint32_t> newGravityMask(newSize.x, newSize.y, 0xFFFFFFFF);
	Plane<float> newGravityForceX(newSize.x, newSize.y, 0.0f);
	Plane<float> newGravityForceY(newSize.x, newSize.y, 0.0f);
	Rect newArea = newSize.OriginRect();
	for (int y = 0; y < bh; y++)
	{
		for (int x = 0; x < bw; x++)
		{
			Vec2<int> to = matrix * Vec2<int>{ x, y } + Vec2<int>{ bx, by };
			if (!newArea.Contains(to))
			{
				continue;
			}
			if (auto wall = wallMap(x, y))
			{
				newWallMap(to.x, to.y) = wall;
				if (wall == WL_FAN)
				{
					float fx = fanVelocityX(x, y);
					float fy = fanVelocityY(x, y);
					newFanVelocityX(to.x, to.y) = fb * fy + fa * fx;
					newFanVelocityY(to.x, to.y) = fd * fy + fc * fx;
				}
			}
			// Air and gravity vectors keep their directions.
			newPressure(to.x, to.y) = pressure(x, y);
			newVelocityX(to.x, to.y) = velocityX(x, y);
			newVelocityY(to.x, to.y) = velocityY(x, y);
			newAmbientHeat(to.x, to.y) = ambientHeat(x, y);
			newBlockAir(to.x, to.y) = blockAir(x, y);
			newBlockAirHeat(to.x, to.y) = blockAirHeat(x, y);
			newGravityMass(to.x, to.y) = gravityMass(x, y);
			newGravityMask(to.x, to.y) = gravityMask(x, y);
			newGravityForceX(to.x, to.y) = gravityForceX(x, y);
			newGravityForceY(to.x, to.y) = gravityForceY(x, y);
		}
	}
	wallMap = std::move(newWallMap);
	fanVelocityX = std::move(newFanVelocityX);
	fanVelocityY = std::move(newFanVelocityY);
	pressure = std::move(newPressure);
	velocityX = std::move(newVelocityX);
	velocityY = std::move(newVelocityY);
	ambientHeat = std::move(newAmbientHeat);
	blockAir = std::move(newBlockAir);
	blockAirHeat = std::move(newBlockAirHeat);
	gravityMass = std::move(newGravityMass);
	gravityMask = std::move(newGravityMask);
	gravityForceX = std::move(newGravityForceX);
	gravityForceY = std::move(newGravityForceY);
	blockSize = newSize;
}
