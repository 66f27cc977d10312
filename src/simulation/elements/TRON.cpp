#include "simulation/ElementCommon.h"
#include "common/HSV.h"
#include "graphics/renderer/RenderSettings.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <array>
#include <cstdint>
#include <cstdlib>

ELEMENT_NUMBER(TRON, 143)

static int Element_TRON_Update(UPDATE_FUNC_ARGS);
static int Element_TRON_Graphics(GRAPHICS_FUNC_ARGS);
static void Element_TRON_Create(Simulation *sim, int i, int x, int y, int t, int v);

// The 32 trail colours as 0xRRGGBB, one for every 16 degrees of hue.
static std::array<int, 32> Element_TRON_colours;

void Element::Element_TRON()
{
	Identifier = "DEFAULT_PT_TRON";
	Name = "TRON";
	Colour = 0xA9FF00;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 40;
	Description = "Smart particles, Travels in straight lines and avoids obstacles. Grows with time.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL;

	Update = &Element_TRON_Update;
	Graphics = &Element_TRON_Graphics;
	OrderFreeGraphics = &Element_TRON_Graphics;
	Create = &Element_TRON_Create;

	DefaultProperties.temp = 0.0f;

	for (int k = 0; k < 32; k++)
	{
		int red, green, blue;
		HSVToRGB(k * 16, 255, 255, red, green, blue);
		Element_TRON_colours[k] = red << 16 | green << 8 | blue;
	}
}

namespace
{
	// Bits of tmp.
	constexpr int headBit = 1;
	constexpr int noGrowBit = 2;
	constexpr int waitBit = 4;
	constexpr int noDieBit = 8;
	constexpr int deadBit = 16;
	constexpr int directionShift = 5;
	constexpr int noRandomBit = 65536;
	// What a new head keeps of the old one: no-grow, no-die, the colour and no-random.
	constexpr int keptByHead = 0x1F80A;
	// What a trail keeps: no-die, dead and the colour.
	constexpr int keptByTrail = 0xF818;

	// Left, up, right, down.
	constexpr int stepX[4] = { -1, 0, 1, 0 };
	constexpr int stepY[4] = { 0, -1, 0, 1 };

	// The world's outer border of four cells counts as blocked.
	bool InsideBorder(int x, int y)
	{
		return x >= 4 && x < XRES - 4 && y >= 4 && y < YRES - 4;
	}
}

// Whether a head `distance` cells away can pass the cell value: empty, a switched-on
// switch, open INVIS, or a particle whose life runs out before the head arrives.
static bool Element_TRON_CanPass(Simulation *sim, int value, int distance)
{
	if (!value)
	{
		return true;
	}
	const Particle &other = sim->parts[ID(value)];
	int type = TYP(value);
	if ((type == PT_SWCH && other.life >= 10) || (type == PT_INVIS && other.tmp2 == 1))
	{
		return true;
	}
	int properties = SimulationCatalog::Ref().elements[type].Properties;
	bool dies = ((properties & PROP_LIFE_KILL_DEC) && other.life > 0) ||
		((properties & PROP_LIFE_DEC) && (properties & PROP_LIFE_KILL));
	return dies && other.life < distance;
}

// Whether the cell (x, y) is free for a head `distance` cells away.
static bool Open(Simulation *sim, int x, int y, int distance)
{
	return InsideBorder(x, y) && Element_TRON_CanPass(sim, sim->pmap[y][x], distance) && !sim->wallMap[y / CELL][x / CELL];
}

// A measure of the free room ahead of (x, y) in the direction within `length` steps: the
// free cells straight on, and from each of them the free cells to both sides as far as
// the remaining steps reach.
static int Element_TRON_ProbeDirection(Simulation *sim, int x, int y, int direction, int length)
{
	int dx = stepX[direction];
	int dy = stepY[direction];
	int count = 0;
	for (int k = 1; k <= length; k++)
	{
		int cx = x + k * dx;
		int cy = y + k * dy;
		if (!Open(sim, cx, cy, k - 1))
		{
			break;
		}
		count++;
		int remaining = length - k;
		if (!(std::abs(dy) < remaining))
		{
			continue;
		}
		for (int side : { -1, 1 })
		{
			for (int j = 1; j < remaining; j++)
			{
				if (!Open(sim, cx + side * j * dy, cy + side * j * dx, k - 1 + j))
				{
					break;
				}
				count++;
			}
		}
	}
	return count;
}

