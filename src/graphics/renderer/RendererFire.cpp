// The layers that keep or move light across frames: the fire layer, the persistent fade and
// gravity lensing.
#include "graphics/renderer/Renderer.h"
#include "common/WorkerPool.h"
#include <algorithm>
#include "simulation/Simulation.h"
#include <cmath>
#include <cstring>

void Renderer::BuildFireSprite()
{
	settings.fireSize = 1.0f;
	// A Gaussian of one air cell, smeared over the 4 by 4 pixels of the cell.
	float sum[FireSpriteSize][FireSpriteSize] = {};
	for (int c0 = 0; c0 < CELL; c0++)
	{
		for (int r0 = 0; r0 < CELL; r0++)
		{
			for (int j = -4; j < 4; j++)
			{
				for (int k = -4; k < 4; k++)
				{
					sum[r0 + k + 4][c0 + j + 4] += std::exp(-0.1f * float(k * k + j * j));
				}
			}
		}
	}
	for (int y = 0; y < FireSpriteSize; y++)
	{
		for (int x = 0; x < FireSpriteSize; x++)
		{
			fireAlpha[y][x] = int(sum[y][x] * 15.9375f);
		}
	}
}

namespace
{
	// Spreads a value to its neighbours and fades it. The cells above and to the left
	// already hold their new values: the map is updated in place.
	void DiffuseFireCell(std::uint8_t (&map)[YCELLS][XCELLS], int row, int column)
	{
		int sum = 8 * map[row][column];
		for (int dy = -1; dy <= 1; dy++)
		{
			int y = row + dy;
			if (y < 0 || y >= YCELLS)
			{
				continue;
			}
			for (int dx = -1; dx <= 1; dx++)
			{
				int x = column + dx;
				if ((dx || dy) && x >= 0 && x < XCELLS)
				{
					sum += map[y][x];
				}
			}
		}
		int spread = sum / 16;
		map[row][column] = std::uint8_t(spread >= 5 ? spread - 4 : 0);
	}
}

void Renderer::RenderFire()
{
	if (!(settings.renderMode & FIREMODE))
	{
		return;
	}
	// A lit cell is painted from its value before the spreading, so the painting reads the
	// maps as they are and is done first, in bands of cell rows on the worker pool; each
	// band paints its pixel rows' share of every lit cell in cell order. The spreading then
	// runs for each of the three maps on its own: it reads the cells above and to the left
	// as already spread, so each map is spread in order, but the maps do not meet.
	bool lit[YCELLS];
	bool anyLit = false;
	for (int row = 0; row < YCELLS; row++)
	{
		lit[row] = RowLit(row);
		anyLit = anyLit || lit[row];
	}
	// Dark maps paint nothing and stay dark: the pool is not woken for them.
	if (!anyLit)
	{
		return;
	}
	// Halved while highlighting; an alpha of 0 adds nothing and is skipped.
	std::uint32_t alphaBits[FireSpriteSize][FireSpriteSize];
	bool halve = settings.highlightQuery.has_value();
	for (int dy = 0; dy < FireSpriteSize; dy++)
	{
		for (int dx = 0; dx < FireSpriteSize; dx++)
		{
			alphaBits[dy][dx] = std::uint32_t(halve ? fireAlpha[dy][dx] / 2 : fireAlpha[dy][dx]) << 24;
		}
	}
	constexpr int cellRowsPerBand = BandRows / CELL;
	WorkerPool::ForEach(BandCount, [&](int band) {
		int top = band * BandRows;
		int bottom = std::min(RendererFrame::Height, top + BandRows);
		RendererFrameBand target(frame, top, bottom);
		// The band's own copy: pixel stores could otherwise change the shared one as far as
		// the compiler knows, so that it would read it again for every pixel.
		std::uint32_t alpha[FireSpriteSize][FireSpriteSize];
		std::memcpy(alpha, alphaBits, sizeof(alpha));
		// Sprites reach one cell row beyond their own on either side.
		int firstRow = std::max(0, band * cellRowsPerBand - 1);
		int lastRow = std::min(YCELLS - 1, (band + 1) * cellRowsPerBand);
		for (int row = firstRow; row <= lastRow; row++)
		{
			if (!lit[row])
			{
				continue;
			}
			for (int column = 0; column < XCELLS; column++)
			{
				int r = fireR[row][column];
				int g = fireG[row][column];
				int b = fireB[row][column];
				if (!(r || g || b))
				{
					continue;
				}
				std::uint32_t rgb = PixelRGB(r, g, b);
				int left = column * CELL - 4;
				int spriteTop = row * CELL - 4;
				int firstLine = std::max(0, top - spriteTop);
				int endLine = std::min(FireSpriteSize, bottom - spriteTop);
				// Sprites inside the frame's columns need no test per pixel.
				bool inside = left >= 0 && left + FireSpriteSize <= RendererFrame::Width;
				for (int dy = firstLine; dy < endLine; dy++)
				{
					for (int dx = 0; dx < FireSpriteSize; dx++)
					{
						if (!alpha[dy][dx])
						{
							continue;
						}
						// Marked: the compiler otherwise takes it for the rare case and builds
						// it small, with a division for every channel.
						if (inside) [[likely]]
						{
							target.AddInside(left + dx, spriteTop + dy, rgb | alpha[dy][dx]);
						}
						else
						{
							target.AddPixel({ left + dx, spriteTop + dy }, rgb | alpha[dy][dx]);
						}
					}
				}
			}
		}
	});
	std::uint8_t (*maps[3])[YCELLS][XCELLS] = { &fireR, &fireG, &fireB };
	WorkerPool::ForEach(3, [&](int k) {
		DiffuseFireMap(*maps[k]);
	});
}

