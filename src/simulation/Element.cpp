/*
 * Supplies what element definitions share: the name-to-offset table for property access, the
 * default look, the ctype drawing callbacks and the reactions of legacy mode. The three drawing
 * callbacks pass one common check, which writes the ctype; two of them then store v when the type
 * is LIFE. LegacyUpdate picks its case by the particle's type, and the cases that react to
 * neighbours share one 5 by 5 scan.
 */
#include "simulation/Element.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <cstddef>

namespace
{
	// Offset of a member of the record; Element is not standard-layout, so offsetof does
	// not apply, but a plain class without virtual members has one fixed layout.
	template<typename Member>
	std::size_t ElementOffset(Member Element::*member)
	{
		// There is one probe per member type, not per member; all have the same layout, so the
		// offsets agree.
		static const Element probe;
		return std::size_t(reinterpret_cast<const char *>(&(probe.*member)) - reinterpret_cast<const char *>(&probe));
	}

	std::vector<StructProperty> BuildElementProperties()
	{
		using P = StructProperty;
		// Both spellings of the colour share one offset and so reach the same field. Temperature
		// adds the offset of temp inside Particle to that of DefaultProperties, which lets a
		// nested field be listed like a direct one.
		return {
			{ "Name", P::String, ElementOffset(&Element::Name) },
			{ "Colour", P::Colour, ElementOffset(&Element::Colour) },
			{ "Color", P::Colour, ElementOffset(&Element::Colour) },
			{ "MenuVisible", P::Integer, ElementOffset(&Element::MenuVisible) },
			{ "MenuSection", P::Integer, ElementOffset(&Element::MenuSection) },
			{ "Enabled", P::Integer, ElementOffset(&Element::Enabled) },
			{ "Advection", P::Float, ElementOffset(&Element::Advection) },
			{ "AirDrag", P::Float, ElementOffset(&Element::AirDrag) },
			{ "AirLoss", P::Float, ElementOffset(&Element::AirLoss) },
			{ "Loss", P::Float, ElementOffset(&Element::Loss) },
			{ "Collision", P::Float, ElementOffset(&Element::Collision) },
			{ "Gravity", P::Float, ElementOffset(&Element::Gravity) },
			{ "NewtonianGravity", P::Float, ElementOffset(&Element::NewtonianGravity) },
			{ "Diffusion", P::Float, ElementOffset(&Element::Diffusion) },
			{ "HotAir", P::Float, ElementOffset(&Element::HotAir) },
			{ "Falldown", P::Integer, ElementOffset(&Element::Falldown) },
			{ "Flammable", P::Integer, ElementOffset(&Element::Flammable) },
			{ "Explosive", P::Integer, ElementOffset(&Element::Explosive) },
			{ "Meltable", P::Integer, ElementOffset(&Element::Meltable) },
			{ "Hardness", P::Integer, ElementOffset(&Element::Hardness) },
			{ "PhotonReflectWavelengths", P::Unsigned, ElementOffset(&Element::PhotonReflectWavelengths) },
			{ "CarriesTypeIn", P::Unsigned, ElementOffset(&Element::CarriesTypeIn) },
			{ "Weight", P::Integer, ElementOffset(&Element::Weight) },
			{ "Temperature", P::Float, ElementOffset(&Element::DefaultProperties) + offsetof(Particle, temp) },
			{ "HeatConduct", P::Byte, ElementOffset(&Element::HeatConduct) },
			{ "Description", P::String, ElementOffset(&Element::Description) },
			{ "State", P::Obsolete, 0 },
			{ "Properties", P::Integer, ElementOffset(&Element::Properties) },
			{ "LowPressure", P::Float, ElementOffset(&Element::LowPressure) },
			{ "LowPressureTransition", P::Transition, ElementOffset(&Element::LowPressureTransition) },
			{ "HighPressure", P::Float, ElementOffset(&Element::HighPressure) },
			{ "HighPressureTransition", P::Transition, ElementOffset(&Element::HighPressureTransition) },
			{ "LowTemperature", P::Float, ElementOffset(&Element::LowTemperature) },
			{ "LowTemperatureTransition", P::Transition, ElementOffset(&Element::LowTemperatureTransition) },
			{ "HighTemperature", P::Float, ElementOffset(&Element::HighTemperature) },
			{ "HighTemperatureTransition", P::Transition, ElementOffset(&Element::HighTemperatureTransition) },
		};
	}

