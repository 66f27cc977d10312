#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(SNOW, 16)

void Element::Element_SNOW()
{
	Identifier = "DEFAULT_PT_SNOW";
	Name = "SNOW";
	Colour = 0xC0E0FF;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.7f;
	AirDrag = 0.01f;
	AirLoss = 0.96f;
	Loss = 0.9f;
	Collision = -0.1f;
	Gravity = 0.05f;
	Diffusion = 0.01f;
	HotAir = -0.00005f;
	Falldown = 1;
	Hardness = 20;
	PhotonReflectWavelengths = 0x03FFFFFF;
	HeatConduct = 46;
	LatentHeat = 1095;
	Description = "Light particles. Created when ICE breaks under pressure.";

	Properties = TYPE_PART | PROP_NEUTPASS;
	CarriesTypeIn = 0x4; // ctype: the element the snow melts into
	// The update loop melts snow into its ctype.
	HighTemperature = 252.05f;
	HighTemperatureTransition = ST;

	DefaultProperties.temp = 265.15f;
}
