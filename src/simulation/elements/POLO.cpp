/*
 * Runs polonium, which gives off a limited number of neutrons and turns into plutonium after
 * absorbing enough protons. Each update first looks up the energy particle in its cell, then tries
 * to emit, then absorbs or converts. EmitNeutron keeps count and cooldown for both kinds of
 * emission, and the graphics function reads the same count.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(POLO, 182)

static int Element_POLO_Update(UPDATE_FUNC_ARGS);
static int Element_POLO_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_POLO()
{
	Identifier = "DEFAULT_PT_POLO";
	Name = "POLO";
	Colour = 0x506030;
	MenuVisible = 1;
	MenuSection = SC_NUCLEAR;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.95f;
	Gravity = 0.4f;
	Falldown = 1;
	Meltable = 1;
	Hardness = 0;
	PhotonReflectWavelengths = 0x000FF200;
	Weight = 90;
	HeatConduct = 251;
	Description = "Polonium, highly radioactive. Decays into NEUT and heats up.";

	Properties = TYPE_PART | PROP_NEUTPASS | PROP_DEADLY | PROP_RADIOACTIVE | PROP_LIFE_DEC;

	HighTemperature = 526.95f;
	HighTemperatureTransition = PT_LAVA;

	Update = &Element_POLO_Update;
	Graphics = &Element_POLO_Graphics;
	OrderFreeGraphics = &Element_POLO_Graphics;

	DefaultProperties.temp = 388.15f;
}

namespace
{
	// A neutron forced into the polonium's cell, or -1.
	int EmitNeutron(Simulation *sim, Particle &self, int x, int y)
	{
		int n = sim->CreateParticle(-3, x, y, PT_NEUT, -1);
		if (n >= 0)
		{
			// Counted only when a neutron was really created, so a failed attempt costs neither
			// cooldown nor one of the five.
			self.life = 15;
			self.tmp = WrappingAdd(self.tmp, 1);
		}
		return n;
	}
}

// tmp counts the neutrons emitted (it stops after five), tmp2 the protons absorbed (ten
// make plutonium), life is the cooldown between emissions.
static int Element_POLO_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	Particle &self = parts[i];
	int e = sim->photons[y][x];
	// The map entry can name a particle that has gone since it was recorded; type 0 marks that
	// case.
	if (e && !parts[ID(e)].type)
	{
		e = 0;
	}
	if (self.tmp < 5 && !self.life)
	{
		// Unprompted decay happens only for the first neutron; the later ones need an energy
		// particle in the cell.
		if (sim->rng.Chance(1, 10000) && !self.tmp)
		{
			int n = EmitNeutron(sim, self, x, y);
			if (n >= 0)
			{
				float temp = ClampTemperature((self.temp + parts[n].temp) * 0.5f + 300.0f);
				self.temp = temp;
				parts[n].temp = temp;
			}
		}
		if (e && sim->rng.Chance(1, 100))
		{
			int n = EmitNeutron(sim, self, x, y);
			if (n >= 0)
			{
				Particle &energy = parts[ID(e)];
				// One third own heat, two thirds that of the energy particle, plus 200: 390 and
				// 300 give 130 + 200 + 200 = 530, shared by all three particles.
				float temp = ClampTemperature(self.temp / 3.0f + 2.0f * (energy.temp / 3.0f) + 200.0f);
				self.temp = temp;
				energy.temp = temp;
				parts[n].temp = temp;
				parts[n].vx = energy.vx;
				parts[n].vy = energy.vy;
			}
		}
	}
	if (self.tmp2 < 10)
	{
		if (e && TYP(e) == PT_PROT && parts[ID(e)].type == PT_PROT)
		{
			self.tmp2++;
			sim->RemoveParticle(ID(e));
		}
		// Colder polonium warms itself by 0.2 per update until it reaches its starting
		// temperature.
		if (self.temp < 388.15f)
		{
			self.temp += 0.2f;
		}
		return 0;
	}
	// Reached one update after the tenth proton, since the branch above returns. The temperature
	// is set only if the particle survives retyping: 400 becomes 500.
	if (RetypeKeeps(sim, i, x, y, PT_PLUT))
	{
		self.temp = ClampTemperature(self.temp * 0.5f + 300.0f);
	}
	return 1;
}

// Spent polonium (five neutrons out) turns grey; live polonium glows.
static int Element_POLO_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	if (cpart->tmp >= 5)
	{
		colr = 112;
		colg = 112;
		colb = 112;
	}
	else
	{
		pixel_mode |= PMODE_GLOW;
	}
	return 0;
}
