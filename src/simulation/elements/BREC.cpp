/*
 * Registers a conducting powder whose update heats it only while spark life and air pressure are
 * both present. The order of steps matters: missing life or low pressure ends the update, then
 * comes the possible change to EXOT, then the heating, so the change is judged on the temperature
 * before this update's gain.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"

ELEMENT_NUMBER(BREC, 135)

static int Element_BREC_Update(UPDATE_FUNC_ARGS);

void Element::Element_BREC()
{
	Identifier = "DEFAULT_PT_BREC";
	Name = "BREL";
	Colour = 0x707060;
	MenuVisible = 1;
	MenuSection = SC_POWDERS;
	Enabled = 1;

	Advection = 0.4f;
	AirDrag = 0.04f;
	AirLoss = 0.94f;
	Loss = 0.95f;
	Collision = -0.1f;
	Gravity = 0.18f;
	Falldown = 1;
	Meltable = 2;
	Hardness = 2;
	Weight = 90;
	HeatConduct = 211;
	Description = "Broken electronics. Formed from EMP blasts, and when constantly sparked while under pressure, turns to EXOT.";

	Properties = TYPE_PART | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;

	Update = &Element_BREC_Update;
}

// While it is sparked (life above 0) under pressure above 10 it heats up; very hot and
// under pressure above 30 it may turn to exotic matter.
static int Element_BREC_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
	Particle &self = parts[i];
	if (self.life <= 0)
	{
		return 0;
	}
	float pressure = sim->pressure[y / CELL][x / CELL];
	if (pressure <= 10.0f)
	{
		return 0;
	}
	if (self.temp > 9000.0f && pressure > 30.0f && sim->rng.Chance(1, 200))
	{
		if (!RetypeKeeps(sim, i, x, y, PT_EXOT))
		{
			return 1;
		}
		self.life = 1000;
	}
	// A pressure of 40 adds 5 degrees per update, also to a particle that has just become EXOT.
	self.temp = ClampTemperature(self.temp + pressure * 0.125f);
	return 0;
}
