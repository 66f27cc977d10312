// Conversions of particles written by older versions into today's meaning, kept apart
// from the reader of the current layout.
#include "client/save/SaveFormat.h"
#include "graphics/renderer/Renderer.h"
#include "simulation/ElementNumbers.h"
#include "simulation/LifeRules.h"
#include <algorithm>
#include <vector>

// Each case applies only to saves older than the version it tests. Fields move between members
// here, so the order of the assignments matters.
void ConvertOlderParticleCommon(Particle &part, int majorVersion)
{
	switch (part.type)
	{
	case PT_BOMB:
		if (part.tmp != 0 && majorVersion < 81)
		{
			part.type = PT_EMBR;
			part.ctype = 0;
			if (part.tmp == 1)
			{
				part.tmp = 0;
			}
		}
		break;
	case PT_DUST:
		if (part.life > 0 && majorVersion < 81)
		{
			part.type = PT_EMBR;
			// Packs three bytes into one colour: ctype 0x11, tmp 0x22 and tmp2 0x33 give 0x332211.
			// tmp must be read before it is set to 1.
			part.ctype |= int(uint32_t(part.tmp2) << 16 | uint32_t(part.tmp) << 8);
			part.tmp = 1;
		}
		break;
	case PT_FIRW:
		if (part.tmp >= 2 && majorVersion < 81)
		{
			// Has to come before the gradient is read below.
			Renderer::BuildColourTables();
			auto &gradient = Renderer::fireworksGradient;
			// tmp 2 to 4 all use the first colour, 10 uses index 6, and large values stay on the
			// last entry.
			int index = std::clamp(part.tmp - 4, 0, int(gradient.size()) - 1);
			part.type = PT_EMBR;
			part.ctype = int(gradient[size_t(index)].Pack() & 0xFFFFFF);
			part.tmp = 1;
		}
		break;
	case PT_FILT:
		if (majorVersion < 89)
		{
			// The unsigned comparison sends negative values to 6 as well.
			if (uint32_t(part.tmp) > 3)
			{
				part.tmp = 6;
			}
			part.ctype = 0;
		}
		break;
	case PT_QRTZ:
	case PT_PQRT:
		if (majorVersion < 89)
		{
			// The values shift along by one field, so tmp has to be saved before ctype overwrites
			// it.
			part.tmp2 = part.tmp;
			part.tmp = part.ctype;
			part.ctype = 0;
		}
		break;
	case PT_PHOT:
		if (majorVersion < 90)
		{
			part.flags |= FLAG_PHOTDECO;
		}
		break;
	case PT_VINE:
		if (majorVersion < 91)
		{
			part.tmp = 1;
		}
		break;
	case PT_CONV:
		if (majorVersion < 91 && part.tmp)
		{
			part.ctype |= int(uint32_t(part.tmp) << 8);
			part.tmp = 0;
		}
		break;
	case PT_PIPE:
	case PT_PPIP:
		if (majorVersion < 93)
		{
			if (part.ctype == 1)
			{
				part.tmp |= 0x20000;
			}
			// The old ctype moves into tmp from bit 18 up: 3 gives 2 << 18 = 0x80000. Only then
			// may ctype take the low byte of tmp, which these high bits do not touch.
			part.tmp |= int(uint32_t(part.ctype - 1) << 18);
			part.ctype = part.tmp & 0xFF;
		}
		break;
	case PT_HSWC:
	case PT_PUMP:
		if (majorVersion < 93)
		{
			part.tmp = 0;
		}
		break;
	}
}

// The shared conversions run first, so the switch below sees the type they leave behind.
void ConvertOlderParticle(Particle &part, int majorVersion)
{
	ConvertOlderParticleCommon(part, majorVersion);
	switch (part.type)
	{
	case PT_SOAP:
		// Links come only from "soapLinks".
		part.ctype &= ~(soapLinkForward | soapLinkBackward);
		break;
	case PT_PSTN:
		if (majorVersion < 87 && part.ctype)
		{
			part.life = 1;
		}
		if (majorVersion < 91)
		{
			part.temp = 283.15f;
		}
		break;
	case PT_DLAY:
		if (majorVersion < 91)
		{
			part.temp = part.temp - 1.0f;
		}
		break;
	case PT_CRAY:
		if (majorVersion < 91 && part.tmp2)
		{
			part.ctype |= int(uint32_t(part.tmp2) << 8);
			part.tmp2 = 0;
		}
		break;
	case PT_TSNS:
	case PT_PSNS:
		if (majorVersion < 93)
		{
			part.tmp = 0;
		}
		break;
	case PT_LIFE:
		// The range test protects the table lookup. tmp is saved in tmp2 before the second colour
		// replaces it, and a colour the particle already has is kept.
		if (majorVersion < 96 && part.ctype >= 0 && part.ctype < NGOL)
		{
			auto &row = builtinGol[size_t(part.ctype)];
			part.tmp2 = part.tmp;
			if (!part.dcolour)
			{
				part.dcolour = row.colour1.Pack();
			}
			part.tmp = int(row.colour2.Pack());
		}
		break;
	}
	if (part.type == PT_GLAS || part.type == PT_QRTZ || part.type == PT_TUNG)
	{
		// EncodeParticle stores 16 bits for these types, so bit 15 is the sign: 0xFFFE becomes -2
		// again.
		if (part.tmp3 & 0x8000)
		{
			part.tmp3 |= int(0xFFFF0000u);
		}
	}
}
