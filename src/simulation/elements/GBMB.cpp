#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(GBMB, 157)

static int Element_GBMB_Update(UPDATE_FUNC_ARGS);
static int Element_GBMB_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_GBMB()
{
	Identifier = "DEFAULT_PT_GBMB";
	Name = "GBMB";
	Colour = 0x1144BB;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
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
	Description = "Gravity bomb. Sticks to the first object it touches then produces a strong gravity push.";

	Properties = TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;

	Update = &Element_GBMB_Update;
	Graphics = &Element_GBMB_Graphics;
	OrderFreeGraphics = &Element_GBMB_Graphics;

	DefaultProperties.temp = 293.15f;
}

namespace
{
	// What a falling gravity bomb may touch without arming.
	bool LeavesUnarmed(int type)
	{
		return type == PT_BOMB || type == PT_GBMB || type == PT_CLNE || type == PT_PCLN || type == PT_DMND;
	}
}

// Touching anything else arms the bomb (life 60), which then stops moving: it pulls with
// a mass of 20 in its block while life is above 20, then pushes with -80 until it dies.
static int Element_GBMB_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	if (self.life <= 0)
	{
		for (int rx = -1; rx <= 1; rx++)
		{
			for (int ry = -1; ry <= 1; ry++)
			{
				int r = pmap[y + ry][x + rx];
				if (r && !LeavesUnarmed(TYP(r)))
				{
					self.life = 60;
				}
			}
		}
	}
	if (self.life >= 21)
	{
		sim->gravityInput.mass[y / CELL][x / CELL] = 20.0f;
	}
	else if (self.life >= 1)
	{
		sim->gravityInput.mass[y / CELL][x / CELL] = -80.0f;
	}
	return 0;
}

static int Element_GBMB_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &, int &, int &, int &, int &, int &, int &)
{
	pixel_mode |= cpart->life > 0 ? PMODE_SPARK : PMODE_FLARE;
	return 0;
}
