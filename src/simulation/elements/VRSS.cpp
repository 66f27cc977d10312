/*
 * Sets up the solid form of the virus, which is kept out of the menu and melts into the liquid
 * above 305 K.
 */
#include "simulation/ElementCommon.h"
#include "simulation/elements/LivingMatter.h"

ELEMENT_NUMBER(VRSS, 175)

static int Element_VRSS_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_VRSS()
{
	Identifier = "DEFAULT_PT_VRSS";
	Name = "VRSS";
	Colour = 0xD408CD;
	MenuVisible = 0;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Solid Virus. Turns everything it touches into virus.";

	Properties = TYPE_SOLID | PROP_DEADLY;
	CarriesTypeIn = 0x400;

	// VirusStateAt uses the same 305 K to choose this form for fresh victims, so both have to
	// change together.
	HighTemperature = 305.0f;
	HighTemperatureTransition = PT_VIRS;

	Update = &Element_VIRS_Update;
	Graphics = &Element_VRSS_Graphics;
	OrderFreeGraphics = &Element_VRSS_Graphics;

	// A nonzero count makes it mortal; 0 would mean it never ages.
	DefaultProperties.tmp4 = 250;
}

// The solid virus spreads by the liquid's update.
static int Element_VRSS_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &, int &, int &, int &, int &, int &, int &)
{
	pixel_mode |= NO_DECO;
	return 1;
}