static void Element_TRON_Create(Simulation *sim, int i, int, int, int, int)
{
	Particle &part = sim->parts[i];
	int hue = sim->rng.Between(0, 359);
	int direction = int(sim->rng() & 3);
	part.tmp = hue << 7 | direction << directionShift | headBit;
	part.tmp2 = 4;
	part.life = 5;
}

namespace
{
	// The direction the head takes: now and then a random turn, and away from the
	// direction ahead when another has more room within its trail length.
	int ChooseDirection(Simulation *sim, const Particle &head, int x, int y)
	{
		int current = head.tmp >> directionShift & 3;
		int direction = current;
		std::uint32_t turn = sim->rng() % 340;
		if ((turn == 1 || turn == 3) && !(head.tmp & noRandomBit))
		{
			direction = int((unsigned(current) + turn) % 4);
		}
		int seek = Element_TRON_ProbeDirection(sim, x, y, direction, head.tmp2);
		if (seek >= head.tmp2)
		{
			return direction;
		}
		int first;
		int second;
		if (head.tmp & noRandomBit)
		{
			first = (direction + 1) % 4;
			second = (direction + 3) % 4;
		}
		else if (direction != current)
		{
			first = current;
			second = (direction + 2) % 4;
		}
		else
		{
			first = int((unsigned(direction) + 1 + 2 * (sim->rng() & 1)) % 4);
			second = (first + 2) % 4;
		}
		int roomFirst = Element_TRON_ProbeDirection(sim, x, y, first, head.tmp2);
		int roomSecond = Element_TRON_ProbeDirection(sim, x, y, second, head.tmp2);
		int chosen = direction;
		if (roomFirst > seek)
		{
			chosen = first;
		}
		if (roomSecond > roomFirst && roomSecond > seek)
		{
			chosen = second;
		}
		return chosen;
	}
}

// A head moves one cell a frame, choosing its way by the room ahead, and leaves itself
// behind as trail that lasts its trail length; the trail grows by one now and then. A
// head with nowhere to go dies where it is. Trail without the no-die bit counts down.
static int Element_TRON_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	Particle &head = parts[i];
	if (head.tmp & waitBit)
	{
		head.tmp &= ~waitBit;
		return 0;
	}
	if (!(head.tmp & headBit))
	{
		if (head.tmp & noDieBit)
		{
			head.life = WrappingAdd(head.life, 1);
		}
		return 0;
	}
	int direction = ChooseDirection(sim, head, x, y);
	int j = sim->CreateParticle(-1, x + stepX[direction], y + stepY[direction], PT_TRON, -1);
	if (j < 0)
	{
		head.tmp |= deadBit;
	}
	else
	{
		if (head.life >= 100)
		{
			if (!(head.tmp & noGrowBit))
			{
				head.tmp2 = WrappingAdd(head.tmp2, 1);
			}
			head.life = 5;
		}
		Particle &next = parts[j];
		next.tmp = (head.tmp & keptByHead) | direction << directionShift | headBit | (j > i ? waitBit : 0);
		next.ctype = head.ctype;
		next.tmp2 = head.tmp2;
		next.life = WrappingAdd(head.life, 2);
	}
	head.life = head.tmp2;
	head.tmp &= keptByTrail;
	return 0;
}

// Heads glow in their colour; a dead cycle flares; a trail fades over its last cells.
static int Element_TRON_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &cola, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	int colour = Element_TRON_colours[cpart->tmp >> 11 & 31];
	colr = colour >> 16 & 0xFF;
	colg = colour >> 8 & 0xFF;
	colb = colour & 0xFF;
	if (cpart->tmp & headBit)
	{
		pixel_mode |= PMODE_GLOW;
	}
	if (cpart->tmp & deadBit)
	{
		pixel_mode |= FIRE_ADD | PMODE_FLARE;
		firer = colr;
		fireg = colg;
		fireb = colb;
		firea = 255;
	}
	if (!(cpart->tmp & headBit) && cpart->life < cpart->tmp2)
	{
		pixel_mode = (pixel_mode & ~PMODE_FLAT) | PMODE_BLEND;
		// A trail length of 0, which only a script sets, gives no finite share: transparent.
		cola = FloatToInt(float(cpart->life) / float(cpart->tmp2) * 255.0f);
	}
	return 0;
}
