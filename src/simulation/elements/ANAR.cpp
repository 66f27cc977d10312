#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(ANAR, 113)

void Element::Element_ANAR()
{
	Identifier = "DEFAULT_PT_ANAR";
	Name = "ANAR";
	Colour = 0xFFFFEE;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = -0.7f;
	AirDrag = -0.02f;
	AirLoss = 0.96f;
	Loss = 0.8f;
	Collision = 0.1f;
	Gravity = -0.1f;
	NewtonianGravity = -1.0f;
	Falldown = 1;
	Weight = 85;
	HeatConduct = 70;
	Description = "Anti-air. Very light gravity-defying dust. Burns cold instead of hot.";

	Properties = TYPE_PART;
}
