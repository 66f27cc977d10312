// The built element records of types 0 to 116, checked against tables written out by hand.
#include "RecordTestSupport.h"
#include "simulation/Element.h"
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace
{
	// One type's record as the test expects it, written as an aggregate: the initialisers of a row
	// fill these members in order. Several neighbours share the type int, so swapping weight and
	// heatConduct in a row, or moving a member here, still compiles and shows up as failed
	// comparisons. Transition thresholds and the other starting fields of a particle are in the
	// two smaller tables, since a type without a row there is expected to hold the defaults.
	struct RecordRow
	{
		// Repeats the row's position, which lets the test notice a row that was inserted or moved
		// to the wrong place.
		int id;
		const char *identifier;
		// The short name, which need not match the identifier: type 11 is DEFAULT_PT_PLEX but C-4,
		// and type 39 is DEFAULT_PT_BHOL but VACU.
		const char32_t *name;
		int menuSection;
		// 0 or 1. A type with 0, such as type 64, must still be enabled, because the test asks for
		// Enabled 1 in all rows.
		int menuVisible;
		// Red, green and blue from the high byte down, with the top byte zero, to match what Pack
		// returns: 0xFFE0A0 is red 255, green 224 and blue 160.
		uint32_t colour;
		// The complete flag word, compared as a whole: a flag too many fails just like a missing
		// one. The rows combine one TYPE_ flag with PROP_ flags where needed, apart from type 0,
		// which has no flag at all, and type 55, which has PROP_NOCTYPEDRAW alone.
		uint32_t properties;
		// Signed, as types 18, 31 and 77 hold -1. The other rows run from 1 to 101.
		int weight;
		int heatConduct;
		// The temperature in kelvin a new particle starts with. It is compared exactly, so the
		// literal must be the same float as the record's: for type 104 that is 95.149994f, and
		// 95.15f, the next float up, would fail.
		float temperature;
	};

	// 22 degrees Celsius in kelvin, shared by the rows that have no starting temperature of their
	// own.
	constexpr float roomTemp = 295.15f;

	// One row per type, in type order; every type of the first half has one.
	const RecordRow records[] = {
		{ 0, "DEFAULT_PT_NONE", U"NONE", SC_SPECIAL, 1, 0x000000, 0, 100, 0, roomTemp },
		{ 1, "DEFAULT_PT_DUST", U"DUST", SC_POWDERS, 1, 0xFFE0A0, TYPE_PART, 85, 70, roomTemp },
		{ 2, "DEFAULT_PT_WATR", U"WATR", SC_LIQUID, 1, 0x2030D0, TYPE_LIQUID | PROP_CONDUCTS | PROP_PHOTPASS | PROP_NEUTPASS | PROP_LIFE_DEC, 30, 29, 293.15f },
		{ 3, "DEFAULT_PT_OIL", U"OIL", SC_LIQUID, 1, 0x404010, TYPE_LIQUID | PROP_NEUTPASS, 20, 42, roomTemp },
		{ 4, "DEFAULT_PT_FIRE", U"FIRE", SC_EXPLOSIVE, 1, 0xFF1000, TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL, 2, 88, 695.15f },
		{ 5, "DEFAULT_PT_STNE", U"STNE", SC_POWDERS, 1, 0xA0A0A0, TYPE_PART, 90, 150, roomTemp },
		{ 6, "DEFAULT_PT_LAVA", U"LAVA", SC_LIQUID, 1, 0xE05010, TYPE_LIQUID | PROP_LIFE_DEC, 45, 60, 1795.15f },
		{ 7, "DEFAULT_PT_GUNP", U"GUN", SC_EXPLOSIVE, 1, 0xC0C0D0, TYPE_PART, 85, 97, roomTemp },
		{ 8, "DEFAULT_PT_NITR", U"NITR", SC_EXPLOSIVE, 1, 0x20E010, TYPE_LIQUID, 23, 50, roomTemp },
		{ 9, "DEFAULT_PT_CLNE", U"CLNE", SC_SPECIAL, 1, 0xFFD010, TYPE_SOLID | PROP_PHOTPASS | PROP_NOCTYPEDRAW, 100, 251, roomTemp },
		{ 10, "DEFAULT_PT_GAS", U"GAS", SC_GAS, 1, 0xE0FF20, TYPE_GAS | PROP_NEUTPASS, 1, 42, 297.15f },
		{ 11, "DEFAULT_PT_PLEX", U"C-4", SC_EXPLOSIVE, 1, 0xD080E0, TYPE_SOLID | PROP_NEUTPENETRATE, 100, 88, roomTemp },
		{ 12, "DEFAULT_PT_GOO", U"GOO", SC_SOLIDS, 1, 0x804000, TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 100, 75, roomTemp },
		{ 13, "DEFAULT_PT_ICEI", U"ICE", SC_SOLIDS, 1, 0xA0C0FF, TYPE_SOLID | PROP_NEUTPASS | PROP_LIFE_DEC, 100, 46, 245.15f },
		{ 14, "DEFAULT_PT_METL", U"METL", SC_ELEC, 1, 0x404060, TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 100, 251, roomTemp },
		{ 15, "DEFAULT_PT_SPRK", U"SPRK", SC_ELEC, 1, 0xFFFF80, TYPE_SOLID | PROP_LIFE_DEC, 100, 251, roomTemp },
		{ 16, "DEFAULT_PT_SNOW", U"SNOW", SC_POWDERS, 1, 0xC0E0FF, TYPE_PART | PROP_NEUTPASS, 50, 46, 265.15f },
		{ 17, "DEFAULT_PT_WOOD", U"WOOD", SC_SOLIDS, 1, 0xC0A040, TYPE_SOLID | PROP_NEUTPENETRATE, 100, 164, roomTemp },
		{ 18, "DEFAULT_PT_NEUT", U"NEUT", SC_NUCLEAR, 1, 0x20E0FF, TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, -1, 60, 299.15f },
		{ 19, "DEFAULT_PT_PLUT", U"PLUT", SC_NUCLEAR, 1, 0x407020, TYPE_PART | PROP_NEUTPASS | PROP_RADIOACTIVE, 90, 251, 299.15f },
		{ 20, "DEFAULT_PT_PLNT", U"PLNT", SC_SOLIDS, 1, 0x0CAC00, TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 100, 65, roomTemp },
		{ 21, "DEFAULT_PT_ACID", U"ACID", SC_LIQUID, 1, 0xED55FF, TYPE_LIQUID | PROP_DEADLY, 10, 34, roomTemp },
		{ 22, "DEFAULT_PT_VOID", U"VOID", SC_SPECIAL, 1, 0x790B0B, TYPE_SOLID, 100, 251, roomTemp },
		{ 23, "DEFAULT_PT_WTRV", U"WTRV", SC_GAS, 1, 0xA0A0FF, TYPE_GAS, 1, 48, 395.15f },
		{ 24, "DEFAULT_PT_CNCT", U"CNCT", SC_POWDERS, 1, 0xC0C0C0, TYPE_PART | PROP_HOT_GLOW, 55, 100, roomTemp },
		{ 25, "DEFAULT_PT_DSTW", U"DSTW", SC_LIQUID, 1, 0x1020C0, TYPE_LIQUID | PROP_PHOTPASS | PROP_NEUTPASS, 30, 23, 293.15f },
		{ 26, "DEFAULT_PT_SALT", U"SALT", SC_POWDERS, 1, 0xFFFFFF, TYPE_PART, 75, 110, roomTemp },
		{ 27, "DEFAULT_PT_SLTW", U"SLTW", SC_LIQUID, 1, 0x4050F0, TYPE_LIQUID | PROP_CONDUCTS | PROP_PHOTPASS | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 35, 75, roomTemp },
		{ 28, "DEFAULT_PT_DMND", U"DMND", SC_SPECIAL, 1, 0xCCFFFF, TYPE_SOLID, 100, 186, roomTemp },
		{ 29, "DEFAULT_PT_BMTL", U"BMTL", SC_SOLIDS, 1, 0x505070, TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 100, 251, roomTemp },
		{ 30, "DEFAULT_PT_BRMT", U"BRMT", SC_POWDERS, 1, 0x705060, TYPE_PART | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 90, 211, roomTemp },
		{ 31, "DEFAULT_PT_PHOT", U"PHOT", SC_NUCLEAR, 1, 0xFFFFFF, TYPE_ENERGY | PROP_PHOTPASS | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, -1, 251, 1195.15f },
		{ 32, "DEFAULT_PT_URAN", U"URAN", SC_NUCLEAR, 1, 0x707020, TYPE_PART | PROP_RADIOACTIVE, 90, 251, 325.15f },
		{ 33, "DEFAULT_PT_WAX", U"WAX", SC_SOLIDS, 1, 0xF0F0BB, TYPE_SOLID, 100, 44, roomTemp },
		{ 34, "DEFAULT_PT_MWAX", U"MWAX", SC_LIQUID, 1, 0xE0E0AA, TYPE_LIQUID, 25, 44, 323.15f },
		{ 35, "DEFAULT_PT_PSCN", U"PSCN", SC_ELEC, 1, 0x805050, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 100, 251, roomTemp },
		{ 36, "DEFAULT_PT_NSCN", U"NSCN", SC_ELEC, 1, 0x505080, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 100, 251, roomTemp },
		{ 37, "DEFAULT_PT_LNTG", U"LN2", SC_LIQUID, 1, 0x80A0DF, TYPE_LIQUID, 30, 70, 70.15f },
		{ 38, "DEFAULT_PT_INSL", U"INSL", SC_ELEC, 1, 0x9EA3B6, TYPE_SOLID, 100, 0, roomTemp },
		{ 39, "DEFAULT_PT_BHOL", U"VACU", SC_SPECIAL, 1, 0x303030, TYPE_SOLID, 100, 255, 365.15f },
		{ 40, "DEFAULT_PT_WHOL", U"VENT", SC_SPECIAL, 1, 0xEFEFEF, TYPE_SOLID, 100, 255, 279.15f },
		{ 41, "DEFAULT_PT_RBDM", U"RBDM", SC_EXPLOSIVE, 1, 0xCCCCCC, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 100, 240, roomTemp },
		{ 42, "DEFAULT_PT_LRBD", U"LRBD", SC_EXPLOSIVE, 1, 0xAAAAAA, TYPE_LIQUID | PROP_CONDUCTS | PROP_LIFE_DEC, 45, 170, 340.15f },
		{ 43, "DEFAULT_PT_NTCT", U"NTCT", SC_ELEC, 1, 0x505040, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 100, 251, roomTemp },
		{ 44, "DEFAULT_PT_SAND", U"SAND", SC_POWDERS, 1, 0xFFD090, TYPE_PART, 90, 150, roomTemp },
		{ 45, "DEFAULT_PT_GLAS", U"GLAS", SC_SOLIDS, 1, 0x404040, TYPE_SOLID | PROP_PHOTPASS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_SPARKSETTLE, 100, 150, roomTemp },
		{ 46, "DEFAULT_PT_PTCT", U"PTCT", SC_ELEC, 1, 0x405050, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 100, 251, roomTemp },
		{ 47, "DEFAULT_PT_BGLA", U"BGLA", SC_POWDERS, 1, 0x606060, TYPE_PART | PROP_PHOTPASS | PROP_NEUTPASS | PROP_DEADLY | PROP_HOT_GLOW, 90, 150, roomTemp },
		{ 48, "DEFAULT_PT_THDR", U"THDR", SC_EXPLOSIVE, 1, 0xFFFFA0, TYPE_PART, 1, 1, 9273.15f },
		{ 49, "DEFAULT_PT_PLSM", U"PLSM", SC_GAS, 1, 0xBB99FF, TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL, 1, 5, 9999.0f },
		{ 50, "DEFAULT_PT_ETRD", U"ETRD", SC_ELEC, 1, 0x404040, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 100, 251, roomTemp },
		{ 51, "DEFAULT_PT_NICE", U"NICE", SC_SOLIDS, 1, 0xC0E0FF, TYPE_SOLID, 100, 46, 35.0f },
		{ 52, "DEFAULT_PT_NBLE", U"NBLE", SC_GAS, 1, 0xEB4917, TYPE_GAS | PROP_CONDUCTS | PROP_LIFE_DEC, 1, 106, 297.15f },
		{ 53, "DEFAULT_PT_BTRY", U"BTRY", SC_ELEC, 1, 0x858505, TYPE_SOLID, 100, 251, roomTemp },
		{ 54, "DEFAULT_PT_LCRY", U"LCRY", SC_POWERED, 1, 0x505050, TYPE_SOLID, 100, 251, roomTemp },
		{ 55, "DEFAULT_PT_STKM", U"STKM", SC_SPECIAL, 1, 0xFFE0A0, PROP_NOCTYPEDRAW, 50, 0, 309.75f },
		{ 56, "DEFAULT_PT_SWCH", U"SWCH", SC_ELEC, 1, 0x103B11, TYPE_SOLID, 100, 251, roomTemp },
		{ 57, "DEFAULT_PT_SMKE", U"SMKE", SC_GAS, 1, 0x222222, TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 1, 88, 615.15f },
		{ 58, "DEFAULT_PT_DESL", U"DESL", SC_LIQUID, 1, 0x440000, TYPE_LIQUID, 15, 42, roomTemp },
		{ 59, "DEFAULT_PT_COAL", U"COAL", SC_SOLIDS, 1, 0x222222, TYPE_SOLID, 100, 200, roomTemp },
		{ 60, "DEFAULT_PT_LO2", U"LOXY", SC_LIQUID, 1, 0x80A0EF, TYPE_LIQUID, 30, 70, 80.0f },
		{ 61, "DEFAULT_PT_O2", U"OXYG", SC_GAS, 1, 0x80A0FF, TYPE_GAS, 1, 70, roomTemp },
		{ 62, "DEFAULT_PT_INWR", U"INWR", SC_ELEC, 1, 0x544141, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 100, 251, roomTemp },
		{ 63, "DEFAULT_PT_YEST", U"YEST", SC_POWDERS, 1, 0xEEE0C0, TYPE_PART, 80, 70, roomTemp },
		{ 64, "DEFAULT_PT_DYST", U"DYST", SC_POWDERS, 0, 0xBBB0A0, TYPE_PART, 80, 70, roomTemp },
		{ 65, "DEFAULT_PT_THRM", U"THRM", SC_EXPLOSIVE, 1, 0xA08090, TYPE_PART, 90, 211, roomTemp },
		{ 66, "DEFAULT_PT_GLOW", U"GLOW", SC_LIQUID, 1, 0x445464, TYPE_LIQUID | PROP_PHOTPASS | PROP_LIFE_DEC, 40, 44, 315.15f },
		{ 67, "DEFAULT_PT_BRCK", U"BRCK", SC_SOLIDS, 1, 0x808080, TYPE_SOLID | PROP_HOT_GLOW, 100, 251, roomTemp },
		{ 68, "DEFAULT_PT_HFLM", U"CFLM", SC_EXPLOSIVE, 1, 0x8080FF, TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL, 2, 88, 0.0f },
		{ 69, "DEFAULT_PT_FIRW", U"FIRW", SC_EXPLOSIVE, 1, 0xFFA040, TYPE_PART | PROP_LIFE_DEC, 55, 70, roomTemp },
		{ 70, "DEFAULT_PT_FUSE", U"FUSE", SC_EXPLOSIVE, 1, 0x0A5706, TYPE_SOLID, 100, 200, roomTemp },
		{ 71, "DEFAULT_PT_FSEP", U"FSEP", SC_EXPLOSIVE, 1, 0x63AD5F, TYPE_PART, 70, 70, roomTemp },
		{ 72, "DEFAULT_PT_AMTR", U"AMTR", SC_NUCLEAR, 1, 0x808080, TYPE_GAS, 100, 70, roomTemp },
		{ 73, "DEFAULT_PT_BCOL", U"BCOL", SC_POWDERS, 1, 0x333333, TYPE_PART, 90, 150, roomTemp },
		{ 74, "DEFAULT_PT_PCLN", U"PCLN", SC_POWERED, 1, 0x3B3B0A, TYPE_SOLID | PROP_PHOTPASS | PROP_NOCTYPEDRAW, 100, 251, roomTemp },
		{ 75, "DEFAULT_PT_HSWC", U"HSWC", SC_POWERED, 1, 0x3B0A0A, TYPE_SOLID, 100, 251, roomTemp },
		{ 76, "DEFAULT_PT_IRON", U"IRON", SC_SOLIDS, 1, 0x707070, TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 100, 251, roomTemp },
		{ 77, "DEFAULT_PT_MORT", U"MORT", SC_SPECIAL, 0, 0xE0E0E0, TYPE_GAS, -1, 60, 299.15f },
		{ 78, "DEFAULT_PT_LIFE", U"LIFE", SC_LIFE, 0, 0x0CAC00, TYPE_SOLID | PROP_LIFE, 100, 40, 9000.0f },
		{ 79, "DEFAULT_PT_DLAY", U"DLAY", SC_POWERED, 1, 0x753590, TYPE_SOLID, 100, 0, 277.15f },
		{ 80, "DEFAULT_PT_CO2", U"CO2", SC_GAS, 1, 0x666666, TYPE_GAS, 1, 88, roomTemp },
		{ 81, "DEFAULT_PT_DRIC", U"DRIC", SC_SOLIDS, 1, 0xE0E0E0, TYPE_SOLID, 100, 2, 172.65f },
		{ 82, "DEFAULT_PT_CBNW", U"BUBW", SC_LIQUID, 1, 0x2030D0, TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 30, 29, 293.15f },
		{ 83, "DEFAULT_PT_STOR", U"STOR", SC_POWERED, 1, 0x50DFDF, TYPE_SOLID | PROP_NOCTYPEDRAW, 100, 0, roomTemp },
		{ 84, "DEFAULT_PT_PVOD", U"PVOD", SC_POWERED, 1, 0x792020, TYPE_SOLID, 100, 251, roomTemp },
		{ 85, "DEFAULT_PT_CONV", U"CONV", SC_SPECIAL, 1, 0x0AAB0A, TYPE_SOLID | PROP_NOCTYPEDRAW, 100, 251, roomTemp },
		{ 86, "DEFAULT_PT_CAUS", U"CAUS", SC_GAS, 1, 0x80FFA0, TYPE_GAS | PROP_DEADLY, 1, 70, roomTemp },
		{ 87, "DEFAULT_PT_LIGH", U"LIGH", SC_EXPLOSIVE, 1, 0xFFFFC0, TYPE_SOLID, 100, 0, roomTemp },
		{ 88, "DEFAULT_PT_TESC", U"TESC", SC_ELEC, 1, 0x707040, TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 100, 251, roomTemp },
		{ 89, "DEFAULT_PT_DEST", U"DEST", SC_EXPLOSIVE, 1, 0xFF3311, TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 101, 150, roomTemp },
		{ 90, "DEFAULT_PT_SPNG", U"SPNG", SC_SOLIDS, 1, 0xFFBE30, TYPE_SOLID, 100, 251, roomTemp },
		{ 91, "DEFAULT_PT_RIME", U"RIME", SC_SOLIDS, 1, 0xCCCCCC, TYPE_SOLID, 100, 100, 243.15f },
		{ 92, "DEFAULT_PT_FOG", U"FOG", SC_GAS, 1, 0xAAAAAA, TYPE_GAS | PROP_LIFE_DEC, 1, 100, 243.15f },
		{ 93, "DEFAULT_PT_BCLN", U"BCLN", SC_SPECIAL, 1, 0xFFD040, TYPE_SOLID | PROP_PHOTPASS | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC | PROP_NOCTYPEDRAW, 100, 251, roomTemp },
		{ 94, "DEFAULT_PT_LOVE", U"LOVE", SC_SPECIAL, 0, 0xFF30FF, TYPE_SOLID, 100, 40, 373.0f },
		{ 95, "DEFAULT_PT_DEUT", U"DEUT", SC_NUCLEAR, 1, 0x00153F, TYPE_LIQUID | PROP_NEUTPASS, 31, 251, 293.15f },
		{ 96, "DEFAULT_PT_WARP", U"WARP", SC_NUCLEAR, 1, 0x101010, TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL, 1, 100, roomTemp },
		{ 97, "DEFAULT_PT_PUMP", U"PUMP", SC_POWERED, 1, 0x0A0A3B, TYPE_SOLID, 100, 0, 273.15f },
		{ 98, "DEFAULT_PT_FWRK", U"FWRK", SC_EXPLOSIVE, 1, 0x666666, TYPE_PART | PROP_LIFE_DEC, 97, 100, roomTemp },
		{ 99, "DEFAULT_PT_PIPE", U"PIPE", SC_FORCE, 1, 0x444444, TYPE_SOLID | PROP_LIFE_DEC, 100, 251, roomTemp },
		{ 100, "DEFAULT_PT_FRZZ", U"FRZZ", SC_POWDERS, 1, 0xC0E0FF, TYPE_PART, 50, 46, 253.15f },
		{ 101, "DEFAULT_PT_FRZW", U"FRZW", SC_LIQUID, 0, 0x1020C0, TYPE_LIQUID | PROP_LIFE_DEC, 30, 29, 120.0f },
		{ 102, "DEFAULT_PT_GRAV", U"GRAV", SC_POWDERS, 1, 0x202020, TYPE_PART | PROP_LIFE_DEC, 85, 70, roomTemp },
		{ 103, "DEFAULT_PT_BIZR", U"BIZR", SC_LIQUID, 1, 0x00FF77, TYPE_LIQUID, 30, 29, roomTemp },
		{ 104, "DEFAULT_PT_BIZRG", U"BIZG", SC_GAS, 0, 0x00FFBB, TYPE_GAS, 1, 42, 95.149994f },
		{ 105, "DEFAULT_PT_BIZRS", U"BIZS", SC_SOLIDS, 0, 0x00E455, TYPE_SOLID, 100, 251, 595.15f },
		{ 106, "DEFAULT_PT_INST", U"INST", SC_ELEC, 1, 0x404039, TYPE_SOLID | PROP_LIFE_DEC, 100, 251, roomTemp },
		{ 107, "DEFAULT_PT_ISOZ", U"ISOZ", SC_NUCLEAR, 1, 0xAA30D0, TYPE_LIQUID | PROP_PHOTPASS | PROP_NEUTPENETRATE, 24, 29, 293.15f },
		{ 108, "DEFAULT_PT_ISZS", U"ISZS", SC_NUCLEAR, 1, 0x662089, TYPE_SOLID | PROP_PHOTPASS, 100, 251, 140.0f },
		{ 109, "DEFAULT_PT_PRTI", U"PRTI", SC_SPECIAL, 1, 0xEB5917, TYPE_SOLID, 100, 0, roomTemp },
		{ 110, "DEFAULT_PT_PRTO", U"PRTO", SC_SPECIAL, 1, 0x0020EB, TYPE_SOLID, 100, 0, roomTemp },
		{ 111, "DEFAULT_PT_PSTE", U"PSTE", SC_LIQUID, 1, 0xAA99AA, TYPE_LIQUID, 31, 29, 293.15f },
		{ 112, "DEFAULT_PT_PSTS", U"PSTS", SC_SOLIDS, 0, 0x776677, TYPE_SOLID, 100, 29, 293.15f },
		{ 113, "DEFAULT_PT_ANAR", U"ANAR", SC_POWDERS, 1, 0xFFFFEE, TYPE_PART, 85, 70, roomTemp },
		{ 114, "DEFAULT_PT_VINE", U"VINE", SC_SOLIDS, 1, 0x079A00, TYPE_SOLID, 100, 65, roomTemp },
		{ 115, "DEFAULT_PT_INVIS", U"INVS", SC_SENSOR, 1, 0x00CCCC, TYPE_SOLID | PROP_PHOTPASS | PROP_NEUTPASS, 100, 164, roomTemp },
		{ 116, "DEFAULT_PT_116", U"EQVE", SC_SPECIAL, 0, 0xFFE0A0, TYPE_PART, 85, 70, roomTemp },
	};
	// Ids 0 to 116. The loops below that cover this half of the types run up to this count, so it
	// has to stay equal to the number of rows.
	constexpr int firstHalfCount = 117;
	// A row missing or too many stops the build here. Without this, records[i] in the first test
	// could run past the end of the table. Order is not covered and is checked while the test
	// runs.
	static_assert(std::size(records) == firstHalfCount);

	// Every type of the first half with a transition; the others keep all four defaults.
	const TransitionRow transitions[] = {
		{ PT_WATR, IPL, NT, IPH, NT, 273.15f, PT_ICEI, 373.0f, PT_WTRV },
		{ PT_OIL, IPL, NT, IPH, NT, ITL, NT, 333.0f, PT_GAS },
		{ PT_FIRE, IPL, NT, IPH, NT, ITL, NT, 2773.0f, PT_PLSM },
		{ PT_STNE, IPL, NT, IPH, NT, ITL, NT, 983.0f, PT_LAVA },
		{ PT_LAVA, IPL, NT, IPH, NT, 9999.0f, ST, ITH, NT },
		{ PT_GUNP, IPL, NT, IPH, NT, ITL, NT, 673.0f, PT_FIRE },
		{ PT_NITR, IPL, NT, IPH, NT, ITL, NT, 673.0f, PT_FIRE },
		{ PT_GAS, IPL, NT, 6.0f, PT_OIL, ITL, NT, 573.0f, PT_FIRE },
		{ PT_PLEX, IPL, NT, IPH, NT, ITL, NT, 673.0f, PT_FIRE },
		{ PT_ICEI, IPL, NT, 0.8f, PT_SNOW, ITL, NT, 252.05f, ST },
		{ PT_METL, IPL, NT, IPH, NT, ITL, NT, 1273.0f, PT_LAVA },
		{ PT_SNOW, IPL, NT, IPH, NT, ITL, NT, 252.05f, ST },
		{ PT_WOOD, IPL, NT, IPH, NT, ITL, NT, 873.0f, PT_FIRE },
		{ PT_PLNT, IPL, NT, IPH, NT, ITL, NT, 573.0f, PT_FIRE },
		{ PT_WTRV, IPL, NT, IPH, NT, 371.0f, ST, ITH, NT },
		{ PT_CNCT, IPL, NT, IPH, NT, ITL, NT, 1123.0f, PT_LAVA },
		{ PT_DSTW, IPL, NT, IPH, NT, 273.15f, PT_ICEI, 373.0f, PT_WTRV },
		{ PT_SALT, IPL, NT, IPH, NT, ITL, NT, 1173.0f, PT_LAVA },
		{ PT_SLTW, IPL, NT, IPH, NT, 252.05f, PT_ICEI, 383.0f, ST },
		{ PT_BMTL, IPL, NT, 1.0f, ST, ITL, NT, 1273.0f, PT_LAVA },
		{ PT_BRMT, IPL, NT, IPH, NT, ITL, NT, 1273.0f, ST },
		{ PT_WAX, IPL, NT, IPH, NT, ITL, NT, 319.0f, PT_MWAX },
		{ PT_MWAX, IPL, NT, IPH, NT, 318.0f, PT_WAX, 673.0f, PT_FIRE },
		{ PT_PSCN, IPL, NT, IPH, NT, ITL, NT, 1687.0f, PT_LAVA },
		{ PT_NSCN, IPL, NT, IPH, NT, ITL, NT, 1687.0f, PT_LAVA },
		{ PT_LNTG, IPL, NT, IPH, NT, 63.0f, PT_NICE, 77.0f, PT_NONE },
		{ PT_RBDM, IPL, NT, IPH, NT, ITL, NT, 312.0f, PT_LRBD },
		{ PT_LRBD, IPL, NT, IPH, NT, 311.0f, PT_RBDM, 961.0f, PT_FIRE },
		{ PT_NTCT, IPL, NT, IPH, NT, ITL, NT, 1687.0f, PT_LAVA },
		{ PT_SAND, IPL, NT, IPH, NT, ITL, NT, 1973.0f, PT_LAVA },
		{ PT_GLAS, IPL, NT, IPH, NT, ITL, NT, 1973.0f, PT_LAVA },
		{ PT_PTCT, IPL, NT, IPH, NT, ITL, NT, 1687.0f, PT_LAVA },
		{ PT_BGLA, IPL, NT, IPH, NT, ITL, NT, 1973.0f, PT_LAVA },
		{ PT_NICE, IPL, NT, IPH, NT, ITL, NT, 63.1f, PT_LNTG },
		{ PT_BTRY, IPL, NT, IPH, NT, ITL, NT, 2273.0f, PT_PLSM },
		{ PT_LCRY, IPL, NT, IPH, NT, ITL, NT, 1273.0f, PT_BGLA },
		{ PT_STKM, IPL, NT, IPH, NT, ITL, NT, 620.0f, PT_FIRE },
		{ PT_SMKE, IPL, NT, IPH, NT, ITL, NT, 625.0f, PT_FIRE },
		{ PT_DESL, IPL, NT, 5.0f, PT_FIRE, ITL, NT, 335.0f, PT_FIRE },
		{ PT_LO2, IPL, NT, IPH, NT, ITL, NT, 90.1f, PT_O2 },
		{ PT_O2, IPL, NT, IPH, NT, 90.0f, PT_LO2, ITH, NT },
		{ PT_INWR, IPL, NT, IPH, NT, ITL, NT, 1687.0f, PT_LAVA },
		{ PT_YEST, IPL, NT, IPH, NT, ITL, NT, 373.0f, PT_DYST },
		{ PT_DYST, IPL, NT, IPH, NT, ITL, NT, 473.0f, PT_DUST },
		{ PT_BRCK, IPL, NT, 8.8f, PT_STNE, ITL, NT, 1223.0f, PT_LAVA },
		{ PT_IRON, IPL, NT, IPH, NT, ITL, NT, 1687.0f, PT_LAVA },
		{ PT_CO2, IPL, NT, IPH, NT, 194.65f, PT_DRIC, ITH, NT },
		{ PT_DRIC, IPL, NT, IPH, NT, ITL, NT, 195.65f, PT_CO2 },
		{ PT_CBNW, IPL, NT, IPH, NT, 273.15f, PT_ICEI, 373.0f, PT_WTRV },
		{ PT_SPNG, IPL, NT, IPH, NT, ITL, NT, 2730.0f, PT_FIRE },
		{ PT_RIME, IPL, NT, IPH, NT, ITL, NT, 273.15f, ST },
		{ PT_FOG, IPL, NT, IPH, NT, ITL, NT, 373.15f, PT_WTRV },
		{ PT_PIPE, IPL, NT, 10.0f, PT_BRMT, ITL, NT, ITH, NT },
		{ PT_FRZZ, IPL, NT, 1.8f, PT_SNOW, 50.0f, PT_ICEI, 273.15f, PT_FRZW },
		{ PT_FRZW, IPL, NT, IPH, NT, 53.0f, PT_ICEI, ITH, NT },
		{ PT_BIZR, IPL, NT, IPH, NT, 100.0f, PT_BIZRG, 400.0f, PT_BIZRS },
		{ PT_BIZRG, IPL, NT, IPH, NT, ITL, NT, 100.0f, PT_BIZR },
		{ PT_BIZRS, IPL, NT, IPH, NT, 400.0f, PT_BIZR, ITH, NT },
		{ PT_ISOZ, IPL, NT, IPH, NT, 160.0f, PT_ISZS, ITH, NT },
		{ PT_ISZS, IPL, NT, IPH, NT, ITL, NT, 300.0f, PT_ISOZ },
		{ PT_PSTE, IPL, NT, 0.5f, PT_PSTS, ITL, NT, 747.0f, PT_BRCK },
		{ PT_PSTS, 0.5f, PT_PSTE, IPH, NT, ITL, NT, ITH, NT },
		{ PT_VINE, IPL, NT, IPH, NT, ITL, NT, 573.0f, PT_FIRE },
	};

	// What a type's particle template holds besides its temperature, which is in RecordRow. tmp2
	// and dcolour have no member here because they are expected to be 0 for the whole half. The
	// initialisers go by position, so life, ctype and tmp can be mixed up without a compile error.
	struct DefaultParticleRow
	{
		// The key FindRow searches by. Rows need not be complete or in id order, but a second row
		// for the same id would never be read.
		int id;
		int life;
		// A type id for some, such as PT_WATR for ice, and a bit pattern for others: photons start
		// with 0x3FFFFFFF, the lowest 30 bits all set.
		int ctype;
		int tmp;
		float vx;
	};

	// Types of the first half whose new particles start with more than a temperature.
	const DefaultParticleRow defaultParticles[] = {
		{ PT_ICEI, 0, PT_WATR, 0, 0.0f },
		{ PT_ACID, 75, 0, 0, 0.0f },
		{ PT_PHOT, 680, 0x3FFFFFFF, 0, 0.0f },
		{ PT_STKM, 100, 0, 0, 0.0f },
		{ PT_COAL, 110, 0, 50, 0.0f },
		{ PT_FUSE, 50, 0, 50, 0.0f },
		{ PT_FSEP, 50, 0, 0, 0.0f },
		{ PT_BCOL, 110, 0, 0, 0.0f },
		{ PT_MORT, 0, 0, 0, 2.0f },
		{ PT_CAUS, 75, 0, 0, 0.0f },
		{ PT_DEUT, 10, 0, 0, 0.0f },
		{ PT_PUMP, 10, 0, 0, 0.0f },
		{ PT_PIPE, 60, 0, 0, 0.0f },
		{ PT_FRZW, 100, 0, 0, 0.0f },
		{ PT_BIZR, 0, 0x47FFFF, 0, 0.0f },
		{ PT_BIZRG, 0, 0x47FFFF, 0, 0.0f },
		{ PT_BIZRS, 0, 0x47FFFF, 0, 0.0f },
		{ PT_VINE, 0, 0, 1, 0.0f },
	};

	// Linear search in any table whose rows have an id, with the length taken from the array type,
	// so a table can grow without a count to maintain. The result points into the table and needs
	// no release, and it is null when there is no row, which DefaultParticles takes as all zeros.
	// ExpectedTransitions does the same search but gives back a copy, with the defaults filled in
	// where it finds nothing.
	template<class Row, size_t N>
	const Row *FindRow(const Row (&rows)[N], int id)
	{
		// By reference: with a copy, the returned address would point at a local that is gone on
		// return.
		for (auto &row : rows)
		{
			if (row.id == id)
			{
				return &row;
			}
		}
		return nullptr;
	}

	// Decides whether a transition target makes sense. NT and ST are markers, not ids, and 0 is
	// PT_NONE, the target of PT_LNTG above 77 K, so these three are accepted before the table is
	// looked at. Anything else must be the id of an enabled type.
	bool ValidTransition(const ElementTable &elements, int target)
	{
		if (target == NT || target == 0 || target == ST)
		{
			return true;
		}
		// The range test has to come first: && stops there, and elements is not indexed with a
		// value outside the table's 0 to PT_NUM - 1.
		return target > 0 && target < PT_NUM && elements[target].Enabled;
	}
}

