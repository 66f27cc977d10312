#include "simulation/ElementCommon.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"

ELEMENT_NUMBER(CONV, 85)

static int Element_CONV_Update(UPDATE_FUNC_ARGS);

void Element::Element_CONV()
{
	Identifier = "DEFAULT_PT_CONV";
	Name = "CONV";
	Colour = 0x0AAB0A;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Converter. Converts everything into whatever it first touches.";

	Properties = TYPE_SOLID | PROP_NOCTYPEDRAW;
	CarriesTypeIn = 0x204; // ctype: the target type; tmp: the type the conversion is restricted by

	Update = &Element_CONV_Update;
	CtypeDraw = &Element::CtypeDrawVInCtype;
}

// ctype: the target type in the low 9 bits and its creation value above them; tmp, when a
// type, restricts the conversion (tmp2 1: spare that type, else convert only it).
static int Element_CONV_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	Particle &self = parts[i];
	// The nine cells around and including the converter's own that lie inside the world.
	auto visitNine = [&](auto &&visit) {
		for (int rx = -1; rx <= 1; rx++)
		{
			for (int ry = -1; ry <= 1; ry++)
			{
				int cx = x + rx;
				int cy = y + ry;
				if (cx >= 0 && cy >= 0 && cx < XRES && cy < YRES)
				{
					visit(cx, cy);
				}
			}
		}
	};
	int target = self.ctype & PMAPMASK;
	if (target && elements[target].Enabled && target != PT_CONV)
	{
		int restricted = self.tmp > 0 && self.tmp < PT_NUM && elements[self.tmp].Enabled ? self.tmp : 0;
		bool spare = self.tmp2 == 1;
		auto excluded = [&](int r) {
			return !r || (restricted && (TYP(r) == restricted) == spare);
		};
		visitNine([&](int cx, int cy) {
			int r = sim->photons[cy][cx];
			if (excluded(r))
			{
				r = pmap[cy][cx];
			}
			int rt = TYP(r);
			if (!excluded(r) && rt != PT_CONV && rt != PT_DMND && rt != target)
			{
				sim->CreateParticle(ID(r), cx, cy, target, self.ctype >> PMAPBITS);
			}
		});
		return 0;
	}
	visitNine([&](int cx, int cy) {
		int r = sim->photons[cy][cx];
		if (!r)
		{
			r = pmap[cy][cx];
		}
		switch (TYP(r))
		{
		case 0:
		case PT_CLNE:
		case PT_STKM:
		case PT_PCLN:
		case PT_CONV:
		case PT_BCLN:
		case PT_STKM2:
		case PT_PBCN:
			break;
		case PT_LIFE:
			self.ctype = PT_LIFE | (parts[ID(r)].ctype << PMAPBITS);
			break;
		default:
			self.ctype = TYP(r);
		}
	});
	return 0;
}
