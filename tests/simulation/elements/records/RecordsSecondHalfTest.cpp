// The records of element types 117 to 193, checked row by row against their stated values.
#include "RecordTestSupport.h"
#include "simulation/Element.h"
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>

namespace
{
	// Names the boolean column of the table below, so a row reads Shown or Hidden.
	// MatchesItsDefinition turns the value into 1 or 0 before comparing it with MenuVisible.
	constexpr bool Shown = true;
	constexpr bool Hidden = false;

	// One expected record. The rows are filled by position, so the order of these fields must stay
	// in step with the table. Two neighbouring integers that trade places, such as hardness and
	// weight, would still compile.
	struct RecordRow
	{
		// The type number written out, used directly as the index into GetElements(). The later
		// tables use PT_ constants instead, so matching the two also ties each constant to its
		// number.
		int id;
		// Has to start with DEFAULT_PT_, because the test name generator skips that many
		// characters without checking them.
		const char *identifier;
		// Can differ from the tail of the identifier: 135 is BREC but shows BREL, 139 is BANG but
		// shows TNT, and 130 is C5 but shows C-5.
		const char32_t *name;
		int section;
		bool visible;
		// Six hex digits in each row, so the top eight bits are zero and Colour.Pack() has to
		// return them as zero too.
		uint32_t colour;
		// The complete flag mask, not a subset: it is compared for equality, so an extra flag in
		// the element fails just as a missing one does.
		uint32_t properties;
		int hardness;
		// Signed because the TYPE_ENERGY rows (136, 173 and 177) expect -1.
		int weight;
		int heatConduct;
	};

	// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to
	// stay in the same namespace as RecordRow. Without it a failing row would be shown as raw
	// bytes; with it the first row prints as "117 DEFAULT_PT_SPAWN2".
	void PrintTo(const RecordRow &row, std::ostream *os)
	{
		*os << row.id << " " << row.identifier;
	}

	// Short form for rows whose only property is TYPE_SOLID. Rows that add further flags spell out
	// the whole mask.
	constexpr uint32_t Solid = TYPE_SOLID;

