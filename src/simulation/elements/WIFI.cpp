#include "simulation/ElementCommon.h"
#include "graphics/renderer/RenderSettings.h"
#include "simulation/ElementUpdateHelpers.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include <algorithm>
#include <cmath>

ELEMENT_NUMBER(WIFI, 124)

static int Element_WIFI_Update(UPDATE_FUNC_ARGS);
static int Element_WIFI_Graphics(GRAPHICS_FUNC_ARGS);

void Element::Element_WIFI()
{
	Identifier = "DEFAULT_PT_WIFI";
	Name = "WIFI";
	Colour = 0x40A060;
	MenuVisible = 1;
	MenuSection = SC_ELEC;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 2;
	Weight = 100;
	HeatConduct = 0;
	Description = "Wireless transmitter, transfers spark to any other wifi on the same temperature channel.";

	HighPressure = 15.0f;
	HighPressureTransition = PT_BRMT;

	Update = &Element_WIFI_Update;
	Graphics = &Element_WIFI_Graphics;
	OrderFreeGraphics = &Element_WIFI_Graphics;
}

namespace
{
	// One channel for every 100 degrees, 273.15 K being channel 3.
	int ChannelOf(float temp)
	{
		return FloatToInt((temp - 73.15f) * 0.01f + 1.0f);
	}
}

// tmp is the channel. A fresh spark beside the transmitter sends on its channel for the
// next frame; while the channel carries a signal, the transmitter sparks the idle
// semiconductors and insulated wire beside it. Sparks that came from NSCN do not send.
static int Element_WIFI_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	int channel = std::clamp(ChannelOf(parts[i].temp), 0, CHANNELS - 1);
	parts[i].tmp = channel;
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			int r = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !r)
			{
				continue;
			}
			Particle &other = parts[ID(r)];
			int type = TYP(r);
			if (sim->wireless[channel][0] && (type == PT_PSCN || type == PT_NSCN || type == PT_INWR) && !other.life)
			{
				other.ctype = type;
				if (RetypeKeeps(sim, ID(r), x + rx, y + ry, PT_SPRK))
				{
					other.life = 4;
				}
			}
			if (type == PT_SPRK && other.ctype != PT_NSCN && other.life >= 3)
			{
				sim->wireless[channel][1] = 1;
				sim->wirelessActive = 2;
			}
		}
	}
	return 0;
}

// The channel shows as a hue.
static int Element_WIFI_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	float phase = float(ChannelOf(cpart->temp)) * 0.0628f;
	colr = int(std::sin(phase) * 127.0f + 128.0f);
	colg = int(std::sin(phase + 2.0f) * 127.0f + 128.0f);
	colb = int(std::sin(phase + 4.0f) * 127.0f + 128.0f);
	pixel_mode |= EFFECT_DBGLINES;
	return 0;
}