// Compares each built record with its row: identity, menu data, colour, flags, weight, heat
// conduction and starting temperature. The transitions, the other particle fields and a sample of
// the movement constants have tests of their own below.
TEST(RecordsFirstHalfTest, EachTypeHasItsRecord)
{
	auto &elements = GetElements();
	for (int i = 0; i < firstHalfCount; i++)
	{
		auto &row = records[i];
		// Together with the static_assert this makes sure that each id from 0 to 116 has exactly
		// one row. The record is looked up by row.id, so without this check a doubled row would
		// pass and the type it displaced would go untested.
		ASSERT_EQ(row.id, i) << "rows must be in type order";
		SCOPED_TRACE(row.identifier);
		auto &el = elements[row.id];
		EXPECT_EQ(el.Identifier, ByteString(row.identifier));
		EXPECT_EQ(el.Name, String(row.name));
		EXPECT_EQ(el.Enabled, 1);
		EXPECT_EQ(el.MenuSection, row.menuSection);
		EXPECT_EQ(el.MenuVisible, row.menuVisible);
		EXPECT_EQ(el.Colour.Pack(), row.colour);
		EXPECT_EQ(el.Properties, row.properties);
		EXPECT_EQ(el.Weight, row.weight);
		EXPECT_EQ(el.HeatConduct, row.heatConduct);
		EXPECT_EQ(el.DefaultProperties.temp, row.temperature);
	}
}