	// The 76 rows cover 117 to 193 without 146 (77 numbers less one). Besides feeding the
	// parameterised test, this table decides which ids Transitions and CarriesTypeIn visit, so
	// removing a row drops those checks for its type as well. The tests look things up by id and
	// do not depend on the row order.
	const RecordRow records[] = {
		{ 117, "DEFAULT_PT_SPAWN2", U"SPWN2", SC_SOLIDS, Hidden, 0xAAAAAA, Solid, 1, 100, 0 },
		{ 118, "DEFAULT_PT_SPAWN", U"SPWN", SC_SOLIDS, Hidden, 0xAAAAAA, Solid, 1, 100, 0 },
		{ 119, "DEFAULT_PT_SHLD1", U"SHLD", SC_SOLIDS, Shown, 0xAAAAAA, TYPE_SOLID | PROP_LIFE_DEC, 1, 100, 0 },
		{ 120, "DEFAULT_PT_SHLD2", U"SHD2", SC_SOLIDS, Hidden, 0x777777, TYPE_SOLID | PROP_LIFE_DEC, 1, 100, 0 },
		{ 121, "DEFAULT_PT_SHLD3", U"SHD3", SC_SOLIDS, Hidden, 0x444444, TYPE_SOLID | PROP_LIFE_DEC, 1, 100, 0 },
		{ 122, "DEFAULT_PT_SHLD4", U"SHD4", SC_SOLIDS, Hidden, 0x212121, TYPE_SOLID | PROP_LIFE_DEC, 1, 100, 0 },
		{ 123, "DEFAULT_PT_LOLZ", U"LOLZ", SC_SPECIAL, Hidden, 0x569212, Solid, 0, 100, 40 },
		{ 124, "DEFAULT_PT_WIFI", U"WIFI", SC_ELEC, Shown, 0x40A060, Solid, 2, 100, 0 },
		{ 125, "DEFAULT_PT_FILT", U"FILT", SC_SOLIDS, Shown, 0x000056, TYPE_SOLID | PROP_PHOTPASS | PROP_LIFE_DEC | PROP_NOAMBHEAT, 1, 100, 251 },
		{ 126, "DEFAULT_PT_ARAY", U"ARAY", SC_ELEC, Shown, 0xFFBB00, Solid, 1, 100, 0 },
		{ 127, "DEFAULT_PT_BRAY", U"BRAY", SC_ELEC, Hidden, 0xFFFFFF, TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL, 1, 100, 251 },
		{ 128, "DEFAULT_PT_STKM2", U"STK2", SC_SPECIAL, Shown, 0x6464FF, PROP_NOCTYPEDRAW, 0, 50, 0 },
		{ 129, "DEFAULT_PT_BOMB", U"BOMB", SC_EXPLOSIVE, Shown, 0xFFF288, TYPE_PART | PROP_SPARKSETTLE, 20, 30, 29 },
		{ 130, "DEFAULT_PT_C5", U"C-5", SC_EXPLOSIVE, Shown, 0x2050E0, TYPE_SOLID | PROP_PHOTPASS | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 1, 100, 88 },
		{ 131, "DEFAULT_PT_SING", U"SING", SC_NUCLEAR, Shown, 0x242424, TYPE_PART | PROP_LIFE_DEC, 0, 86, 70 },
		{ 132, "DEFAULT_PT_QRTZ", U"QRTZ", SC_SOLIDS, Shown, 0xAADDDD, TYPE_SOLID | PROP_PHOTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC, 0, 100, 3 },
		{ 133, "DEFAULT_PT_PQRT", U"PQRT", SC_POWDERS, Shown, 0x88BBBB, TYPE_PART | PROP_PHOTPASS | PROP_HOT_GLOW, 0, 90, 3 },
		{ 134, "DEFAULT_PT_EMP", U"EMP", SC_ELEC, Shown, 0x66AAFF, TYPE_SOLID | PROP_LIFE_DEC, 3, 100, 121 },
		{ 135, "DEFAULT_PT_BREC", U"BREL", SC_POWDERS, Shown, 0x707060, TYPE_PART | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 2, 90, 211 },
		{ 136, "DEFAULT_PT_ELEC", U"ELEC", SC_NUCLEAR, Shown, 0xDFEFFF, TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 0, -1, 251 },
		{ 137, "DEFAULT_PT_ACEL", U"ACEL", SC_FORCE, Shown, 0x0099CC, Solid, 1, 100, 251 },
		{ 138, "DEFAULT_PT_DCEL", U"DCEL", SC_FORCE, Shown, 0x99CC00, Solid, 1, 100, 251 },
		{ 139, "DEFAULT_PT_BANG", U"TNT", SC_EXPLOSIVE, Shown, 0xC05050, TYPE_SOLID | PROP_NEUTPENETRATE, 1, 100, 88 },
		{ 140, "DEFAULT_PT_IGNT", U"IGNC", SC_EXPLOSIVE, Shown, 0xC0B050, TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_KILL | PROP_SPARKSETTLE, 1, 100, 88 },
		{ 141, "DEFAULT_PT_BOYL", U"BOYL", SC_GAS, Shown, 0x0A3200, TYPE_GAS, 1, 1, 42 },
		{ 142, "DEFAULT_PT_GEL", U"GEL", SC_LIQUID, Shown, 0xFF9900, TYPE_LIQUID | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 20, 35, 29 },
		{ 143, "DEFAULT_PT_TRON", U"TRON", SC_SPECIAL, Shown, 0xA9FF00, TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL, 0, 100, 40 },
		{ 144, "DEFAULT_PT_TTAN", U"TTAN", SC_SOLIDS, Shown, 0x909090, TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 50, 100, 251 },
		{ 145, "DEFAULT_PT_EXOT", U"EXOT", SC_NUCLEAR, Shown, 0x247BFE, TYPE_LIQUID | PROP_NEUTPASS, 2, 46, 250 },
		{ 147, "DEFAULT_PT_EMBR", U"EMBR", SC_EXPLOSIVE, Hidden, 0xFFF288, TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL | PROP_SPARKSETTLE, 20, 30, 29 },
		{ 148, "DEFAULT_PT_H2", U"HYGN", SC_GAS, Shown, 0x5070FF, TYPE_GAS | PROP_PHOTPASS, 0, 1, 251 },
		{ 149, "DEFAULT_PT_SOAP", U"SOAP", SC_LIQUID, Shown, 0xF5F5DC, TYPE_LIQUID | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 20, 35, 29 },
		{ 150, "DEFAULT_PT_NBHL", U"BHOL", SC_SPECIAL, Shown, 0x202020, Solid, 0, 100, 186 },
		{ 151, "DEFAULT_PT_NWHL", U"WHOL", SC_SPECIAL, Shown, 0xFFFFFF, Solid, 0, 100, 186 },
		{ 152, "DEFAULT_PT_MERC", U"MERC", SC_LIQUID, Shown, 0x736B6D, TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTABSORB | PROP_LIFE_DEC, 20, 91, 251 },
		{ 153, "DEFAULT_PT_PBCN", U"PBCN", SC_POWERED, Shown, 0x3B1D0A, TYPE_SOLID | PROP_PHOTPASS | PROP_NOCTYPEDRAW, 12, 100, 251 },
		{ 154, "DEFAULT_PT_GPMP", U"GPMP", SC_POWERED, Shown, 0x0A3B3B, Solid, 1, 100, 0 },
		{ 155, "DEFAULT_PT_CLST", U"CLST", SC_POWDERS, Shown, 0xE4A4A4, TYPE_PART, 2, 55, 70 },
		{ 156, "DEFAULT_PT_WIRE", U"WWLD", SC_ELEC, Shown, 0xFFCC00, Solid, 0, 100, 250 },
		{ 157, "DEFAULT_PT_GBMB", U"GBMB", SC_FORCE, Shown, 0x1144BB, TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 20, 30, 29 },
		{ 158, "DEFAULT_PT_FIGH", U"FIGH", SC_SPECIAL, Shown, 0xFFE0A0, PROP_NOCTYPEDRAW, 0, 50, 0 },
		{ 159, "DEFAULT_PT_FRAY", U"FRAY", SC_FORCE, Shown, 0x00BBFF, Solid, 1, 100, 0 },
		{ 160, "DEFAULT_PT_RPEL", U"RPEL", SC_FORCE, Shown, 0x99CC00, Solid, 1, 100, 0 },
		{ 161, "DEFAULT_PT_PPIP", U"PPIP", SC_POWERED, Shown, 0x444466, TYPE_SOLID | PROP_LIFE_DEC, 0, 100, 251 },
		{ 162, "DEFAULT_PT_DTEC", U"DTEC", SC_SENSOR, Shown, 0xFD9D18, Solid, 1, 100, 0 },
		{ 163, "DEFAULT_PT_DMG", U"DMG", SC_FORCE, Shown, 0x88FF88, TYPE_PART | PROP_SPARKSETTLE, 20, 30, 29 },
		{ 164, "DEFAULT_PT_TSNS", U"TSNS", SC_SENSOR, Shown, 0xFD00D5, Solid, 1, 100, 0 },
		{ 165, "DEFAULT_PT_VIBR", U"VIBR", SC_NUCLEAR, Shown, 0x005000, TYPE_SOLID | PROP_LIFE_DEC, 0, 100, 251 },
		{ 166, "DEFAULT_PT_BVBR", U"BVBR", SC_NUCLEAR, Shown, 0x005000, TYPE_PART | PROP_LIFE_DEC, 0, 67, 164 },
		{ 167, "DEFAULT_PT_CRAY", U"CRAY", SC_ELEC, Shown, 0xBBFF00, Solid, 1, 100, 0 },
		{ 168, "DEFAULT_PT_PSTN", U"PSTN", SC_FORCE, Shown, 0xAA9999, Solid, 0, 100, 0 },
		{ 169, "DEFAULT_PT_FRME", U"FRME", SC_FORCE, Shown, 0x999988, Solid, 0, 100, 0 },
		{ 170, "DEFAULT_PT_GOLD", U"GOLD", SC_SOLIDS, Shown, 0xDCAD2C, TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC, 0, 100, 251 },
		{ 171, "DEFAULT_PT_TUNG", U"TUNG", SC_ELEC, Shown, 0x505050, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 1, 100, 251 },
		{ 172, "DEFAULT_PT_PSNS", U"PSNS", SC_SENSOR, Shown, 0xDB2020, Solid, 1, 100, 0 },
		{ 173, "DEFAULT_PT_PROT", U"PROT", SC_NUCLEAR, Shown, 0x990000, TYPE_ENERGY, 0, -1, 61 },
		{ 174, "DEFAULT_PT_VIRS", U"VIRS", SC_LIQUID, Shown, 0xFE11F6, TYPE_LIQUID | PROP_DEADLY, 20, 31, 251 },
		{ 175, "DEFAULT_PT_VRSS", U"VRSS", SC_SOLIDS, Hidden, 0xD408CD, TYPE_SOLID | PROP_DEADLY, 1, 100, 251 },
		{ 176, "DEFAULT_PT_VRSG", U"VRSG", SC_GAS, Hidden, 0xFE68FE, TYPE_GAS | PROP_DEADLY, 0, 1, 251 },
		{ 177, "DEFAULT_PT_GRVT", U"GRVT", SC_NUCLEAR, Shown, 0x00EE76, TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 1, -1, 61 },
		{ 178, "DEFAULT_PT_DRAY", U"DRAY", SC_ELEC, Shown, 0xFFAA22, Solid, 1, 100, 0 },
		{ 179, "DEFAULT_PT_CRMC", U"CRMC", SC_SOLIDS, Shown, 0xD6D1D4, TYPE_SOLID | PROP_NEUTPASS, 0, 100, 35 },
		{ 180, "DEFAULT_PT_HEAC", U"HEAC", SC_SOLIDS, Shown, 0xCB6351, Solid, 0, 100, 251 },
		{ 181, "DEFAULT_PT_SAWD", U"SAWD", SC_POWDERS, Shown, 0xF0F0A0, TYPE_PART | PROP_NEUTPASS, 30, 18, 70 },
		{ 182, "DEFAULT_PT_POLO", U"POLO", SC_NUCLEAR, Shown, 0x506030, TYPE_PART | PROP_NEUTPASS | PROP_DEADLY | PROP_RADIOACTIVE | PROP_LIFE_DEC, 0, 90, 251 },
		{ 183, "DEFAULT_PT_RFRG", U"RFRG", SC_GAS, Shown, 0x72D2D4, TYPE_GAS | PROP_DEADLY, 20, 1, 3 },
		{ 184, "DEFAULT_PT_RFGL", U"RFGL", SC_LIQUID, Hidden, 0x84C2CF, TYPE_LIQUID | PROP_DEADLY, 20, 10, 3 },
		{ 185, "DEFAULT_PT_LSNS", U"LSNS", SC_SENSOR, Shown, 0x336699, Solid, 1, 100, 0 },
		{ 186, "DEFAULT_PT_LDTC", U"LDTC", SC_SENSOR, Shown, 0x66FF66, TYPE_SOLID | PROP_NOCTYPEDRAW, 0, 100, 0 },
		{ 187, "DEFAULT_PT_SLCN", U"SLCN", SC_POWDERS, Shown, 0xBCCDDF, TYPE_PART | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 0, 90, 100 },
		{ 188, "DEFAULT_PT_PTNM", U"PTNM", SC_SOLIDS, Shown, 0xD5E0EB, TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC | PROP_SPARKSETTLE, 0, 100, 251 },
		{ 189, "DEFAULT_PT_VSNS", U"VSNS", SC_SENSOR, Shown, 0x7C9C00, Solid, 1, 100, 0 },
		{ 190, "DEFAULT_PT_ROCK", U"ROCK", SC_SOLIDS, Shown, 0x727272, TYPE_SOLID | PROP_HOT_GLOW, 1, 100, 200 },
		{ 191, "DEFAULT_PT_LITH", U"LITH", SC_EXPLOSIVE, Shown, 0xB6AABF, TYPE_PART | PROP_LIFE_DEC, 15, 17, 70 },
		{ 192, "DEFAULT_PT_RSST", U"RSST", SC_LIQUID, Shown, 0xF95B49, TYPE_LIQUID | PROP_CONDUCTS | PROP_PHOTPASS | PROP_NEUTPASS | PROP_LIFE_DEC, 50, 33, 55 },
		{ 193, "DEFAULT_PT_RSSS", U"RSSS", SC_SOLIDS, Shown, 0xC43626, TYPE_SOLID | PROP_NEUTPASS, 0, 100, 130 },
	};

