/*
 * Builds the texts of the game view's status lines from values handed in, without drawing
 * anything. A sampled spot becomes either a short description or, in debug mode, a detailed name
 * followed by raw particle fields; a second debug text gives position, gravity and air heat, and a
 * third the frame rate with counts and mode tags. The view measures the returned strings and
 * places them itself. No state is kept between calls, and element and wall names are looked up in
 * the simulation catalog.
 */
#include "screens/game/GameViewHud.h"
#include "common/Format.h"
#include "common/StringBuilder.h"
#include "screens/game/GameController.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <cmath>

namespace
{
	StringBuilder TwoDigits()
	{
		StringBuilder builder;
		// The old float format bits are cleared first, since fixed combined with scientific would
		// select hexadecimal output.
		builder.flags = (builder.flags & ~std::ios_base::floatfield) | std::ios_base::fixed;
		builder.precision = 2;
		return builder;
	}

	String Name(int type, int ctype)
	{
		return SimulationCatalog::Ref().ElementResolve(type, ctype);
	}

	// DrawHud tests the same list of types before it draws the wavelength bar; the two have to
	// change together.
	bool CarriesWavelength(int type)
	{
		return type == PT_PHOT || type == PT_BIZR || type == PT_BIZRG || type == PT_BIZRS || type == PT_FILT || type == PT_BRAY || type == PT_C5;
	}

	bool ShowsTmp2(int type)
	{
		switch (type)
		{
		case PT_ETRD: case PT_LCRY: case PT_CBNW: case PT_CONV: case PT_LIGH: case PT_WARP: case PT_TRON:
		case PT_EXOT: case PT_SOAP: case PT_DTEC: case PT_TSNS: case PT_VIBR: case PT_CRAY: case PT_PSTN:
		case PT_VIRS: case PT_DRAY: case PT_LSNS: case PT_LDTC: case PT_VSNS: case PT_LITH:
			return true;
		}
		return false;
	}

	// What ctype means depends on the type, so the special cases come first and each returns; only
	// types without one reach the general rule at the end.
	String DetailedName(const Particle &part)
	{
		int type = part.type;
		int ctype = part.ctype;
		if (type == PT_LAVA && IsEnabledElement(ctype))
		{
			return String("Molten ") + Name(ctype, 0);
		}
		if ((type == PT_PIPE || type == PT_PPIP) && IsEnabledElement(ctype))
		{
			// A pipe keeps the carried element in ctype and that element's own detail in tmp4; for
			// carried lava this is the molten material.
			if (ctype == PT_LAVA && IsEnabledElement(part.tmp4))
			{
				return Name(type, 0) + String(" with molten ") + Name(part.tmp4, -1);
			}
			return Name(type, 0) + String(" with ") + Name(ctype, part.tmp4);
		}
		if (type == PT_LIFE)
		{
			return Name(PT_LIFE, ctype);
		}
		if (type == PT_FILT)
		{
			return Name(PT_FILT, ctype) + FilterModeText(part.tmp);
		}
		String name = Name(type, ctype);
		// With wavelength bits set, ctype is a bit set and not an element number, so it must not
		// be looked up as a name below.
		bool wavelength = CarriesWavelength(type) && (ctype & 0x3FFFFFFF);
		if (wavelength || type == PT_EMBR || type == PT_PRTI || type == PT_PRTO)
		{
			return name;
		}
		switch (type)
		{
		case PT_CONV: case PT_CRAY: case PT_DRAY: case PT_LDTC:
			// These types pack two values into ctype: the element in the low PMAPBITS bits and its
			// own ctype above them. With PMAPBITS at 9, 1029 would be element 5 with ctype 2. An
			// element of 0 leaves the brackets empty.
			return name + String(" (") + ((ctype & PMAPMASK) ? Name(ctype & PMAPMASK, ctype >> PMAPBITS) : String()) + String(")");
		case PT_CLNE: case PT_BCLN: case PT_PCLN: case PT_PBCN: case PT_DTEC:
			// Here ctype is the plain element number, and the detail that goes with it is in tmp.
			return name + String(" (") + (ctype ? Name(ctype, part.tmp) : String()) + String(")");
		}
		// The four excluded types show their ctype as a number even when it matches an element.
		if (IsEnabledElement(ctype) && type != PT_GLOW && type != PT_SOAP && type != PT_WIRE && type != PT_LITH)
		{
			return name + String(" (") + Name(ctype, 0) + String(")");
		}
		if (ctype)
		{
			return name + StringBuilder().AppendString(" (").AppendInt(ctype).AppendString(")").Build();
		}
		return name;
	}
}

String FilterModeText(int tmp)
{
	// The position in the table is the filter's tmp value, so the order must not change; negative
	// values and those from 12 up get the unknown text.
	static const char *const modes[] = {
		"set colour", "AND", "OR", "subtract colour", "red shift", "blue shift",
		"no effect", "XOR", "NOT", "old QRTZ scattering", "variable red shift", "variable blue shift",
	};
	if (tmp < 0 || tmp >= int(std::size(modes)))
	{
		return " (unknown mode)";
	}
	return String(" (") + StringFromUtf8(modes[tmp]) + String(")");
}

