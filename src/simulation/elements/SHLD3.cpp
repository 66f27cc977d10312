#include "simulation/ElementCommon.h"
#include "simulation/elements/Shields.h"

ELEMENT_NUMBER(SHLD3, 121)

static int Element_SHLD3_Update(UPDATE_FUNC_ARGS);

void Element::Element_SHLD3()
{
	Identifier = "DEFAULT_PT_SHLD3";
	Name = "SHD3";
	Colour = 0x444444;
	MenuVisible = 0;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Shield lvl 3.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;

	HighPressure = 25.0f;
	HighPressureTransition = 0;

	Update = &Element_SHLD3_Update;
	QuietAmongOwnKind = &Element_SHLD3_Update;
}

// Seeds shield into empty cells now and then, falling back to the second level when it
// does; raises first-level neighbours while its own life is high; a spark beside it at
// rest grows shield around the spark and may raise it to the fourth level.
static int Element_SHLD3_Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int (*)[XRES])
{
	static constexpr ShieldRules rules{ 2500, 3, 500, PT_SHLD4, 7, 0, 0, PT_SHLD1, PT_SHLD2 };
	return Element_SHLD1_Step(sim, i, x, y, rules);
}
