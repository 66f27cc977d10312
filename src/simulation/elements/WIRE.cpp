#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(WIRE, 156)

static int Element_WIRE_Update(UPDATE_FUNC_ARGS);
static int Element_WIRE_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_WIRE()
{
	Identifier = "DEFAULT_PT_WIRE";
	Name = "WWLD";
	Colour = 0xFFCC00;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirLoss = 0.0f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 250;
	Description = "WireWorld wires, conducts based on a set of GOL-like rules.";

	Update = &Element_WIRE_Update;
	Graphics = &Element_WIRE_Graphics;
	OrderFreeGraphics = &Element_WIRE_Graphics;
}

// WireWorld: tmp is the state (0 conductor, 1 electron head, 2 tail) and ctype the next
// one, which the frame preparation copies into tmp, so that every wire reads the same
// generation. A conductor with one or two heads beside it becomes a head; a fresh PSCN
// spark starts one, and a head sparks NSCN beside it.
static int Element_WIRE_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	self.ctype = self.tmp == 1 ? 2 : 0;
	int heads = 0;
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !r)
			{
				continue;
			}
			const Particle &other = parts[ID(r)];
			switch (TYP(r))
			{
			case PT_SPRK:
				if (other.life == 3 && other.ctype == PT_PSCN)
				{
					self.ctype = 1;
					return 0;
				}
				break;
			case PT_NSCN:
				if (self.tmp == 1)
				{
					sim->CreateParticle(-1, x + rx, y + ry, PT_SPRK, -1);
				}
				break;
			case PT_WIRE:
				if (other.tmp == 1 && !self.tmp)
				{
					heads++;
				}
				break;
			}
		}
	}
	if (heads == 1 || heads == 2)
	{
		self.ctype = 1;
	}
	return 0;
}

// The colour of the next state.
static int Element_WIRE_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	switch (cpart->ctype)
	{
	case 0:
		colr = 255;
		colg = 204;
		colb = 0;
		break;
	case 1:
		colr = 50;
		colg = 100;
		colb = 255;
		break;
	case 2:
		colr = 255;
		colg = 100;
		colb = 50;
		break;
	}
	return 0;
}