	// Adds no state of its own; it exists to give the parameterised test a suite and access to its
	// row through GetParam().
	class RecordsSecondHalf : public testing::TestWithParam<RecordRow>
	{
	};

	// Runs once per row as a separate test, so one wrong record does not hide the results of the
	// others. The checks are all EXPECT, which means a single run reports every field that
	// differs.
	TEST_P(RecordsSecondHalf, MatchesItsDefinition)
	{
		const RecordRow &row = GetParam();
		const Element &el = GetElements()[row.id];
		EXPECT_EQ(el.Identifier, row.identifier);
		// Both sides become std::u32string so that characters are compared. row.name is a bare
		// pointer, and comparing pointers would only test for the same address.
		EXPECT_EQ(std::u32string(el.Name), std::u32string(row.name));
		// Separates a record that was filled in from an untouched default one, whose Enabled is 0,
		// as the test for type 146 shows.
		EXPECT_EQ(el.Enabled, 1);
		EXPECT_EQ(el.MenuSection, row.section);
		EXPECT_EQ(el.MenuVisible, row.visible ? 1 : 0);
		EXPECT_EQ(el.Colour.Pack(), row.colour);
		EXPECT_EQ(el.Properties, row.properties);
		EXPECT_EQ(el.Hardness, row.hardness);
		EXPECT_EQ(el.Weight, row.weight);
		EXPECT_EQ(el.HeatConduct, row.heatConduct);
		// Rules out the placeholder text only; an empty description would still pass. Exact
		// wording is checked for a few types in the Descriptions test.
		EXPECT_NE(std::u32string(el.Description), U"No description");
	}

