/*
 * Checks how text is measured, drawn and hit-tested, mostly by reading single pixels. SetUp finds
 * a fully covered pixel of the letter M, where drawn text shows its exact colour, and ColourOfM
 * reads that pixel after drawing a string on a cleared frame. The strings carry control units: 15
 * with three colour units, 14 to reset, 1 to invert and 8 with a letter.
 */
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/VideoBuffer.h"
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace
{
	// Far enough from the edges for the rows above and the column left of a glyph to be inside the
	// frame.
	constexpr Vec2<int> origin{ 20, 20 };

	// A pixel of the glyph with the given coverage, as an offset from the glyph's position.
	std::optional<Vec2<int>> CoveragePixel(std::uint32_t codePoint, int coverage)
	{
		Glyph glyph = LookupGlyph(codePoint);
		int width = glyph[0];
		for (int k = 0; k < width * GlyphHeight; k++)
		{
			if (GlyphCoverage(glyph, k) == coverage)
			{
				// Glyph rows start two above the drawing position: in a glyph of width 8, k = 19
				// is column 3 of row 2, so the offset is (3, 0).
				return Vec2<int>{ k % width, k / width - 2 };
			}
		}
		return std::nullopt;
	}

	String Text(std::initializer_list<char32_t> units)
	{
		return String(std::u32string(units));
	}

	class TextTest : public ::testing::Test
	{
	protected:
		std::unique_ptr<Graphics> g = std::make_unique<Graphics>();
		Vec2<int> full;

		void SetUp() override
		{
			auto found = CoveragePixel('M', 3);
			// A fatal failure in SetUp keeps the test body from running with an unset offset.
			ASSERT_TRUE(found) << "M has no fully covered pixel";
			full = *found;
		}

		Pixel At(Vec2<int> p) const
		{
			return g->Data()[p.y * Graphics::Width + p.x];
		}

		// The colour of the first M of the text drawn on black at the origin.
		Pixel ColourOfM(const String &text, std::uint32_t colour = 0xFF808080)
		{
			g->Clear();
			g->BlendText(origin, text, colour);
			// The text must contain an M on its first line, since the part before it is measured
			// and only its width is used. Control codes in that part add nothing.
			int before = Graphics::TextSize(String(text.substr(0, text.find(U'M')))).x;
			return At(origin + Vec2<int>{ before, 0 } + full);
		}
	};
}

TEST_F(TextTest, TextSize)
{
	EXPECT_EQ(Graphics::TextSize(String()), Vec2<int>(0, 10));
	// The width is that of the widest line; the second line adds 12 to the height of 10.
	EXPECT_EQ(Graphics::TextSize(String("a\nbb")), Vec2<int>(10, 22));
	EXPECT_EQ(Graphics::TextSize(Text({ 15, 1, 2, 3, 'a', 14, 1, 8, 'r', 'a' })), Vec2<int>(10, 10)) << "codes count nothing";
	EXPECT_EQ(Graphics::TextSize(Text({ 'a', 15, 1, 2 })), Vec2<int>(5, 10)) << "measuring stops at an incomplete code";
	EXPECT_EQ(Graphics::TextSize(Text({ 'a', 8 })), Vec2<int>(5, 10));
	EXPECT_EQ(Graphics::TextSize(Text({ 0x378, 0x110000 })), Vec2<int>(20, 10)) << "missing code points measure as U+FFFD";
}

TEST_F(TextTest, BlendTextReturnsThePenOffset)
{
	EXPECT_EQ(g->BlendText(origin, String("\n"), 0xFFFFFFFF), Vec2<int>(0, 12));
	// The pen ends after the last line, 5 across, whereas TextSize would report the widest line,
	// 10.
	EXPECT_EQ(g->BlendText(origin, String("ab\na"), 0xFFFFFFFF), Vec2<int>(5, 12));
	EXPECT_EQ(g->BlendText(origin, Text({ 0x378 }), 0xFFFFFFFF), Vec2<int>(10, 0));
}

TEST_F(TextTest, ControlCodes)
{
	struct Case
	{
		const char *name;
		String text;
		Pixel expected;
	};
	// Colour units are cut to 8 bits, so 0x1FF, 0x100 and 0x210 give FF, 00 and 10. Inverting
	// takes 0x80 to 255 - 128 = 0x7F. A reset returns the argument's colour even while inversion
	// is on, and a further 1 then inverts that colour.
	const Case cases[] = {
		{ "plain", String("M"), 0x808080 },
		{ "explicit colour", Text({ 15, 255, 0, 0, 'M' }), 0xFF0000 },
		{ "explicit colour keeps the low 8 bits", Text({ 15, 0x1FF, 0x100, 0x210, 'M' }), 0xFF0010 },
		{ "reset", Text({ 15, 255, 0, 0, 14, 'M' }), 0x808080 },
		{ "invert", Text({ 1, 'M' }), 0x7F7F7F },
		{ "named colour", Text({ 8, 'o', 'M' }), 0xFFD820 },
		{ "unknown letter keeps the colour", Text({ 8, 'q', 'M' }), 0x808080 },
		{ "inverted named colour", Text({ 1, 8, 'w', 'M' }), 0x000000 },
		{ "explicit colour is not inverted", Text({ 1, 15, 255, 0, 0, 'M' }), 0xFF0000 },
		{ "reset is not inverted", Text({ 1, 15, 255, 0, 0, 14, 'M' }), 0x808080 },
		{ "reset then invert off", Text({ 1, 15, 255, 0, 0, 14, 1, 'M' }), 0x7F7F7F },
		{ "underline switch changes no colour", Text({ 8, 'U', 'M' }), 0x808080 },
	};
	for (const auto &c : cases)
	{
		EXPECT_EQ(ColourOfM(c.text), c.expected) << c.name;
	}
}

