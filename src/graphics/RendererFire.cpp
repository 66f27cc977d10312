// The layers that keep or move light across frames: the fire layer, the persistent fade and
// gravity lensing.
#include "graphics/Renderer.h"
#include "simulation/Simulation.h"
#include <cmath>

// Builds the alpha table RenderFire draws with, so it has to run first. Each of the 16 pixel
// positions adds at most 1 to an entry, so the sum stays within 16, and 16 * 15.9375 = 255 caps
// the alpha.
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
					// Both indices run from 0 to CELL + 6, which FireSpriteSize has to cover.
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
		// The cell weighs 8 and its eight neighbours 1 each, over 16: an even area at 100 goes to
		// 96, a lone 100 to 46. Neighbours past the edge count as 0 while the divisor stays 16.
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
	// Returning here also skips the diffusion, so the maps are not faded while no fire mode is on.
	if (!(settings.renderMode & FIREMODE))
	{
		return;
	}
	bool halve = settings.highlightQuery.has_value();
	for (int row = 0; row < YCELLS; row++)
	{
		for (int column = 0; column < XCELLS; column++)
		{
			int r = fireR[row][column];
			int g = fireG[row][column];
			int b = fireB[row][column];
			if (r || g || b)
			{
				std::uint32_t rgb = PixelRGB(r, g, b);
				for (int dy = 0; dy < FireSpriteSize; dy++)
				{
					for (int dx = 0; dx < FireSpriteSize; dx++)
					{
						int alpha = fireAlpha[dy][dx];
						if (halve)
						{
							alpha /= 2;
						}
						frame.AddPixel({ column * CELL - 4 + dx, row * CELL - 4 + dy }, rgb | std::uint32_t(alpha) << 24);
					}
				}
			}
			// Runs after the cell is drawn, so the sprite shows the value from before this fade.
			DiffuseFireCell(fireR, row, column);
			DiffuseFireCell(fireG, row, column);
			DiffuseFireCell(fireB, row, column);
		}
	}
}

void Renderer::FadePersistentFrame()
{
	const Pixel *source = frame.Data();
	Pixel *target = persistentFrame.Data();
	for (int k = 0; k < RendererFrame::Width * RendererFrame::Height; k++)
	{
		Pixel pixel = source[k];
		int r = PixelR(pixel);
		int g = PixelG(pixel);
		int b = PixelB(pixel);
		target[k] = PixelRGB(r ? r - 1 : 0, g ? g - 1 : 0, b ? b - 1 : 0);
	}
}

// Reads warpFrame and writes frame, so warpFrame has to hold the picture beforehand. With gx = 8 a
// pixel takes red from 6, green from 7 and blue from 8 pixels to the left; if one source lies
// outside the world, the pixel keeps its old value.
void Renderer::GravityLensing()
{
	auto inWorld = [](int x, int y) {
		return x >= 0 && x < XRES && y >= 0 && y < YRES;
	};
	for (int y = 0; y < YRES; y++)
	{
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
	}
}
