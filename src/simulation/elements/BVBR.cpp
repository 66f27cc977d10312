/*
 * Registers a powder that borrows its update and graphics from VIBR, so it follows any change made
 * to those callbacks. New particles start at 273.15 K, which is 0 °C.
 */
#include "simulation/ElementCommon.h"
#include "simulation/elements/MaterialFamilyCallbacks.h"

ELEMENT_NUMBER(BVBR, 166)

void Element::Element_BVBR()
{
	Identifier = "DEFAULT_PT_BVBR";
	Name = "BVBR";
	Colour = 0x005000;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Advection = 0.3f;
	AirDrag = 0.02f;
	AirLoss = 0.95f;
	Loss = 0.8f;
	Gravity = 0.15f;
	Falldown = 1;
	Hardness = 0;
	Weight = 67;
	HeatConduct = 164;
	Description = "Broken vibranium.";

	Properties = TYPE_PART | PROP_LIFE_DEC;

	Update = &Element_VIBR_Update;
	Graphics = &Element_VIBR_Graphics;
	OrderFreeGraphics = &Element_VIBR_Graphics;

	DefaultProperties.temp = 273.15f;
}