	// ValuesIn copies the rows, and their string pointers stay valid because they refer to
	// literals. The generator below gives names such as
	// Types117To193/RecordsSecondHalf.MatchesItsDefinition/SPAWN2, which can be used to filter for
	// one type.
	INSTANTIATE_TEST_SUITE_P(Types117To193, RecordsSecondHalf, testing::ValuesIn(records),
		[](const testing::TestParamInfo<RecordRow> &info) {
			// Moves the pointer past the 11 characters of the prefix, so "DEFAULT_PT_SPAWN2"
			// yields "SPAWN2". The identifier is used and not the display name because GoogleTest
			// accepts only letters, digits and underscores here, and "C-5" would be refused. Names
			// must also be unique, so two rows with the same identifier stop the program when the
			// tests are registered.
			return std::string(info.param.identifier + std::string("DEFAULT_PT_").size());
		});

	// Guards the table itself, not the elements: without it a forgotten row would simply mean one
	// test fewer, with nothing failing.
	TEST(RecordsSecondHalfTable, CoversEveryDefinedTypeOnce)
	{
		std::set<int> ids;
		for (const RecordRow &row : records)
		{
			// insert() reports false in second when the id is already in the set. The loop carries
			// on after a failure, so each repeated id is printed.
			EXPECT_TRUE(ids.insert(row.id).second) << row.id;
		}
		std::set<int> expected;
		for (int id = 117; id <= 193; id++)
		{
			// 146 is the one number of the range without a definition; the next test checks what
			// its slot holds.
			if (id != 146)
			{
				expected.insert(id);
			}
		}
		// Comparing whole sets catches both directions: an id that has no row, and a row whose id
		// lies outside the range or is 146.
		EXPECT_EQ(ids, expected);
	}

