/*
 * Converts automaton rules between text and a packed number and holds the table of built-in types.
 * ParseLifeRule and SerialiseLifeRule share one bit layout, which the table's rule numbers use as
 * well, so a change to it has to reach all three. Parsing reads strictly from left to right:
 * births, the separator, survivals, then an optional state count.
 */
#include "simulation/LifeRules.h"

namespace
{
	constexpr RGB Hex(int rgb)
	{
		return RGB::Unpack(Pixel(rgb));
	}
}

// The rule numbers are written out by hand and must agree with the texts beside them: B3/S23 is
// 2048 for birth on 3 plus 4 + 8 for survival on 2 and 3, which makes 2060. Rows 19 to 23 have
// more than two states, and only there do the two colours differ.
const std::array<BuiltinGol, NGOL> builtinGol = { {
	{ "GOL", 78, 2060, Hex(0x0CAC00), Hex(0x0CAC00), 0, "Game Of Life: Begin 3/Stay 23" }, // B3/S23
	{ "HLIF", 79, 18444, Hex(0xFF0000), Hex(0xFF0000), 1, "High Life: B36/S23" }, // B36/S23
	{ "ASIM", 80, 14576, Hex(0x0000FF), Hex(0x0000FF), 2, "Assimilation: B345/S4567" }, // B345/S4567
	{ "2X2", 81, 18470, Hex(0xFFFF00), Hex(0xFFFF00), 3, "2X2: B36/S125" }, // B36/S125
	{ "DANI", 82, 117208, Hex(0x00FFFF), Hex(0x00FFFF), 4, "Day and Night: B3678/S34678" }, // B3678/S34678
	{ "AMOE", 83, 43306, Hex(0xFF00FF), Hex(0xFF00FF), 5, "Amoeba: B357/S1358" }, // B357/S1358
	{ "MOVE", 84, 84020, Hex(0xFFFFFF), Hex(0xFFFFFF), 6, "'Move' particles. Does not move things.. it is a life type: B368/S245" }, // B368/S245
	{ "PGOL", 85, 43276, Hex(0xE05010), Hex(0xE05010), 7, "Pseudo Life: B357/S238" }, // B357/S238
	{ "DMOE", 86, 125408, Hex(0x500000), Hex(0x500000), 8, "Diamoeba: B35678/S5678" }, // B35678/S5678
	{ "3-4", 87, 6168, Hex(0x500050), Hex(0x500050), 9, "3-4: B34/S34" }, // B34/S34
	{ "LLIF", 88, 14368, Hex(0x505050), Hex(0x505050), 10, "Long Life: B345/S5" }, // B345/S5
	{ "STAN", 89, 117228, Hex(0x5000FF), Hex(0x5000FF), 11, "Stains: B3678/S235678" }, // B3678/S235678
	{ "SEED", 134, 1024, Hex(0xFBEC7D), Hex(0xFBEC7D), 12, "Seeds: B2/S" }, // B2/S
	{ "MAZE", 135, 2110, Hex(0xA8E4A0), Hex(0xA8E4A0), 13, "Maze: B3/S12345" }, // B3/S12345
	{ "COAG", 136, 100844, Hex(0x9ACD32), Hex(0x9ACD32), 14, "Coagulations: B378/S235678" }, // B378/S235678
	{ "WALL", 137, 127036, Hex(0x0047AB), Hex(0x0047AB), 15, "Walled cities: B45678/S2345" }, // B45678/S2345
	{ "GNAR", 138, 514, Hex(0xE5B73B), Hex(0xE5B73B), 16, "Gnarl: B1/S1" }, // B1/S1
	{ "REPL", 139, 43690, Hex(0x259588), Hex(0x259588), 17, "Replicator: B1357/S1357" }, // B1357/S1357
	{ "MYST", 140, 80353, Hex(0x0C3C00), Hex(0x0C3C00), 18, "Mystery: B3458/S05678" }, // B3458/S05678
	{ "LOTE", 142, 297272, Hex(0xFF0000), Hex(0xFFFF00), 19, "Living on the Edge: B37/S3458/4" }, // B37/S3458/4
	{ "FRG2", 143, 133142, Hex(0x006432), Hex(0x00FF5A), 20, "Like Frogs rule: B3/S124/3" }, // B3/S124/3
	{ "STAR", 144, 623736, Hex(0x000040), Hex(0x0000E6), 21, "Like Star Wars rule: B278/S3456/6" }, // B278/S3456/6
	{ "FROG", 145, 137222, Hex(0x006400), Hex(0x00FF00), 22, "Frogs: B34/S12/3" }, // B34/S12/3
	{ "BRAN", 146, 152640, Hex(0xFFFF00), Hex(0x969600), 23, "Brian 6: B246/S6/3" }, // B246/S6/3
} };

int ParseLifeRule(const String &ruleString)
{
	if (ruleString.empty())
	{
		return -1;
	}
	size_t size = ruleString.size();
	// The first character is not examined.
	size_t pos = 1;
	int rule = 0;
	bool anyBirth = false;
	while (pos < size && ruleString[pos] >= U'1' && ruleString[pos] <= U'8')
	{
		// Digits may come in any order or repeat, since setting a bit twice changes nothing. A 0
		// ends the loop, so birth without neighbours cannot be expressed.
		rule |= 1 << (8 + (ruleString[pos] - U'0'));
		anyBirth = true;
		pos++;
	}
	if (!anyBirth)
	{
		return -1;
	}
	// Both characters must be present, but nothing has to follow them: B2/S is a rule in which no
	// cell survives.
	if (pos + 1 >= size || ruleString[pos] != U'/' || ruleString[pos + 1] != U'S')
	{
		return -1;
	}
	pos += 2;
	while (pos < size && ruleString[pos] >= U'0' && ruleString[pos] <= U'8')
	{
		rule |= 1 << (ruleString[pos] - U'0');
		pos++;
	}
	int states = 2;
	if (pos < size)
	{
		if (ruleString[pos] != U'/')
		{
			return -1;
		}
		String rest = ruleString.substr(pos + 1);
		// A rest that is not one whole number reads as 0 and so fails the range.
		auto split = rest.ParseNumber<int>(states);
		if (split.split != rest.size())
		{
			states = 0;
		}
		// States minus 2 has to fit the four bits from 17 up, hence at most 17.
		if (states < 2 || states > 17)
		{
			return -1;
		}
	}
	// B37/S3458/4 gives 34816 for births, 312 for survivals and 2 << 17 = 262144 for four states,
	// in all 297272.
	return rule | (states - 2) << 17;
}

String SerialiseLifeRule(int rule)
{
	String text = "B";
	for (int n = 1; n <= 8; n++)
	{
		if (rule & (1 << (8 + n)))
		{
			text.push_back(U'0' + char32_t(n));
		}
	}
	text += String("/S");
	for (int n = 0; n <= 8; n++)
	{
		if (rule & (1 << n))
		{
			text.push_back(U'0' + char32_t(n));
		}
	}
	// Two states are the default and stay unwritten, so B3/S23/2 comes back from a round trip as
	// B3/S23.
	if (rule >> 17 & 15)
	{
		text.push_back(U'/');
		text += StringFromNumber((rule >> 17 & 15) + 2);
	}
	return text;
}

bool ValidateGolName(const String &name)
{
	for (char32_t unit : name)
	{
		bool valid = unit == U'-' || (unit >= U'0' && unit <= U'8') || (unit >= U'A' && unit <= U'Z') || (unit >= U'a' && unit <= U'z');
		if (!valid)
		{
			return false;
		}
	}
	return true;
}
