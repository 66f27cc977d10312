// The layers drawn on the air-cell grid: air colours, the gravity field, walls and the
// gravity zone overlay.
#include "graphics/Renderer.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>
#include <cmath>

namespace
{
	// 255 above the limit, else the value times the factor.
	int AirScale(float value, float limit, float factor)
	{
		// The factor is 255 divided by the limit in the calls here, so the two branches meet: 8 *
		// 31.875 = 255, and a pressure of 4 gives 127. Nothing clamps below zero, so callers pass
		// non-negative values.
		return value > limit ? 255 : int(value * factor);
	}

	// Pressure below zero, in blue.
	int SuctionScale(float pressure, float limit, float factor)
	{
		return pressure < -limit ? 255 : int(pressure * -factor);
	}

	constexpr std::uint32_t White = 0xFFFFFFFF;
	constexpr char32_t StreamlineGlyph = 0xE00D;
}

void Renderer::DrawAir()
{
	std::uint32_t mode = settings.displayMode;
	// Without ambient heat simulation the heat bit stops the whole layer, even if the pressure or
	// velocity bit is set as well.
	if (!(mode & DISPLAY_AIR) || ((mode & DISPLAY_AIRH) && !sim->aheat_enable))
	{
		return;
	}
	bool dim = settings.highlightQuery.has_value();
	for (int row = 0; row < YCELLS; row++)
	{
		for (int column = 0; column < XCELLS; column++)
		{
			float p = sim->pressure[row][column];
			float vx = std::fabs(sim->velocityX[row][column]);
			float vy = std::fabs(sim->velocityY[row][column]);
			int r = 0, g = 0, b = 0;
			// The bits are tested in order, so pressure wins over velocity and velocity over heat;
			// the last branch serves a DISPLAY_AIR bit that is none of these.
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
				// wide reaches 255 at a speed of 24 and narrow at 20. With vx = 12 and vy = 10,
				// red and blue get 127 + 127 = 254 and green 153 + 106 = 259, which the limits
				// below cut to 255.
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
				r = std::min(r, 255);
				g = std::min(g, 255);
				b = std::min(b, 255);
			}
			if (dim)
			{
				r /= 10;
				g /= 10;
				b /= 10;
			}
			Pixel colour = PixelRGB(r, g, b);
			for (int j = 0; j < CELL; j++)
			{
				// Writes through a pointer, relying on the frame storing a row's pixels side by
				// side. Old pixels are replaced, so layers meant to show over the air have to be
				// drawn later.
				std::fill_n(&frame(column * CELL, row * CELL + j), CELL, colour);
			}
		}
	}
}