	bool CtypeDrawCommon(Simulation *sim, int i, int t)
	{
		// The range test has to precede the table lookup below, which t indexes directly. Type 0
		// passes it.
		if (sim->parts[i].type == t || t < 0 || t >= PT_NUM)
		{
			return false;
		}
		if (SimulationCatalog::Ref().elements[t].Properties & PROP_NOCTYPEDRAW)
		{
			return false;
		}
		sim->parts[i].ctype = t;
		return true;
	}
}

const std::vector<StructProperty> &Element::GetProperties()
{
	static const std::vector<StructProperty> properties = BuildElementProperties();
	return properties;
}

int Element::DefaultGraphics(GRAPHICS_FUNC_ARGS)
{
	(void)gfctx;
	(void)nx;
	(void)ny;
	(void)cola;
	std::uint32_t properties = SimulationCatalog::Ref().elements[TYP(cpart->type)].Properties;
	if (properties & PROP_RADIOACTIVE)
	{
		pixel_mode |= PMODE_GLOW;
	}
	if (properties & TYPE_LIQUID)
	{
		pixel_mode |= PMODE_BLUR;
	}
	// Has to follow the two tests above, since clearing PMODE drops the glow and blur bits they
	// set. For a radioactive gas, pixel_mode goes from 0 to 0x8, back to 0, and ends as 0x22000.
	if (properties & TYPE_GAS)
	{
		pixel_mode &= ~PMODE;
		pixel_mode |= FIRE_BLEND;
		firer = colr / 2;
		fireg = colg / 2;
		fireb = colb / 2;
		firea = 125;
		pixel_mode |= DECO_FIRE;
	}
	return 1;
}

bool Element::BasicCtypeDraw(Simulation *sim, int i, int t, int v)
{
	(void)v;
	return CtypeDrawCommon(sim, i, t);
}

bool Element::CtypeDrawVInTmp(Simulation *sim, int i, int t, int v)
{
	if (!CtypeDrawCommon(sim, i, t))
	{
		return false;
	}
	if (t == PT_LIFE)
	{
		sim->parts[i].tmp = v;
	}
	return true;
}

bool Element::CtypeDrawVInCtype(Simulation *sim, int i, int t, int v)
{
	if (!CtypeDrawCommon(sim, i, t))
	{
		return false;
	}
	// Replaces the plain t that the common step stored: with v = 3 the ctype becomes PT_LIFE plus
	// 3 * 512 = 1536.
	if (t == PT_LIFE)
	{
		// The life rule rides above the low nine bits.
		sim->parts[i].ctype = PT_LIFE | (v << PMAPBITS);
	}
	return true;
}

