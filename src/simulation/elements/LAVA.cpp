#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(LAVA, 6)

void Element::Element_LAVA()
{
	Identifier = "DEFAULT_PT_LAVA";
	Name = "LAVA";
	Colour = 0xE05010;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.3f;
	AirDrag = 0.02f;
	AirLoss = 0.95f;
	Loss = 0.8f;
	Gravity = 0.15f;
	HotAir = 0.0003f;
	Falldown = 2;
	Hardness = 2;
	PhotonReflectWavelengths = 0x3FF00000;
	Weight = 45;
	HeatConduct = 60;
	Description = "Molten lava. Ignites flammable materials. Generated when metals and other materials melt, solidifies when cold.";

	Properties = TYPE_LIQUID | PROP_LIFE_DEC;
	CarriesTypeIn = 0x4; // ctype: the element the lava solidifies into
	// The update loop solidifies lava by its ctype below the melting point of that type.
	LowTemperature = 9999.0f;
	LowTemperatureTransition = ST;

	DefaultProperties.temp = 1795.15f;
}
