/*
 * Spreads an on or off state through touching liquid crystal cells and fades them between dark and
 * bright. In an update a cell first moves its own fade on by 2, then pushes its direction onto the
 * eight cells around it: states 2 and 3 turn a 0 into 2, states 0 and 1 turn a 3 into 1. Cells in
 * mid-fade are left alone, so a front runs outward without being turned back. The look reads the
 * brightness from tmp2.
 */
#include "simulation/ElementCommon.h"
#include "graphics/renderer/ElementGraphicsContext.h"
#include "graphics/renderer/Renderer.h"
#include "simulation/Simulation.h"
#include <algorithm>

ELEMENT_NUMBER(LCRY, 54)

static int Element_LCRY_Update(UPDATE_FUNC_ARGS);
static int Element_LCRY_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_LCRY()
{
	Identifier = "DEFAULT_PT_LCRY";
	Name = "LCRY";
	Colour = 0x505050;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Liquid Crystal. Changes colour when charged. (PSCN Charges, NSCN Discharges)";

	Properties = TYPE_SOLID;
	HighTemperature = 1273.0f;
	HighTemperatureTransition = PT_BGLA;

	Update = &Element_LCRY_Update;
	Graphics = &Element_LCRY_Graphics;
	OrderFreeGraphics = &Element_LCRY_Graphics;
}

// tmp: 0 off, 1 fading out, 2 brightening, 3 on; life (mirrored in tmp2) is the brightness.
static int Element_LCRY_Update(Simulation *, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	int check;
	int setTo;
	switch (self.tmp)
	{
	case 1:
		if (self.life <= 0)
		{
			self.tmp = 0;
		}
		else
		{
			self.life = std::max(self.life - 2, 0);
			self.tmp2 = self.life;
		}
		check = 3;
		setTo = 1;
		break;
	case 0:
		check = 3;
		setTo = 1;
		break;
	case 2:
		// The switch to 3 takes an update of its own: from life 0 five updates reach 10 and the
		// sixth sets the state.
		if (self.life >= 10)
		{
			self.tmp = 3;
		}
		else
		{
			self.life = std::min(self.life + 2, 10);
			self.tmp2 = self.life;
		}
		check = 0;
		setTo = 2;
		break;
	case 3:
		check = 0;
		setTo = 2;
		break;
	default:
		self.tmp = 0;
		self.life = 0;
		return 0;
	}
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if ((rx || ry) && TYP(r) == PT_LCRY && parts[ID(r)].tmp == check)
			{
				parts[ID(r)].tmp = setTo;
			}
		}
	}
	return 0;
}

// Grey by brightness, or the decoration colour dimmed by brightness when decorations are
// shown (at level 2 only nearly opaque, nearly black ones).
static int Element_LCRY_Graphics(ElementGraphicsContext &gfctx, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	int level = gfctx.ren->GetSettings().decorationLevel;
	std::uint32_t deco = cpart->dcolour;
	int alpha = int(deco >> 24);
	int red = int(deco >> 16 & 0xFF);
	int green = int(deco >> 8 & 0xFF);
	int blue = int(deco & 0xFF);
	if (level && deco && alpha && (level == 1 || (alpha >= 250 && red <= 5 && green <= 5 && blue <= 5)))
	{
		// Dims to a tenth at brightness 0 and to half at 8; from 10 on the colour stays whole,
		// which also keeps the divisor above zero.
		if (cpart->tmp2 < 10)
		{
			long long divisor = 10LL - cpart->tmp2;
			red = int(red / divisor);
			green = int(green / divisor);
			blue = int(blue / divisor);
		}
		colr = red;
		colg = green;
		colb = blue;
	}
	else
	{
		// Runs from 80, the 0x50 of the record's colour, when off to 180 at brightness 10.
		colr = colg = colb = 10 * (std::min(cpart->tmp2, 10) + 8);
	}
	pixel_mode |= NO_DECO;
	return 0;
}