int Element::LegacyUpdate(UPDATE_FUNC_ARGS)
{
	(void)surround_space;
	(void)nt;
	RNG &rng = sim->rng;
	int type = parts[i].type;
	// Read once, before the scan, so the pressure tests below see the value from the start of the
	// call. The map holds one value per block, hence the divisions.
	float airPressure = sim->pressure[y / CELL][x / CELL];
	// Visits the 5 by 5 block without its centre, column by column, skipping cells
	// outside the world and empty cells.
	auto forEachNeighbour = [&](auto visit) {
		for (int rx = -2; rx <= 2; rx++)
		{
			for (int ry = -2; ry <= 2; ry++)
			{
				int nx = x + rx;
				int ny = y + ry;
				// Has to come before the pmap read: at x = 0, rx = -2 gives column -2.
				if ((!rx && !ry) || nx < 0 || ny < 0 || nx >= XRES || ny >= YRES)
				{
					continue;
				}
				int r = pmap[ny][nx];
				if (!r)
				{
					continue;
				}
				visit(ID(r), TYP(r), nx, ny);
			}
		}
	};
	switch (type)
	{
	case PT_WATR:
	case PT_DSTW:
		forEachNeighbour([&](int, int neighbourType, int, int) {
			// Only a fire or lava neighbour uses up a random draw, because && stops early. A hit
			// does not end the scan, so several hot neighbours mean several draws.
			if ((neighbourType == PT_FIRE || neighbourType == PT_LAVA) && rng.Chance(1, 10))
			{
				sim->ChangeParticleType(i, x, y, PT_WTRV);
			}
		});
		break;
	case PT_SLTW:
		forEachNeighbour([&](int, int neighbourType, int, int) {
			if ((neighbourType == PT_FIRE || neighbourType == PT_LAVA) && rng.Chance(1, 10))
			{
				// The second draw happens only after the first succeeds, so each hot neighbour
				// gives salt 1 time in 40 and steam 3 times in 40.
				sim->ChangeParticleType(i, x, y, rng.Chance(1, 4) ? PT_SALT : PT_WTRV);
			}
		});
		break;
	case PT_WTRV:
		forEachNeighbour([&](int j, int neighbourType, int nx, int ny) {
			if (neighbourType == PT_WATR || neighbourType == PT_DSTW || neighbourType == PT_SLTW)
			{
				if (rng.Chance(1, 1000))
				{
					sim->ChangeParticleType(i, x, y, PT_WATR);
					sim->ChangeParticleType(j, nx, ny, PT_WATR);
				}
			}
			else if (neighbourType == PT_ICEI || neighbourType == PT_SNOW)
			{
				if (rng.Chance(1, 1000))
				{
					sim->ChangeParticleType(i, x, y, PT_WATR);
					if (rng.Chance(1, 1000))
					{
						sim->ChangeParticleType(j, nx, ny, PT_WATR);
					}
				}
			}
		});
		// Comes after the scan, so above 4.0 the last type requested is DSTW, even if a neighbour
		// already led to WATR.
		if (airPressure > 4.0f)
		{
			sim->ChangeParticleType(i, x, y, PT_DSTW);
		}
		break;
	case PT_ICEI:
		forEachNeighbour([&](int j, int neighbourType, int nx, int ny) {
			if ((neighbourType == PT_WATR || neighbourType == PT_DSTW) && rng.Chance(1, 1000))
			{
				sim->ChangeParticleType(i, x, y, PT_ICEI);
				sim->ChangeParticleType(j, nx, ny, PT_ICEI);
			}
		});
		break;
	case PT_SNOW:
		forEachNeighbour([&](int j, int neighbourType, int nx, int ny) {
			if (neighbourType == PT_WATR || neighbourType == PT_DSTW)
			{
				if (rng.Chance(1, 1000))
				{
					sim->ChangeParticleType(i, x, y, PT_ICEI);
					sim->ChangeParticleType(j, nx, ny, PT_ICEI);
				}
				// Drawn independently of the freezing above. When both succeed, the last type
				// requested for the snow is WATR, while the neighbour was still asked to become
				// ICEI.
				if (rng.Chance(3, 200))
				{
					sim->ChangeParticleType(i, x, y, PT_WATR);
				}
			}
		});
		break;
	case PT_OIL:
		if (airPressure < -6.0f)
		{
			sim->ChangeParticleType(i, x, y, PT_GAS);
		}
		break;
	case PT_GAS:
		if (airPressure > 6.0f)
		{
			sim->ChangeParticleType(i, x, y, PT_OIL);
		}
		break;
	case PT_DESL:
		if (airPressure > 12.0f)
		{
			sim->ChangeParticleType(i, x, y, PT_FIRE);
			// The remainder 0 to 49 plus 120 gives a life of 120 to 169. Stored after the type
			// change, so that call cannot overwrite it.
			parts[i].life = int(rng() % 50 + 120);
		}
		break;
	}
	return 0;
}
