/*
 * Defines an energy particle whose update searches the five by five cells around it and acts on
 * what it finds. In that switch, break means the electron is spent: control reaches the removal
 * below and the update returns 1. A continue means it survives and looks at the next cell.
 * Creation sets life and velocity, and the graphics adds a glow in the particle's own colour.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <cmath>

ELEMENT_NUMBER(ELEC, 136)

static int Element_ELEC_Update(UPDATE_FUNC_ARGS);
static int Element_ELEC_Graphics(GRAPHICS_FUNC_ARGS);
static void Element_ELEC_Create(Simulation *sim, int i, int x, int y, int t, int v);

void Element::Element_ELEC()
{
	Identifier = "DEFAULT_PT_ELEC";
	Name = "ELEC";
	Colour = 0xDFEFFF;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Collision = -0.99f;
	Hardness = 0;
	Weight = -1;
	HeatConduct = 251;
	Description = "Electrons. Sparks electronics, reacts with NEUT and WATR.";

	Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;

	Update = &Element_ELEC_Update;
	Graphics = &Element_ELEC_Graphics;
	OrderFreeGraphics = &Element_ELEC_Graphics;
	Create = &Element_ELEC_Create;

	DefaultProperties.temp = 495.15f;
}

namespace
{
	// Glass struck by an electron throws embers from the cells around it.
	void ShatterGlass(Simulation *sim, int i, int gx, int gy)
	{
		for (int rx = -1; rx <= 1; rx++)
		{
			for (int ry = -1; ry <= 1; ry++)
			{
				if (!InGrid(gx + rx, gy + ry))
				{
					continue;
				}
				int j = sim->CreateParticle(-1, gx + rx, gy + ry, PT_EMBR, -1);
				if (j < 0)
				{
					// No particle was created in this cell, so there is no ember to set up; the
					// other cells still get their turn.
					continue;
				}
				Particle &ember = sim->parts[j];
				ember.tmp = 0;
				ember.life = 50;
				// Each ember starts at four fifths of the electron's temperature, so 495.15 gives
				// about 396. The electron must therefore still exist here; the update removes it
				// only after this call returns.
				ember.temp = sim->parts[i].temp * 0.8f;
				ember.vx = float(sim->rng.Between(-10, 10));
				ember.vy = float(sim->rng.Between(-10, 10));
			}
		}
	}

	// Neutrons and plain protons take the electron and become hydrogen.
	void MakeHydrogen(Simulation *sim, int j, int x, int y)
	{
		// The fields are reset only if the particle survived the retype, so that the hydrogen does
		// not inherit life or ctype from what it was.
		if (RetypeKeeps(sim, j, x, y, PT_H2))
		{
			sim->parts[j].life = 0;
			sim->parts[j].ctype = 0;
		}
	}
}

// The electron reacts with the first thing within two cells (its own cell included) that
// takes it and is gone; crystals and exotic matter it passes only stir.
static int Element_ELEC_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int nx = x + rx;
			int ny = y + ry;
			// Cells are searched column by column from the corner at -2, -2, so the first reacting
			// cell in that order is taken, not the nearest one.
			int r = MatterOrEnergyAt(sim, nx, ny);
			if (!r)
			{
				continue;
			}
			int j = ID(r);
			Particle &other = parts[j];
			int type = TYP(r);
			switch (type)
			{
			case PT_WATR:
			case PT_DSTW:
			case PT_SLTW:
			case PT_CBNW:
				// Passing j reuses the water's own slot; one time in three it becomes oxygen,
				// otherwise hydrogen.
				sim->CreateParticle(j, nx, ny, sim->rng.Next() % 3 == 0 ? PT_O2 : PT_H2, -1);
				break;
			case PT_PROT:
				// Protons with the lowest bit of tmp2 set are not plain ones, and the electron
				// passes them.
				if (other.tmp2 & 1)
				{
					continue;
				}
				MakeHydrogen(sim, j, nx, ny);
				break;
			case PT_NEUT:
				MakeHydrogen(sim, j, nx, ny);
				break;
			case PT_GLAS:
				ShatterGlass(sim, i, nx, ny);
				break;
			case PT_LCRY:
				other.tmp2 = sim->rng.Between(5, 9);
				continue;
			case PT_DEUT:
				// Life grows by one per absorbed electron and stops at 6000, but the cooling to
				// zero and the loss of the electron happen at any life.
				if (other.life < 6000)
				{
					other.life++;
				}
				other.temp = 0.0f;
				break;
			case PT_EXOT:
				// Repeated electrons keep adding to tmp2, so the sum wraps instead of overflowing
				// a signed int.
				other.tmp2 = WrappingAdd(other.tmp2, 5);
				other.life = 1000;
				continue;
			case PT_RSST:
				// RSST reacts only when the electron is in the very same cell; from a neighbouring
				// cell it is passed over.
				if (rx || ry)
				{
					continue;
				}
				sim->RemoveParticle(j);
				break;
			default:
				// Anything that does not conduct is ignored, and so is NBLE once the electron is
				// at 2273.15 or hotter.
				if (!(elements[type].Properties & PROP_CONDUCTS) || (type == PT_NBLE && parts[i].temp >= 2273.15f))
				{
					continue;
				}
				sim->CreateParticle(-1, nx, ny, PT_SPRK, -1);
				break;
			}
			sim->RemoveParticle(i);
			return 1;
		}
	}
	return 0;
}

static int Element_ELEC_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	// The glow copies the colour as it stands on entry, so it follows the particle's current
	// colour.
	firea = 70;
	firer = colr;
	fireg = colg;
	fireb = colb;
	pixel_mode |= FIRE_ADD;
	return 0;
}

// Off at speed 2 in a random whole-degree direction.
static void Element_ELEC_Create(Simulation *sim, int i, int, int, int, int)
{
	float angle = float(sim->rng.Between(0, 359)) * 0.01745328f;
	sim->parts[i].life = 680;
	sim->parts[i].vx = 2.0f * std::cos(angle);
	sim->parts[i].vy = 2.0f * std::sin(angle);
}
