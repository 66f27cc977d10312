/*
 * Sets up and colours the cells of the life-like automata; the generation step itself runs
 * elsewhere. Creation turns the requested type into ctype, picks the two colours and starts tmp2
 * at the full number of states. The look finds the rule again from ctype and blends the colours by
 * the states left, so both functions must read the state count from the same four bits of the
 * rule.
 */
#include "simulation/ElementCommon.h"
#include "graphics/renderer/ElementGraphicsContext.h"
#include "graphics/renderer/Renderer.h"
#include "simulation/LifeRules.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"

ELEMENT_NUMBER(LIFE, 78)

static int Element_LIFE_Graphics(GRAPHICS_FUNC_ARGS);
static void Element_LIFE_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_LIFE()
{
	Identifier = "DEFAULT_PT_LIFE";
	Name = "LIFE";
	Colour = 0x0CAC00;
	MenuVisible = 0;
	MenuSection = SC_LIFE;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 40;
	Description = "Game Of Life! B3/S23";

	Properties = TYPE_SOLID | PROP_LIFE;

	Graphics = &Element_LIFE_Graphics;
	OrderFreeGraphics = &Element_LIFE_Graphics;
	Create = &Element_LIFE_Create;

	DefaultProperties.temp = 9000.0f;
}

// v: the life type (a built-in index below 24, else a rule number), -1 for type 0; bit 21
// skips the lookup of a custom type's colours (the generation step copies the parent's).
static void Element_LIFE_Create(Simulation *sim, int i, int, int, int, int v)
{
	Particle &part = sim->parts[i];
	// Bit 21 lies just above the mask, so the flag never ends up in the stored type.
	part.ctype = v == -1 ? 0 : v & 0x1FFFFF;
	int rule;
	if (part.ctype < NGOL)
	{
		const BuiltinGol &builtin = builtinGol[part.ctype];
		part.dcolour = builtin.colour1.Pack();
		part.tmp = int(builtin.colour2.Pack());
		rule = builtin.rule;
	}
	else
	{
		rule = part.ctype;
		if (!(v & 0x200000))
		{
			// When no custom type has this rule, dcolour and tmp keep what they held.
			if (auto custom = SimulationCatalog::Ref().GetCustomGol(rule))
			{
				part.dcolour = std::uint32_t(custom->colour1);
				part.tmp = custom->colour2;
			}
		}
	}
	// A rule with 0 in these bits gives tmp2 = 1, one with 2 gives 3.
	part.tmp2 = ((rule >> 17) & 15) + 1;
}

// Fades from the second colour (tmp) to the first (dcolour) as the cell's states run out.
static int Element_LIFE_Graphics(ElementGraphicsContext &gfctx, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	std::uint32_t first = cpart->dcolour ? cpart->dcolour : 0xFFFFFF;
	std::uint32_t second = std::uint32_t(cpart->tmp);
	int level = gfctx.ren->GetSettings().decorationLevel;
	int rule;
	if (cpart->ctype >= 0 && cpart->ctype < NGOL)
	{
		const BuiltinGol &builtin = builtinGol[cpart->ctype];
		rule = builtin.rule;
		// At the other levels the particle's own dcolour and tmp count, so a painted cell shows
		// its paint.
		if (level == 0 || level == 2)
		{
			first = builtin.colour1.Pack();
			second = builtin.colour2.Pack();
		}
	}
	else
	{
		rule = cpart->ctype;
		if (level == 2)
		{
			// Leaves the colour passed in as it is.
			pixel_mode |= NO_DECO;
			return 0;
		}
	}
	int states = (rule >> 17) & 15;
	auto channel = [](std::uint32_t colour, int shift) {
		return float((colour >> shift) & 0xFF);
	};
	if (!states)
	{
		colr = int(channel(first, 16));
		colg = int(channel(first, 8));
		colb = int(channel(first, 0));
	}
	else
	{
		// With 2 states, tmp2 of 3, 2 and 1 gives f = 1, 0.5 and 0: first colour, halfway, second
		// colour. The branch above keeps a rule without states from dividing by zero.
		float f = float(cpart->tmp2 - 1) / float(states);
		colr = int(channel(second, 16) * (1.0f - f) + channel(first, 16) * f);
		colg = int(channel(second, 8) * (1.0f - f) + channel(first, 8) * f);
		colb = int(channel(second, 0) * (1.0f - f) + channel(first, 0) * f);
	}
	pixel_mode |= NO_DECO;
	return 0;
}
