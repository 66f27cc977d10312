#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(BRMT, 30)

void Element::Element_BRMT()
{
	Identifier = "DEFAULT_PT_BRMT";
	Name = "BRMT";
	Colour = 0x705060;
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
	Meltable = 2;
	Hardness = 2;
	Weight = 90;
	HeatConduct = 211;
	Description = "Broken metal. Created when iron rusts or when metals break from pressure.";

	Properties = TYPE_PART | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;
	// The update loop melts broken metal by a rule of its own.
	HighTemperature = 1273.0f;
	HighTemperatureTransition = ST;
}
