#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(PHOT, 31)

void Element::Element_PHOT()
{
	Identifier = "DEFAULT_PT_PHOT";
	Name = "PHOT";
	Colour = 0xFFFFFF;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	AirDrag = 0.0f;
	Collision = -0.99f;
	Hardness = 0;
	Weight = -1;
	HeatConduct = 251;
	Description = "Photons. Refract through glass, and different elements change its color. Can ignite flammable materials.";

	Properties = TYPE_ENERGY | PROP_PHOTPASS | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;

	DefaultProperties.life = 680;
	DefaultProperties.ctype = 0x3FFFFFFF; // every one of the 30 wavelength bits
	DefaultProperties.temp = 1195.15f;
}
