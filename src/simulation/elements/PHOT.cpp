/*
 * Registers the photon, whose colour is a mask of 30 wavelength bits in ctype. Each update drops a
 * photon with no bits left, sometimes runs the fire update for a hot one, and then handles the
 * matter in the 3x3 block around it: isotopes give off new photons, while quartz, glass, filters
 * and resist scatter, turn or absorb it. Several of these need the photon to be in the same cell
 * as the material, which is possible because energy particles have a map of their own.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementHooks.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/Combustion.h"
#include "simulation/elements/LookColours.h"
#include <cmath>

ELEMENT_NUMBER(PHOT, 31)

static int Element_PHOT_Update(UPDATE_FUNC_ARGS);
static int Element_PHOT_Graphics(GRAPHICS_FUNC_ARGS);
static void Element_PHOT_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_PHOT()
{
	Identifier = "DEFAULT_PT_PHOT";
	Name = "PHOT";
	Colour = 0xFFFFFF;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	AirDrag = 0.0f;
	Collision = -0.99f;
	Hardness = 0;
	Weight = -1;
	HeatConduct = 251;
	Description = "Photons. Refract through glass, and different elements change its color. Can ignite flammable materials.";

	Properties = TYPE_ENERGY | PROP_PHOTPASS | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;

	Update = &Element_PHOT_Update;
	Graphics = &Element_PHOT_Graphics;
	OrderFreeGraphics = &Element_PHOT_Graphics;
	Create = &Element_PHOT_Create;

	// The movement step bends photons at glass borders and reflects energy particles off
	// what stops them.
	PhotonRefraction = [](Simulation *sim, int i, float &targetX, float &targetY) {
		return sim->RefractPhoton(i, targetX, targetY);
	};
	PhotonSurfaceTrace = [](Simulation *sim, int t, float x, float y, float vx, float vy) {
		return sim->TracePhotonBoundary(t, x, y, vx, vy);
	};

	DefaultProperties.life = 680;
	DefaultProperties.ctype = 0x3FFFFFFF; // every one of the 30 wavelength bits
	DefaultProperties.temp = 1195.15f;
}

// ctype: the wavelength mask, bits 0 (blue) to 29 (red); a photon without any of them dies.
static int Element_PHOT_Update(Simulation *sim, int i, int x, int y, int surround_space, int nt, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	if (!(self.ctype & 0x3FFFFFFF))
	{
		sim->RemoveParticle(i);
		return 1;
	}
	// New photons start at 1195.15 K, so they pass this test until they have cooled a good deal.
	if (self.temp > 506.0f && sim->rng.Chance(1, 10))
	{
		Element_FIRE_Update(UPDATE_FUNC_SUBCALL_ARGS);
	}
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if (!r)
			{
				continue;
			}
			bool ownCell = !rx && !ry;
			Particle &other = parts[ID(r)];
			switch (TYP(r))
			{
			case PT_ISOZ:
			case PT_ISZS:
				if (sim->rng.Chance(1, 400))
				{
					int highest = TYP(r) == PT_ISOZ ? 255 : 355;
					self.vx *= 0.9f;
					self.vy *= 0.9f;
					// Reuses the isotope's slot, so the isotope is used up by the photon it gives
					// off.
					int j = sim->CreateParticle(ID(r), x + rx, y + ry, PT_PHOT, -1);
					float angle = float(sim->rng.Between(0, 359)) * 0.017453277f;
					// The inner cast cuts the speed to a whole number: a draw of 200 gives 1.57
					// and so 1, one of 300 gives 2.36 and so 2. The higher limit for PT_ISZS
					// therefore makes 2 much more common.
					float speed = float(int(float(sim->rng.Between(128, highest)) * 0.007874016f));
					if (j >= 0)
					{
						parts[j].vx = speed * std::cos(angle);
						parts[j].vy = speed * std::sin(angle);
					}
					sim->pressure[y / CELL][x / CELL] -= 15.0f;
				}
				break;
			case PT_QRTZ:
			case PT_PQRT:
				if (ownCell)
				{
					float angle = float(sim->rng.Between(0, 359)) * 0.017453277f;
					self.vx = 3.0f * std::cos(angle);
					self.vy = 3.0f * std::sin(angle);
					// Only a photon with the full mask is split into a colour. It keeps five
					// neighbouring bits, and the largest shift, 25, ends exactly at bit 29.
					if (self.ctype == 0x3FFFFFFF)
					{
						self.ctype = 0x1F << sim->rng.Between(0, 25);
					}
					// Gives back one step of the life countdown. A life of 0 is left alone, as
					// raising it would start a countdown.
					if (self.life)
					{
						self.life++;
					}
				}
				break;
			case PT_BGLA:
				if (ownCell)
				{
					// A small turn of at most 0.05 radians, about 2.9 degrees, either way. The
					// speed is kept, because the lines below are a plain rotation.
					float angle = float(sim->rng.Between(0, 100) - 50) * 0.001f;
					// Both old components are needed, since vx is overwritten before vy is worked
					// out.
					float vx = self.vx;
					float vy = self.vy;
					self.vx = vx * std::cos(angle) + vy * std::sin(angle);
					self.vy = vy * std::cos(angle) - vx * std::sin(angle);
				}
				break;
			case PT_RSST:
				if (ownCell)
				{
					const auto &elements = SimulationCatalog::Ref().elements;
					// Copied out first, because the creation below reuses this slot.
					int ctype = other.ctype;
					int tmp = other.tmp;
					if (ctype > 0 && ctype < PT_NUM)
					{
						int j = sim->CreateParticle(ID(r), x, y, ctype, -1);
						if (j >= 0 && tmp > 0 && tmp < PT_NUM && (elements[ctype].CarriesTypeIn & (1U << FIELD_CTYPE)))
						{
							parts[j].ctype = tmp;
						}
					}
					else
					{
						// Resist with no stored type becomes PT_RSSS here, and a neutron turns it
						// back into PT_RSST.
						sim->ChangeParticleType(ID(r), x, y, PT_RSSS);
					}
					sim->RemoveParticle(i);
					return 1;
				}
				break;
			case PT_FILT:
				if (other.tmp == 9)
				{
					// Adds up to 0.5 either way on each axis, once for every such filter in the
					// block and not only for the one in its own cell.
					self.vx += float(sim->rng.Between(0, 1000) - 500) * 0.001f;
					self.vy += float(sim->rng.Between(0, 1000) - 500) * 0.001f;
				}
				break;
			}
		}
	}
	return 0;
}

// The colour is rebuilt from the mask.
static int Element_PHOT_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	WavelengthColour(std::uint32_t(cpart->ctype), colr, colg, colb);
	firer = colr;
	fireg = colg;
	fireb = colb;
	firea = 100;
	pixel_mode &= ~PMODE_FLAT;
	pixel_mode |= FIRE_ADD | PMODE_ADD | NO_DECO;
	if (cpart->flags & FLAG_PHOTDECO)
	{
		// Decoration is switched off just above and allowed again only for photons that carry this
		// flag.
		pixel_mode &= ~NO_DECO;
	}
	return 0;
}

// One of eight directions at speed 3; a photon born on a filter takes the filtered mask.
static void Element_PHOT_Create(Simulation *sim, int i, int x, int y, int, int)
{
	// The factor is an eighth of a turn, so a draw of 1 gives about 2.12 on both axes.
	float angle = float(sim->rng.Between(0, 7)) * 0.7854f;
	Particle &part = sim->parts[i];
	part.vx = 3.0f * std::cos(angle);
	part.vy = 3.0f * std::sin(angle);
	int r = sim->pmap[y][x];
	// The filter function is checked before use; if it is not set, the photon keeps its mask. If
	// the filter leaves no bits, the first update removes the photon.
	if (TYP(r) == PT_FILT && Element_FILT_ApplyFilter)
	{
		part.ctype = Element_FILT_ApplyFilter(sim, sim->parts[ID(r)], part.ctype);
	}
}
