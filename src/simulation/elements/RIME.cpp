#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(RIME, 91)

void Element::Element_RIME()
{
	Identifier = "DEFAULT_PT_RIME";
	Name = "RIME";
	Colour = 0xCCCCCC;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.0f;
	Loss = 0.0f;
	Weight = 100;
	HeatConduct = 100;
	Description = "Solid, created when steam cools rapidly and goes through deposition, skipping the liquid phase.";

	Properties = TYPE_SOLID;
	// The update loop melts rime into water, or into acid when it has bound enough gas.
	HighTemperature = 273.15f;
	HighTemperatureTransition = ST;

	DefaultProperties.temp = 243.15f;
}
