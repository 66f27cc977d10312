/*
 * Checks the text a sign shows and the box it is drawn in. Most tests go through Display, which
 * builds a Sign, calls GetDisplayText once and gathers its return value and output arguments in a
 * Shown. The placeholder tests read one prepared water particle and the air block around it, then
 * repeat the question for an empty cell, for points outside the world and for no world. The link
 * and box tests need no world and pass null.
 */
#include "graphics/Font.h"
#include "graphics/TextCodes.h"
#include "simulation/SimulationTestSupport.h"

namespace
{
	// Everything one GetDisplayText call gives back. The flag has to start as false, because the
	// call sets it for a placeholder but does not clear it.
	struct Shown
	{
		String text;
		bool hasPlaceholders = false;
		int x0 = 0;
		int y0 = 0;
		int width = 0;
		int height = 0;
	};

	Shown Display(const SimulationState *simulation, const String &text, int x, int y, int ju = JUSTMODE_LEFT,
		bool colourLinks = true)
	{
		Shown shown;
		Sign sign(text, x, y, ju);
		shown.text = sign.GetDisplayText(simulation, shown.x0, shown.y0, shown.width, shown.height, colourLinks,
			&shown.hasPlaceholders);
		return shown;
	}

	// The sum of the built-in font's glyph widths.
	int GlyphWidths(const char *text)
	{
		int width = 0;
		for (const char *c = text; *c; c++)
		{
			// The first byte of a glyph's data is its width. The cast keeps a char above 127 from
			// becoming a negative index.
			width += LookupGlyph(std::uint8_t(*c))[0];
		}
		return width;
	}

	struct TextCase
	{
		const char *text;
		const char *shown;
		bool hasPlaceholders;
	};
}

// Puts one water particle at (100, 101) and gives its block known air values. The cases expect
// degrees Celsius: 300 K reads as 26.85 and the air's 283.15 K as 10.00.
class SignPlaceholderTest : public WorldTest
{
protected:
	static constexpr int x = 100;
	static constexpr int y = 101;
	int water = -1;

	void SetUp() override
	{
		WorldTest::SetUp();
		water = sim->CreateParticle(-3, x, y, PT_WATR, 0);
		ASSERT_GE(water, 0);
		Particle &part = sim->parts[water];
		part.temp = 300.0f;
		part.life = 7;
		part.tmp = -3;
		part.tmp2 = 42;
		part.ctype = PT_LAVA;
		sim->pressure[y / CELL][x / CELL] = -2.25f;
		sim->ambientHeat[y / CELL][x / CELL] = 283.15f;
	}

	void ExpectShown(const SimulationState *simulation, int atX, int atY, const TextCase &c)
	{
		Shown shown = Display(simulation, StringFromUtf8(c.text), atX, atY);
		EXPECT_EQ(shown.text, StringFromUtf8(c.shown)) << c.text;
		EXPECT_EQ(shown.hasPlaceholders, c.hasPlaceholders) << c.text;
	}
};

// Names are case-sensitive, and unknown or unclosed ones stay as typed without setting the flag.
// In "{{t}}" the inner name is not replaced either.
TEST_F(SignPlaceholderTest, ValuesOfTheParticleAndItsBlock)
{
	const TextCase cases[] = {
		{ "Temp: {t} deg", "Temp: 26.85 deg", true },
		{ "{temp}", "26.85", true },
		{ "{p}/{pres}", "-2.25/-2.25", true },
		{ "{a} {aheat}", "10.00 10.00", true },
		{ "{type}", "WATR", true },
		{ "Here: {type}", "Here: WATR", true },
		{ "{ctype}", "LAVA", true },
		{ "{life} {tmp} {tmp2}", "7 -3 42", true },
		{ "{x} and {T}", "{x} and {T}", false },
		{ "{}", "{}", false },
		{ "{{t}}", "{{t}}", false },
		{ "{t} then {t", "26.85 then {t", true },
		{ "} {life} }", "} 7 }", true },
		{ "no braces", "no braces", false },
	};
	for (const TextCase &c : cases)
	{
		ExpectShown(sim.get(), x, y, c);
	}
}

// PT_SPRK has a name to show; the gap in the element table, the number 600 and the negative one
// fall back to plain digits.
TEST_F(SignPlaceholderTest, CtypeThatIsNoEnabledTypeShowsItsNumber)
{
	struct Case
	{
		int ctype;
		const char *shown;
	};
	// 146 is a type number without an element.
	const Case cases[] = { { PT_SPRK, "SPRK" }, { 146, "146" }, { 600, "600" }, { -1, "-1" } };
	for (const Case &c : cases)
	{
		sim->parts[water].ctype = c.ctype;
		ExpectShown(sim.get(), x, y, { "{ctype}", c.shown, true });
	}
}

