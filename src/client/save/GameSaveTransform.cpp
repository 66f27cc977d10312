// Turning, mirroring and nudging a save that is being placed.
#include "client/save/GameSave.h"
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
#include <vector>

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

	// A plane of the new size, fill where no old block lands.
	template<class Item>
	void CarryPlane(Plane<Item> &plane, Vec2<int> newSize, Item fill, const std::vector<int64_t> &targets)
	{
		Plane<Item> carried(newSize.x, newSize.y, fill);
		for (size_t i = 0; i < targets.size(); i++)
		{
			if (targets[i] >= 0)
			{
				carried.items[size_t(targets[i])] = plane.items[i];
			}
		}
		plane = std::move(carried);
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

	// Where each old block lands, as an index into the new planes; -1 when it falls outside.
	std::vector<int64_t> targets(size_t(bw) * size_t(bh), -1);
	Rect newArea = newSize.OriginRect();
	for (int y = 0; y < bh; y++)
	{
		for (int x = 0; x < bw; x++)
		{
			Vec2<int> to = matrix * Vec2<int>{ x, y } + Vec2<int>{ bx, by };
			if (newArea.Contains(to))
			{
				targets[size_t(y) * size_t(bw) + size_t(x)] = int64_t(to.y) * newSize.x + to.x;
			}
		}
	}
	// Only fan walls carry a fan velocity, and it turns with the save.
	Plane<float> newFanVelocityX(newSize.x, newSize.y, 0.0f);
	Plane<float> newFanVelocityY(newSize.x, newSize.y, 0.0f);
	for (size_t i = 0; i < targets.size(); i++)
	{
		if (targets[i] >= 0 && wallMap.items[i] == WL_FAN)
		{
			float fx = fanVelocityX.items[i];
			float fy = fanVelocityY.items[i];
			newFanVelocityX.items[size_t(targets[i])] = fb * fy + fa * fx;
			newFanVelocityY.items[size_t(targets[i])] = fd * fy + fc * fx;
		}
	}
	fanVelocityX = std::move(newFanVelocityX);
	fanVelocityY = std::move(newFanVelocityY);
	// Air and gravity vectors keep their directions.
	CarryPlane(wallMap, newSize, (unsigned char)0, targets);
	CarryPlane(pressure, newSize, 0.0f, targets);
	CarryPlane(velocityX, newSize, 0.0f, targets);
	CarryPlane(velocityY, newSize, 0.0f, targets);
	CarryPlane(ambientHeat, newSize, 0.0f, targets);
	CarryPlane(blockAir, newSize, (unsigned char)0, targets);
	CarryPlane(blockAirHeat, newSize, (unsigned char)0, targets);
	CarryPlane(gravityMass, newSize, 0.0f, targets);
	CarryPlane(gravityMask, newSize, 0xFFFFFFFFu, targets);
	CarryPlane(gravityForceX, newSize, 0.0f, targets);
	CarryPlane(gravityForceY, newSize, 0.0f, targets);
	blockSize = newSize;
}
