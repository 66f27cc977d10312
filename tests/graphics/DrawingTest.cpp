#include "graphics/Graphics.h"
#include "graphics/VideoBuffer.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <set>
#include <utility>

namespace
{
	using Points = std::set<std::pair<int, int>>;

	constexpr Pixel marker = 0xFFFFFF;

	// The points of a buffer that are not black.
	Points Drawn(const Pixel *data, int width, int height)
	{
		Points points;
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				if (data[y * width + x])
				{
					points.insert({ x, y });
				}
			}
		}
		return points;
	}

	class DrawingTest : public ::testing::Test
	{
	protected:
		std::unique_ptr<Graphics> g = std::make_unique<Graphics>();

		Points Drawn() const
		{
			return ::Drawn(g->Data(), Graphics::Width, Graphics::Height);
		}

		Pixel At(int x, int y) const
		{
			return g->Data()[y * Graphics::Width + x];
		}

		// Shifts expected points by an offset so that shapes can be drawn away from the edges.
		static Points Shifted(Points points, int dx, int dy)
		{
			Points shifted;
			for (auto [x, y] : points)
			{
				shifted.insert({ x + dx, y + dy });
			}
			return shifted;
		}
	};
}

TEST_F(DrawingTest, LinesGiveTheSamePixelsInBothDirections)
{
	struct Case
	{
		Vec2<int> start, end;
		Points expected;
	};
	const Case cases[] = {
		{ { 0, 0 }, { 3, 1 }, { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 1 } } },
		{ { 0, 0 }, { 1, 3 }, { { 0, 0 }, { 0, 1 }, { 1, 2 }, { 1, 3 } } },
		{ { 2, 2 }, { 2, 2 }, { { 2, 2 } } },
		{ { 0, 3 }, { 3, 0 }, { { 0, 3 }, { 1, 2 }, { 2, 1 }, { 3, 0 } } },
		{ { 0, 0 }, { 0, 2 }, { { 0, 0 }, { 0, 1 }, { 0, 2 } } },
	};
	for (const auto &c : cases)
	{
		for (bool reversed : { false, true })
		{
			g->Clear();
			Vec2<int> offset{ 10, 10 };
			if (reversed)
			{
				g->DrawLine(c.end + offset, c.start + offset, marker);
			}
			else
			{
				g->DrawLine(c.start + offset, c.end + offset, marker);
			}
			EXPECT_EQ(Drawn(), Shifted(c.expected, 10, 10)) << c.start.x << "," << c.start.y << " to " << c.end.x << "," << c.end.y << (reversed ? " reversed" : "");
		}
	}
}

TEST_F(DrawingTest, VideoBufferLineMatchesTheWindowLine)
{
	VideoBuffer buffer(8, 8);
	buffer.DrawLine({ 1, 6 }, { 6, 2 }, marker);
	g->DrawLine({ 1, 6 }, { 6, 2 }, marker);
	EXPECT_EQ(::Drawn(buffer.Data(), 8, 8), Drawn());
}

TEST_F(DrawingTest, RectOutlines)
{
	struct Case
	{
		Rect rect;
		Points expected;
	};
	const Case cases[] = {
		{ { 0, 0, 1, 1 }, { { 0, 0 } } },
		{ { 0, 0, 3, 1 }, { { 0, 0 }, { 1, 0 }, { 2, 0 } } },
		{ { 0, 0, 1, 3 }, { { 0, 0 }, { 0, 1 }, { 0, 2 } } },
		{ { 0, 0, 3, 3 }, { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 2 }, { 1, 2 }, { 2, 2 }, { 0, 1 }, { 2, 1 } } },
	};
	for (const auto &c : cases)
	{
		g->Clear();
		// Blending grey at alpha 128 twice would show a pixel drawn twice as lighter.
		g->BlendRect({ c.rect.x + 5, c.rect.y + 5, c.rect.w, c.rect.h }, 0x80FFFFFF);
		EXPECT_EQ(Drawn(), Shifted(c.expected, 5, 5));
		for (auto [x, y] : Drawn())
		{
			EXPECT_EQ(At(x, y), 0x808080u);
		}
	}
}