	// Pins down what an undefined slot looks like. The slot can still be indexed and has a colour,
	// properties and a graphics callback, so Enabled being 0 is what marks it as unused.
	TEST(RecordsSecondHalfTable, TypeWithoutDefinitionKeepsDefaultRecord)
	{
		const Element &el = GetElements()[146];
		EXPECT_EQ(el.Enabled, 0);
		EXPECT_EQ(el.Identifier, "DEFAULT_INVALID");
		EXPECT_EQ(el.Colour.Pack(), 0xFF00FFu);
		EXPECT_EQ(el.MenuVisible, 0);
		EXPECT_EQ(el.Properties, TYPE_SOLID);
		// Compares function addresses. A default record points at DefaultGraphics and does not
		// hold a null pointer, a difference that GraphicsSlots relies on too.
		EXPECT_EQ(el.Graphics, &Element::DefaultGraphics);
	}

	// Every type of the range that has a threshold or target other than the defaults;
	// the rest are checked to keep the default thresholds and NT.
	const TransitionRow transitions[] = {
		{ PT_SHLD1, IPL, NT, 7.0f, 0, ITL, NT, ITH, NT },
		{ PT_SHLD2, IPL, NT, 15.0f, 0, ITL, NT, ITH, NT },
		{ PT_SHLD3, IPL, NT, 25.0f, 0, ITL, NT, ITH, NT },
		{ PT_SHLD4, IPL, NT, 40.0f, 0, ITL, NT, ITH, NT },
		{ PT_WIFI, IPL, NT, 15.0f, PT_BRMT, ITL, NT, ITH, NT },
		{ PT_STKM2, IPL, NT, IPH, NT, ITL, NT, 620.0f, PT_FIRE },
		{ PT_QRTZ, IPL, NT, IPH, NT, ITL, NT, 2573.15f, PT_LAVA },
		{ PT_PQRT, IPL, NT, IPH, NT, ITL, NT, 2573.15f, PT_LAVA },
		{ PT_IGNT, IPL, NT, IPH, NT, ITL, NT, 673.0f, PT_FIRE },
		{ PT_TTAN, IPL, NT, IPH, NT, ITL, NT, 1941.0f, PT_LAVA },
		{ PT_CLST, IPL, NT, IPH, NT, ITL, NT, 1256.0f, PT_LAVA },
		{ PT_FIGH, IPL, NT, IPH, NT, ITL, NT, 620.0f, PT_FIRE },
		{ PT_GOLD, IPL, NT, IPH, NT, ITL, NT, 1337.0f, PT_LAVA },
		{ PT_TUNG, IPL, NT, IPH, NT, ITL, NT, 3695.0f, NT },
		{ PT_VIRS, IPL, NT, IPH, NT, 305.0f, PT_VRSS, 673.0f, PT_VRSG },
		{ PT_VRSS, IPL, NT, IPH, NT, ITL, NT, 305.0f, PT_VIRS },
		{ PT_VRSG, IPL, NT, IPH, NT, 673.0f, PT_VIRS, ITH, NT },
		{ PT_CRMC, IPL, NT, IPH, NT, ITL, NT, 2887.15f, ST },
		{ PT_HEAC, IPL, NT, IPH, NT, ITL, NT, 1887.15f, NT },
		{ PT_POLO, IPL, NT, IPH, NT, ITL, NT, 526.95f, PT_LAVA },
		{ PT_RFRG, IPL, NT, 2.0f, PT_RFGL, ITL, NT, ITH, NT },
		{ PT_RFGL, 2.0f, PT_RFRG, IPH, NT, ITL, NT, ITH, NT },
		{ PT_SLCN, IPL, NT, IPH, NT, ITL, NT, 3538.15f, PT_LAVA },
		{ PT_PTNM, IPL, NT, IPH, NT, ITL, NT, 2041.15f, PT_LAVA },
		{ PT_ROCK, IPL, NT, 120.0f, PT_STNE, ITL, NT, 1943.15f, PT_LAVA },
		{ PT_LITH, IPL, NT, IPH, NT, ITL, NT, 453.65f, PT_LAVA },
	};

