/*
 * Implements a container that takes in one nearby particle, keeps its state in spare fields and
 * puts it back when a PSCN spark is near. The update scans the cells within two, capturing while
 * empty and releasing while full, so tmp decides which half applies. Release is a separate
 * function that works on the store passed to it, and it starts the cooldown that delays the next
 * capture.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/PipeAndSoapHooks.h"
#include "simulation/elements/STOR.h"

ELEMENT_NUMBER(STOR, 83)

static int Element_STOR_Update(UPDATE_FUNC_ARGS);
static int Element_STOR_Graphics(GRAPHICS_FUNC_ARGS);
static bool Element_STOR_CtypeDraw(Simulation *sim, int i, int t, int v);

void Element::Element_STOR()
{
	Identifier = "DEFAULT_PT_STOR";
	Name = "STOR";
	Colour = 0x50DFDF;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 0;
	Description = "Storage. Captures and stores a single particle. Releases when charged with PSCN, also passes to PIPE.";

	Properties = TYPE_SOLID | PROP_NOCTYPEDRAW;
	CarriesTypeIn = 0x204; // ctype: the type it captures; tmp: the stored particle's type

	Update = &Element_STOR_Update;
	Graphics = &Element_STOR_Graphics;
	OrderFreeGraphics = &Element_STOR_Graphics;
	CtypeDraw = &Element_STOR_CtypeDraw;
}

// tmp: the stored type (0 empty), with its life in tmp2, tmp in tmp3 and ctype in tmp4 and
// its temperature as the storage's own; ctype restricts what it takes; life is the
// cooldown after a release.
static int Element_STOR_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	Particle &self = parts[i];
	// The unsigned comparison also catches negative values, and it must come first because tmp
	// then indexes the element table.
	if (unsigned(self.tmp) >= unsigned(PT_NUM) || !elements[self.tmp].Enabled)
	{
		self.tmp = 0;
	}
	if (self.life && !self.tmp)
	{
		self.life--;
	}
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int r = MatterOrEnergyAt(sim, x + rx, y + ry);
			if ((!rx && !ry) || !r)
			{
				continue;
			}
			int rt = TYP(r);
			Particle &other = parts[ID(r)];
			if (!self.tmp)
			{
				if (!self.life && rt != PT_STOR && !(elements[rt].Properties & TYPE_SOLID) && (!self.ctype || self.ctype == rt))
				{
					// Soap is detached while its particle still exists, before the removal below.
					if (rt == PT_SOAP && Element_SOAP_Detach)
					{
						Element_SOAP_Detach(sim, ID(r));
					}
					self.tmp = rt;
					self.temp = other.temp;
					self.tmp2 = other.life;
					self.tmp3 = other.tmp;
					self.tmp4 = other.ctype;
					sim->RemoveParticle(ID(r));
				}
				if (!self.tmp)
				{
					continue;
				}
			}
			// Sparks count only at life 1 to 3, the same range in which they pass into conductors.
			if (other.type == PT_SPRK && other.ctype == PT_PSCN && other.life > 0 && other.life < 4)
			{
				// A release sets life to 10, so the rest of this scan cannot take the same
				// particle back in.
				Element_STOR_Release(sim, self, x, y);
			}
		}
	}
	return 0;
}

static int Element_STOR_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	if (!cpart->tmp)
	{
		colr = 32;
		colg = 175;
		colb = 175;
	}
	else
	{
		colr = 80;
		colg = 223;
		colb = 223;
		pixel_mode |= PMODE_GLOW;
	}
	return 0;
}

static bool Element_STOR_CtypeDraw(Simulation *sim, int i, int t, int)
{
	const auto &elements = SimulationCatalog::Ref().elements;
	// The range is checked before the table is read; solids are refused since the update never
	// captures them.
	if (t < 0 || t >= PT_NUM || (elements[t].Properties & (TYPE_SOLID | PROP_NOCTYPEDRAW)) || t == sim->parts[i].type)
	{
		return false;
	}
	sim->parts[i].ctype = t;
	return true;
}

void Element_STOR_Release(Simulation *sim, Particle &store, int x, int y)
{
	// Below first, then beside, then above; the middle column before the sides.
	for (int ry : { 1, 0, -1 })
	{
		for (int rx : { 0, 1, -1 })
		{
			int j = sim->CreateParticle(-1, x + rx, y + ry, store.tmp & 0x1FF, -1);
			// A blocked cell just leads to the next one, and if all nine fail the contents stay
			// stored for a later try.
			if (j >= 0)
			{
				Particle &part = sim->parts[j];
				part.temp = store.temp;
				// The fields go back shifted, mirroring the capture: tmp2 to life, tmp3 to tmp and
				// tmp4 to ctype.
				part.life = store.tmp2;
				part.tmp = store.tmp3;
				part.ctype = store.tmp4;
				store.tmp = 0;
				store.life = 10;
				return;
			}
		}
	}
}