TEST_F(DrawingTest, DottedRectKeepsThePhaseRoundTheCorners)
{
	g->XorDottedRect({ 10, 10, 5, 4 });
	Points expected = { { 10, 10 }, { 12, 10 }, { 14, 10 }, { 11, 13 }, { 13, 13 }, { 10, 12 }, { 14, 12 } };
	EXPECT_EQ(Drawn(), expected);
}

TEST_F(DrawingTest, FilledRectsAreClipped)
{
	g->SwapClipRect({ 10, 10, 10, 10 });
	g->DrawFilledRect({ 30, 30, 5, 5 }, marker);
	EXPECT_TRUE(Drawn().empty());
	g->DrawFilledRect({ 5, 5, 7, 7 }, 0xFF102030);
	Points expected = { { 10, 10 }, { 11, 10 }, { 10, 11 }, { 11, 11 } };
	EXPECT_EQ(Drawn(), expected);
	EXPECT_EQ(At(11, 11), 0x102030u);
	g->BlendFilledRect({ 19, 19, 5, 5 }, 0x80FFFFFF);
	EXPECT_EQ(At(19, 19), 0x808080u);
	EXPECT_EQ(At(20, 20), 0u);
}

TEST_F(DrawingTest, EveryPrimitiveObeysTheClipRectangle)
{
	g->SwapClipRect({ 100, 100, 20, 20 });
	g->DrawLine({ 0, 110 }, { 300, 110 }, marker);
	g->XorLine({ 110, 0 }, { 110, 300 });
	g->DrawRect({ 90, 90, 40, 40 }, marker);
	g->BlendEllipse({ 100, 100 }, { 15, 15 }, marker | 0xFF000000);
	g->BlendFilledEllipse({ 120, 120 }, { 5, 5 }, marker | 0xFF000000);
	g->XorDottedRect({ 95, 95, 30, 30 });
	for (auto [x, y] : Drawn())
	{
		EXPECT_TRUE(x >= 100 && x < 120 && y >= 100 && y < 120) << x << "," << y;
	}
	EXPECT_NE(At(105, 110), 0u);
}

TEST_F(DrawingTest, SwapClipRectLimitsToTheBufferAndReturnsThePrevious)
{
	Rect first = g->SwapClipRect({ 5, 6, 7, 8 });
	EXPECT_EQ(first, Rect(0, 0, 629, 424));
	Rect second = g->SwapClipRect({ -10, -10, 2000, 2000 });
	EXPECT_EQ(second, Rect(5, 6, 7, 8));
	EXPECT_EQ(g->GetClipRect(), Rect(0, 0, 629, 424));
}

TEST_F(DrawingTest, ClearIgnoresTheClipRectangle)
{
	g->DrawFilledRect({ 0, 0, 629, 424 }, marker);
	g->SwapClipRect({ 10, 10, 1, 1 });
	g->Clear();
	EXPECT_TRUE(Drawn().empty());
}

TEST_F(DrawingTest, FilledEllipses)
{
	struct Case
	{
		Vec2<int> radii;
		Points expected;
	};
	const Case cases[] = {
		{ { 2, 1 }, { { -2, 0 }, { -1, 0 }, { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, -1 }, { 0, 1 } } },
		{ { 0, 0 }, { { 0, 0 } } },
		{ { -2, -1 }, { { -2, 0 }, { -1, 0 }, { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, -1 }, { 0, 1 } } },
	};
	for (const auto &c : cases)
	{
		g->Clear();
		g->BlendFilledEllipse({ 50, 50 }, c.radii, 0x80FFFFFF);
		EXPECT_EQ(Drawn(), Shifted(c.expected, 50, 50)) << c.radii.x << "," << c.radii.y;
		for (auto [x, y] : Drawn())
		{
			EXPECT_EQ(At(x, y), 0x808080u) << "blended twice at " << x << "," << y;
		}
	}
}

