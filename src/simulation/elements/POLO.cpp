#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(POLO, 182)

void Element::Element_POLO()
{
	Identifier = "DEFAULT_PT_POLO";
	Name = "POLO";
	Colour = 0x506030;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.95f;
	Gravity = 0.4f;
	Falldown = 1;
	Meltable = 1;
	Hardness = 0;
	PhotonReflectWavelengths = 0x000FF200;
	Weight = 90;
	HeatConduct = 251;
	Description = "Polonium, highly radioactive. Decays into NEUT and heats up.";

	Properties = TYPE_PART | PROP_NEUTPASS | PROP_DEADLY | PROP_RADIOACTIVE | PROP_LIFE_DEC;

	HighTemperature = 526.95f;
	HighTemperatureTransition = PT_LAVA;

	DefaultProperties.temp = 388.15f;
}
