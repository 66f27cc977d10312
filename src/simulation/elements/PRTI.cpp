/*
 * Takes particles from the eight cells around a portal and parks them in sim->portalParticles,
 * indexed by channel and by the direction they came from; PRTO empties the same store. The channel
 * is recomputed from temperature on each update, so heating a portal moves it to another channel.
 * A particle leaves the world only after a free place has been found for it. The channel, orbit
 * and drawing helpers here also serve PRTO, so both ends must keep agreeing on them.
 */
#include "simulation/ElementCommon.h"
#include "graphics/renderer/RenderSettings.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/PortalStore.h"
#include "simulation/elements/PipeAndSoapHooks.h"
#include <algorithm>
#include <cstdint>

ELEMENT_NUMBER(PRTI, 109)

static int Element_PRTI_Update(UPDATE_FUNC_ARGS);
static int Element_PRTI_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_PRTI()
{
	Identifier = "DEFAULT_PT_PRTI";
	Name = "PRTI";
	Colour = 0xEB5917;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	HotAir = -0.005f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 0;
	Description = "Portal IN. Particles go in here. Also has temperature dependent channels. (same as WIFI)";

	Properties = TYPE_SOLID;

	Update = &Element_PRTI_Update;
	Graphics = &Element_PRTI_Graphics;
	OrderFreeGraphics = &Element_PRTI_Graphics;
}

// Channels are 100 degrees wide: 295.15 K gives 2.22 + 1 = 3.22, so channel 3. The negated test
// also sends NaN to channel 0, and the upper limit is applied before the cast because an
// out-of-range float has no defined int value.
int PortalChannel(float temp)
{
	float channel = (temp - 73.15f) * 0.01f + 1.0f;
	if (!(channel >= 0.0f))
	{
		return 0;
	}
	return channel >= float(CHANNELS - 1) ? CHANNELS - 1 : int(channel);
}

// A place with type 0 is free. Null means this direction's slot is full, and the caller then
// leaves the particle where it is.
Particle *FreePortalPlace(Simulation *sim, int channel, int slot)
{
	for (Particle &place : sim->portalParticles[channel][slot])
	{
		if (!place.type)
		{
			return &place;
		}
	}
	return nullptr;
}

bool IsCarriedType(int t)
{
	return SimulationCatalog::Ref().elements[t].Properties & (TYPE_PART | TYPE_LIQUID | TYPE_GAS | TYPE_ENERGY);
}

// Four dots are packed a byte each, distances in life and angles in ctype; a life of 0x0A80 holds
// distances 128 and 10 in its low bytes. Zero means not yet seeded. The step must leave both
// values within 0 to 255, or they spill into the next dot's byte.
void AnimatePortalOrbits(Simulation *sim, Particle &portal, void (*step)(Simulation *sim, int &dist, int &ang))
{
	if (!portal.life)
	{
		portal.life = int(sim->rng() & 0x7FFFFFFFU);
	}
	if (!portal.ctype)
	{
		portal.ctype = int(sim->rng() & 0x7FFFFFFFU);
	}
	std::uint32_t distances = std::uint32_t(portal.life);
	std::uint32_t angles = std::uint32_t(portal.ctype);
	for (int shift = 0; shift < 32; shift += 8)
	{
		int dist = int((distances >> shift) & 0xFF);
		int ang = int((angles >> shift) & 0xFF);
		step(sim, dist, ang);
		distances = (distances & ~(0xFFU << shift)) | std::uint32_t(dist) << shift;
		angles = (angles & ~(0xFFU << shift)) | std::uint32_t(ang) << shift;
	}
	portal.life = int(distances);
	portal.ctype = int(angles);
}

void PortalGraphics(int &pixel_mode, int &firea, int &firer, int &fireg, int &fireb, int red, int blue, int effects)
{
	firea = 8;
	firer = red;
	fireg = 0;
	fireb = blue;
	pixel_mode &= ~PMODE;
	pixel_mode |= PMODE_ADD | effects;
}

static int Element_PRTI_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	Particle &self = parts[i];
	int channel = PortalChannel(self.temp);
	self.tmp = channel;
	bool active = false;
	for (int d = 0; d < 8; d++)
	{
		int cx = x + PortalDirectionX[d];
		int cy = y + PortalDirectionY[d];
		int e = pmap[cy][cx];
		if (!e || TYP(e) == PT_STOR)
		{
			active = true;
		}
		int candidate = e;
		// When the cell's matter cannot be carried, a photon-map particle in the same cell is
		// tried instead.
		if (!e || !(IsCarriedType(TYP(e)) || TYP(e) == PT_SPRK || TYP(e) == PT_STOR))
		{
			candidate = sim->photons[cy][cx];
			if (!candidate)
			{
				continue;
			}
		}
		int ct = TYP(candidate);
		if (IsStickmanType(ct))
		{
			continue;
		}
		Particle &taken = parts[ID(candidate)];
		if (ct == PT_SOAP && Element_SOAP_Detach)
		{
			Element_SOAP_Detach(sim, ID(candidate));
		}
		if (ct == PT_STOR)
		{
			int s = taken.tmp;
			// The range test must come first, since s indexes the element table.
			if (!(s > 0 && s < PT_NUM && elements[s].Enabled && IsCarriedType(s)))
			{
				continue;
			}
			Particle *place = FreePortalPlace(sim, channel, d);
			if (!place)
			{
				continue;
			}
			place->type = s;
			place->temp = taken.temp;
			place->life = taken.tmp2;
			place->tmp = taken.tmp3;
			place->ctype = taken.tmp4;
			place->tmp2 = 0;
			place->dcolour = 0;
			place->flags = 0;
			// Zero velocity tells PRTO to keep the velocity that creation gives the released
			// particle.
			if (!(elements[s].Properties & TYPE_ENERGY))
			{
				place->vx = 0.0f;
				place->vy = 0.0f;
			}
			taken.tmp = 0;
			continue;
		}
		Particle *place = FreePortalPlace(sim, channel, d);
		if (!place)
		{
			continue;
		}
		*place = taken;
		// Only the spark travels: the copy is already stored, and the conductor stays behind,
		// turned back into the type kept in ctype.
		if (ct == PT_SPRK)
		{
			sim->ChangeParticleType(ID(candidate), cx, cy, taken.ctype);
		}
		else
		{
			sim->RemoveParticle(ID(candidate));
		}
		active = true;
	}
	if (!active)
	{
		// Clearing both fields makes the dots start from fresh random positions once the portal is
		// active again.
		self.life = 0;
		self.ctype = 0;
		return 0;
	}
	// The dots fall inwards and reappear at a random distance.
	AnimatePortalOrbits(sim, self, [](Simulation *sim, int &dist, int &ang) {
		if (dist > 1)
		{
			// A distance of 20 becomes 8 and the dot turns on; 12 becomes 0 and the dot restarts
			// outside.
			dist -= 12;
			if (dist >= 1)
			{
				ang = (ang + 2) % 255;
				return;
			}
		}
		dist = sim->rng.Between(128, 255);
		ang = sim->rng.Between(0, 254);
	});
	return 0;
}

static int Element_PRTI_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &, int &, int &, int &firea, int &firer, int &fireg, int &fireb)
{
	PortalGraphics(pixel_mode, firea, firer, fireg, fireb, 255, 0, int(EFFECT_GRAVIN | EFFECT_DBGLINES));
	return 1;
}
