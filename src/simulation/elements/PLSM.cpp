/*
 * Sets up a hot, short-lived gas that shares its update with fire and differs in look and
 * lifetime. Creation draws a random life, which then serves both as the time left and as the
 * position in the flame colours.
 */
#include "simulation/ElementCommon.h"
#include "graphics/renderer/ElementGraphicsContext.h"
#include "graphics/renderer/Renderer.h"
#include "simulation/Simulation.h"
#include "simulation/elements/Combustion.h"

ELEMENT_NUMBER(PLSM, 49)

static int Element_PLSM_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_PLSM()
{
	Identifier = "DEFAULT_PT_PLSM";
	Name = "PLSM";
	Colour = 0xBB99FF;
	MenuVisible = 1;
	MenuSection = SC_GAS;
	Enabled = 1;

	Advection = 0.9f;
	AirDrag = 0.04f;
	AirLoss = 0.97f;
	Loss = 0.2f;
	Gravity = -0.1f;
	Diffusion = 0.3f;
	HotAir = 0.001f;
	Hardness = 0;
	Weight = 1;
	HeatConduct = 5;
	Description = "Plasma, extremely hot.";

	// The two life flags make the value from Element_PLSM_Create a real lifetime: it counts down
	// and the particle is removed at its end.
	Properties = TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL;

	Update = &Element_FIRE_Update;
	Graphics = &Element_PLSM_Graphics;
	OrderFreeGraphics = &Element_PLSM_Graphics;
	Create = &Element_PLSM_Create;

	DefaultProperties.temp = 9999.0f;
}

static int Element_PLSM_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	FlameLook(Renderer::plasmaGradient, cpart->life, colr, colg, colb, firea, firer, fireg, fireb);
	// Assigned rather than combined, so the modes passed in are replaced.
	pixel_mode = FIRE_ADD | PMODE_ADD | PMODE_GLOW;
	return 0;
}

void Element_PLSM_Create(Simulation *sim, int i, int, int, int, int)
{
	sim->parts[i].life = sim->rng.Between(50, 199);
}