TEST_F(TextTest, TextUsesTheAlphaOfTheArgument)
{
	// The code supplies only the colour; alpha 0x80 of the argument leaves white at 128 over
	// black.
	EXPECT_EQ(ColourOfM(Text({ 15, 255, 255, 255, 'M' }), 0x80000000), 0x808080u);
}

TEST_F(TextTest, IncompleteCodesStopDrawing)
{
	// What precedes the incomplete code stays drawn, and the pen stops after the M, 8 across.
	for (const String &text : { Text({ 'M', 15, 1, 2 }), Text({ 'M', 8 }) })
	{
		g->Clear();
		Vec2<int> end = g->BlendText(origin, text, 0xFFFFFFFF);
		EXPECT_EQ(end, Vec2<int>(8, 0));
		EXPECT_EQ(At(origin + full), 0xFFFFFFu);
	}
	g->Clear();
	EXPECT_EQ(g->BlendText(origin, Text({ 15, 1, 2, 'M' }), 0xFFFFFFFF), Vec2<int>(0, 0));
	EXPECT_EQ(At(origin + full), 0u) << "the three units after 15 are the colour, even a letter";
}

TEST_F(TextTest, UnderlineRunsTwelveRowsBelowUnderEveryGlyph)
{
	// The first three glyphs, space included, are 5 wide each and underlined, giving columns 0 to
	// 14; the fourth follows the second switch.
	g->BlendText(origin, Text({ 8, 'U', 'a', ' ', 'a', 8, 'U', 'a' }), 0xFFFFFFFF);
	for (int x = 0; x < 15; x++)
	{
		EXPECT_EQ(At(origin + Vec2<int>{ x, 12 }), 0xFFFFFFu) << x;
	}
	EXPECT_EQ(At(origin + Vec2<int>{ 15, 12 }), 0u) << "underline switched off";
	EXPECT_EQ(At(origin + Vec2<int>{ -1, 12 }), 0u);
}

TEST_F(TextTest, GlyphCoverageBecomesAlpha)
{
	// One glyph of width 4 whose first row has coverage 0, 1, 2 and 3.
	std::vector<char> record = { 'x', 0, 0, 4, char(0b11100100) };
	// Four header bytes are followed by 12 bytes of two-bit pixels, 48 in all or 12 rows of 4. The
	// low bits come first, so 0b11100100 reads as 0, 1, 2, 3.
	record.resize(4 + 3 * 4, 0);
	Font font;
	ASSERT_TRUE(font.Index(record));
	EXPECT_EQ(g->BlendGlyph(origin, font.Lookup('x'), 0xFFFFFFFF), 4);
	// Coverage c has alpha 85c, so white comes out as 0x55, 0xAA and 0xFF.
	const Pixel expected[] = { 0, 0x555555, 0xAAAAAA, 0xFFFFFF };
	for (int x = 0; x < 4; x++)
	{
		EXPECT_EQ(At(origin + Vec2<int>{ x, -2 }), expected[x]) << x;
	}
	EXPECT_EQ(At(origin + Vec2<int>{ 0, -1 }), 0u);
	g->Clear();
	g->AddGlyph(origin, font.Lookup('x'), 0xFF808080);
	g->AddGlyph(origin, font.Lookup('x'), 0xFF808080);
	// The sum 128 + 128 is held at 255 instead of wrapping to 0.
	EXPECT_EQ(At(origin + Vec2<int>{ 3, -2 }), 0xFFFFFFu);
	EXPECT_EQ(At(origin + Vec2<int>{ 1, -2 }), 0x545454u) << "twice 128 x 85 / 255";
}

TEST_F(TextTest, GlyphsAreClipped)
{
	// The clip width equals the column of the tested pixel, which is therefore the first one
	// outside.
	g->SwapClipRect({ 0, 0, origin.x + full.x, 424 });
	g->BlendChar(origin, 'M', 0xFFFFFFFF);
	EXPECT_EQ(At(origin + full), 0u);
	VideoBuffer buffer(4, 4);
	// Clipping does not shorten the advance: the full width of 8 is returned from a buffer 4 wide.
	EXPECT_EQ(buffer.BlendChar({ -2, 3 }, 'M', 0xFFFFFFFF), 8);
}

TEST_F(TextTest, OutlineDrawsAShadowThenTheText)
{
	Vec2<int> end = g->BlendTextOutline(origin, String("M"), 0xFFFFFFFF);
	EXPECT_EQ(end, Vec2<int>(8, 0));
	EXPECT_EQ(At(origin + full), 0xFFFFFFu);
}

TEST_F(TextTest, CharIndexAtX)
{
	String abc("abc");
	EXPECT_EQ(Graphics::CharIndexAtX(abc, 0), 0);
	// Position 3 is past the middle of a glyph 5 wide, so the index after it is returned;
	// positions past the end give the length.
	EXPECT_EQ(Graphics::CharIndexAtX(abc, 3), 1);
	EXPECT_EQ(Graphics::CharIndexAtX(abc, 8), 2);
	EXPECT_EQ(Graphics::CharIndexAtX(abc, 100), 3);
	EXPECT_EQ(Graphics::CharIndexAtX(String("abc\nab"), 3), 1);
	EXPECT_EQ(Graphics::CharIndexAtX(String("abcd\nab"), 13), 3) << "the first line answers first";
	// The index counts units of the string and not glyphs: four for the colour code and one for
	// the a.
	EXPECT_EQ(Graphics::CharIndexAtX(Text({ 15, 1, 2, 3, 'a', 'b' }), 3), 5);
	EXPECT_EQ(Graphics::CharIndexAtX(Text({ 'a', 8 }), 100), 2);
}
