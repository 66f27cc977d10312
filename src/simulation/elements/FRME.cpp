#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(FRME, 169)

void Element::Element_FRME()
{
	Identifier = "DEFAULT_PT_FRME";
	Name = "FRME";
	Colour = 0x999988;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 0;
	Description = "Frame, can be used with pistons to push many particles.";
}