	// Compares the four threshold and target pairs of one element. A threshold and its target are
	// checked separately, so a right temperature with a wrong product still fails. For PT_VIRS the
	// row asks for 305 leading to PT_VRSS on the low side and 673 leading to PT_VRSG on the high
	// side, with both pressure pairs left at their defaults.
	void ExpectTransitions(const Element &el, const TransitionRow &row)
	{
		EXPECT_FLOAT_EQ(el.LowPressure, row.lowPressure);
		EXPECT_EQ(el.LowPressureTransition, row.lowPressureTransition);
		EXPECT_FLOAT_EQ(el.HighPressure, row.highPressure);
		EXPECT_EQ(el.HighPressureTransition, row.highPressureTransition);
		EXPECT_FLOAT_EQ(el.LowTemperature, row.lowTemperature);
		EXPECT_EQ(el.LowTemperatureTransition, row.lowTemperatureTransition);
		EXPECT_FLOAT_EQ(el.HighTemperature, row.highTemperature);
		EXPECT_EQ(el.HighTemperatureTransition, row.highTemperatureTransition);
	}

	// Walks records and not transitions, so types without a transition row are tested as well and
	// must have kept the defaults. A transition row for a type that is missing from records would
	// never be looked up.
	TEST(RecordsSecondHalfTable, Transitions)
	{
		const auto &elements = GetElements();
		for (const RecordRow &record : records)
		{
			// Failures are reported at lines inside ExpectTransitions, which are the same for each
			// type; the trace adds which element was being checked.
			SCOPED_TRACE(record.identifier);
			ExpectTransitions(elements[record.id], ExpectedTransitions(transitions, record.id));
		}
	}

	// Holds only the particle fields that vary between the rows. The remaining ones, type, ctype,
	// tmp3 and dcolour, are expected to be zero and are checked as constants in the test.
	struct DefaultParticleRow
	{
		int id;
		int life;
		float temp;
		// Signed, since PT_SOAP starts with -1 in both tmp and tmp2.
		int tmp;
		int tmp2;
		// Follows tmp2 directly because tmp3 has no column. Only PT_VIRS, PT_VRSS and PT_VRSG
		// expect something other than zero here, namely 250.
		int tmp4;
	};

	// The starting temperature shared by many of the rows below. Naming it makes the rows with a
	// temperature of their own stand out.
	constexpr float RoomTemp = 295.15f;

	// A selection and not the full range. A type without a row here is not examined by
	// DefaultParticles, whereas Transitions falls back to default values for types it has no row
	// for.
	const DefaultParticleRow defaultParticles[] = {
		{ PT_LOLZ, 0, 373.0f, 0, 0, 0 },
		{ PT_BRAY, 30, RoomTemp, 0, 0, 0 },
		{ PT_STKM2, 100, 309.75f, 0, 0, 0 },
		{ PT_BOMB, 0, 293.15f, 0, 0, 0 },
		{ PT_ELEC, 0, 495.15f, 0, 0, 0 },
		{ PT_IGNT, 3, RoomTemp, 0, 0, 0 },
		{ PT_BOYL, 0, 297.15f, 0, 0, 0 },
		{ PT_TRON, 0, 0.0f, 0, 0, 0 },
		{ PT_EXOT, 1000, 293.15f, 244, 0, 0 },
		{ PT_EMBR, 50, 773.15f, 0, 0, 0 },
		{ PT_SOAP, 0, 293.15f, -1, -1, 0 },
		{ PT_MERC, 0, RoomTemp, 10, 0, 0 },
		{ PT_GPMP, 10, RoomTemp, 0, 0, 0 },
		{ PT_FIGH, 100, 309.75f, 0, 0, 0 },
		{ PT_PPIP, 60, RoomTemp, 0, 0, 0 },
		{ PT_DTEC, 0, RoomTemp, 0, 2, 0 },
		{ PT_PSNS, 0, 277.15f, 0, 0, 0 },
		{ PT_LSNS, 0, 277.15f, 0, 2, 0 },
		{ PT_LDTC, 0, RoomTemp, 0, 0, 0 },
		{ PT_PROT, 75, RoomTemp, 0, 0, 0 },
		{ PT_GRVT, 0, RoomTemp, 7, 0, 0 },
		{ PT_VIRS, 0, 345.15f, 0, 0, 250 },
		{ PT_VRSS, 0, RoomTemp, 0, 0, 250 },
		{ PT_VRSG, 0, 795.15f, 0, 0, 250 },
		{ PT_PSTN, 0, 283.15f, 0, 0, 0 },
		{ PT_POLO, 0, 388.15f, 0, 0, 0 },
		{ PT_VIBR, 0, 273.15f, 0, 0, 0 },
		{ PT_RSST, 0, 315.15f, 0, 0, 0 },
	};

