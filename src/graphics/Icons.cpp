// Graphics::DrawIcon: each icon is one to three private-use glyphs stacked at one place.
#include "graphics/Graphics.h"
#include <array>

namespace
{
	constexpr std::uint32_t white = 0xFFFFFF;
	constexpr std::uint32_t black = 0x000000;

	struct IconGlyph
	{
		// A row that names fewer than three glyphs has the rest zeroed by aggregate
		// initialisation, which supplies the ending 0.
		std::uint32_t codePoint;
		std::uint32_t normal;   // 0xRRGGBB
		std::uint32_t inverted; // 0xRRGGBB
	};

	struct IconDesign
	{
		// Shifts every glyph of the icon alike, relative to the position given to DrawIcon.
		int dx, dy;
		std::array<IconGlyph, 3> glyphs; // code point 0 ends the list
	};

	// A layer that keeps its colour when the icon is drawn inverted.
	IconGlyph Both(std::uint32_t codePoint, std::uint32_t colour)
	{
		return { codePoint, colour, colour };
	}

	// The row number is the numeric value of the Icon, so the order of the rows must follow the
	// enumeration. A new icon needs its row, a larger array size here and in the return type, and
	// a higher upper bound in DrawIcon.
	const std::array<IconDesign, 37> &Designs()
	{
		static const std::array<IconDesign, 37> designs = { {
			{ 0, -1, { { { 0x74, white, black } } } }, // no icon: the letter t
			{ 0, -1, { { { 0xE001, white, black } } } },
			{ 0, -1, { { { 0xE011, white, black } } } },
			{ 0, -1, { { { 0xE002, white, black } } } },
			{ -11, 0, { { { 0xE04B, 0x00BB12, 0x006400 } } } }, // and the text "Vote"
			{ 0, -1, { { { 0xE04A, 0xBB2800, 0x640A00 } } } },
			{ 0, -1, { { { 0xE003, white, black } } } },
			{ 0, -1, { { { 0xE012, white, black } } } },
			{ 0, 0, { { { 0xE004, white, black } } } },
			{ 0, 0, { { Both(0xE058, 0xFF0000), Both(0xE059, 0x00FF00), Both(0xE05A, 0x0000FF) } } }, // added
			{ 0, 0, { { { 0xE04F, white, black } } } },
			{ 0, -1, { { { 0xE010, white, black } } } },
			{ 0, -1, { { { 0xE029, 0x903020, 0x2C3020 }, { 0xE028, 0x209020, 0x202C20 }, { 0xE027, white, 0x808080 } } } },
			{ 0, -1, { { { 0xE026, white, 0x202020 } } } },
			{ 0, -1, { { Both(0xE014, 0xC0A040), { 0xE013, white, 0x202020 } } } },
			{ 0, -1, { { { 0xE04C, 0xC0A040, 0x645020 } } } },
			{ 0, -1, { { Both(0xE00E, 0x1E1EB4), Both(0xE00F, white) } } },
			{ 0, -1, { { Both(0xE006, 0x9F2F1F), { 0xE005, white, black } } } },
			{ 0, -1, { { Both(0xE006, 0x209020), { 0xE009, white, black } } } },
			{ 0, -1, { { { 0xE063, 0xFFFF00, 0x8C8C00 } } } },
			{ 0, -1, { { Both(0xE00B, 0x204080), { 0xE00A, white, black } } } },
			{ 0, -1, { { Both(0xE00C, 0xA09020), { 0xE004, white, black } } } },
			{ 0, -1, { { { 0xE02A, 0xE6E6E6, 0x141414 } } } },
			{ 1, -1, { { Both(0xE061, 0xFFFFA0) } } },
			{ 1, 0, { { Both(0xE01B, 0xFF0000), Both(0xE01C, 0xFFFF40) } } },
			{ 1, -1, { { Both(0xE05F, 0xC8FFFF) } } },
			{ 1, -1, { { { 0xE044, 0x6496FF, 0x3246B4 } } } },
			{ 1, -1, { { { 0xE03F, 0x37FF37, 0x37B437 } } } },
			{ 1, 0, { { { 0xE05B, 0xFFFFC8, 0x323200 } } } },
			{ 1, 0, { { { 0xE054, 0xFF3737, 0xB43737 }, { 0xE055, 0x37FF37, 0x37B437 } } } },
			{ 1, 0, { { { 0xE019, 0xFFD420, 0xB4A010 } } } },
			{ 1, -1, { { Both(0xE018, 0x80A0FF) } } },
			{ 1, -1, { { Both(0xE05E, white) } } },
			{ 1, 0, { { { 0xE01A, 0xD4D4D4, 0x141414 } } } },
			{ 3, -1, { { Both(0xE03E, 0xFF0000), { 0xE03D, white, black } } } },
			{ 0, 0, { { { 0xE060, white, black } } } },
			{ 1, 0, { { { 0xE053, 0xCD32CD, 0xFF32FF } } } },
		} };
		return designs;
	}
}

// Draws the glyphs in table order at one shared position, so when they are blended a later one
// lies over the earlier ones.
void Graphics::DrawIcon(int x, int y, Icon icon, std::uint8_t alpha, bool inverted)
{
	int value = int(icon);
	// Values outside 1 to 36 take row 0, which keeps the index inside the table: 40 draws the
	// letter t.
	const IconDesign &design = Designs()[value >= 1 && value <= 36 ? value : 0];
	// The table's colours leave the top byte zero, so OR is enough to add the alpha: 128 with
	// white gives 0x80FFFFFF.
	std::uint32_t alphaBits = std::uint32_t(alpha) << 24;
	// Added, overlapping red, green and blue layers mix towards white; blended at full alpha, the
	// last would hide the others. The inverted form is blended like other icons.
	bool additive = icon == Icon::renderer && !inverted;
	for (const IconGlyph &glyph : design.glyphs)
	{
		if (!glyph.codePoint)
		{
			break;
		}
		std::uint32_t colour = (inverted ? glyph.inverted : glyph.normal) | alphaBits;
		Vec2<int> position{ x + design.dx, y + design.dy };
		if (additive)
		{
			AddChar(position, glyph.codePoint, colour);
		}
		else
		{
			BlendChar(position, glyph.codePoint, colour);
		}
	}
	if (icon == Icon::voteUp)
	{
		// Placed from x itself, without the row's offset: with x = 100 the glyph starts from 89
		// and the text from 102. It takes the first glyph's colour and the same alpha, so both
		// parts match and fade together.
		BlendText({ x + 2, y }, String("Vote"), (inverted ? design.glyphs[0].inverted : design.glyphs[0].normal) | alphaBits);
	}
}
