/*
 * Runs platinum's reactions in a fixed order on each update: spark pickup, then one pass over the
 * neighbours, then the hydrogen reaction, then steam with BCOL. The pass applies the
 * single-neighbour reactions and notes the first hydrogen and the first steam it meets. Those two
 * are indices, so their types are read again before use, as an earlier reaction may have changed
 * the particle. Field writes that follow a retype depend on RetypeKeeps returning true.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/Electricity.h"
#include <algorithm>

ELEMENT_NUMBER(PTNM, 188)

static int Element_PTNM_Update(UPDATE_FUNC_ARGS);
static void Element_PTNM_Catalyse(int hydrogen, Simulation *sim, int i, int x, int y);
static int Element_PTNM_Graphics(GRAPHICS_FUNC_ARGS);
static void Element_PTNM_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_PTNM()
{
	Identifier = "DEFAULT_PT_PTNM";
	Name = "PTNM";
	Colour = 0xD5E0EB;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Meltable = 1;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 251;
	Description = "Platinum. Catalyzes certain reactions.";

	Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC | PROP_SPARKSETTLE;

	HighTemperature = 2041.15f;
	HighTemperatureTransition = PT_LAVA;

	Update = &Element_PTNM_Update;
	Graphics = &Element_PTNM_Graphics;
	OrderFreeGraphics = &Element_PTNM_Graphics;
	Create = &Element_PTNM_Create;
}

namespace
{
	// The reactions of one neighbour that platinum catalyses, each with a chance that grows
	// with the square of the platinum's temperature (certain from 1773.15 K).
	void Catalyse(Simulation *sim, Particle &self, int r, int nx, int ny)
	{
		Particle &other = sim->parts[ID(r)];
		int type = TYP(r);
		// Shields and isotopes are handled before the roll, so they react at any temperature. The
		// new life of 7 holds a shield back, since it must be 0 before the next stage.
		if ((type == PT_SHLD1 || type == PT_SHLD2 || type == PT_SHLD3) && !other.life)
		{
			if (RetypeKeeps(sim, ID(r), nx, ny, type == PT_SHLD1 ? PT_SHLD2 : (type == PT_SHLD2 ? PT_SHLD3 : PT_SHLD4)))
			{
				other.life = 7;
			}
			return;
		}
		if (type == PT_ISOZ || type == PT_ISZS)
		{
			if (RetypeKeeps(sim, ID(r), nx, ny, PT_PLUT))
			{
				sim->CreateParticle(-3, nx, ny, PT_PHOT, -1);
			}
			return;
		}
		// At 886.6 K the factor is about 0.5, so the chance is about 0.25. A NaN temperature fails
		// the negated comparison and nothing reacts.
		float odds = std::min(self.temp * 0.0005639681f, 1.0f);
		if (!(sim->rng.Uniform01() <= odds * odds))
		{
			return;
		}
		float pressure = sim->pressure[ny / CELL][nx / CELL];
		switch (type)
		{
		case PT_GAS:
			if (other.temp >= 473.15f && pressure > 2.0f && RetypeKeeps(sim, ID(r), nx, ny, PT_INSL))
			{
				self.temp = ClampTemperature(self.temp + 60.0f);
			}
			break;
		case PT_SMKE:
			sim->ChangeParticleType(ID(r), nx, ny, PT_CO2);
			break;
		case PT_BREC:
			// This reaction cools both partners by 30 degrees, whereas the gas reaction above
			// heats the platinum by 60.
			if (other.temp > 1273.15f && pressure > 50.0f && RetypeKeeps(sim, ID(r), nx, ny, PT_EXOT))
			{
				other.temp = ClampTemperature(other.temp - 30.0f);
				self.temp = ClampTemperature(self.temp - 30.0f);
			}
			break;
		case PT_RSST:
			// Passing the particle's own index makes the new element take over its slot.
			sim->CreateParticle(ID(r), nx, ny, PT_BIZR, -1);
			break;
		}
	}

	void Warm(Particle &part, float by)
	{
		part.temp = ClampTemperature(part.temp + by);
	}

	// Two hot hydrogen particles fuse: r into noble gas with a burst of light (and now and
	// then an electron), h into a neutron.
	void Fuse(Simulation *sim, int r, int nx, int ny, int h, int hx, int hy)
	{
		Particle *parts = sim->parts;
		if (RetypeKeeps(sim, r, nx, ny, PT_NBLE))
		{
			Warm(parts[r], 1000.0f);
		}
		if (RetypeKeeps(sim, h, hx, hy, PT_NEUT))
		{
			Warm(parts[h], 1000.0f);
		}
		sim->pressure[ny / CELL][nx / CELL] += 10.0f;
		// Read after the warming, so the photon and electron carry the raised temperature:
		// hydrogen at 800 K gives 1800 K.
		float temp = parts[r].temp;
		int photon = sim->CreateParticle(-3, nx, ny, PT_PHOT, -1);
		if (photon >= 0)
		{
			parts[photon].ctype = 0x7C0000;
			parts[photon].temp = temp;
			parts[photon].tmp = 1;
		}
		if (sim->rng.Chance(1, 10))
		{
			int electron = sim->CreateParticle(-3, nx, ny, PT_ELEC, -1);
			if (electron >= 0)
			{
				parts[electron].temp = temp;
			}
		}
	}
}

// Platinum takes sparks across gaps and catalyses the reactions of its neighbours: shields
// grow, isotopes decay, gases turn, and hydrogen burns, fuses or turns diesel into oil.
static int Element_PTNM_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	PickUpSparkAcrossGap(sim, i, x, y);
	int hydrogen = -1;
	int steam = -1;
	VisitNeighbours(pmap, x, y, 1, [&](int rx, int ry, int r) {
		if (TYP(r) == PT_H2 && hydrogen < 0)
		{
			hydrogen = ID(r);
		}
		if (TYP(r) == PT_WTRV && steam < 0)
		{
			steam = ID(r);
		}
		Catalyse(sim, parts[i], r, x + rx, y + ry);
		return false;
	});
	if (hydrogen >= 0 && parts[hydrogen].type == PT_H2)
	{
		Element_PTNM_Catalyse(hydrogen, sim, i, x, y);
	}
	if (steam >= 0 && parts[steam].type == PT_WTRV)
	{
		// Looks for BCOL above 473.15 K. The first one found ends the search even if the steam is
		// too cool or the pressure too low; after a reaction the stop is essential, because the
		// steam is gone.
		for (int rx = -1; rx <= 1; rx++)
		{
			for (int ry = -1; ry <= 1; ry++)
			{
				int r = pmap[y + ry][x + rx];
				if ((!rx && !ry) || TYP(r) != PT_BCOL || !(parts[ID(r)].temp > 473.15f))
				{
					continue;
				}
				if (parts[steam].temp > 473.15f && sim->pressure[(y + ry) / CELL][(x + rx) / CELL] > 7.0f)
				{
					sim->ChangeParticleType(ID(r), x + rx, y + ry, PT_OIL);
					sim->RemoveParticle(steam);
				}
				return 0;
			}
		}
	}
	return 0;
}

// Hydrogen h beside the platinum reacts with one other neighbour: diesel becomes water and
// oil, oxygen water with a spark in the platinum, and hot hydrogen may fuse.
static void Element_PTNM_Catalyse(int hydrogen, Simulation *sim, int i, int x, int y)
{
	Particle *parts = sim->parts;
	Particle &h = parts[hydrogen];
	// The hydrogen's cell is worked out once, before any reaction, because retyping it needs its
	// own coordinates and not those of the visited neighbour.
	int hx = CellCoordinate(h.x);
	int hy = CellCoordinate(h.y);
	VisitNeighbours(sim->pmap, x, y, 1, [&](int rx, int ry, int r) {
		// Skipping the hydrogen itself means the H2 case below always has two different particles.
		if (ID(r) == hydrogen)
		{
			return false;
		}
		Particle &other = parts[ID(r)];
		int nx = x + rx;
		int ny = y + ry;
		switch (TYP(r))
		{
		case PT_DESL:
			sim->ChangeParticleType(ID(r), nx, ny, PT_WATR);
			sim->ChangeParticleType(hydrogen, hx, hy, PT_OIL);
			return true;
		case PT_O2:
			// A nonzero life blocks this reaction, so the search moves on to the other neighbours.
			if (parts[i].life)
			{
				return false;
			}
			if (RetypeKeeps(sim, ID(r), nx, ny, PT_DSTW))
			{
				Warm(other, 5.0f);
			}
			if (RetypeKeeps(sim, hydrogen, hx, hy, PT_DSTW))
			{
				Warm(h, 5.0f);
			}
			// The ctype is set before the retype because a spark turns back into the type stored
			// there; without it the platinum would be lost.
			parts[i].ctype = PT_PTNM;
			if (RetypeKeeps(sim, i, x, y, PT_SPRK))
			{
				parts[i].life = 4;
			}
			return true;
		case PT_H2:
			// Each other hydrogen gets its own roll of 1 in 1000, and a failed one lets the search
			// continue. With seven of them, all hot, the chance is about 7 in 1000 per update.
			if (!sim->rng.Chance(1, 1000) || !(other.temp > 773.15f && h.temp > 773.15f))
			{
				return false;
			}
			Fuse(sim, ID(r), nx, ny, hydrogen, hx, hy);
			return true;
		}
		return false;
	});
}

// One particle in fifteen glints.
static int Element_PTNM_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &, int &, int &, int &, int &, int &, int &)
{
	// The flag is drawn once at creation, so the same particles keep glinting instead of
	// flickering at random.
	if (cpart->tmp)
	{
		pixel_mode |= PMODE_FLARE;
	}
	return 0;
}

static void Element_PTNM_Create(Simulation *sim, int i, int, int, int, int)
{
	sim->parts[i].tmp = sim->rng.Chance(1, 15) ? 1 : 0;
}
