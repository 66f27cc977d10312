#include "simulation/ElementCommon.h"
#include "simulation/elements/Shields.h"

ELEMENT_NUMBER(SHLD4, 122)

static int Element_SHLD4_Update(UPDATE_FUNC_ARGS);

void Element::Element_SHLD4()
{
	Identifier = "DEFAULT_PT_SHLD4";
	Name = "SHD4";
	Colour = 0x212121;
	MenuVisible = 0;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Shield lvl 4.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;

	HighPressure = 40.0f;
	HighPressureTransition = 0;

	Update = &Element_SHLD4_Update;
	QuietAmongOwnKind = &Element_SHLD4_Update;
}

// Seeds shield into empty cells more rarely than the third level, falling back to the
// second when it does; raises second-level neighbours while its own life is high; a spark
// beside it at rest grows shield around the spark.
static int Element_SHLD4_Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int (*)[XRES])
{
	static constexpr ShieldRules rules{ 5500, 0, 1, 0, 7, 0, 0, PT_SHLD2, PT_SHLD3 };
	return Element_SHLD1_Step(sim, i, x, y, rules);
}
