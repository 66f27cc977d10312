/*
 * Defines an immobile frame with no update of its own; its one callback brightens the colour
 * according to tmp and serves as both the ordinary and the order-free graphics.
 */
#include "simulation/ElementCommon.h"

ELEMENT_NUMBER(FRME, 169)

static int Element_FRME_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_FRME()
{
	Identifier = "DEFAULT_PT_FRME";
	Name = "FRME";
	Colour = 0x999988;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 0;
	Description = "Frame, can be used with pistons to push many particles.";

	Graphics = &Element_FRME_Graphics;
	OrderFreeGraphics = &Element_FRME_Graphics;
}

// A non-sticky frame (tmp set) is drawn lighter.
static int Element_FRME_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	if (cpart->tmp)
	{
		// From the record's 0x999988, the channels 153, 153, 136 become 183, 183, 166.
		colr += 30;
		colg += 30;
		colb += 30;
	}
	return 0;
}
