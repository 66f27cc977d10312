/*
 * Fills the catalog's tables once and then answers lookups on them. The constructor copies the
 * element records first, because InitCanMove derives the movement table from their weights and
 * properties and has to run again whenever those change. Names flow from BasicParticleInfo through
 * ElementResolve, which asks GetCustomGol about life types; that search relies on the order
 * SetCustomGol establishes. None of these functions takes the render lock, so code that edits
 * records has to hold it itself.
 */
#include "simulation/SimulationCatalog.h"
#include "graphics/renderer/Renderer.h"
#include <algorithm>

namespace
{
	constexpr RGB Hex(int rgb)
	{
		return RGB::Unpack(Pixel(rgb));
	}

	// Every row makes its menu icon with the renderer's wall icon painter, which reads the
	// row's colours and draw style back from this table.
	std::vector<WallType> BuildWallTypes()
	{
		// A row's position is its wall number, so the order must follow the WL_ constants: "FAN"
		// is row 5 and WL_FAN is 5. The nineteen rows match UI_WALLCOUNT.
		return {
		{ Hex(0x808080), Hex(0x000000), 0, Renderer::WallIcon, "ERASE", "DEFAULT_WL_ERASE", "Erases walls." },
		{ Hex(0xC0C0C0), Hex(0x101010), 0, Renderer::WallIcon, "CONDUCTIVE WALL", "DEFAULT_WL_CNDTW", "Blocks everything. Conductive." },
		{ Hex(0x808080), Hex(0x808080), 0, Renderer::WallIcon, "EWALL", "DEFAULT_WL_EWALL", "E-Wall. Becomes transparent when electricity is connected." },
		{ Hex(0xFF8080), Hex(0xFF2008), 1, Renderer::WallIcon, "DETECTOR", "DEFAULT_WL_DTECT", "Detector. Generates electricity when a particle is inside." },
		{ Hex(0x808080), Hex(0x000000), 0, Renderer::WallIcon, "STREAMLINE", "DEFAULT_WL_STRM", "Streamline. Creates a line that follows air movement." },
		{ Hex(0x8080FF), Hex(0x000000), 1, Renderer::WallIcon, "FAN", "DEFAULT_WL_FAN", "Fan. Accelerates air. Use the line tool to set direction and strength." },
		{ Hex(0xC0C0C0), Hex(0x101010), 2, Renderer::WallIcon, "LIQUID WALL", "DEFAULT_WL_LIQD", "Allows liquids, blocks all other particles. Conductive." },
		{ Hex(0x808080), Hex(0x000000), 1, Renderer::WallIcon, "ABSORB WALL", "DEFAULT_WL_ABSRB", "Absorbs particles but lets air currents through." },
		{ Hex(0x808080), Hex(0x000000), 3, Renderer::WallIcon, "WALL", "DEFAULT_WL_WALL", "Basic wall, blocks everything." },
		{ Hex(0x3C3C3C), Hex(0x000000), 1, Renderer::WallIcon, "AIRONLY WALL", "DEFAULT_WL_AIR", "Allows air, but blocks all particles." },
		{ Hex(0x575757), Hex(0x000000), 1, Renderer::WallIcon, "POWDER WALL", "DEFAULT_WL_POWDR", "Allows powders, blocks all other particles." },
		{ Hex(0xFFFF22), Hex(0x101010), 2, Renderer::WallIcon, "CONDUCTOR", "DEFAULT_WL_CNDTR", "Conductor. Allows all particles to pass through and conducts electricity." },
		{ Hex(0x242424), Hex(0x101010), 0, Renderer::WallIcon, "EHOLE", "DEFAULT_WL_EHOLE", "E-Hole. absorbs particles, releases them when powered." },
		{ Hex(0x579777), Hex(0x000000), 1, Renderer::WallIcon, "GAS WALL", "DEFAULT_WL_GAS", "Allows gases, blocks all other particles." },
		{ Hex(0xFFEE00), Hex(0xAA9900), 4, Renderer::WallIcon, "GRAVITY WALL", "DEFAULT_WL_GRVTY", "Gravity wall. Newtonian Gravity has no effect inside a box drawn with this." },
		{ Hex(0xFFAA00), Hex(0xAA5500), 4, Renderer::WallIcon, "ENERGY WALL", "DEFAULT_WL_ENRGY", "Allows energy particles, blocks all other particles." },
		{ Hex(0xDCDCDC), Hex(0x000000), 1, Renderer::WallIcon, "AIRBLOCK WALL", "DEFAULT_WL_NOAIR", "Allows all particles, but blocks air." },
		{ Hex(0x808080), Hex(0x000000), 0, Renderer::WallIcon, "ERASEALL", "DEFAULT_WL_ERASEA", "Erases walls, particles, and signs." },
		{ Hex(0x800080), Hex(0x000000), 0, Renderer::WallIcon, "STASIS WALL", "DEFAULT_WL_STASIS", "Freezes particles inside the wall in place until powered." },
		};
	}