// Each cell with a noticeable force adds four grey dots, at 0.5, 1, 1.5 and 2 times the force from
// its top left corner, against the sign of the stored force.
void Renderer::DrawGravityField()
{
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
			int grey = int((std::fabs(gx) + std::fabs(gy)) * 20.0f) & 0xFF;
			std::uint32_t colour = RGBA(grey, grey, grey, 255).Pack();
			float x = float(column * CELL);
			float y = float(row * CELL);
			for (int k = 1; k <= 4; k++)
			{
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

// Blends a halo on the eight neighbours only; DrawWalls has already written the centre. The top
// byte is the alpha, 112 for sides and 64 for corners.
void Renderer::BlobWallPixel(Vec2<int> position, std::uint32_t colour)
{
	std::uint32_t rgb = colour & 0xFFFFFF;
	std::uint32_t side = rgb | 112U << 24;
	std::uint32_t corner = rgb | 64U << 24;
	int x = position.x;
	int y = position.y;
	frame.BlendPixel({ x + 1, y }, side);
	frame.BlendPixel({ x - 1, y }, side);
	frame.BlendPixel({ x, y + 1 }, side);
	frame.BlendPixel({ x, y - 1 }, side);
	frame.BlendPixel({ x + 1, y - 1 }, corner);
	frame.BlendPixel({ x - 1, y - 1 }, corner);
	frame.BlendPixel({ x + 1, y + 1 }, corner);
	frame.BlendPixel({ x - 1, y + 1 }, corner);
}

namespace
{
	// The pixels one wall cell draws, row by row: set[i][j] tells whether pixel (column j,
	// row i) of the cell is drawn, colour[i][j] with what.
	struct WallPattern
	{
		bool set[CELL][CELL] = {};
		Pixel colour[CELL][CELL] = {};

		void Put(int i, int j, Pixel value)
		{
			// A separate flag is needed because 0 is a real colour here: the powered EHOLE pattern
			// puts black pixels that must still be drawn.
			set[i][j] = true;
			colour[i][j] = value;
		}
	};

	bool Odd(int v)
	{
		return v & 1;
	}

	constexpr Pixel Grey32 = 0x202020;
	constexpr Pixel Grey128 = 0x808080;
	constexpr Pixel HoleGrey = 0x242424;

	// The opaque pattern of a wall of style 0 to 4; STRM and EHOLE are handled by the caller.
	WallPattern BuildWallPattern(int type, int style, bool powered, Pixel col, Pixel glow)
	{
		WallPattern pattern;
		for (int i = 0; i < CELL; i++)
		{
			for (int j = 0; j < CELL; j++)
			{
				switch (style)
				{
				case 1:
					if ((i == 0 && (j == 0 || j == 2)) || (i == 2 && (j == 1 || j == 3)))
					{
						pattern.Put(i, j, col);
					}
					break;
				case 2:
					if (!Odd(i) && !Odd(j))
					{
						pattern.Put(i, j, col);
					}
					break;
				case 3:
					pattern.Put(i, j, col);
					break;
				// Glow runs one pixel right of the main diagonal, and row 3, column 0 continues
				// the line of the cell to the left, so stripes join across cells.
				case 4:
					if (i == j)
					{
						pattern.Put(i, j, col);
					}
					else if (j == i + 1 || (i == 3 && j == 0))
					{
						pattern.Put(i, j, glow);
					}
					else
					{
						pattern.Put(i, j, Grey32);
					}
					break;
				default:
					// An unpowered EWALL and a powered STASIS look dense, 12 of 16 pixels; in the
					// opposite power state they show just the four odd pixels the dense form
					// leaves out.
					if ((type == WL_EWALL && !powered) || (type == WL_STASIS && powered))
					{
						if (!(Odd(i) && Odd(j)))
						{
							pattern.Put(i, j, col);
						}
					}
					else if (type == WL_EWALL || type == WL_STASIS)
					{
						if (Odd(i) && Odd(j))
						{
							pattern.Put(i, j, col);
						}
					}
					else if (type == WL_WALLELEC)
					{
						pattern.Put(i, j, !Odd(i) && !Odd(j) ? col : Grey128);
					}
					else if (type == WL_EHOLE)
					{
						if (powered)
						{
							pattern.Put(i, j, !Odd(i) && !Odd(j) ? 0 : HoleGrey);
						}
						else if (!Odd(i) && !Odd(j))
						{
							pattern.Put(i, j, HoleGrey);
						}
					}
					break;
				}
			}
		}
		return pattern;
	}

	Pixel Dimmed(const RGB &colour, bool dim)
	{
		return dim ? PixelRGB(colour.red / 10, colour.green / 10, colour.blue / 10) : colour.Pack();
	}
}

void Renderer::DrawWalls()
{
	const auto &wallTypes = SimulationCatalog::Ref().wallTypes;
	bool dim = settings.highlightQuery.has_value();
	bool blob = settings.renderMode & PMODE_BLOB;
	for (int row = 0; row < YCELLS; row++)
	{
		for (int column = 0; column < XCELLS; column++)
		{
			int type = sim->wallMap[row][column];
			if (type < 1 || type >= int(wallTypes.size()))
			{
				continue;
			}
			if (type == WL_STREAM)
			{
				DrawStreamline(column, row);
				continue;
			}
			const WallType &wall = wallTypes[type];
			bool powered = sim->elecMap[row][column] != 0;
			Pixel col = Dimmed(wall.colour, dim);
			Pixel glow = Dimmed(wall.eColour, dim);
			WallPattern pattern = BuildWallPattern(type, wall.drawStyle, powered, col, glow);
			int left = column * CELL;
			int top = row * CELL;
			for (int i = 0; i < CELL; i++)
			{
				for (int j = 0; j < CELL; j++)
				{
					if (pattern.set[i][j])
					{
						frame(left + j, top + i) = pattern.colour[i][j];
					}
				}
			}
			if (blob)
			{
				bool holeLit = type == WL_EHOLE && powered && wall.drawStyle == 0;
				for (int i = 0; i < CELL; i++)
				{
					for (int j = 0; j < CELL; j++)
					{
						if (!pattern.set[i][j])
						{
							continue;
						}
						Vec2<int> position{ left + j, top + i };
						// In style 4 only the diagonal spreads a halo. The other pixels are
						// rewritten in scan order, which removes blends from pixels visited before
						// them, while later diagonal pixels still tint them.
						if (wall.drawStyle == 4 && i != j)
						{
							frame(position.x, position.y) = pattern.colour[i][j];
						}
						else
						{
							BlobWallPixel(position, holeLit ? HoleGrey : pattern.colour[i][j]);
						}
					}
				}
				// The halos have tinted the black dots, so they are restored once the cell is
				// done. Halos of wall cells drawn later, to the right and below, reach only this
				// cell's last row or column.
				if (holeLit)
				{
					for (int i = 0; i < CELL; i += 2)
					{
						for (int j = 0; j < CELL; j += 2)
						{
							frame(left + j, top + i) = 0;
						}
					}
				}
			}
			// Written anew on each call while powered, so RenderFire's fading does not wear the
			// glow away. The scaling turns 255 into 254.
			if (glow && powered)
			{
				fireR[row][column] = std::uint8_t(PixelR(glow) * 255 >> 8);
				fireG[row][column] = std::uint8_t(PixelG(glow) * 255 >> 8);
				fireB[row][column] = std::uint8_t(PixelB(glow) * 255 >> 8);
			}
		}
	}
}

// Traces the air flow from the cell's middle, moving an eighth of the local velocity per step, and
// draws the glyph last, over the trace.
void Renderer::DrawStreamline(int column, int row)
{
	Vec2<int> glyphPosition{ column * CELL, row * CELL - 2 };
	std::uint32_t glyphColour = RGBA(255, 255, 255, 128).Pack();
	float vx = sim->velocityX[row][column] * 0.125f;
	float vy = sim->velocityY[row][column] * 0.125f;
	Vec2<int> start{ column * CELL + 2, row * CELL + 2 };
	// Still air has no path; without this return all 1024 steps would add to the start pixel.
	if (vx == 0.0f && vy == 0.0f)
	{
		frame.BlendChar(glyphPosition, StreamlineGlyph, glyphColour);
		frame.AddPixel(start, White);
		return;
	}
	float x = float(start.x);
	float y = float(start.y);
	Vec2<int> last = start;
	bool moved = false;
	std::uint32_t trace = RGBA(255, 255, 255, 64).Pack();
	for (int step = 0; step < 1024; step++)
	{
		Vec2<int> pixel{ int(x + 0.5f), int(y + 0.5f) };
		if (pixel.x != last.x || pixel.y != last.y)
		{
			last = pixel;
			moved = true;
		}
		// Has to come before the cell lookups below, which index the maps with this pixel.
		if (moved && (pixel.x < 0 || pixel.x >= XRES || pixel.y < 0 || pixel.y >= YRES))
		{
			break;
		}
		frame.AddPixel(pixel, trace);
		if (moved)
		{
			int cellX = pixel.x / CELL;
			int cellY = pixel.y / CELL;
			vx = sim->velocityX[cellY][cellX] * 0.125f;
			vy = sim->velocityY[cellY][cellX] * 0.125f;
			// Another WL_STREAM cell ends the trace only if both its row and its column differ
			// from the start cell's.
			if (cellX != column && cellY != row && sim->wallMap[cellY][cellX] == WL_STREAM)
			{
				break;
			}
		}
		x += vx;
		y += vy;
	}
	frame.BlendChar(glyphPosition, StreamlineGlyph, glyphColour);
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
					// Equal row and column offsets form a diagonal that continues into the next
					// cell down and right.
					frame.BlendPixel({ column * CELL + j, row * CELL + i }, i == j ? diagonal : other);
				}
			}
		}
	}
}