void Renderer::DiffuseFireMap(std::uint8_t (&map)[YCELLS][XCELLS])
{
	// A row stays dark (and needs no work) while it and both its neighbours are.
	auto rowLit = [&map](int row) {
		for (int column = 0; column < XCELLS; column++)
		{
			if (map[row][column])
			{
				return true;
			}
		}
		return false;
	};
	bool lit[YCELLS];
	for (int row = 0; row < YCELLS; row++)
	{
		lit[row] = rowLit(row);
	}
	for (int row = 0; row < YCELLS; row++)
	{
		if (!lit[row] && (row == 0 || !lit[row - 1]) && (row == YCELLS - 1 || !lit[row + 1]))
		{
			continue;
		}
		for (int column = 0; column < XCELLS; column++)
		{
			DiffuseFireCell(map, row, column);
		}
		lit[row] = rowLit(row);
	}
}

bool Renderer::RowLit(int row) const
{
	for (int column = 0; column < XCELLS; column++)
	{
		if (fireR[row][column] | fireG[row][column] | fireB[row][column])
		{
			return true;
		}
	}
	return false;
}

void Renderer::FadePersistentFrame()
{
	const Pixel *source = frame.Data();
	Pixel *target = persistentFrame.Data();
	WorkerPool::ForEach(BandCount, [&](int band) {
		int first = band * BandRows * RendererFrame::Width;
		int end = std::min(RendererFrame::Height, (band + 1) * BandRows) * RendererFrame::Width;
		for (int k = first; k < end; k++)
		{
			// Each channel that is not 0 loses 1: bit 7 of (c | ((c & 0x7F) + 0x7F)) is set
			// exactly when c is not 0, for the three channels at once.
			Pixel channels = source[k] & 0xFFFFFF;
			Pixel notZero = ((channels | ((channels & 0x7F7F7F) + 0x7F7F7F)) >> 7) & 0x010101;
			target[k] = channels - notZero;
		}
	});
}

void Renderer::GravityLensing()
{
	auto inWorld = [](int x, int y) {
		return x >= 0 && x < XRES && y >= 0 && y < YRES;
	};
	WorkerPool::ForEach(YRES, [&](int y) {
		for (int x = 0; x < XRES; x++)
		{
			float gx = sim->gravityOutput.forceX[y / CELL][x / CELL];
			float gy = sim->gravityOutput.forceY[y / CELL][x / CELL];
			auto source = [&](float bend) {
				return Vec2<int>(int(float(x) - gx * bend + 0.5f), int(float(y) - gy * bend + 0.5f));
			};
			Vec2<int> red = source(0.75f);
			Vec2<int> green = source(0.875f);
			Vec2<int> blue = source(1.0f);
			if (inWorld(red.x, red.y) && inWorld(green.x, green.y) && inWorld(blue.x, blue.y))
			{
				frame(x, y) = PixelRGB(
					PixelR(warpFrame(red.x, red.y)),
					PixelG(warpFrame(green.x, green.y)),
					PixelB(warpFrame(blue.x, blue.y)));
			}
		}
	});
}
