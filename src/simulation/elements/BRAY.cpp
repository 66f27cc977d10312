#include "simulation/ElementCommon.h"
#include "simulation/elements/LookColours.h"
#include <algorithm>
#include <cstdint>

ELEMENT_NUMBER(BRAY, 127)

static int Element_BRAY_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_BRAY()
{
	Identifier = "DEFAULT_PT_BRAY";
	Name = "BRAY";
	Colour = 0xFFFFFF;
	MenuVisible = 0;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Ray Point. Rays create points when they collide.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL;

	Graphics = &Element_BRAY_Graphics;
	OrderFreeGraphics = &Element_BRAY_Graphics;

	DefaultProperties.life = 30;
}

// tmp: 0 a ray point, 1 a collision point, 2 a point of an erasing ray; each fades with its
// life. ctype holds the wavelengths of the filters the ray crossed, 0 for plain white.
static int Element_BRAY_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &cola, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	long long life = cpart->life;
	switch (cpart->tmp)
	{
	case 0:
	case 1:
		cola = int(std::min(cpart->tmp ? life / 4 : life * 7, 255LL));
		if (std::uint32_t(cpart->ctype) & 0x3FFFFFFF)
		{
			WavelengthColour(std::uint32_t(cpart->ctype), colr, colg, colb);
		}
		break;
	case 2:
		cola = int(std::min(life * 100, 255LL));
		colr = 255;
		colg = 150;
		colb = 50;
		break;
	default:
		cola = 255;
		break;
	}
	pixel_mode = (pixel_mode & int(0xFFFFF108U)) | PMODE_BLEND | PMODE_GLOW;
	return 0;
}
