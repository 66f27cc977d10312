/*
 * Checks icon drawing and the zoom window by reading back the pixels of in-memory Graphics
 * buffers. The icon tests mostly draw the same picture twice, through DrawIcon on g and through
 * BlendChar or BlendText on reference, and compare the whole buffers. The zoom tests paint a known
 * background, set the zoom fields on g, call DrawZoom and compare pixels with values worked out
 * from scope position, window position and factor. The fixture gives each test fresh buffers, but
 * drawing adds up within a test, so cases in a loop clear them first.
 */
#include "graphics/Graphics.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace
{
	class IconZoomTest : public ::testing::Test
	{
	protected:
		std::unique_ptr<Graphics> g = std::make_unique<Graphics>();
		std::unique_ptr<Graphics> reference = std::make_unique<Graphics>();

		static bool Same(const Graphics &a, const Graphics &b)
		{
			return std::equal(a.Data(), a.Data() + Graphics::Width * Graphics::Height, b.Data());
		}

		Pixel At(int x, int y) const
		{
			return g->Data()[y * Graphics::Width + x];
		}

		bool AnyPixel(const Graphics &buffer, Pixel value) const
		{
			const Pixel *data = buffer.Data();
			return std::find(data, data + Graphics::Width * Graphics::Height, value) != data + Graphics::Width * Graphics::Height;
		}
	};
}

TEST_F(IconZoomTest, IconGlyphsAndPlaces)
{
	struct Case
	{
		int icon;
		bool inverted;
		std::uint32_t codePoint;
		Vec2<int> offset;
		std::uint32_t colour;
	};
	// The values 0, 37 and -1 share one expectation: the letter 't' one pixel up, in white or,
	// when inverted, black.
	const Case cases[] = {
		{ 0, false, 't', { 0, -1 }, 0xFFFFFF },
		{ 37, false, 't', { 0, -1 }, 0xFFFFFF },
		{ -1, true, 't', { 0, -1 }, 0x000000 },
		{ 1, false, 0xE001, { 0, -1 }, 0xFFFFFF },
		{ 8, true, 0xE004, { 0, 0 }, 0x000000 },
		{ 23, true, 0xE061, { 1, -1 }, 0xFFFFA0 },
		{ 28, false, 0xE05B, { 1, 0 }, 0xFFFFC8 },
		{ 36, true, 0xE053, { 1, 0 }, 0xFF32FF },
	};
	for (const auto &c : cases)
	{
		for (auto *buffer : { g.get(), reference.get() })
		{
			buffer->Clear();
			// On mid grey both white and black glyphs leave a mark; a black one on the cleared
			// buffer could not be seen.
			buffer->DrawFilledRect({ 0, 0, 100, 100 }, 0x808080);
		}
		g->DrawIcon(50, 50, Icon(c.icon), 200, c.inverted);
		// The alpha goes into the top byte. The literal is unsigned because 200 << 24 is
		// 3355443200, more than a 32-bit int holds.
		reference->BlendChar(Vec2<int>{ 50, 50 } + c.offset, c.codePoint, 200u << 24 | c.colour);
		EXPECT_TRUE(Same(*g, *reference)) << "icon " << c.icon << (c.inverted ? " inverted" : "");
	}
}

TEST_F(IconZoomTest, VoteIconCarriesItsTextInTheSameColour)
{
	for (bool inverted : { false, true })
	{
		std::uint32_t colour = inverted ? 0x006400 : 0x00BB12;
		g->Clear();
		reference->Clear();
		g->DrawIcon(50, 50, Icon::voteUp, 255, inverted);
		// The icon's origin is x = 50, so the glyph sits 11 pixels to its left and the text starts
		// 2 pixels to its right.
		reference->BlendChar({ 39, 50 }, 0xE04B, 0xFF000000 | colour);
		reference->BlendText({ 52, 50 }, String("Vote"), 0xFF000000 | colour);
		EXPECT_TRUE(Same(*g, *reference)) << inverted;
	}
}

TEST_F(IconZoomTest, RendererIconAddsNormallyAndBlendsInverted)
{
	auto twice = [this](bool inverted) {
		g->Clear();
		g->DrawIcon(50, 50, Icon::renderer, 128, inverted);
		g->DrawIcon(50, 50, Icon::renderer, 128, inverted);
		// Returns a copy, since the next call clears and redraws the same buffer.
		return std::vector<Pixel>(g->Data(), g->Data() + Graphics::Width * Graphics::Height);
	};
	auto added = twice(false);
	auto blended = twice(true);
	bool saturated = false;
	for (size_t i = 0; i < added.size(); i++)
	{
		for (int shift : { 0, 8, 16 })
		{
			int a = (added[i] >> shift) & 0xFF;
			int b = (blended[i] >> shift) & 0xFF;
			EXPECT_GE(a, b);
			// For a full-strength channel of 255, adding twice at alpha 128 reaches the cap, while
			// blending twice stops near 191.
			saturated = saturated || (a == 255 && b < 255);
		}
	}
	EXPECT_TRUE(saturated) << "two additive passes at alpha 128 reach full intensity";
}

TEST_F(IconZoomTest, DisabledZoomDrawsNothing)
{
	g->DrawFilledRect({ 0, 0, 50, 50 }, 0x123456);
	reference->DrawFilledRect({ 0, 0, 50, 50 }, 0x123456);
	g->DrawZoom();
	EXPECT_TRUE(Same(*g, *reference));
}

