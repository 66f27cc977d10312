#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(NBLE, 52)

void Element::Element_NBLE()
{
	Identifier = "DEFAULT_PT_NBLE";
	Name = "NBLE";
	Colour = 0xEB4917;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Diffusion = 0.75f;
	HotAir = 0.001f;
	Hardness = 1;
	PhotonReflectWavelengths = 0x3FFF8000;
	Weight = 1;
	HeatConduct = 106;
	Description = "Noble Gas. Ionizes into plasma when sparked. Diffuses.";

	Properties = TYPE_GAS | PROP_CONDUCTS | PROP_LIFE_DEC;

	DefaultProperties.temp = 297.15f;
}
