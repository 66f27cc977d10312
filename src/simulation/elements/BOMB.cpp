/*
 * Registers a powder that explodes on contact and defines its blast. The update asks SetsOff about
 * the neighbours and, on a match, removes the bomb and makes two passes: the first clears cells,
 * adds pressure and leaves short flashes, the second fills free cells with flying embers. Both
 * passes create PT_EMBR with different tmp and life, and SetsOff ignores that type so that sparks
 * don't fire further bombs.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/Explosives.h"

ELEMENT_NUMBER(BOMB, 129)

static int Element_BOMB_Update(UPDATE_FUNC_ARGS);

void Element::Element_BOMB()
{
	Identifier = "DEFAULT_PT_BOMB";
	Name = "BOMB";
	Colour = 0xFFF288;
	MenuVisible = 1;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 1;
	Hardness = 20;
	Weight = 30;
	HeatConduct = 29;
	Description = "Bomb. Explodes and destroys all surrounding particles when it touches something.";

	Properties = TYPE_PART | PROP_SPARKSETTLE;

	Update = &Element_BOMB_Update;
	// This relies on SetsOff rejecting PT_BOMB: with only bombs around, the update returns at its
	// first test and changes nothing.
	QuietAmongOwnKind = &Element_BOMB_Update;
	Graphics = &Element_BOMB_Graphics;
	OrderFreeGraphics = &Element_BOMB_Graphics;

	DefaultProperties.temp = 293.15f;
}

namespace
{
	// What a blast leaves standing.
	bool Indestructible(int type)
	{
		return type == PT_CLNE || type == PT_DMND || type == PT_PCLN || type == PT_BCLN || type == PT_VIBR;
	}

	// A bomb goes off against anything but these and its own sparks.
	bool SetsOff(int type)
	{
		// Type 0 passes too, so this is a question for occupied cells only.
		return !Indestructible(type) && type != PT_BOMB && type != PT_EMBR;
	}
}

// On touching something the bomb clears a disc of radius 8 into flashes and throws
// embers into the free cells out to radius 9.
static int Element_BOMB_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	if (!VisitNeighbours(pmap, x, y, 1, [](int, int, int r) { return SetsOff(TYP(r)); }))
	{
		return 0;
	}
	sim->RemoveParticle(i);
	for (int ny = y - 8; ny <= y + 8; ny++)
	{
		for (int nx = x - 8; nx <= x + 8; nx++)
		{
			// Offset (5, 6) gives 61 and is inside, (6, 6) gives 72 and is outside. The bounds
			// have to be tested before the array reads below.
			if ((nx - x) * (nx - x) + (ny - y) * (ny - y) > 64 || ny < 0 || ny >= YRES || nx < 1 || nx >= XRES)
			{
				continue;
			}
			int r = pmap[ny][nx];
			// Skipping here also skips the pressure rise, so cells with indestructible contents
			// add none.
			if (Indestructible(TYP(r)))
			{
				continue;
			}
			if (r)
			{
				sim->RemoveParticle(ID(r));
			}
			sim->pressure[ny / CELL][nx / CELL] += 0.1f;
			int j = sim->CreateParticle(-3, nx, ny, PT_EMBR, -1);
			if (j >= 0)
			{
				parts[j].tmp = 2;
				parts[j].life = 2;
				parts[j].temp = MAX_TEMP;
			}
		}
	}
	for (int dy = -9; dy <= 9; dy++)
	{
		for (int dx = -9; dx <= 9; dx++)
		{
			int nx = x + dx;
			int ny = y + dy;
			if (dx * dx + dy * dy > 81 || !InGrid(nx, ny) || pmap[ny][nx])
			{
				continue;
			}
			int j = sim->CreateParticle(-3, nx, ny, PT_EMBR, -1);
			if (j >= 0)
			{
				parts[j].tmp = 0;
				parts[j].life = 50;
				parts[j].temp = MAX_TEMP;
				parts[j].vx = float(sim->rng.Between(-20, 20));
				parts[j].vy = float(sim->rng.Between(-20, 20));
			}
		}
	}
	// Particle i no longer exists, so the update ends with 1 instead of 0.
	return 1;
}

// Reads nothing from the particle, so the result is the same for every bomb.
int Element_BOMB_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &, int &, int &, int &, int &, int &, int &)
{
	pixel_mode |= PMODE_FLARE;
	return 1;
}
