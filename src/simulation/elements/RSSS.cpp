/*
 * Defines the solid form of resist, which each update copies settings from touching cloners and
 * then marks its air cell as closed to air and heat.
 */
#include "simulation/ElementCommon.h"
#include "simulation/AirField.h"
#include "simulation/Simulation.h"
#include "simulation/elements/MaterialFamilyCallbacks.h"

ELEMENT_NUMBER(RSSS, 193)

static int Element_RSSS_Update(UPDATE_FUNC_ARGS);

void Element::Element_RSSS()
{
	Identifier = "DEFAULT_PT_RSSS";
	Name = "RSSS";
	Colour = 0xC43626;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 130;
	Description = "Solidified resist. Blocks pressure and insulates electricity. Liquefies on contact with neutrons.";

	Properties = TYPE_SOLID | PROP_NEUTPASS;
	CarriesTypeIn = 0x204;

	Update = &Element_RSSS_Update;
}

// Solid resist learns from cloners as the liquid does and blocks the air and heat of its
// block.
static int Element_RSSS_Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int (*)[XRES])
{
	Element_RSST_CopyCloners(sim, i, x, y, PT_RSSS);
	// Integer division maps a whole CELL by CELL square to one entry, so a single particle closes
	// the full square.
	sim->airField->airBlockMap[y / CELL][x / CELL] = 1;
	sim->airField->heatBlockMap[y / CELL][x / CELL] = HEAT_BLOCKED;
	return 0;
}
