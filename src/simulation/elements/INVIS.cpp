/*
 * Sets up a solid that opens when the pressure around it is strong in either direction. The update
 * compares the block's pressure with a threshold and stores the outcome in tmp2; the graphics
 * function reads that flag and changes the look only while it is set.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include <cmath>

ELEMENT_NUMBER(INVIS, 115)

static int Element_INVIS_Update(UPDATE_FUNC_ARGS);
static int Element_INVIS_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_INVIS()
{
	Identifier = "DEFAULT_PT_INVIS";
	Name = "INVS";
	Colour = 0x00CCCC;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 15;
	Weight = 100;
	HeatConduct = 164;
	Description = "Invisible under pressure, allowing particles through.";

	Properties = TYPE_SOLID | PROP_PHOTPASS | PROP_NEUTPASS;

	Update = &Element_INVIS_Update;
	Graphics = &Element_INVIS_Graphics;
	OrderFreeGraphics = &Element_INVIS_Graphics;
}

// tmp is the pressure threshold (4 when 0 or less); tmp2 is 1 while the solid is open.
static int Element_INVIS_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	Particle &self = parts[i];
	float threshold = self.tmp > 0 ? float(self.tmp) : 4.0f;
	float pressure = sim->pressure[y / CELL][x / CELL];
	// Both comparisons are strict: with threshold 4, a pressure of 4 or -4 stays closed and -4.1
	// opens. NaN fails both comparisons, so it is tested separately and counts as open.
	self.tmp2 = pressure < -threshold || pressure > threshold || std::isnan(pressure) ? 1 : 0;
	return 0;
}

static int Element_INVIS_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &cola, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	// A closed particle returns early and keeps the colour and pixel mode it was passed.
	if (!cpart->tmp2)
	{
		return 0;
	}
	cola = 100;
	colr = 15;
	colg = 0;
	colb = 150;
	pixel_mode = PMODE_BLEND;
	return 0;
}
