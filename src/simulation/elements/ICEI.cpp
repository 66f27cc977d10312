#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(ICEI, 13)

void Element::Element_ICEI()
{
	Identifier = "DEFAULT_PT_ICEI";
	Name = "ICE";
	Colour = 0xA0C0FF;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	HotAir = -0.0003f;
	Hardness = 20;
	Weight = 100;
	HeatConduct = 46;
	LatentHeat = 1095;
	Description = "Crushes under pressure. Cools down air.";

	Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_LIFE_DEC;
	CarriesTypeIn = 0x4; // ctype: the element the ice melts into
	HighPressure = 0.8f;
	HighPressureTransition = PT_SNOW;
	// The update loop melts ice into its ctype.
	HighTemperature = 252.05f;
	HighTemperatureTransition = ST;

	DefaultProperties.ctype = PT_WATR;
	DefaultProperties.temp = 245.15f;
}
