// The layers drawn on the air-cell grid besides walls: air colours, the gravity field and
// the gravity zone overlay.
#include "graphics/renderer/Renderer.h"
#include "common/WorkerPool.h"
#include "simulation/Simulation.h"
#include <algorithm>
#include <cmath>

namespace
{
	// 255 above the limit, else the value times the factor.
	int AirScale(float value, float limit, float factor)
	{
		// The factor is 255 / limit at the call sites, so the scale reaches full brightness at the
		// limit: 4 with limit 8 and factor 31.875 gives 127.
		return value > limit ? 255 : int(value * factor);
	}

	// Pressure below zero, in blue.
	int SuctionScale(float pressure, float limit, float factor)
	{
		return pressure < -limit ? 255 : int(pressure * -factor);
	}
}

// Overwrites the world's pixels cell by cell, so it must follow Clear, which also sets the heat
// range used here; any layer drawn earlier would be lost.
void Renderer::DrawAir()
{
	std::uint32_t mode = settings.displayMode;
	// Ambient heat is shown only while it is simulated; otherwise the picture stays as Clear left
	// it.
	if (!(mode & DISPLAY_AIR) || ((mode & DISPLAY_AIRH) && !sim->aheat_enable))
	{
		return;
	}
	bool dim = settings.highlightQuery.has_value();
	// Each cell fills its own pixels: rows of cells on the worker pool.
	WorkerPool::ForEach(YCELLS, [&](int row) {
		for (int column = 0; column < XCELLS; column++)
		{
			float p = sim->pressure[row][column];
			float vx = std::fabs(sim->velocityX[row][column]);
			float vy = std::fabs(sim->velocityY[row][column]);
			int r = 0, g = 0, b = 0;
			if (mode & DISPLAY_AIRP)
			{
				if (p > 0.0f)
				{
					r = AirScale(p, 8.0f, 31.875f);
				}
				else
				{
					b = SuctionScale(p, 8.0f, 31.875f);
				}
			}
			else if (mode & DISPLAY_AIRV)
			{
				// Speeds are absolute, so direction is not shown: red is horizontal, blue
				// vertical, and green pressure above zero.
				r = AirScale(vx, 8.0f, 31.875f);
				g = p < 0.0f ? 0 : AirScale(p, 8.0f, 31.875f);
				b = AirScale(vy, 8.0f, 31.875f);
			}
			else if (mode & DISPLAY_AIRH)
			{
				Pixel heat = HeatColour(sim->ambientHeat[row][column], heatMin, heatMax);
				r = PixelR(heat);
				g = PixelG(heat);
				b = PixelB(heat);
			}
			else
			{
				auto wide = [](float v) { return AirScale(v, 24.0f, 10.625f); };
				auto narrow = [](float v) { return AirScale(v, 20.0f, 12.75f); };
				r = wide(vx) + narrow(vy);
				g = narrow(vx) + wide(vy);
				b = wide(vx) + narrow(vy);
				if (p > 0.0f)
				{
					r += AirScale(p, 16.0f, 15.9375f);
				}
				else
				{
					b += SuctionScale(p, 16.0f, 15.9375f);
				}
				// A channel can sum three terms of up to 255 each, so it is capped before packing.
				r = std::min(r, 255);
				g = std::min(g, 255);
				b = std::min(b, 255);
			}
			if (dim)
			{
				// Highlighting dims the air to a tenth, so 255 becomes 25 and matching particles
				// stand out.
				r /= 10;
				g /= 10;
				b /= 10;
			}
			Pixel colour = PixelRGB(r, g, b);
			for (int j = 0; j < CELL; j++)
			{
				std::fill_n(&frame(column * CELL, row * CELL + j), CELL, colour);
			}
		}
	});
}

void Renderer::DrawGravityField()
{
	// Runs on one thread, unlike DrawAir: the points leave their own cell, so cells may add to the
	// same pixel.
	for (int row = 0; row < YCELLS; row++)
	{
		for (int column = 0; column < XCELLS; column++)
		{
			float gx = sim->gravityOutput.forceX[row][column];
			float gy = sim->gravityOutput.forceY[row][column];
			if (std::fabs(gx) <= 0.001f && std::fabs(gy) <= 0.001f)
			{
				continue;
			}
			// The mask wraps the grey: forces totalling 13 give 260, which becomes 4.
			int grey = int((std::fabs(gx) + std::fabs(gy)) * 20.0f) & 0xFF;
			std::uint32_t colour = RGBA(grey, grey, grey, 255).Pack();
			float x = float(column * CELL);
			float y = float(row * CELL);
			for (int k = 1; k <= 4; k++)
			{
				// Four points trail from the cell's top left corner against the force, half of it
				// apart: a gx of 4 puts them 2, 4, 6 and 8 pixels left.
				x -= gx / 2.0f;
				y -= gy / 2.0f;
				if (x >= 0.0f && x < float(RendererFrame::Width) && y >= 0.0f && y < float(RendererFrame::Height))
				{
					frame.AddPixel({ int(x + 0.5f), int(y + 0.5f) }, colour);
				}
			}
		}
	}
}

void Renderer::DrawCellOverlay()
{
	std::uint32_t diagonal = RGBA(255, 200, 0, 120).Pack();
	std::uint32_t other = RGBA(32, 32, 32, 120).Pack();
	for (int row = 0; row < YCELLS; row++)
	{
		for (int column = 0; column < XCELLS; column++)
		{
			if (!sim->gravityInput.mask[row][column])
			{
				continue;
			}
			for (int i = 0; i < CELL; i++)
			{
				for (int j = 0; j < CELL; j++)
				{
					// Blended at alpha 120, so the picture below shows through; each masked cell
					// gets a yellow diagonal from its top left.
					frame.BlendPixel({ column * CELL + j, row * CELL + i }, i == j ? diagonal : other);
				}
			}
		}
	}
}