TEST_F(SignPlaceholderTest, TypeDescribesContents)
{
	// Only the slot is changed, and the pmap entry still carries the type WATR. The expected text
	// therefore depends on the type being read from the particle.
	sim->parts[water].type = PT_LAVA;
	sim->parts[water].ctype = PT_WATR;
	ExpectShown(sim.get(), x, y, { "{type}", "Molten WATR", true });
}

TEST_F(SignPlaceholderTest, EnergyParticleIsReadBeforeTheOtherMap)
{
	int photon = sim->CreateParticle(-3, x, y, PT_PHOT, 0);
	ASSERT_GE(photon, 0);
	// The water is still in pmap, so a lookup that began there would show "WATR 26.85".
	ASSERT_NE(sim->pmap[y][x], 0);
	sim->parts[photon].temp = 273.15f;
	ExpectShown(sim.get(), x, y, { "{type} {t}", "PHOT 0.00", true });
}

// The cell one to the right has no particle but lies in the same air block, since 100 / 4 and 101
// / 4 are both 25. Particle numbers read as zero, and "Empty" loses its capital when other text
// stands beside it.
TEST_F(SignPlaceholderTest, EmptyCellStillReadsTheAir)
{
	const TextCase cases[] = {
		{ "Temp: {t} deg", "Temp: 0.00 deg", true },
		{ "{type}", "Empty", true },
		{ "{ctype}", "Empty", true },
		{ "Here: {type}", "Here: empty", true },
		{ "{x}{type}", "{x}empty", true },
		{ "{life}/{tmp}/{tmp2}", "0/0/0", true },
		{ "{p} {a}", "-2.25 10.00", true },
	};
	for (const TextCase &c : cases)
	{
		ExpectShown(sim.get(), x + 1, y, c);
	}
}

TEST_F(SignPlaceholderTest, WithoutWorldOrOutsideItNothingIsRead)
{
	// The sign at (612, 101) lies outside the world whose block (152, 25) holds these.
	sim->pressure[y / CELL][XCELLS - 1] = 5.0f;
	// Reading the last column by mistake would show "5.00 226.85" in place of the expected zeros.
	sim->ambientHeat[y / CELL][XCELLS - 1] = 500.0f;
	const TextCase cases[] = {
		{ "Temp: {t} deg", "Temp: 0.00 deg", true },
		{ "{p} {a}", "0.00 0.00", true },
		{ "{type}", "Empty", true },
		{ "at {ctype}", "at empty", true },
		{ "{tmp}", "0", true },
		{ "{x}", "{x}", false },
	};
	for (const TextCase &c : cases)
	{
		ExpectShown(nullptr, x, y, c);
		ExpectShown(sim.get(), XRES, y, c);
		// Dividing -1 by CELL gives row 0, a valid block, so the pixel position itself has to be
		// tested.
		ExpectShown(sim.get(), x, -1, c);
	}
}

TEST(SignHasPlaceholdersTest, IsOnlyEverSetAndMayBeAbsent)
{
	Sign sign(StringFromUtf8("{x}"), 10, 10, JUSTMODE_LEFT);
	int x0, y0, width, height;
	// Starts as true with a text that has no known placeholder: a caller that reuses its flag must
	// clear it first.
	bool hasPlaceholders = true;
	sign.GetDisplayText(nullptr, x0, y0, width, height, true, &hasPlaceholders);
	EXPECT_TRUE(hasPlaceholders);
	Sign live(StringFromUtf8("{t}"), 10, 10, JUSTMODE_LEFT);
	EXPECT_EQ(live.GetDisplayText(nullptr, x0, y0, width, height, true, nullptr), StringFromUtf8("0.00"));
}

// A link shows only its label, taken as it stands: in "{b|{t}}" the label "{t}" is not replaced
// and the flag stays false. With colourLinks a two-character colour code for the kind of link
// comes first and adds no width.
TEST(SignLinkDisplayTest, LinksShowTheirLabel)
{
	struct Case
	{
		const char *text;
		char32_t colour;
		const char *label;
	};
	const Case cases[] = {
		{ "{c:123|Hello}", U't', "Hello" },
		{ "{t:9|x}", U'l', "x" },
		{ "{b|Push}", U'o', "Push" },
		{ "{s:|all}", U'u', "all" },
		{ "{s:sand {box}|x}", U'u', "x" },
		{ "{b|{t}}", U'o', "{t}" },
		{ "{c:5|}", U't', "" },
	};
	for (const Case &c : cases)
	{
		String label = StringFromUtf8(c.label);
		Shown plain = Display(nullptr, StringFromUtf8(c.text), 50, 50, JUSTMODE_LEFT, false);
		EXPECT_EQ(plain.text, label) << c.text;
		EXPECT_FALSE(plain.hasPlaceholders) << c.text;
		Shown coloured = Display(nullptr, StringFromUtf8(c.text), 50, 50, JUSTMODE_LEFT, true);
		EXPECT_EQ(coloured.text, String({ TextNamedCode, c.colour }) + label) << c.text;
		EXPECT_EQ(coloured.width, plain.width) << c.text;
	}
}

