/*
 * Wood darkens as it heats and keeps the mark after it cools. The update step stores the highest
 * temperature in tmp, and the graphics step colours from the greater of tmp and the present
 * temperature. Strong suction on very hot wood turns it into PT_BCOL instead.
 */
#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/elements/LookColours.h"

ELEMENT_NUMBER(WOOD, 17)

static int Element_WOOD_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES]);
static int Element_WOOD_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &);

void Element::Element_WOOD()
{
	Identifier = "DEFAULT_PT_WOOD";
	Name = "WOOD";
	Colour = 0xC0A040;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Flammable = 20;
	Hardness = 15;
	Weight = 100;
	HeatConduct = 164;
	Description = "Wood, flammable.";

	Properties = TYPE_SOLID | PROP_NEUTPENETRATE;
	HighTemperature = 873.0f;
	HighTemperatureTransition = PT_FIRE;

	Update = &Element_WOOD_Update;
	Graphics = &Element_WOOD_Graphics;
	OrderFreeGraphics = &Element_WOOD_Graphics;
}

static int Element_WOOD_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	float temp = parts[i].temp;
	// Peaks up to 450 are not stored, so darkening between 400 and 450 fades again on cooling.
	if (temp > 450.0f && temp > float(parts[i].tmp))
	{
		parts[i].tmp = int(temp);
	}
	// Hot wood torn apart by suction leaves broken coal.
	if (temp > 773.0f && sim->pressure[y / CELL][x / CELL] <= -10.0f && sim->CreateParticle(i, x, y, PT_BCOL, -1) != -1)
	{
		// The new particle takes over slot i, so the temperature read at the start is written back
		// to it.
		parts[i].temp = temp;
	}
	return 0;
}

static int Element_WOOD_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	float t = std::max(cpart->temp, float(cpart->tmp));
	if (t > 400.0f)
	{
		// Red falls fastest: at t = 700 the first arguments are 100, 75 and 15.
		colr -= ColourShift((t - 400.0f) * 0.33333334f, 172.0f);
		colg -= ColourShift((t - 400.0f) * 0.25f, 140.0f);
		colb -= ColourShift((t - 400.0f) * 0.05f, 44.0f);
	}
	if (t < 273.0f)
	{
		// Cold wood turns bluish: at t = 173 the first arguments are 20, 25 and about 67.
		colr -= ColourShift((273.0f - t) * 0.2f, 40.0f);
		colg += ColourShift((273.0f - t) * 0.25f, 40.0f);
		colb += ColourShift((273.0f - t) * 0.6666667f, 150.0f);
	}
	return 0;
}
