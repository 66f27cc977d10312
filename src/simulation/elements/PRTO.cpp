/*
 * Releases what PRTI stored on the same channel into the empty cells around the portal, at most
 * one stored particle per empty cell and update. A stored particle that cannot be created stays in
 * its place for a later try, while a spark is used up at once. The portal counts as active when a
 * neighbouring cell is empty, even with nothing to release.
 */
#include "simulation/ElementCommon.h"
#include "graphics/renderer/RenderSettings.h"
#include "simulation/Simulation.h"
#include "simulation/StickmanController.h"
#include "simulation/elements/PortalStore.h"

ELEMENT_NUMBER(PRTO, 110)

static int Element_PRTO_Update(UPDATE_FUNC_ARGS);
static int Element_PRTO_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_PRTO()
{
	Identifier = "DEFAULT_PT_PRTO";
	Name = "PRTO";
	Colour = 0x0020EB;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	HotAir = 0.005f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 0;
	Description = "Portal OUT. Particles come out here. Also has temperature dependent channels. (same as WIFI)";

	Properties = TYPE_SOLID;

	Update = &Element_PRTO_Update;
	Graphics = &Element_PRTO_Graphics;
	OrderFreeGraphics = &Element_PRTO_Graphics;
}

namespace
{
	// The stick figure record that a stored particle reserves while it travels, or null.
	Stickman *ReservedFigure(Simulation *sim, const Particle &stored)
	{
		switch (stored.type)
		{
		case PT_STKM:
			return &sim->stickman1;
		case PT_STKM2:
			return &sim->stickman2;
		case PT_FIGH:
			return FighterRecord(sim, stored.tmp);
		}
		return nullptr;
	}

	// Releases place P of the store at the free cell (cx, cy); false when nothing could
	// be created there.
	bool ReleaseAt(Simulation *sim, Particle &stored, int cx, int cy)
	{
		// The figure's reservation and the fighter count are lifted before the create call and put
		// back if it fails, so a figure still in the store stays reserved.
		Stickman *figure = ReservedFigure(sim, stored);
		bool fighter = stored.type == PT_FIGH;
		if (figure)
		{
			figure->spawned = 0;
		}
		if (fighter)
		{
			sim->fighterCount--;
		}
		int n = sim->CreateParticle(-1, cx, cy, stored.type, -1);
		if (n < 0)
		{
			if (figure)
			{
				figure->spawned = 1;
			}
			if (fighter)
			{
				sim->fighterCount++;
			}
			return false;
		}
		Particle &released = sim->parts[n];
		if (released.type == PT_FIGH)
		{
			// The new fighter has a record of its own, but the copy below brings back the stored
			// tmp and with it the reserved record. Clearing before setting leaves the flag at 1
			// even if both are the same record.
			if (Stickman *allocated = FighterRecord(sim, released.tmp))
			{
				allocated->spawned = 0;
			}
			if (figure)
			{
				figure->spawned = 1;
			}
		}
		// Saved because the copy overwrites every field; a stored particle at rest gets this
		// velocity back.
		float vx = released.vx;
		float vy = released.vy;
		released = stored;
		if (stored.vx == 0.0f && stored.vy == 0.0f)
		{
			released.vx = vx;
			released.vy = vy;
		}
		released.x = float(cx);
		released.y = float(cy);
		stored = Particle{};
		return true;
	}
}

static int Element_PRTO_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	int channel = PortalChannel(self.temp);
	self.tmp = channel;
	bool active = false;
	for (int d = 0; d < 8; d++)
	{
		int cx = x + PortalDirectionX[d];
		int cy = y + PortalDirectionY[d];
		if (pmap[cy][cx])
		{
			continue;
		}
		active = true;
		for (int j = 0; j < PORTAL_CAPACITY; j++)
		{
			// Picks the slot half way round the eight directions, give or take one: d = 7 gives 10
			// to 12, so slots 2 to 4. It is drawn anew for each j, so one pass can miss an
			// occupied place.
			int slot = (d + 4 + sim->rng.Between(-1, 1)) % 8;
			Particle &stored = sim->portalParticles[channel][slot][j];
			// A spark is offered to all eight cells around the portal, then discarded whether or
			// not any of them took it.
			if (stored.type == PT_SPRK)
			{
				const int around[8][2] = { { 1, 0 }, { 1, 1 }, { 1, -1 }, { 0, -1 }, { 0, 1 }, { -1, 1 }, { -1, 0 }, { -1, -1 } };
				for (const auto &offset : around)
				{
					sim->CreateParticle(-1, x + offset[0], y + offset[1], PT_SPRK, -1);
				}
				stored = Particle{};
				break;
			}
			if (stored.type && ReleaseAt(sim, stored, cx, cy))
			{
				break;
			}
		}
	}
	if (!active)
	{
		self.life = 0;
		self.ctype = 0;
		return 0;
	}
	// The dots move outwards and restart at the centre.
	AnimatePortalOrbits(sim, self, [](Simulation *sim, int &dist, int &ang) {
		// The limit keeps the distance within its byte: 238 + 16 is 254.
		if (dist > 238)
		{
			dist = 0;
			ang = sim->rng.Between(0, 254);
		}
		else
		{
			dist += 16;
			ang = (ang + 1) % 255;
		}
	});
	return 0;
}

static int Element_PRTO_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &, int &, int &, int &firea, int &firer, int &fireg, int &fireb)
{
	PortalGraphics(pixel_mode, firea, firer, fireg, fireb, 0, 255, int(EFFECT_GRAVOUT | EFFECT_DBGLINES));
	return 1;
}
