// The menu icons of the wall tools, painted from the wall type's colours and draw style.
#include "graphics/renderer/Renderer.h"
#include "graphics/VideoBuffer.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>

namespace
{
	constexpr char32_t EraseGlyph = 0xE06C;
	constexpr char32_t StreamlineGlyph = 0xE00D;
	constexpr char32_t StreamlineArrowGlyph = 0xE06D;
	constexpr std::uint32_t EraseRed = 0xFFFF0000;

	// One step of the cycling colour of the erase-all icon.
	struct ColourCycle
	{
		int value;
		int direction;

		// The direction turns after a bound is passed, so the returned value can lie beyond it:
		// from 100 rising, the steps go 115, 130 and so on to 205, then back down to 10 before
		// rising again. The caller clamps the result.
		int Step()
		{
			value += 15 * direction;
			if (value > 200)
			{
				direction = -1;
			}
			if (value < 15)
			{
				direction = 1;
			}
			return value;
		}
	};

	bool StylePixel(int style, int x, int y)
	{
		switch (style)
		{
		case 1:
			// Draws on even rows, shifted by one column on every other of them: columns 0 and 2 of
			// row 0, columns 1 and 3 of row 2, as style 1 does on the walls themselves.
			return y % 2 == 0 && x % 2 == (y / 2) % 2;
		case 2:
			return x % 2 == 0 && y % 2 == 0;
		case 3:
			return true;
		default:
			// Style 0 paints nothing here; the switch on the wall type fills in such icons.
			return false;
		}
	}
}

// Gives the caller a new picture to own, or null when wallType is outside the table. The general
// style is painted first, then some types paint over it.
std::unique_ptr<VideoBuffer> Renderer::WallIcon(int wallType, Vec2<int> size)
{
	const auto &wallTypes = SimulationCatalog::Ref().wallTypes;
	if (wallType < 0 || wallType >= int(wallTypes.size()))
	{
		return nullptr;
	}
	const WallType &wall = wallTypes[wallType];
	auto icon = std::make_unique<VideoBuffer>(size);
	int width = icon->Size().x;
	int height = icon->Size().y;
	Pixel col = wall.colour.Pack();
	Pixel glow = wall.eColour.Pack();
	Pixel *pixels = icon->Data();
	auto put = [&](int x, int y, Pixel value) {
		pixels[y * width + x] = value;
	};
	for (int y = 0; y < height; y++)
	{
		for (int x = 0; x < width; x++)
		{
			if (wall.drawStyle == 4)
			{
				// The remainder of a negative number is negative in C++, hence the second one: x
				// 0, y 1 gives -1, then 3, a grey pixel. This matches the stripes of style 4
				// walls.
				int k = ((x - y) % 4 + 4) % 4;
				put(x, y, k == 0 ? col : k == 1 ? glow : PixelRGB(32, 32, 32));
			}
			else if (StylePixel(wall.drawStyle, x, y))
			{
				put(x, y, col);
			}
		}
	}
	// Splits the icon along a slanted line. With equal true, the left part gets the pixels whose x
	// and y are both odd and the right part all the others; false swaps the two. For WL_EWALL and
	// WL_STASIS this shows the unpowered pattern on the left and the powered one on the right.
	auto diagonalSplit = [&](bool equal) {
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				if (((x < y + width / 4) == ((x & y & 1) == 1)) == equal)
				{
					put(x, y, col);
				}
			}
		}
	};
	switch (wallType)
	{
	case WL_ERASE:
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				if (x >= width / 2 || StylePixel(1, x, y))
				{
					put(x, y, col);
				}
			}
		}
		icon->BlendChar({ width / 2 - 4, height / 2 - 2 }, EraseGlyph, EraseRed);
		break;
	case WL_WALLELEC:
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				put(x, y, x % 2 == 0 && y % 2 == 0 ? col : PixelRGB(128, 128, 128));
			}
		}
		break;
	case WL_EWALL:
		diagonalSplit(false);
		break;
	case WL_EHOLE:
	case WL_STASIS:
		diagonalSplit(true);
		break;
	case WL_STREAM:
		icon->DrawRect({ 0, 0, width, height }, PixelRGB(160, 160, 160));
		icon->AddChar({ 4, 2 }, StreamlineGlyph, 0xFFFFFFFF);
		icon->AddChar({ 8, 2 }, StreamlineArrowGlyph, 0xFFFFFFFF);
		break;
	case WL_ERASEALL:
	{
		ColourCycle red{ 100, 1 };
		ColourCycle green{ 150, -1 };
		ColourCycle blue{ 50, -1 };
		for (int x = 0; x < width; x++)
		{
			// The cycle can exceed 200, and red is held to 150, so its peaks are flattened more
			// than those of green and blue.
			int r = std::clamp(red.Step(), 0, 150);
			int g = std::clamp(green.Step(), 0, 200);
			int b = std::clamp(blue.Step(), 0, 200);
			icon->DrawLine({ x, 0 }, { x, height - 1 }, PixelRGB(r, g, b));
		}
		icon->BlendChar({ width / 2 - 10, height / 2 - 2 }, EraseGlyph, EraseRed);
		icon->BlendChar({ width / 2 + 1, height / 2 - 2 }, EraseGlyph, EraseRed);
		break;
	}
	default:
		break;
	}
	return icon;
}
