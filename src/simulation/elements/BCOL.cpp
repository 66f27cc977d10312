/*
 * Registers a falling powder with no callbacks of its own: updating and drawing are handed to the
 * COAL functions, so a change to those alters this element too. Particles start with a life of
 * 110.
 */
#include "simulation/ElementCommon.h"
#include "simulation/elements/Combustion.h"

ELEMENT_NUMBER(BCOL, 73)

void Element::Element_BCOL()
{
	Identifier = "DEFAULT_PT_BCOL";
	Name = "BCOL";
	Colour = 0x333333;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.3f;
	Falldown = 1;
	Hardness = 2;
	PhotonReflectWavelengths = 0x00000000;
	Weight = 90;
	HeatConduct = 150;
	Description = "Broken Coal. Heavy particles, burns slowly.";

	Properties = TYPE_PART;

	Update = &Element_COAL_Update;
	Graphics = &Element_COAL_Graphics;
	OrderFreeGraphics = &Element_COAL_Graphics;

	DefaultProperties.life = 110;
}