// Checks all eight transition fields for all 117 types, including those without a row. For PT_WATR
// the row asks for PT_ICEI below 273.15 K, PT_WTRV above 373 K and the default limits for
// pressure. PT_DUST has no row, so it must hold IPL, IPH, ITL and ITH with NT four times. A
// transition added to a definition therefore fails here until the table has it.
TEST(RecordsFirstHalfTest, Transitions)
{
	auto &elements = GetElements();
	for (int id = 0; id < firstHalfCount; id++)
	{
		SCOPED_TRACE(elements[id].Identifier.c_str());
		// This is a copy of the first row with the id, so a second row for the same type would go
		// unnoticed.
		TransitionRow want = ExpectedTransitions(transitions, id);
		auto &el = elements[id];
		EXPECT_EQ(el.LowPressure, want.lowPressure);
		EXPECT_EQ(el.LowPressureTransition, want.lowPressureTransition);
		EXPECT_EQ(el.HighPressure, want.highPressure);
		EXPECT_EQ(el.HighPressureTransition, want.highPressureTransition);
		EXPECT_EQ(el.LowTemperature, want.lowTemperature);
		EXPECT_EQ(el.LowTemperatureTransition, want.lowTemperatureTransition);
		EXPECT_EQ(el.HighTemperature, want.highTemperature);
		EXPECT_EQ(el.HighTemperatureTransition, want.highTemperatureTransition);
	}
}

