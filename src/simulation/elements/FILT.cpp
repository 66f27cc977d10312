#include "simulation/ElementCommon.h"
#include "simulation/ElementHooks.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/elements/LookColours.h"
#include <algorithm>
#include <cstdint>

ELEMENT_NUMBER(FILT, 125)

static int Element_FILT_Graphics(GRAPHICS_FUNC_ARGS);
static void Element_FILT_Create(Simulation *sim, int i, int x, int y, int t, int v);
static int FilterWavelengths(Simulation *sim, const Particle &filter, int wavelengths);

void Element::Element_FILT()
{
	Identifier = "DEFAULT_PT_FILT";
	Name = "FILT";
	Colour = 0x000056;
	MenuVisible = 1;
	MenuSection = SC_SOLIDS;
	Enabled = 1;

	AirLoss = 0.9f;
	Loss = 0.0f;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	Description = "Filter. Changes color of PHOT and BIZR. Color depends on temperature.";

	Properties = TYPE_SOLID | PROP_PHOTPASS | PROP_LIFE_DEC | PROP_NOAMBHEAT;

	Graphics = &Element_FILT_Graphics;
	OrderFreeGraphics = &Element_FILT_Graphics;
	Create = &Element_FILT_Create;

	Element_FILT_ApplyFilter = &FilterWavelengths;
}

namespace
{
	constexpr std::uint32_t wavelengthBits = 0x3FFFFFFF;

	// The filter's own wavelengths: its ctype, or without one a band of five that moves up
	// one bit for every 40 degrees above 273 K.
	std::uint32_t FilterColour(const Particle &filter)
	{
		if (std::uint32_t(filter.ctype) & wavelengthBits)
		{
			return std::uint32_t(filter.ctype);
		}
		return 0x1FU << std::clamp(FloatToInt((filter.temp - 273.0f) * 0.025f), 0, 25);
	}

	// The shift of the shifting modes: one for every 40 degrees above 273 K, at least one.
	int FilterShift(const Particle &filter)
	{
		int shift = FloatToInt((filter.temp - 273.0f) * 0.025f);
		return (shift < 1 ? 1 : shift) & 31;
	}
}

// tmp is the mode: how the passing wavelengths w combine with the filter's own, f. The
// arithmetic is unsigned, so that no mode overflows.
static int FilterWavelengths(Simulation *sim, const Particle &filter, int wavelengths)
{
	std::uint32_t w = std::uint32_t(wavelengths);
	std::uint32_t f = FilterColour(filter);
	std::uint32_t lowestBit = f & (0U - f);
	switch (filter.tmp)
	{
	case 1:
		return int(w & f);
	case 2:
		return int(w | f);
	case 3:
		return int(w & ~f);
	case 4:
		return int((w << FilterShift(filter)) & wavelengthBits);
	case 5:
		return (wavelengths >> FilterShift(filter)) & int(wavelengthBits);
	case 6:
		return wavelengths;
	case 7:
		return int(w ^ f);
	case 8:
		return int(~w & wavelengthBits);
	case 9:
	{
		// Each of the three low bytes moves by up to two; a byte that goes below zero borrows
		// from every bit above it.
		int low = sim->rng.Between(-2, 2);
		int middle = sim->rng.Between(-2, 2);
		int high = sim->rng.Between(-2, 2);
		std::uint32_t lowByte = std::uint32_t(int(w & 0xFF) + low);
		std::uint32_t middleByte = std::uint32_t(int(w & 0xFF00) + middle * 256);
		std::uint32_t highByte = std::uint32_t(int(w & 0xFF0000) + high * 65536);
		return int(lowByte | middleByte | highByte | (w & 0xFF000000));
	}
	case 10:
		return int((w * lowestBit) & wavelengthBits);
	case 11:
		// f has a bit among the low 30, so the divisor is a positive int.
		return (wavelengths / int(lowestBit)) & int(wavelengthBits);
	}
	return int(f);
}

// A filter drawn with a tool value takes it as its mode.
static void Element_FILT_Create(Simulation *sim, int i, int, int, int, int v)
{
	sim->parts[i].tmp = v;
}

// The filter's own colour, brighter for a few frames after a ray crossed it.
static int Element_FILT_Graphics(ElementGraphicsContext &, const Particle *cpart, int, int, int &pixel_mode, int &cola, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	WavelengthColour(FilterColour(*cpart), colr, colg, colb);
	cola = cpart->life >= 1 && cpart->life <= 4 ? cpart->life * 30 + 127 : 127;
	pixel_mode = (pixel_mode & ~0xEFF) | PMODE_BLEND;
	return 0;
}
