#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(URAN, 32)

void Element::Element_URAN()
{
	Identifier = "DEFAULT_PT_URAN";
	Name = "URAN";
	Colour = 0x707020;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.95f;
	Gravity = 0.4f;
	Falldown = 1;
	Hardness = 0;
	PhotonReflectWavelengths = 0x003FC000;
	Weight = 90;
	HeatConduct = 251;
	Description = "Uranium. Heavy particles. Generates heat under pressure.";

	Properties = TYPE_PART | PROP_RADIOACTIVE;

	DefaultProperties.temp = 325.15f;
}