	std::vector<MenuSection> BuildMenuSections()
	{
		return {
		{ 0xE041, "Walls", 1 },
		{ 0xE042, "Electronics", 1 },
		{ 0xE056, "Powered Materials", 1 },
		{ 0xE019, "Sensors", 1 },
		{ 0xE062, "Force", 1 },
		{ 0xE043, "Explosives", 1 },
		{ 0xE045, "Gases", 1 },
		{ 0xE044, "Liquids", 1 },
		{ 0xE050, "Powders", 1 },
		{ 0xE051, "Solids", 1 },
		{ 0xE046, "Radioactive", 1 },
		{ 0xE04C, "Special", 1 },
		{ 0xE052, "Game Of Life", 1 },
		{ 0xE057, "Tools", 1 },
		{ 0xE067, "Favorites", 1 },
		{ 0xE064, "Decoration tools", 1 },
		};
	}
}

// The empty braces zero the graphics cache, so every entry starts with isReady 0. The movement
// table has no defined contents until InitCanMove has run.
SimulationCatalog::SimulationCatalog() :
	graphicsCache{}, wallTypes(BuildWallTypes()), menuSections(BuildMenuSections())
{
	const ElementTable &table = GetElements();
	std::copy(table.begin(), table.end(), elements.begin());
	InitCanMove();
}

