/*
 * Lets an invisible gas burrow through matter by swapping places with a random neighbour. Each
 * swap lengthens its life, so it lasts longer inside material than in empty space.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(WARP, 96)

static int Element_WARP_Update(UPDATE_FUNC_ARGS);
static int Element_WARP_Graphics(GRAPHICS_FUNC_ARGS);
static void Element_WARP_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_WARP()
{
	Identifier = "DEFAULT_PT_WARP";
	Name = "WARP";
	Colour = 0x101010;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Advection = 0.8f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.7f;
	Collision = -0.1f;
	Diffusion = 3.0f;
	Weight = 1;
	HeatConduct = 100;
	Description = "Displaces other elements.";

	Properties = TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL;

	Update = &Element_WARP_Update;
	Graphics = &Element_WARP_Graphics;
	OrderFreeGraphics = &Element_WARP_Graphics;
	Create = &Element_WARP_Create;
}

// tmp2 is an energy level: above 2000 the warp is held hot and emits electrons.
static int Element_WARP_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	if (self.tmp2 > 2000)
	{
		self.temp = 10000.0f;
		// The division is in whole numbers: a tmp2 of 4999 adds no pressure, 10000 adds 2.
		sim->pressure[y / CELL][x / CELL] += float(self.tmp2 / 5000);
		if (sim->rng.Chance(1, 50))
		{
			sim->CreateParticle(-3, x, y, PT_ELEC, -1);
		}
	}
	// Up to five random directions are tried, and the first neighbour that may be moved ends the
	// search.
	for (int attempt = 0; attempt < 5; attempt++)
	{
		int dx = sim->rng.Between(-1, 1);
		int dy = sim->rng.Between(-1, 1);
		int r = pmap[y + dy][x + dx];
		int rt = TYP(r);
		if ((!dx && !dy) || !r || rt == PT_PCLN || rt == PT_BCLN || rt == PT_WARP || rt == PT_CLNE || rt == PT_DMND ||
			rt == PT_STKM || rt == PT_STKM2)
		{
			continue;
		}
		Particle &other = parts[ID(r)];
		self.x = other.x;
		self.y = other.y;
		other.x = float(x);
		other.y = float(y);
		// The half keeps the sideways speed from being zero: it is -1.5, -0.5, 0.5 or 1.5.
		other.vx = float(sim->rng.Between(-2, 1)) + 0.5f;
		other.vy = float(sim->rng.Between(-2, 1));
		self.life += 4;
		// Both map cells are rewritten along with the positions, so that later lookups in this
		// frame find each particle where it now is.
		pmap[y][x] = r;
		pmap[y + dy][x + dx] = PMAP(i, self.type);
		break;
	}
	return 0;
}

static int Element_WARP_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &cola, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	// Zero alpha hides the particle, and NO_DECO keeps a decoration colour from showing it.
	cola = 0;
	colr = 0;
	colg = 0;
	colb = 0;
	pixel_mode |= NO_DECO;
	return 0;
}

static void Element_WARP_Create(Simulation *sim, int i, int, int, int, int)
{
	// Random lifetimes make a cloud thin out gradually instead of vanishing in one frame.
	sim->parts[i].life = sim->rng.Between(70, 164);
}
