// Stick figures: the head particle's look drawn as a figure from its stickman record.
#include "graphics/renderer/Renderer.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"

namespace
{
	// Fills digits (a leading minus sign for negatives) into the buffer, without allocating.
	int FormatLife(int life, char (&digits)[12])
	{
		// Negating after the cast to unsigned keeps the lowest int correct, where -life would
		// overflow.
		unsigned int magnitude = life < 0 ? 0U - unsigned(life) : unsigned(life);
		char reversed[12];
		int count = 0;
		// A do loop, so that 0 still gives one digit. The digits come out lowest first, so 120 is
		// stored as 0, 2, 1 and turned round below. No terminator is written: the caller must use
		// the returned length.
		do
		{
			reversed[count++] = char('0' + magnitude % 10);
			magnitude /= 10;
		} while (magnitude);
		int length = 0;
		if (life < 0)
		{
			digits[length++] = '-';
		}
		while (count)
		{
			digits[length++] = reversed[--count];
		}
		return length;
	}
}

void Renderer::DrawStickmanFigure(RendererFrameBand &target, const Particle &part, const ParticleLook &look, const Stickman &figure)
{
	int nx = look.nx;
	int ny = look.ny;
	Vec2<int> mouse = settings.mousePosition;
	// The comparisons are strict: the life is shown while the pointer is at most 2 pixels from the
	// head's centre on both axes.
	if (mouse.x - 3 < nx && nx < mouse.x + 3 && mouse.y - 3 < ny && ny < mouse.y + 3)
	{
		int offset = part.life >= 100 ? -8 : part.life >= 10 ? -10 : -12;
		char digits[12];
		int length = FormatLife(part.life, digits);
		Vec2<int> pen{ mouse.x + offset, mouse.y - 12 };
		for (int k = 0; k < length; k++)
		{
			pen.x += target.BlendChar(pen, std::uint32_t(digits[k]), 0xFFFFFFFF);
		}
	}

	std::uint32_t head;
	std::uint32_t legs;
	// A highlight match wins over the heat view, which wins over the figure's own colours.
	if (look.matched)
	{
		head = legs = PixelRGB(25, 0, 0);
	}
	else if (settings.colourMode == COLOUR_HEAT)
	{
		head = legs = PixelRGB(look.colr, look.colg, look.colb);
	}
	else
	{
		const auto &elements = SimulationCatalog::Ref().elements;
		// The range test also guards the table index below; a fan or an element outside 1 to
		// PT_NUM - 1 gets the fixed light blue.
		if (figure.fan || figure.element < 1 || figure.element >= PT_NUM)
		{
			head = PixelRGB(128, 128, 255);
		}
		else
		{
			head = elements[figure.element].Colour.Pack();
		}
		legs = part.type == PT_STKM2 ? PixelRGB(100, 100, 255) : PixelRGB(255, 255, 255);
	}

	// A diamond for PT_FIGH, a 5 by 5 square outline for the others, both reaching 2 pixels from
	// the centre.
	if (part.type == PT_FIGH)
	{
		target.DrawLine({ nx, ny + 2 }, { nx + 2, ny }, head);
		target.DrawLine({ nx + 2, ny }, { nx, ny - 2 }, head);
		target.DrawLine({ nx, ny - 2 }, { nx - 2, ny }, head);
		target.DrawLine({ nx - 2, ny }, { nx, ny + 2 }, head);
	}
	else
	{
		target.DrawLine({ nx - 2, ny + 2 }, { nx + 2, ny + 2 }, head);
		target.DrawLine({ nx - 2, ny - 2 }, { nx + 2, ny - 2 }, head);
		target.DrawLine({ nx - 2, ny - 2 }, { nx - 2, ny + 2 }, head);
		target.DrawLine({ nx + 2, ny - 2 }, { nx + 2, ny + 2 }, head);
	}

	const float *points = figure.legPoints;
	// The index is that of an x; its y is the next float. The casts drop the fraction.
	auto point = [points](int index) {
		return Vec2<int>(int(points[index]), int(points[index + 1]));
	};
	Vec2<int> hip{ nx, ny + 3 };
	Vec2<int> knee1 = point(0);
	Vec2<int> foot1 = point(4);
	Vec2<int> knee2 = point(8);
	Vec2<int> foot2 = point(12);
	target.DrawLine(hip, knee1, legs);
	target.DrawLine(knee1, foot1, legs);
	target.DrawLine(hip, knee2, legs);
	target.DrawLine(knee2, foot2, legs);

	if (figure.rocketBoots)
	{
		for (int foot = 0; foot < 2; foot++)
		{
			Vec2<int> f = foot == 0 ? foot1 : foot2;
			// Bit 4 fires both boots, bit 1 the first foot and bit 2 the second: command 1 turns
			// only foot1 green, command 4 both.
			bool firing = (figure.command & 4) || (figure.command & (foot == 0 ? 1 : 2));
			target.DrawPixel(f, firing ? PixelRGB(0, 255, 0) : PixelRGB(255, 0, 0));
			BlendNeighbours(target, f, PixelRGB(255, 0, 255), 223, 112);
		}
	}
}
