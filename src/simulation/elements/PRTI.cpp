#include "simulation/ElementCommon.h"
#include "graphics/RenderSettings.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/PortalStore.h"
#include "simulation/elements/SecondHalfSeams.h"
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
}

int PortalChannel(float temp)
{
	float channel = (temp - 73.15f) * 0.01f + 1.0f;
	if (!(channel >= 0.0f))
	{
		return 0;
	}
	return channel >= float(CHANNELS - 1) ? CHANNELS - 1 : int(channel);
}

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

void SeedPortalOrbits(Simulation *sim, Particle &portal)
{
	if (!portal.life)
	{
		portal.life = int(sim->rng() & 0x7FFFFFFFU);
	}
	if (!portal.ctype)
	{
		portal.ctype = int(sim->rng() & 0x7FFFFFFFU);
	}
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
		if (!e || !(IsCarriedType(TYP(e)) || TYP(e) == PT_SPRK || TYP(e) == PT_STOR))
		{
			candidate = sim->photons[cy][cx];
			if (!candidate)
			{
				continue;
			}
		}
		int ct = TYP(candidate);
		if (ct == PT_STKM || ct == PT_STKM2 || ct == PT_FIGH)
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
		self.life = 0;
		self.ctype = 0;
		return 0;
	}
	SeedPortalOrbits(sim, self);
	std::uint32_t distances = std::uint32_t(self.life);
	std::uint32_t angles = std::uint32_t(self.ctype);
	for (int k = 0; k < 4; k++)
	{
		int shift = 8 * k;
		int dist = int((distances >> shift) & 0xFF);
		int ang = int((angles >> shift) & 0xFF);
		bool redraw = true;
		if (dist > 1)
		{
			dist -= 12;
			if (dist >= 1)
			{
				ang = (ang + 2) % 255;
				redraw = false;
			}
		}
		if (redraw)
		{
			dist = sim->rng.Between(128, 255);
			ang = sim->rng.Between(0, 254);
		}
		distances = (distances & ~(0xFFU << shift)) | std::uint32_t(dist) << shift;
		angles = (angles & ~(0xFFU << shift)) | std::uint32_t(ang) << shift;
	}
	self.life = int(distances);
	self.ctype = int(angles);
	return 0;
}

static int Element_PRTI_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &, int &, int &, int &firea, int &firer, int &fireg, int &fireb)
{
	firea = 8;
	firer = 255;
	fireg = 0;
	fireb = 0;
	pixel_mode &= ~PMODE;
	pixel_mode |= int(PMODE_ADD | EFFECT_GRAVIN | EFFECT_DBGLINES);
	return 1;
}