	TEST(RecordsSecondHalfTable, DefaultParticles)
	{
		const auto &elements = GetElements();
		for (const DefaultParticleRow &row : defaultParticles)
		{
			const Particle &part = elements[row.id].DefaultProperties;
			// The identifier comes from the element because these rows carry only a number, which
			// would say little in a failure message.
			SCOPED_TRACE(elements[row.id].Identifier);
			EXPECT_EQ(part.type, 0);
			EXPECT_EQ(part.life, row.life);
			EXPECT_EQ(part.ctype, 0);
			EXPECT_FLOAT_EQ(part.temp, row.temp);
			EXPECT_EQ(part.tmp, row.tmp);
			EXPECT_EQ(part.tmp2, row.tmp2);
			EXPECT_EQ(part.tmp3, 0);
			EXPECT_EQ(part.tmp4, row.tmp4);
			EXPECT_EQ(part.dcolour, 0u);
		}
	}

	// Checks the mask in both directions: the listed types must have exactly the given bits, and
	// every other type in records must have none.
	TEST(RecordsSecondHalfTable, CarriesTypeIn)
	{
		// Each bit is named after a particle field, and bits can be combined: ctype is 4, tmp is
		// 512 and tmp2 is 1024, so PT_RSST with ctype | tmp expects 516.
		constexpr uint32_t ctype = 1u << 2, tmp = 1u << 9, tmp2 = 1u << 10;
		const std::pair<int, uint32_t> carriers[] = {
			{ PT_STKM2, ctype }, { PT_PBCN, ctype }, { PT_FIGH, ctype }, { PT_PPIP, ctype },
			{ PT_DTEC, ctype }, { PT_CRAY, ctype }, { PT_PSTN, ctype }, { PT_DRAY, ctype },
			{ PT_LDTC, ctype }, { PT_VIRS, tmp2 }, { PT_VRSS, tmp2 }, { PT_VRSG, tmp2 },
			{ PT_RSST, ctype | tmp }, { PT_RSSS, ctype | tmp },
		};
		const auto &elements = GetElements();
		for (const RecordRow &record : records)
		{
			// Stays zero when the search below finds no entry, which is how unlisted types are
			// required to carry nothing.
			uint32_t expected = 0;
			// A plain linear search, which is enough for so short a list. It does not stop at a
			// match, so if a type were listed twice the later entry would replace the earlier one
			// and the bits would not be merged.
			for (const auto &[id, bits] : carriers)
			{
				if (id == record.id)
				{
					expected = bits;
				}
			}
			EXPECT_EQ(elements[record.id].CarriesTypeIn, expected) << record.identifier;
		}
	}

	// Filled by position with nine floats followed by three integers. A fractional value that
	// slips into the integer part is rejected as narrowing, but two floats in swapped order
	// compile without complaint.
	struct MovementRow
	{
		int id;
		// The order is the same as that of the checks in the Movement test, which makes a row easy
		// to compare with the code that reads it.
		float advection, airDrag, airLoss, loss, collision, gravity, newtonianGravity, diffusion, hotAir;
		int falldown, flammable, meltable;
	};

	// One type of each kind of movement, and those with unusual constants.
	const MovementRow movements[] = {
		{ PT_STKM2, 0.5f, 0.0f, 0.2f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0 },
		{ PT_SING, 0.7f, 0.36f, 0.96f, 0.8f, 0.1f, 0.12f, 1.0f, 0.0f, -0.001f, 1, 0, 0 },
		{ PT_BREC, 0.4f, 0.04f, 0.94f, 0.95f, -0.1f, 0.18f, 1.0f, 0.0f, 0.0f, 1, 0, 2 },
		{ PT_ELEC, 0.0f, 0.0f, 1.0f, 1.0f, -0.99f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0 },
		{ PT_EXOT, 0.3f, 0.02f, 0.95f, 0.8f, 0.0f, 0.15f, 1.0f, 0.0f, 0.0003f, 2, 0, 0 },
		{ PT_H2, 2.0f, 0.0f, 0.99f, 0.3f, -0.1f, 0.0f, 1.0f, 3.0f, 0.0f, 0, 0, 0 },
		{ PT_WIRE, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0 },
		{ PT_SHLD1, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0 },
		{ PT_FIGH, 0.5f, 0.0f, 0.2f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0 },
		{ PT_VRSG, 1.0f, 0.01f, 0.99f, 0.3f, -0.1f, 0.0f, 1.0f, 0.75f, 0.0f, 0, 500, 0 },
		{ PT_CRMC, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0 },
		{ PT_SAWD, 0.7f, 0.02f, 0.96f, 0.8f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 1, 10, 0 },
		{ PT_RFRG, 1.2f, 0.0f, 0.99f, 0.3f, -0.1f, 0.0f, 1.0f, 1.3f, 0.0001f, 0, 0, 0 },
		{ PT_ROCK, 0.0f, 0.0f, 0.94f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 5 },
		{ PT_LITH, 0.2f, 0.01f, 0.96f, 0.95f, -0.1f, 0.2f, 1.0f, 0.0f, 0.0f, 1, 0, 0 },
		{ PT_RSST, 0.3f, 0.02f, 0.98f, 0.8f, 0.0f, 0.15f, 1.0f, 0.0f, 0.0f, 2, 0, 0 },
	};