String SampleText(const SimulationSample &sample, bool debug, int temperatureScale)
{
	auto builder = TwoDigits();
	const Particle &part = sample.particle;
	// Without a particle the wall is named first, then empty space; outside the world there is no
	// pressure to show.
	if (!part.type)
	{
		if (sample.wallType)
		{
			auto &walls = SimulationCatalog::Ref().wallTypes;
			// A wall number beyond the table only loses its name; the pressure still follows.
			if (sample.wallType < int(walls.size()))
			{
				builder.AppendString(walls[sample.wallType].name);
			}
			builder.AppendString(", Pressure: ").AppendFloat(sample.airPressure);
		}
		else if (sample.insideWorld)
		{
			builder.AppendString("Empty, Pressure: ").AppendFloat(sample.airPressure);
		}
		else
		{
			builder.AppendString("Empty");
		}
		return builder.Build();
	}
	if (!debug)
	{
		builder.AppendString(SimulationCatalog::Ref().BasicParticleInfo(part)).AppendString(", Temp: ");
		FormatTemperature(builder, part.temp, temperatureScale);
		builder.AppendString(", Pressure: ").AppendFloat(sample.airPressure);
		return builder.Build();
	}
	builder.AppendString(DetailedName(part)).AppendString(", Temp: ");
	FormatTemperature(builder, part.temp, temperatureScale);
	builder.AppendString(", Life: ").AppendInt(part.life);
	int type = part.type;
	if (type == PT_CONV)
	{
		// Tmp is packed like ctype here. If that yields no name, as with an element of 0, the raw
		// number is shown instead.
		String tmpName = (part.tmp & PMAPMASK) ? Name(part.tmp & PMAPMASK, part.tmp >> PMAPBITS) : String();
		builder.AppendString(", Tmp: ");
		if (tmpName.empty())
		{
			builder.AppendInt(part.tmp);
		}
		else
		{
			builder.AppendString(tmpName);
		}
	}
	else if (type != PT_RFRG && type != PT_RFGL && type != PT_LIFE)
	{
		builder.AppendString(", Tmp: ").AppendInt(part.tmp);
	}
	if (ShowsTmp2(type))
	{
		builder.AppendString(", Tmp2: ").AppendInt(part.tmp2);
	}
	builder.AppendString(", Pressure: ").AppendFloat(sample.airPressure);
	return builder.Build();
}

String DebugText(const SimulationSample &sample, const Simulation &sim, int temperatureScale)
{
	auto builder = TwoDigits();
	if (sample.particle.type)
	{
		builder.AppendString("#").AppendInt(sample.particleIndex).AppendString(", ");
	}
	builder.AppendString("X:").AppendInt(sample.positionX).AppendString(" Y:").AppendInt(sample.positionY);
	// Absolute values keep opposite pulls from cancelling: 0.5 and -0.5 add up to 1, so the
	// gravity is still shown.
	if (std::fabs(sample.gravityX) + std::fabs(sample.gravityY) != 0)
	{
		builder.AppendString(", GX: ").AppendFloat(sample.gravityX).AppendString(" GY: ").AppendFloat(sample.gravityY);
	}
	if (sim.aheat_enable)
	{
		builder.AppendString(", AHeat: ");
		FormatTemperature(builder, sample.airTemperature, temperatureScale);
	}
	return builder.Build();
}

String FrameRateText(const FrameRateLine &line)
{
	auto builder = TwoDigits();
	builder.AppendString("FPS: ").AppendFloat(line.fps);
	if (line.debug)
	{
		builder.AppendString(" Parts: ");
		// Zero counts as a search without hits and prints "0/"; only a negative value means no
		// search, and it also leaves out the [FIND] tag at the end.
		if (line.foundParticles >= 0)
		{
			builder.AppendInt(line.foundParticles).AppendString("/");
		}
		builder.AppendInt(line.particleCount);
	}
	if (line.showHeatRange)
	{
		builder.AppendString(" [TEMP L:");
		FormatTemperature(builder, line.heatLow, line.temperatureScale);
		builder.AppendString(" H:");
		FormatTemperature(builder, line.heatHigh, line.temperatureScale);
		builder.AppendString("]");
	}
	// The two mode flags are tested separately, so both tags can appear together.
	if (line.replaceModeFlags & REPLACE_MODE)
	{
		builder.AppendString(" [REPLACE MODE]");
	}
	if (line.replaceModeFlags & SPECIFIC_DELETE)
	{
		builder.AppendString(" [SPECIFIC DELETE]");
	}
	if (line.gridSize)
	{
		builder.AppendString(" [GRID: ").AppendInt(line.gridSize).AppendString("]");
	}
	if (line.foundParticles >= 0)
	{
		builder.AppendString(" [FIND]");
	}
	return builder.Build();
}
