#include "simulation/ElementCommon.h"
#include "graphics/renderer/ElementGraphicsContext.h"
#include "graphics/renderer/Renderer.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>
#include <cstdint>

ELEMENT_NUMBER(EMBR, 147)

static int Element_EMBR_Update(UPDATE_FUNC_ARGS);
static int Element_EMBR_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_EMBR()
{
	Identifier = "DEFAULT_PT_EMBR";
	Name = "EMBR";
	Colour = 0xFFF288;
	MenuVisible = 0;
	MenuSection = SC_EXPLOSIVE;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.001f;
	AirLoss = 0.99f;
	Loss = 0.9f;
	Gravity = 0.07f;
	Falldown = 1;
	Hardness = 20;
	Weight = 30;
	HeatConduct = 29;
	Description = "Sparks. Formed by explosions.";

	Properties = TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL | PROP_SPARKSETTLE;

	Update = &Element_EMBR_Update;
	QuietAmongOwnKind = &Element_EMBR_Update;
	Graphics = &Element_EMBR_Graphics;
	OrderFreeGraphics = &Element_EMBR_Graphics;

	DefaultProperties.life = 50;
	DefaultProperties.temp = 773.15f;
}

// An ember dies on the first matter beside it that does not let sparks settle on it.
static int Element_EMBR_Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	bool quenched = VisitNeighbours(pmap, x, y, 1, [&elements](int, int, int r) {
		std::uint32_t properties = elements[TYP(r)].Properties;
		return (properties & (TYPE_PART | TYPE_LIQUID | TYPE_SOLID)) && !(properties & PROP_SPARKSETTLE);
	});
	if (!quenched)
	{
		return 0;
	}
	sim->RemoveParticle(i);
	return 1;
}

// ctype: a colour 0xRRGGBB (0 for the preset), brightened to at least 60 in its strongest
// channel; tmp: 0 a spark, 1 a glowing ember, 2 a flash.
static int Element_EMBR_Graphics(ElementGraphicsContext &gfctx, const Particle *cpart, int, int, int &pixel_mode, int &cola, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	if (!(cpart->ctype & 0xFFFFFF))
	{
		if (cpart->tmp)
		{
			colr = colg = colb = 255;
		}
	}
	else
	{
		colr = cpart->ctype >> 16 & 0xFF;
		colg = cpart->ctype >> 8 & 0xFF;
		colb = cpart->ctype & 0xFF;
		int strongest = std::max({ colr, colg, colb });
		if (strongest < 60)
		{
			float scale = 60.0f / float(strongest);
			colr = int(float(colr) * scale);
			colg = int(float(colg) * scale);
			colb = int(float(colb) * scale);
		}
	}
	// Decoration tints the ember; at level 2 only a nearly opaque, nearly black one.
	int level = gfctx.ren->GetSettings().decorationLevel;
	std::uint32_t deco = cpart->dcolour;
	int alpha = int(deco >> 24);
	int decoRed = int(deco >> 16 & 0xFF);
	int decoGreen = int(deco >> 8 & 0xFF);
	int decoBlue = int(deco & 0xFF);
	if (level && alpha && (level == 1 || (alpha >= 250 && decoRed <= 5 && decoGreen <= 5 && decoBlue <= 5)))
	{
		colr = (decoRed * alpha + (255 - alpha) * colr) >> 8;
		colg = (decoGreen * alpha + (255 - alpha) * colg) >> 8;
		colb = (decoBlue * alpha + (255 - alpha) * colb) >> 8;
	}
	firer = colr;
	fireg = colg;
	fireb = colb;
	// Life may be anything a script sets: the scaled alphas wrap instead of overflowing.
	unsigned life = unsigned(cpart->life);
	switch (cpart->tmp)
	{
	case 1:
		pixel_mode = FIRE_ADD | PMODE_BLEND | PMODE_GLOW;
		firea = int(life * 4U - 60U);
		cola = int(life * 4U + 60U);
		break;
	case 2:
		pixel_mode = FIRE_ADD | PMODE_FLAT;
		firea = 255;
		break;
	default:
		pixel_mode = PMODE_ADD | PMODE_SPARK;
		if (cpart->life < 64)
		{
			cola = int(life * 4U);
		}
		break;
	}
	return 0;
}