TEST_F(IconZoomTest, ZoomMagnifiesTheScopeWithGridAndFrames)
{
	const int sx = 10, sy = 20, wx = 300, wy = 60;
	for (int i = 0; i < 32; i++)
	{
		for (int j = 0; j < 32; j++)
		{
			// Red encodes the row and green the column, from 0x010140 at the top left to 0x202040
			// at the bottom right, so a cell copied from the wrong place is noticed.
			g->DrawPixel({ sx + j, sy + i }, 0x010000 * (i + 1) + 0x000100 * (j + 1) + 0x40);
		}
	}
	g->DrawFilledRect({ wx - 5, wy - 5, 270, 270 }, 0x777777);
	// Scope size and factor keep their defaults, and the loops below rely on these being 32 and 8,
	// a window of 256 pixels.
	g->zoomEnabled = true;
	g->zoomScopePosition = { sx, sy };
	g->zoomWindowPosition = { wx, wy };
	g->DrawZoom();

	for (int i = 0; i < 32; i++)
	{
		for (int j = 0; j < 32; j++)
		{
			Pixel source = 0x010000 * (i + 1) + 0x000100 * (j + 1) + 0x40;
			for (int k = 0; k < 8; k++)
			{
				for (int l = 0; l < 8; l++)
				{
					// Each cell shows 7 by 7 pixels of its source colour; its eighth row and
					// column are the black grid.
					Pixel expected = (k < 7 && l < 7) ? source : 0;
					ASSERT_EQ(At(wx + j * 8 + l, wy + i * 8 + k), expected) << i << "," << j << "," << k << "," << l;
				}
			}
		}
	}
	for (int t = -2; t <= 256; t++)
	{
		EXPECT_EQ(At(wx - 2, wy + t), 0xC0C0C0u);
		EXPECT_EQ(At(wx + 256, wy + t), 0xC0C0C0u);
		EXPECT_EQ(At(wx + t, wy - 2), 0xC0C0C0u);
		EXPECT_EQ(At(wx + t, wy + 256), 0xC0C0C0u);
	}
	// The inner black frame runs at -1 and 255. Offset 255 is also the last grid line, as 31 * 8 +
	// 7 = 255.
	for (int t = -1; t <= 255; t++)
	{
		EXPECT_EQ(At(wx - 1, wy + t), 0u);
		EXPECT_EQ(At(wx + 255, wy + t), 0u);
	}
	EXPECT_EQ(At(wx - 3, wy), 0x777777u);
	// The scope frame: black around the scope inverts to light grey, once per pixel.
	for (int x = sx - 1; x <= sx + 32; x++)
	{
		EXPECT_EQ(At(x, sy - 1), 0xC0C0C0u) << x;
		EXPECT_EQ(At(x, sy + 32), 0xC0C0C0u) << x;
	}
	// The corners belong to the rows checked above, so the sides cover only the scope's own 32
	// rows.
	for (int y = sy; y < sy + 32; y++)
	{
		EXPECT_EQ(At(sx - 1, y), 0xC0C0C0u) << y;
		EXPECT_EQ(At(sx + 32, y), 0xC0C0C0u) << y;
	}
}

TEST_F(IconZoomTest, ZoomCopyIgnoresTheClipRectangleButTheFrameDoesNot)
{
	g->DrawFilledRect({ 0, 0, 40, 40 }, 0xFFFFFF);
	g->DrawFilledRect({ 90, 90, 30, 30 }, 0x808080);
	// Set after the background fills, which would otherwise be clipped too. Only x and y from 0 to
	// 4 stay drawable.
	g->SwapClipRect({ 0, 0, 5, 5 });
	g->zoomEnabled = true;
	g->zoomScopeSize = 4;
	g->zoomFactor = 3;
	g->zoomScopePosition = { 2, 2 };
	g->zoomWindowPosition = { 100, 100 };
	g->DrawZoom();
	EXPECT_EQ(At(100, 100), 0xFFFFFFu) << "magnified copy written outside the clip rectangle";
	// With factor 3 the third column of a cell, offset 2, is grid.
	EXPECT_EQ(At(102, 100), 0x808080u) << "grid line left from before (the black fill is clipped)";
	EXPECT_EQ(At(98, 98), 0x808080u) << "outer frame clipped";
	EXPECT_EQ(At(1, 1), 0x404040u) << "scope frame inside the clip rectangle";
	// The right edge of the scope frame is at x = 2 + 4 = 6, past the clip limit, so the white
	// stays.
	EXPECT_EQ(At(6, 1), 0xFFFFFFu) << "scope frame outside the clip rectangle";
}

TEST_F(IconZoomTest, ZoomFactorOneGivesABlackSquare)
{
	g->DrawFilledRect({ 0, 0, 629, 424 }, 0xFFFFFF);
	g->zoomEnabled = true;
	g->zoomFactor = 1;
	g->zoomScopePosition = { 0, 0 };
	g->zoomWindowPosition = { 200, 200 };
	g->DrawZoom();
	// A cell of one pixel is all grid, so no source colour shows and the whole 32 by 32 window is
	// black, although scope and surroundings were white.
	for (int y = 200; y < 232; y++)
	{
		for (int x = 200; x < 232; x++)
		{
			ASSERT_EQ(At(x, y), 0u) << x << "," << y;
		}
	}
}

TEST_F(IconZoomTest, ZoomOutsideTheBufferWritesNothingOutside)
{
	g->zoomEnabled = true;
	g->zoomScopePosition = { 600, 400 };
	g->zoomWindowPosition = { 500, 300 };
	g->DrawZoom();
	// The first pass reaches to (755, 555) with its window; this one starts at negative
	// coordinates for both scope and window.
	g->zoomScopePosition = { -20, -20 };
	g->zoomWindowPosition = { -100, -100 };
	g->DrawZoom();
	// This cell is copied from (600, 400), where nothing was drawn, and the second window ends at
	// 155, well short of it.
	EXPECT_EQ(At(500, 300), 0u);
}