// Covers the whole type range up to PT_NUM, not just this half, whether an entry is enabled or
// not. The table test above checks that the values are the expected ones; this one checks that a
// target can be used, so a transition into a type that is disabled or out of range is found
// whichever half declares it.
TEST(RecordsFirstHalfTest, EveryTransitionNamesADefinedTypeOrAMarker)
{
	auto &elements = GetElements();
	for (int id = 0; id < PT_NUM; id++)
	{
		auto &el = elements[id];
		SCOPED_TRACE(std::to_string(id) + " " + el.Identifier.c_str());
		EXPECT_TRUE(ValidTransition(elements, el.LowPressureTransition)) << el.LowPressureTransition;
		EXPECT_TRUE(ValidTransition(elements, el.HighPressureTransition)) << el.HighPressureTransition;
		EXPECT_TRUE(ValidTransition(elements, el.LowTemperatureTransition)) << el.LowTemperatureTransition;
		EXPECT_TRUE(ValidTransition(elements, el.HighTemperatureTransition)) << el.HighTemperatureTransition;
	}
}

// Checks the template that new particles start from, apart from the temperature, which
// EachTypeHasItsRecord compares. A type with a row must match it, and a type without one must have
// 0 in all of these fields, so a starting value added to a definition fails here until it is
// listed.
TEST(RecordsFirstHalfTest, DefaultParticles)
{
	auto &elements = GetElements();
	for (int id = 0; id < firstHalfCount; id++)
	{
		SCOPED_TRACE(elements[id].Identifier.c_str());
		auto *row = FindRow(defaultParticles, id);
		DefaultParticleRow none{ id, 0, 0, 0, 0.0f };
		// Both branches are lvalues of the same struct, so this binds to the row or to none
		// without a copy, and none lives to the end of the loop body.
		auto &want = row ? *row : none;
		auto &part = elements[id].DefaultProperties;
		// The template names no type of its own, not even its index in the table.
		EXPECT_EQ(part.type, 0);
		EXPECT_EQ(part.life, want.life);
		EXPECT_EQ(part.ctype, want.ctype);
		EXPECT_EQ(part.tmp, want.tmp);
		EXPECT_EQ(part.vx, want.vx);
		// These two have no member in the row, so a type that needs one of them nonzero needs a
		// new member first.
		EXPECT_EQ(part.tmp2, 0);
		EXPECT_EQ(part.dcolour, 0U);
	}
}