TEST_F(DrawingTest, EllipseOutlines)
{
	g->BlendEllipse({ 50, 50 }, { 0, 3 }, 0x80FFFFFF);
	Points expected;
	for (int i = -3; i <= 3; i++)
	{
		expected.insert({ 50, 50 + i });
	}
	EXPECT_EQ(Drawn(), expected);

	g->Clear();
	g->BlendEllipse({ 50, 50 }, { 3, 3 }, 0x80FFFFFF);
	auto points = Drawn();
	for (auto [x, y] : points)
	{
		EXPECT_EQ(At(x, y), 0x808080u) << "blended twice at " << x << "," << y;
		EXPECT_TRUE(points.count({ 100 - x, y }) && points.count({ x, 100 - y })) << "not symmetric at " << x << "," << y;
	}
	EXPECT_TRUE(points.count({ 53, 50 }) && points.count({ 50, 53 }) && points.count({ 47, 50 }));
	EXPECT_FALSE(points.count({ 50, 50 }));
}

TEST_F(DrawingTest, Images)
{
	const Pixel image[] = { 0xFF112233, 0x00445566, 0x80FFFFFF, 0x00000000, 0x7F000000, 0xFFFFFFFF };
	g->SwapClipRect({ 11, 0, 100, 100 });
	g->BlendImage(image, 255, { 10, 10, 3, 2 }, 3);
	EXPECT_EQ(At(10, 10), 0u) << "outside the clip rectangle";
	EXPECT_EQ(At(11, 10), 0x00445566u);
	EXPECT_EQ(At(12, 10), 0x80FFFFFFu) << "full-alpha copies keep the top byte";
	EXPECT_EQ(At(12, 11), 0xFFFFFFFFu);

	g->SwapClipRect({ 0, 0, 629, 424 });
	g->BlendRGBAImage(image, { 20, 20, 3, 2 }, 3);
	EXPECT_EQ(At(20, 20), 0x112233u);
	EXPECT_EQ(At(21, 20), 0u) << "alpha 0 skips";
	EXPECT_EQ(At(22, 20), 0x808080u);

	g->BlendImage(image + 2, 128, { 30, 30, 1, 1 }, 1);
	EXPECT_EQ(At(30, 30), 0x808080u);

	const unsigned char mask[] = { 1, 0, 1 };
	g->XorImage(mask, { 40, 40, 3, 1 }, 3);
	EXPECT_EQ(At(40, 40), 0xC0C0C0u);
	EXPECT_EQ(At(41, 40), 0u);
	EXPECT_EQ(At(42, 40), 0xC0C0C0u);
}

TEST_F(DrawingTest, VideoBufferClipsToItsOwnSize)
{
	VideoBuffer buffer(4, 3);
	buffer.DrawFilledRect({ -5, -5, 100, 100 }, 0xFF010203);
	buffer.DrawRect({ 2, 1, 10, 10 }, 0x00FFFFFF);
	buffer.DrawLine({ -3, 0 }, { 10, 0 }, 0xFF0000FF);
	const Pixel image[] = { 0xAB000001, 0xAB000002 };
	buffer.DrawImage(image, { 3, 2, 2, 1 }, 2);
	EXPECT_EQ(buffer.Data()[0], 0x0000FFu);
	EXPECT_EQ(buffer.Data()[1 * 4 + 0], 0x010203u);
	EXPECT_EQ(buffer.Data()[1 * 4 + 2], 0xFFFFFFu);
	EXPECT_EQ(buffer.Data()[2 * 4 + 3], 0xAB000001u);
}

TEST(GradientTest, Tables)
{
	auto greys = Graphics::Gradient({ { RGB(0, 0, 0), 0.0f }, { RGB(255, 255, 255), 1.0f } }, 4);
	ASSERT_EQ(greys.size(), 4u);
	const int expected[] = { 0, 63, 127, 191 };
	for (int i = 0; i < 4; i++)
	{
		EXPECT_EQ(greys[i], RGB(expected[i], expected[i], expected[i])) << i;
	}

	auto single = Graphics::Gradient({ { RGB(255, 0, 0), 0.0f } }, 3);
	EXPECT_EQ(single, std::vector<RGB>(3, RGB(0, 0, 0)));

	// Unsorted stops, and entries before the first stop stay black.
	auto late = Graphics::Gradient({ { RGB(0, 0, 255), 1.0f }, { RGB(255, 0, 0), 0.5f } }, 4);
	EXPECT_EQ(late[0], RGB(0, 0, 0));
	EXPECT_EQ(late[1], RGB(0, 0, 0));
	EXPECT_EQ(late[2], RGB(255, 0, 0));
	EXPECT_EQ(late[3], RGB(128, 0, 127));
}
