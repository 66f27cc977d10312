#include "simulation/ElementCommon.h"
#include "simulation/elements/Shields.h"

ELEMENT_NUMBER(SHLD2, 120)

static int Element_SHLD2_Update(UPDATE_FUNC_ARGS);

void Element::Element_SHLD2()
{
	Identifier = "DEFAULT_PT_SHLD2";
	Name = "SHD2";
	Colour = 0x777777;
	MenuVisible = 0;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Shield lvl 2.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;

	HighPressure = 15.0f;
	HighPressureTransition = 0;

	Update = &Element_SHLD2_Update;
	QuietAmongOwnKind = &Element_SHLD2_Update;
}

// While its life lasts the shield fills the empty cells around it; a spark beside it at
// rest grows shield around the spark and may raise it to the third level, as a fourth
// level beside it may.
static int Element_SHLD2_Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int (*)[XRES])
{
	static constexpr ShieldRules rules{ 1, 1, 8, PT_SHLD3, 7, PT_SHLD4, PT_SHLD3, 0, 0 };
	return Element_SHLD1_Step(sim, i, x, y, rules);
}
