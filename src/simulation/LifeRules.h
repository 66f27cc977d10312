// Game-of-Life rule numbers, their text form, the built-in types and custom types.
#pragma once
#include "common/String.h"
#include "common/RGB.h"
#include <array>

// Bit n (0..8): survive with n neighbours; bit 8 + n (1..8): born with n neighbours;
// bits 17..20: number of states minus 2.
struct BuiltinGol
{
	String name;
	// The element type that older saves used for this automaton.
	int legacyType;
	int rule;
	RGB colour1;
	RGB colour2;
	int index;
	String description;
};

constexpr int NGOL = 24;

// The 24 built-in types, by index.
extern const std::array<BuiltinGol, NGOL> builtinGol;

struct CustomGol
{
	int rule;
	int colour1;
	int colour2;
	String name;
};

// The rule number of a text such as B3/S23 or B37/S3458/4; -1 when it is not a rule.
// The first character is not examined.
int ParseLifeRule(const String &ruleString);
String SerialiseLifeRule(int rule);
// Accepts "-", 0-8, A-Z and a-z (an empty name passes).
bool ValidateGolName(const String &name);
