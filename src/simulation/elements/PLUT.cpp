#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(PLUT, 19)

void Element::Element_PLUT()
{
	Identifier = "DEFAULT_PT_PLUT";
	Name = "PLUT";
	Colour = 0x407020;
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
	PhotonReflectWavelengths = 0x001FCE00;
	Weight = 90;
	HeatConduct = 251;
	Description = "Plutonium. Heavy, fissile particles. Generates neutrons under pressure.";

	Properties = TYPE_PART | PROP_NEUTPASS | PROP_RADIOACTIVE;

	DefaultProperties.temp = 299.15f;
}
