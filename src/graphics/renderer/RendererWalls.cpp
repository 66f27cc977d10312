// Walls on the air-cell grid: their patterns by draw style, blob softening, streamlines and
// the glow of powered walls.
#include "graphics/renderer/Renderer.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"

namespace
{
	constexpr std::uint32_t White = 0xFFFFFFFF;
	constexpr char32_t StreamlineGlyph = 0xE00D;
}

// Wraps the whole frame in a band so that the band-based BlendNeighbours can serve here. The pixel
// at position itself is not touched, just the eight around it.
void Renderer::BlobWallPixel(Vec2<int> position, std::uint32_t colour)
{
	RendererFrameBand whole(frame, 0, RendererFrame::Height);
	BlendNeighbours(whole, position, colour, 112, 64);
}

// The top byte of colour is dropped and replaced by the given alpha: 0x242424 with a sideAlpha of
// 112 blends as 0x70242424. Both alphas must stay within 0 to 255, as higher bits are lost in the
// shift.
void Renderer::BlendNeighbours(RendererFrameBand &target, Vec2<int> position, std::uint32_t colour, int sideAlpha, int cornerAlpha)
{
	std::uint32_t rgb = colour & 0xFFFFFF;
	std::uint32_t side = rgb | std::uint32_t(sideAlpha) << 24;
	std::uint32_t corner = rgb | std::uint32_t(cornerAlpha) << 24;
	int x = position.x;
	int y = position.y;
	target.BlendPixel({ x + 1, y }, side);
	target.BlendPixel({ x - 1, y }, side);
	target.BlendPixel({ x, y + 1 }, side);
	target.BlendPixel({ x, y - 1 }, side);
	target.BlendPixel({ x + 1, y - 1 }, corner);
	target.BlendPixel({ x - 1, y - 1 }, corner);
	target.BlendPixel({ x + 1, y + 1 }, corner);
	target.BlendPixel({ x - 1, y + 1 }, corner);
}

namespace
{
	// The pixels one wall cell draws, row by row: set[i][j] tells whether pixel (column j,
	// row i) of the cell is drawn, colour[i][j] with what.
	struct WallPattern
	{
		// A separate flag is needed because 0 is a real colour here: a powered WL_EHOLE puts black
		// pixels, which must not be taken for undrawn ones.
		bool set[CELL][CELL] = {};
		Pixel colour[CELL][CELL] = {};

		void Put(int i, int j, Pixel value)
		{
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
				case 4:
					// Diagonal stripes: the main diagonal in col, the one to its right in glow.
					// The pixel at row 3, column 0 continues the glow stripe from the cell to the
					// left, so that stripes run on across cells of side 4.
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
					// The two types are opposites: WL_EWALL is dense without power and sparse with
					// it, WL_STASIS the reverse. Dense leaves out the pixels whose row and column
					// are both odd, sparse draws just those.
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
						// Powered, the pattern covers the whole cell, black on even rows and
						// columns and grey elsewhere; unpowered, just the even ones are drawn, in
						// grey.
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
			// Skips cells without a wall, and keeps a type beyond the table from indexing past its
			// end.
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
			// The halos go over the opaque pixels and spill into the neighbouring cells. Cells to
			// the right and below are drawn later, so their opaque pixels cover that spill.
			if (blob)
			{
				// The black pixels of a powered hole would give black halos, so grey is used for
				// all of them. Those halos tint the black pixels in turn, which is why they are
				// set back to 0 afterwards.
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
						// Just the main diagonal gets halos in style 4. Writing the other pixels
						// again removes the tint of diagonal pixels already handled; halos of
						// later ones stay on top.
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
			// A glow colour of 0 means no glow. The values replace what the fire arrays held for
			// this cell, and the scaling turns a channel of 255 into 254 and one of 100 into 99.
			if (glow && powered)
			{
				fireR[row][column] = std::uint8_t(PixelR(glow) * 255 >> 8);
				fireG[row][column] = std::uint8_t(PixelG(glow) * 255 >> 8);
				fireB[row][column] = std::uint8_t(PixelB(glow) * 255 >> 8);
			}
		}
	}
}

// Follows the air from the middle of the cell, an eighth of the local velocity per step, for at
// most 1024 steps. The trace is added at each step, so slow air that stays on one pixel for
// several steps brightens it more.
void Renderer::DrawStreamline(int column, int row)
{
	Vec2<int> glyphPosition{ column * CELL, row * CELL - 2 };
	std::uint32_t glyphColour = RGBA(255, 255, 255, 128).Pack();
	float vx = sim->velocityX[row][column] * 0.125f;
	float vy = sim->velocityY[row][column] * 0.125f;
	Vec2<int> start{ column * CELL + 2, row * CELL + 2 };
	// Without this exit, still air would add the trace to the starting pixel 1024 times.
	if (vx == 0.0f && vy == 0.0f)
	{
		frame.BlendChar(glyphPosition, StreamlineGlyph, glyphColour);
		frame.AddPixel(start, White);
		return;
	}
	float x = float(start.x);
	float y = float(start.y);
	Vec2<int> last = start;
	// Until the trace leaves its first pixel it keeps the starting velocity, and the checks for
	// the frame's edge and for other stream walls are not made.
	bool moved = false;
	std::uint32_t trace = RGBA(255, 255, 255, 64).Pack();
	for (int step = 0; step < 1024; step++)
	{
		// The cast truncates towards zero, so an x of -1.2 still gives pixel 0; the trace counts
		// as outside from -1.5 down.
		Vec2<int> pixel{ int(x + 0.5f), int(y + 0.5f) };
		if (pixel.x != last.x || pixel.y != last.y)
		{
			last = pixel;
			moved = true;
		}
		// Must come before the cell lookup below, which would otherwise index outside the grid.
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
			// Ends at another stream wall that differs in both column and row. From column 10, row
			// 5, a stream wall at column 14, row 6 stops the trace, while one at column 14, row 5
			// does not.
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