// A thread number must be digits only and not empty, a button takes no argument, and the bar and
// the opening brace are required. Such texts look the same with and without colourLinks.
TEST(SignLinkDisplayTest, TextsThatAreNotLinksAreScannedForPlaceholders)
{
	const TextCase cases[] = {
		{ "{c:12a|Hello}", "{c:12a|Hello}", false },
		{ "{c:|x}", "{c:|x}", false },
		{ "{b:x|y}", "{b:x|y}", false },
		{ "{c:123}", "{c:123}", false },
		{ "c:123|Hello", "c:123|Hello", false },
		{ "{t}:1|x}", "0.00:1|x}", true },
	};
	for (const TextCase &c : cases)
	{
		for (bool colourLinks : { false, true })
		{
			Shown shown = Display(nullptr, StringFromUtf8(c.text), 50, 50, JUSTMODE_LEFT, colourLinks);
			EXPECT_EQ(shown.text, StringFromUtf8(c.shown)) << c.text;
			EXPECT_EQ(shown.hasPlaceholders, c.hasPlaceholders) << c.text;
		}
	}
}

TEST(SignBoxTest, JustificationPlacesTheBox)
{
	int width = GlyphWidths("abcde") + 4;
	// Only an odd width shows that the half is rounded down; another font could make this
	// precondition fail.
	ASSERT_EQ(width % 2, 1) << "the middle cases should show the rounding";
	struct Case
	{
		int ju;
		int x0;
	};
	const Case cases[] = {
		{ JUSTMODE_LEFT, 200 },
		{ JUSTMODE_MIDDLE, 200 - width / 2 },
		{ JUSTMODE_RIGHT, 200 - width },
		{ JUSTMODE_NONE, 200 - width / 2 },
	};
	for (const Case &c : cases)
	{
		Shown shown = Display(nullptr, StringFromUtf8("abcde"), 200, 100, c.ju);
		EXPECT_EQ(shown.x0, c.x0) << c.ju;
		EXPECT_EQ(shown.y0, 82) << c.ju;
		EXPECT_EQ(shown.width, width) << c.ju;
		EXPECT_EQ(shown.height, 15) << c.ju;
	}
}

TEST(SignBoxTest, BoxGoesBelowPointsNearTheTop)
{
	struct Case
	{
		int y;
		int y0;
	};
	// The box starts 18 pixels above the point, or 4 below it when that would leave no row free at
	// the top: y = 18 gives 22, but y = 19 gives 1.
	const Case cases[] = { { 0, 4 }, { 10, 14 }, { 18, 22 }, { 19, 1 }, { 383, 365 } };
	for (const Case &c : cases)
	{
		EXPECT_EQ(Display(nullptr, StringFromUtf8("a"), 20, c.y).y0, c.y0) << c.y;
	}
}

// The colour code takes the three characters after it, the named code one, and reset and invert
// none. A colour code cut off by the end of the text must add no width either.
TEST(SignBoxTest, WidthIsTheWidestLineWithoutControlCodes)
{
	struct Case
	{
		String text;
		int width;
	};
	const String ab = StringFromUtf8("ab");
	const Case cases[] = {
		{ ab + U'\n' + StringFromUtf8("abcd"), GlyphWidths("abcd") },
		{ StringFromUtf8("abcd") + U'\n' + ab, GlyphWidths("abcd") },
		{ String({ TextColourCode, U'a', U'b', U'c' }) + ab, GlyphWidths("ab") },
		{ String({ TextResetCode, TextInvertCode }) + ab, GlyphWidths("ab") },
		{ String({ TextNamedCode, U'w' }) + ab, GlyphWidths("ab") },
		{ ab + String({ TextColourCode, U'a' }), GlyphWidths("ab") },
		{ String(), 0 },
	};
	for (const Case &c : cases)
	{
		Shown shown = Display(nullptr, c.text, 300, 200);
		EXPECT_EQ(shown.width, c.width + 4);
		// The height does not grow with the number of lines; the two-line cases expect 15 as well.
		EXPECT_EQ(shown.height, 15);
	}
}