// Works in passes from general to specific, where a later write replaces an earlier one. Moving a
// pass changes the result: the single pairs at the end hold only because nothing runs after them.
void SimulationCatalog::InitCanMove()
{
	auto weight = [this](int type) {
		return elements[type].Weight;
	};
	auto properties = [this](int type) {
		return elements[type].Properties;
	};
	// Includes type 0, the empty cell; eachType below leaves it out.
	auto each = [](auto visit) {
		for (int type = 0; type < PT_NUM; type++)
		{
			visit(type);
		}
	};
	auto eachType = [](auto visit) {
		for (int type = 1; type < PT_NUM; type++)
		{
			visit(type);
		}
	};

	// Starts from "everything swaps", then makes the whole row of type 0 bounce, as there is no
	// particle to move.
	std::fill(&canMove[0][0], &canMove[0][0] + PT_NUM * PT_NUM, 1);
	std::fill(canMove[0], canMove[0] + PT_NUM, 0);
	eachType([this](int d) {
		// Provisional: the weight test below resets this to 0 for every type at least as heavy as
		// a photon.
		canMove[PT_PHOT][d] = 2;
	});
	eachType([&](int m) {
		eachType([&](int d) {
			// Equal weights block too, so a type does not swap with itself by default: 30 against
			// 30 gives 0, while 90 against 30 keeps the initial 1.
			if (weight(m) <= weight(d) || d == PT_GEL)
			{
				canMove[m][d] = 0;
			}
			// The three tests run in sequence, so a type with both PROP_NEUTPASS and
			// PROP_NEUTABSORB ends at 1, not 2.
			if (m == PT_NEUT)
			{
				if (properties(d) & PROP_NEUTPASS)
				{
					canMove[m][d] = 2;
				}
				if (properties(d) & PROP_NEUTABSORB)
				{
					canMove[m][d] = 1;
				}
				if (properties(d) & PROP_NEUTPENETRATE)
				{
					canMove[m][d] = 1;
				}
			}
			if (d == PT_NEUT && (properties(m) & PROP_NEUTPENETRATE))
			{
				canMove[m][d] = 0;
			}
			// Comes last in this pass so that it overrides the weight rule, also for two particles
			// of the same energy type.
			if ((properties(m) & TYPE_ENERGY) && (properties(d) & TYPE_ENERGY))
			{
				canMove[m][d] = 2;
			}
		});
	});
	each([&](int d) {
		// Stickmen and fighters enter empty space, liquids, gases and the few listed types, and
		// bounce off the rest. The next pass then overwrites some columns of these rows, such as
		// PT_BHOL.
		bool enterable = d == 0 || d == PT_PRTO || d == PT_SPAWN2 || d == PT_SPAWN || (properties(d) & (TYPE_LIQUID | TYPE_GAS));
		std::uint8_t value = enterable ? 2 : 0;
		canMove[PT_STKM][d] = value;
		canMove[PT_STKM2][d] = value;
		canMove[PT_FIGH][d] = value;
		canMove[PT_SPRK][d] = 0;
	});
	eachType([&](int m) {
		canMove[m][PT_BHOL] = 1;
		canMove[m][PT_NBHL] = 1;
		canMove[m][PT_STKM] = 0;
		canMove[m][PT_STKM2] = 0;
		canMove[m][PT_FIGH] = 0;
		canMove[m][PT_INVIS] = 3;
		canMove[m][PT_CNCT] = 0;
		canMove[m][PT_PVOD] = 3;
		canMove[m][PT_VOID] = 3;
		canMove[m][PT_EMBR] = 0;
		// Here m serves as the destination, which clears the PT_EMBR row as well as its column.
		canMove[PT_EMBR][m] = 0;
		if (properties(m) & TYPE_ENERGY)
		{
			canMove[m][PT_VIBR] = 1;
			canMove[m][PT_BVBR] = 1;
		}
		if (properties(m) & TYPE_PART)
		{
			canMove[m][PT_SAWD] = 0;
		}
	});
	each([&](int d) {
		if (properties(d) & PROP_PHOTPASS)
		{
			canMove[PT_PHOT][d] = 2;
		}
		// The listed types keep whatever the earlier passes gave PT_PROT and PT_GRVT; every other
		// destination, the empty cell included, can be entered.
		switch (d)
		{
		case PT_VOID:
		case PT_DMND:
		case PT_INSL:
		case PT_PVOD:
		case PT_PRTI:
		case PT_PRTO:
		case PT_VIBR:
		case PT_BVBR:
			break;
		default:
			canMove[PT_PROT][d] = 2;
			canMove[PT_GRVT][d] = 2;
			break;
		}
	});
	// Exceptions for single pairs, independent of weight.
	canMove[PT_DEST][PT_DMND] = 0;
	canMove[PT_DEST][PT_CLNE] = 0;
	canMove[PT_DEST][PT_PCLN] = 0;
	canMove[PT_DEST][PT_BCLN] = 0;
	canMove[PT_DEST][PT_PBCN] = 0;
	canMove[PT_DEST][PT_ROCK] = 0;
	canMove[PT_NEUT][PT_INVIS] = 2;
	canMove[PT_ELEC][PT_LCRY] = 2;
	canMove[PT_ELEC][PT_EXOT] = 2;
	canMove[PT_ELEC][PT_GLOW] = 2;
	canMove[PT_PHOT][PT_LCRY] = 3;
	canMove[PT_PHOT][PT_GPMP] = 3;
	canMove[PT_PHOT][PT_BIZR] = 2;
	canMove[PT_PHOT][PT_BIZRG] = 2;
	canMove[PT_ELEC][PT_BIZR] = 2;
	canMove[PT_ELEC][PT_BIZRG] = 2;
	canMove[PT_PHOT][PT_BIZRS] = 2;
	canMove[PT_ELEC][PT_BIZRS] = 2;
	canMove[PT_BIZR][PT_FILT] = 2;
	canMove[PT_BIZRG][PT_FILT] = 2;
	canMove[PT_ANAR][PT_WHOL] = 1;
	canMove[PT_ANAR][PT_NWHL] = 1;
	canMove[PT_ELEC][PT_DEUT] = 1;
	// Equal weight had set this pair to 0. The PT_EMBR pair below likewise undoes the zeros of its
	// row and column.
	canMove[PT_THDR][PT_THDR] = 2;
	canMove[PT_EMBR][PT_EMBR] = 2;
	canMove[PT_TRON][PT_SWCH] = 3;
	canMove[PT_ELEC][PT_RSST] = 2;
	canMove[PT_ELEC][PT_RSSS] = 2;
}