// Checks two fields that are zero unless listed: the mask of particle fields that hold a type id,
// and the latent heat. Both switches leave the expected value at 0 for ids they do not name, so a
// value on an unlisted type fails. Two switches are needed because ice and snow appear in both,
// with unrelated values.
TEST(RecordsFirstHalfTest, TypeCarryingFieldsAndLatentHeat)
{
	// Bit 2 stands for ctype and bit 9 for tmp. The positions are written out here, so a record
	// whose mask uses other bits fails. PT_STOR and PT_CONV have both, 4 + 512 = 516.
	constexpr uint32_t ctypeBit = 1U << 2;
	constexpr uint32_t tmpBit = 1U << 9;
	auto &elements = GetElements();
	for (int id = 0; id < firstHalfCount; id++)
	{
		auto &el = elements[id];
		SCOPED_TRACE(el.Identifier.c_str());
		uint32_t carries = 0;
		switch (id)
		{
		case PT_LAVA: case PT_CLNE: case PT_ICEI: case PT_SPRK: case PT_SNOW: case PT_STKM:
		case PT_PCLN: case PT_BCLN: case PT_PIPE:
			carries = ctypeBit;
			break;
		case PT_STOR: case PT_CONV:
			carries = ctypeBit | tmpBit;
			break;
		}
		EXPECT_EQ(el.CarriesTypeIn, carries);
		uint32_t latentHeat = 0;
		switch (id)
		{
		case PT_WATR: case PT_DSTW: case PT_SLTW: case PT_CBNW:
			latentHeat = 7500;
			break;
		case PT_ICEI: case PT_SNOW:
			latentHeat = 1095;
			break;
		case PT_METL:
			latentHeat = 919;
			break;
		}
		EXPECT_EQ(el.LatentHeat, latentHeat);
	}
}

