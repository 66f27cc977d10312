/*
 * Sets up the gas form of the virus, which is kept out of the menu and turns back into the liquid
 * below 673 K. It infects through the update it shares with the liquid.
 */
#include "simulation/ElementCommon.h"
#include "simulation/elements/LivingMatter.h"

ELEMENT_NUMBER(VRSG, 176)

static int Element_VRSG_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_VRSG()
{
	Identifier = "DEFAULT_PT_VRSG";
	Name = "VRSG";
	Colour = 0xFE68FE;
	MenuVisible = 0;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Diffusion = 0.75f;
	Flammable = 500;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 251;
	Description = "Gas Virus. Turns everything it touches into virus.";

	Properties = TYPE_GAS | PROP_DEADLY;
	CarriesTypeIn = 0x400;

	LowTemperature = 673.0f;
	LowTemperatureTransition = PT_VIRS;

	Update = &Element_VIRS_Update;
	Graphics = &Element_VRSG_Graphics;
	OrderFreeGraphics = &Element_VRSG_Graphics;

	// Starts above the 673 K limit so that it doesn't condense at once.
	DefaultProperties.temp = 795.15f;
	DefaultProperties.tmp4 = 250;
}

// The gas virus glows as a faint cloud of half its colour.
static int Element_VRSG_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	// The PMODE bits are cleared first, which leaves the glow without an ordinary dot. An
	// unchanged colour of 0xFE68FE glows as 127, 52, 127.
	pixel_mode = (pixel_mode & ~PMODE) | FIRE_BLEND | NO_DECO;
	firer = colr / 2;
	fireg = colg / 2;
	fireb = colb / 2;
	firea = 125;
	return 1;
}
