/*
 * Registers noble gas and its fusion. The update does nothing until the particle is very hot and
 * its block is above pressure 100; then one update in five turns it into PT_CO2 in its own slot
 * and throws out the other products at the old temperature.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"

ELEMENT_NUMBER(NBLE, 52)

static int Element_NBLE_Update(UPDATE_FUNC_ARGS);

void Element::Element_NBLE()
{
	Identifier = "DEFAULT_PT_NBLE";
	Name = "NBLE";
	Colour = 0xEB4917;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 1.0f;
	AirDrag = 0.01f;
	AirLoss = 0.99f;
	Loss = 0.3f;
	Collision = -0.1f;
	Diffusion = 0.75f;
	HotAir = 0.001f;
	Hardness = 1;
	PhotonReflectWavelengths = 0x3FFF8000;
	Weight = 1;
	HeatConduct = 106;
	Description = "Noble Gas. Ionizes into plasma when sparked. Diffuses.";

	Properties = TYPE_GAS | PROP_CONDUCTS | PROP_LIFE_DEC;

	Update = &Element_NBLE_Update;

	DefaultProperties.temp = 297.15f;
}

// Fusion: extremely hot, compressed noble gas burns to CO2 and throws out a neutron, a
// photon, maybe an electron and a plasma cloud.
static int Element_NBLE_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	float &pressure = sim->pressure[y / CELL][x / CELL];
	if (!(double(parts[i].temp) > 5273.15 && pressure > 100.0f))
	{
		return 0;
	}
	// Set before the draw, so hot gas is marked even in updates where it does not fuse.
	parts[i].tmp |= 1;
	if (!sim->rng.Chance(1, 5))
	{
		return 0;
	}
	// Saved first, because the particle in this slot is replaced on the next line.
	float temp = parts[i].temp;
	sim->CreateParticle(i, x, y, PT_CO2, -1);
	CreateWithTemperature(sim, x, y, PT_NEUT, temp);
	if (sim->rng.Chance(1, 25))
	{
		CreateWithTemperature(sim, x, y, PT_ELEC, temp);
	}
	int j = CreateWithTemperature(sim, x, y, PT_PHOT, temp);
	if (j >= 0)
	{
		// Sets wavelength bits 23 to 27, near the red end of the mask.
		parts[j].ctype = 0xF800000;
		parts[j].tmp = 1;
	}
	int a = sim->rng.Between(-1, 1);
	int b = sim->rng.Between(-1, 1);
	int target = TYP(pmap[y + b][x + a]);
	if (SimulationCatalog::Ref().canMove[PT_PLSM][target] || target == PT_NBLE)
	{
		j = CreateWithTemperature(sim, x + a, y + b, PT_PLSM, temp);
		if (j >= 0)
		{
			// Oxygen is not lit by plasma that carries this bit.
			parts[j].tmp |= 4;
		}
	}
	// Starting at 6000 K, the CO2 ends between 7750 and 8249 K.
	parts[i].temp = float(sim->rng.Between(0, 499)) + temp + 1750.0f;
	pressure += 50.0f;
	return 0;
}