	// Visits only the types in movements, so a changed constant in a type without a row goes
	// unnoticed here.
	TEST(RecordsSecondHalfTable, Movement)
	{
		const auto &elements = GetElements();
		for (const MovementRow &row : movements)
		{
			const Element &el = elements[row.id];
			SCOPED_TRACE(el.Identifier);
			// EXPECT_FLOAT_EQ allows a difference of four units in the last place, which scales
			// with the value. Small constants such as the 0.0001 HotAir of PT_RFRG are therefore
			// still checked closely, where a fixed tolerance might accept zero.
			EXPECT_FLOAT_EQ(el.Advection, row.advection);
			EXPECT_FLOAT_EQ(el.AirDrag, row.airDrag);
			EXPECT_FLOAT_EQ(el.AirLoss, row.airLoss);
			EXPECT_FLOAT_EQ(el.Loss, row.loss);
			EXPECT_FLOAT_EQ(el.Collision, row.collision);
			EXPECT_FLOAT_EQ(el.Gravity, row.gravity);
			EXPECT_FLOAT_EQ(el.NewtonianGravity, row.newtonianGravity);
			EXPECT_FLOAT_EQ(el.Diffusion, row.diffusion);
			EXPECT_FLOAT_EQ(el.HotAir, row.hotAir);
			EXPECT_EQ(el.Falldown, row.falldown);
			EXPECT_EQ(el.Flammable, row.flammable);
			EXPECT_EQ(el.Meltable, row.meltable);
		}
	}

	// Compares whole masks for three types. The one for PT_FILT has its 30 low bits set and the
	// top two clear, so a mask of all ones would fail.
	TEST(RecordsSecondHalfTable, PhotonReflection)
	{
		const auto &elements = GetElements();
		EXPECT_EQ(elements[PT_GOLD].PhotonReflectWavelengths, 0x3C038100u);
		EXPECT_EQ(elements[PT_POLO].PhotonReflectWavelengths, 0x000FF200u);
		EXPECT_EQ(elements[PT_FILT].PhotonReflectWavelengths, 0x3FFFFFFFu);
	}

	// Keeps two cases apart that are easy to confuse: a null Graphics pointer, and one that points
	// at the default callback.
	TEST(RecordsSecondHalfTable, GraphicsSlots)
	{
		const auto &elements = GetElements();
		// Drawn flat in their own colour, without any callback.
		EXPECT_EQ(elements[PT_DRAY].Graphics, nullptr);
		EXPECT_EQ(elements[PT_SAWD].Graphics, nullptr);
		// These keep the default look.
		for (int id : { PT_LOLZ, PT_DTEC, PT_TSNS, PT_PSNS, PT_LSNS, PT_LDTC, PT_VSNS })
		{
			// The loop runs over several types on this one line, so the identifier is added to
			// show which of them failed.
			EXPECT_EQ(elements[id].Graphics, &Element::DefaultGraphics) << elements[id].Identifier;
		}
	}

	// Checks exact wording, including punctuation and capitals, for four types. Any edit to one of
	// these texts has to be made here as well.
	TEST(RecordsSecondHalfTable, Descriptions)
	{
		const auto &elements = GetElements();
		EXPECT_EQ(std::u32string(elements[PT_STKM2].Description), U"Second stickman. Don't kill him! Control with wasd.");
		EXPECT_EQ(std::u32string(elements[PT_GPMP].Description), U"Gravity pump. Changes gravity to its temp when activated. (use HEAT/COOL)");
		EXPECT_EQ(std::u32string(elements[PT_PSTN].Description), U"Piston, pushes particles. PSCN extends, NSCN retracts");
		EXPECT_EQ(std::u32string(elements[PT_LOLZ].Description), U"Lolz");
	}
}
