#include "simulation/ElementCommon.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>
#include <cstdint>

ELEMENT_NUMBER(LDTC, 186)

static int Element_LDTC_Update(UPDATE_FUNC_ARGS);

void Element::Element_LDTC()
{
	Identifier = "DEFAULT_PT_LDTC";
	Name = "LDTC";
	Colour = 0x66FF66;
	MenuVisible = 1;
	MenuSection = SC_SENSOR;
	Enabled = 1;

	AirLoss = 0.96f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 0;
	Description = "Linear detector. Scans in 8 directions for particles with its ctype and creates a spark on the opposite side.";

	Properties = TYPE_SOLID | PROP_NOCTYPEDRAW;
	CarriesTypeIn = 0x4;

	Update = &Element_LDTC_Update;
	CtypeDraw = &Element::CtypeDrawVInCtype;
}

namespace
{
	constexpr int invertFlag = 1;
	constexpr int matterOnlyFlag = 2;
	constexpr int filterFlag = 4;
	constexpr int keepScanningFlag = 8;

	bool CarriesWavelengths(int type)
	{
		return type == PT_PHOT || type == PT_BIZR || type == PT_BIZRG || type == PT_BIZRS || type == PT_FILT || type == PT_BRAY;
	}

	// The wavelengths a particle passes on: its ctype, for a FILT without a mask the band
	// of its temperature.
	int Wavelengths(const Particle &part)
	{
		if (part.type == PT_FILT && !(std::uint32_t(part.ctype) & 0x3FFFFFFFU))
		{
			return 0x1F << std::clamp(FloatToInt((part.temp - 273.0f) * 0.025f), 0, 25);
		}
		return part.ctype;
	}
}

// For each resting conductor (or, with flag 4, FILT) beside it the detector looks along
// the line on the opposite side, from life + 1 cells on and for tmp cells (to the edge
// when 0), for its ctype; a match (a mismatch with flag 1) sparks the conductor or paints
// the FILT line with the wavelengths found.
static int Element_LDTC_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	Particle &self = parts[i];
	int flags = self.tmp2;
	if (self.tmp2 < 0)
	{
		self.tmp2 = 0;
	}
	if (self.tmp < 0)
	{
		self.tmp = 0;
	}
	int sought = self.ctype & PMAPMASK;
	int soughtKind = self.ctype >> PMAPBITS;
	bool invert = flags & invertFlag;
	// life and tmp are fields a script may set to anything: the distances are 64-bit.
	std::int64_t first = std::int64_t(self.life) + 1;
	std::int64_t last = std::int64_t(self.life) + self.tmp;
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			int neighbour = pmap[y + ry][x + rx];
			if ((!rx && !ry) || !neighbour)
			{
				continue;
			}
			int neighbourType = TYP(neighbour);
			Particle &target = parts[ID(neighbour)];
			bool canSpark = (elements[neighbourType].Properties & PROP_CONDUCTS) && neighbourType != PT_WATR &&
				neighbourType != PT_SLTW && neighbourType != PT_NTCT && neighbourType != PT_PTCT && neighbourType != PT_INWR &&
				!target.life;
			bool useFilt = (flags & filterFlag) && neighbourType == PT_FILT;
			if (!canSpark && !useFilt)
			{
				continue;
			}
			for (std::int64_t d = first; !self.tmp || d <= last; d++)
			{
				std::int64_t cx = x - rx * d;
				std::int64_t cy = y - ry * d;
				if (cx < 0 || cy < 0 || cx >= XRES || cy >= YRES)
				{
					break;
				}
				int r = pmap[cy][cx];
				if (!r && !(flags & matterOnlyFlag))
				{
					r = sim->photons[cy][cx];
				}
				if (!r)
				{
					continue;
				}
				const Particle &found = parts[ID(r)];
				bool match = TYP(r) == sought && (sought != PT_LIFE || found.ctype == soughtKind);
				if (sought && match == invert)
				{
					if (flags & keepScanningFlag)
					{
						continue;
					}
					break;
				}
				if (canSpark)
				{
					target.life = 4;
					target.ctype = neighbourType;
					sim->ChangeParticleType(ID(neighbour), x + rx, y + ry, PT_SPRK);
					break;
				}
				if (CarriesWavelengths(TYP(r)))
				{
					int colour = Wavelengths(found);
					for (int nx = x + rx, ny = y + ry; InGrid(nx, ny) && TYP(pmap[ny][nx]) == PT_FILT; nx += rx, ny += ry)
					{
						parts[ID(pmap[ny][nx])].ctype = colour;
					}
					break;
				}
			}
		}
	}
	return 0;
}
