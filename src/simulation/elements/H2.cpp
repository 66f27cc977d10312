#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <array>

ELEMENT_NUMBER(H2, 148)

static int Element_H2_Update(UPDATE_FUNC_ARGS);

void Element::Element_H2()
{
	Identifier = "DEFAULT_PT_H2";
	Name = "HYGN";
	Colour = 0x5070FF;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 2.0f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Diffusion = 3.0f;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 251;
	Description = "Hydrogen. Combusts with OXYG to make WATR. Undergoes fusion at high temperature and pressure.";

	Properties = TYPE_GAS | PROP_PHOTPASS;

	Update = &Element_H2_Update;
}

namespace
{
	// The types beside which hydrogen may react; the scan passes over all others (the
	// hydrogen itself and empty cells among them) at the cost of one look-up.
	constexpr std::array<bool, PT_NUM> reactive = [] {
		std::array<bool, PT_NUM> table{};
		table[PT_DESL] = table[PT_FIRE] = table[PT_PLSM] = table[PT_LAVA] = true;
		return table;
	}();

	// Whether what lies in the cell lights hydrogen at low pressure: fire (which flares up
	// as it does), plasma other than that of fusion, and lava other than molten
	// breakable metal.
	bool Ignites(Particle &other, int type)
	{
		switch (type)
		{
		case PT_FIRE:
			other.temp = (other.tmp & 2) ? 3473.0f : 2473.15f;
			other.tmp |= 1;
			return true;
		case PT_PLSM:
			return !(other.tmp & 4);
		case PT_LAVA:
			return other.ctype != PT_BMTL;
		}
		return false;
	}

	// A fragment of fusion forced into (x, y) at temperature temp, or null.
	Particle *FusionProduct(Simulation *sim, int x, int y, int type, float temp)
	{
		int j = sim->CreateParticle(-3, x, y, type, -1);
		if (j < 0)
		{
			return nullptr;
		}
		sim->parts[j].temp = temp;
		return &sim->parts[j];
	}

	// Hot, squeezed hydrogen fuses into noble gas, throwing a neutron, maybe an electron, a
	// photon and a plasma that does not light hydrogen.
	void Fuse(Simulation *sim, int i, int x, int y)
	{
		Particle *parts = sim->parts;
		float temp = parts[i].temp;
		sim->CreateParticle(i, x, y, PT_NBLE, -1);
		parts[i].tmp = 1;
		FusionProduct(sim, x, y, PT_NEUT, temp);
		if (sim->rng.Chance(1, 10))
		{
			FusionProduct(sim, x, y, PT_ELEC, temp);
		}
		if (Particle *photon = FusionProduct(sim, x, y, PT_PHOT, temp))
		{
			photon->ctype = 0x7C0000;
			photon->tmp = 1;
		}
		int px = x + sim->rng.Between(0, 2) - 1;
		int py = y + sim->rng.Between(0, 2) - 1;
		int target = TYP(sim->pmap[py][px]);
		if (SimulationCatalog::Ref().canMove[PT_PLSM][target] || target == PT_H2)
		{
			if (Particle *plasma = FusionProduct(sim, px, py, PT_PLSM, temp))
			{
				plasma->tmp |= 4;
			}
		}
		parts[i].temp = float(sim->rng.Between(750, 1249)) + temp;
		sim->pressure[y / CELL][x / CELL] += 30.0f;
	}
}

// Hydrogen turns diesel into water and itself into oil under pressure, burns beside fire,
// plasma and lava while the pressure is low, and fuses when hot and squeezed.
static int Element_H2_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	float pressure = sim->pressure[y / CELL][x / CELL];
	bool nearby = AnyNearby(pmap, x, y, 2, reactive);
	for (int rx = -2; rx <= 2 && nearby; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int r = pmap[y + ry][x + rx];
			int type = TYP(r);
			if (!reactive[type])
			{
				continue;
			}
			Particle &other = parts[ID(r)];
			if (pressure > 8.0f && type == PT_DESL)
			{
				sim->ChangeParticleType(ID(r), x + rx, y + ry, PT_WATR);
				sim->ChangeParticleType(i, x, y, PT_OIL);
				return 1;
			}
			if (pressure <= 45.0f && Ignites(other, type))
			{
				sim->CreateParticle(i, x, y, PT_FIRE, -1);
				parts[i].temp += float(sim->rng.Between(0, 99));
				parts[i].tmp |= 1;
				return 1;
			}
		}
	}
	if (parts[i].temp > 2273.15f && pressure > 50.0f && sim->rng.Chance(1, 5))
	{
		Fuse(sim, i, x, y);
		return 1;
	}
	return 0;
}