std::optional<CustomGol> SimulationCatalog::GetCustomGol(int rule) const
{
	// Finds the first entry whose rule is not below the wanted one, so equality still has to be
	// checked. With rules 5, 9, 20, a search for 9 stops at 9 and matches; a search for 10 stops
	// at 20 and gives nothing. The result is a copy and outlives a later SetCustomGol.
	auto it = std::lower_bound(customGol.begin(), customGol.end(), rule, [](const CustomGol &entry, int value) {
		return entry.rule < value;
	});
	if (it != customGol.end() && it->rule == rule)
	{
		return *it;
	}
	return std::nullopt;
}

void SimulationCatalog::SetCustomGol(std::vector<CustomGol> newCustomGol)
{
	// Entries with the same rule keep their given order, so GetCustomGol returns the one that came
	// first.
	std::stable_sort(newCustomGol.begin(), newCustomGol.end(), [](const CustomGol &a, const CustomGol &b) {
		return a.rule < b.rule;
	});
	customGol = std::move(newCustomGol);
}

String SimulationCatalog::ElementResolve(int type, int ctype) const
{
	if (type == PT_LIFE)
	{
		// Small numbers are built-in life types and win over a custom type with the same number. A
		// rule found in neither list is spelled out as text.
		if (ctype >= 0 && ctype < NGOL)
		{
			return builtinGol[ctype].name;
		}
		if (auto custom = GetCustomGol(ctype))
		{
			return custom->name;
		}
		return SerialiseLifeRule(ctype);
	}
	if (type < 0 || type >= PT_NUM)
	{
		return "Empty";
	}
	return elements[type].Name;
}

String SimulationCatalog::BasicParticleInfo(const Particle &sample) const
{
	auto enabledType = [this](int type) {
		return type > 0 && type < PT_NUM && elements[type].Enabled;
	};
	int type = sample.type;
	int ctype = sample.ctype;
	// Lava whose ctype is 0, out of range or disabled falls through to its plain name.
	if (type == PT_LAVA && enabledType(ctype))
	{
		return "Molten " + ElementResolve(ctype, -1);
	}
	if ((type == PT_PIPE || type == PT_PPIP) && enabledType(ctype))
	{
		String text = ElementResolve(type, -1);
		// For a pipe, ctype is the carried type and tmp4 stands in for the carried particle's own
		// ctype, so carried lava is named by what has melted.
		if (ctype == PT_LAVA && enabledType(sample.tmp4))
		{
			return text + " with molten " + ElementResolve(sample.tmp4, -1);
		}
		// Passing tmp4 as the ctype gives carried LIFE the name of its life type.
		return text + " with " + ElementResolve(ctype, sample.tmp4);
	}
	return ElementResolve(type, ctype);
}

int SimulationCatalog::GetParticleType(ByteString type) const
{
	type = type.ToUpper();
	if (type == "C4")
	{
		return PT_PLEX;
	}
	if (type == "C5")
	{
		return PT_C5;
	}
	if (type == "NONE")
	{
		return PT_NONE;
	}
	// Type 0 is skipped because "NONE" is handled above. If enabled elements share a name, the
	// lowest type number wins.
	for (int i = 1; i < PT_NUM; i++)
	{
		const Element &element = elements[i];
		if (!element.Name.empty() && element.Enabled && StringToUtf8(element.Name).ToUpper() == type)
		{
			return i;
		}
	}
	return -1;
}