// Spot checks of single constants instead of a full table, all compared exactly. == treats -0 and
// +0 as equal, which is why the air drag of PT_NONE is tested through signbit.
TEST(RecordsFirstHalfTest, MovementConstantsOfSampleTypes)
{
	auto &elements = GetElements();
	// A zero air drag written by a definition is +0, unlike the record's default -0.
	EXPECT_FALSE(std::signbit(elements[PT_NONE].AirDrag));

	// A type with negative advection and both kinds of gravity negative, so a lost minus sign
	// would be caught here.
	auto &anar = elements[PT_ANAR];
	EXPECT_EQ(anar.Advection, -0.7f);
	EXPECT_EQ(anar.AirDrag, -0.02f);
	EXPECT_EQ(anar.Collision, 0.1f);
	EXPECT_EQ(anar.Gravity, -0.1f);
	EXPECT_EQ(anar.NewtonianGravity, -1.0f);

	auto &stkm = elements[PT_STKM];
	EXPECT_EQ(stkm.NewtonianGravity, 0.0f);
	EXPECT_EQ(stkm.Gravity, 0.0f);
	EXPECT_EQ(stkm.AirLoss, 0.2f);

	auto &nitr = elements[PT_NITR];
	EXPECT_EQ(nitr.Flammable, 1000);
	EXPECT_EQ(nitr.Explosive, 2);
	// The masks are unsigned, and the U keeps both sides of the comparison so.
	EXPECT_EQ(nitr.PhotonReflectWavelengths, 0x7C000U);

	EXPECT_EQ(elements[PT_SPRK].PhotonReflectWavelengths, 0U);
	EXPECT_EQ(elements[PT_LAVA].PhotonReflectWavelengths, 0x3FF00000U);
	EXPECT_EQ(elements[PT_GOO].PhotonReflectWavelengths, 0x3FFAAA00U);
	EXPECT_EQ(elements[PT_MWAX].HotAir, 0.000001f);
	EXPECT_EQ(elements[PT_BHOL].HotAir, -0.01f);
	EXPECT_EQ(elements[PT_O2].Diffusion, 3.0f);
	EXPECT_EQ(elements[PT_IRON].Hardness, 50);
	EXPECT_EQ(elements[PT_PLEX].Meltable, 50);
	EXPECT_EQ(elements[PT_LO2].Flammable, 5000);
	EXPECT_EQ(elements[PT_WAX].Flammable, 0);
	EXPECT_EQ(elements[PT_DEST].Advection, -0.05f);
	EXPECT_EQ(elements[PT_WATR].Falldown, 2);
	EXPECT_EQ(elements[PT_GRAV].Gravity, 0.0f);
}

// Compares two truth values, so it fails both ways: if dust gets a graphics function, and if
// another type of this half, type 0 included, has none.
TEST(RecordsFirstHalfTest, OnlyDustHasAnEmptyGraphicsSlot)
{
	auto &elements = GetElements();
	for (int id = 0; id < firstHalfCount; id++)
	{
		SCOPED_TRACE(elements[id].Identifier.c_str());
		EXPECT_EQ(elements[id].Graphics == nullptr, id == PT_DUST);
	}
}
