/*
 * Shapes are drawn into a Graphics or VideoBuffer, and the set of non-black pixels is compared
 * with an expected set of points. Small shapes have their points written out, while large or far
 * ellipses are compared with a slow reference walk or a per-pixel test. Blending at alpha 0x80
 * over black also exposes pixels drawn twice, because only a single blend leaves 0x808080.
 * Clipping and coordinates at the ends of the int range are covered too. Several shapes in one
 * test need a Clear between them, or their points add up.
 */
#include "graphics/Graphics.h"
#include "graphics/VideoBuffer.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include <memory>
#include <set>
#include <utility>

namespace
{
	using Points = std::set<std::pair<int, int>>;

	// The top byte is zero, which the Draw calls ignore. Blending calls take it as alpha, so they
	// are given marker | 0xFF000000 instead.
	constexpr Pixel marker = 0xFFFFFF;

	// The points of a buffer that are not black.
	Points Drawn(const Pixel *data, int width, int height)
	{
		Points points;
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				// The whole word is tested, so anything left in the top byte counts as drawn,
				// while a shape drawn in plain black cannot be seen.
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
		// GoogleTest builds a new fixture for each test, so pixels and the clip rectangle never
		// carry over from one test to another. Tests that draw without clearing first rely on a
		// new Graphics being black.
		std::unique_ptr<Graphics> g = std::make_unique<Graphics>();

		Points Drawn() const
		{
			// The member hides the free function of the same name, so the call has to be
			// qualified.
			return ::Drawn(g->Data(), Graphics::Width, Graphics::Height);
		}

		Pixel At(int x, int y) const
		{
			// There is no bounds check: x and y must lie inside the buffer.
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
	// Along the longer axis each step rounds to the nearest cell: from (0, 0) to (3, 1), y is 1/3
	// at x = 1 and stays 0, then 2/3 at x = 2 and becomes 1.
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
	// Both ends lie inside 8 by 8, so neither target clips the line, and the point sets compare
	// although the buffers have different row widths.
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
	// In the rectangles one pixel wide or high, opposite sides fall on the same pixels, which must
	// still be drawn once.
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
			// A second blend would give 128 + 128 * 127 / 255, about 191, instead of 128.
			EXPECT_EQ(At(x, y), 0x808080u);
		}
	}
}

TEST_F(DrawingTest, DottedRectKeepsThePhaseRoundTheCorners)
{
	g->XorDottedRect({ 10, 10, 5, 4 });
	// Counted from the corner (10, 10), the dots are the outline cells where dx + dy is even. The
	// bottom row is at dy = 3, so its dots sit at the odd offsets 1 and 3.
	Points expected = { { 10, 10 }, { 12, 10 }, { 14, 10 }, { 11, 13 }, { 13, 13 }, { 10, 12 }, { 14, 12 } };
	EXPECT_EQ(Drawn(), expected);
}

TEST_F(DrawingTest, FilledRectsAreClipped)
{
	g->SwapClipRect({ 10, 10, 10, 10 });
	g->DrawFilledRect({ 30, 30, 5, 5 }, marker);
	EXPECT_TRUE(Drawn().empty());
	// Columns and rows 5 to 11 meet a clip that covers 10 to 19, which leaves 10 and 11 on each
	// axis.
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
	// All four sides of this rectangle lie outside the clip, so it must add nothing; the same goes
	// for the dotted one below.
	g->DrawRect({ 90, 90, 40, 40 }, marker);
	g->BlendEllipse({ 100, 100 }, { 15, 15 }, marker | 0xFF000000);
	g->BlendFilledEllipse({ 120, 120 }, { 5, 5 }, marker | 0xFF000000);
	g->XorDottedRect({ 95, 95, 30, 30 });
	for (auto [x, y] : Drawn())
	{
		EXPECT_TRUE(x >= 100 && x < 120 && y >= 100 && y < 120) << x << "," << y;
	}
	// Without this, a buffer left empty would pass the loop above.
	EXPECT_NE(At(105, 110), 0u);
}

TEST_F(DrawingTest, SwapClipRectLimitsToTheBufferAndReturnsThePrevious)
{
	Rect first = g->SwapClipRect({ 5, 6, 7, 8 });
	EXPECT_EQ(first, Rect(0, 0, 629, 424));
	// The new rectangle is cut to the buffer and not to the previous clip, so a clip can grow
	// again.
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
	// With radii 2 and 1, the row at dy = 1 keeps x = 0 only: x * x * 1 + 1 * 4 must not exceed 4,
	// and x = 1 gives 5. Negative radii draw the same shape as positive ones.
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
		// Mirroring about the centre 50 maps a coordinate v to 100 - v.
		EXPECT_TRUE(points.count({ 100 - x, y }) && points.count({ x, 100 - y })) << "not symmetric at " << x << "," << y;
	}
	EXPECT_TRUE(points.count({ 53, 50 }) && points.count({ 50, 53 }) && points.count({ 47, 50 }));
	EXPECT_FALSE(points.count({ 50, 50 }));
}

TEST_F(DrawingTest, Images)
{
	const Pixel image[] = { 0xFF112233, 0x00445566, 0x80FFFFFF, 0x00000000, 0x7F000000, 0xFFFFFFFF };
	// The clip cuts off the image's first column, so the source has to advance with it: (11, 10)
	// must receive image[1], not image[0].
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

	// The alpha argument alone sets the weight. Applying the pixel's own 0x80 as well would give
	// about 64, not 128.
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
	// Only the first image pixel fits, at (3, 2). The earlier calls overlap as well, so the values
	// below depend on the drawing order.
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
	// Entry i stands at i / 4, so the stop at 1.0 is never reached: 255 * 0.75 is 191.25, cut to
	// 191.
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
	// Position 0.75 is halfway between red and blue. The 127.5 step is cut to 127, giving 255 -
	// 127 = 128 and 0 + 127.
	EXPECT_EQ(late[3], RGB(128, 0, 127));
}

namespace
{
	// The ellipse rows as the walk defines them, one shrinking step at a time: the reference
	// for radii small enough to walk whole.
	struct ReferenceEllipse
	{
		// Per row offset: the half-width before and after shrinking to fit the next row.
		std::vector<std::pair<int, int>> rows;

		// Radii 2 and 1 give the rows {2, 0} and {0, -1}: x shrinks from 2 to 0 to fit row 1, then
		// to -1 because no row 2 exists. The x >= 0 test stops the loop there. Time grows with the
		// radii, so huge ones need another check.
		explicit ReferenceEllipse(int rx, int ry)
		{
			float a = float(rx) * float(rx);
			float b = float(ry) * float(ry);
			int x = int(std::floor(std::sqrt(a)));
			int yMax = int(std::floor(std::sqrt(b)));
			for (int i = 0; i <= yMax; i++)
			{
				int widest = x;
				while (x >= 0 && float(x) * float(x) * b + float(i + 1) * float(i + 1) * a > a * b)
				{
					x--;
				}
				rows.push_back({ widest, x });
			}
		}

		Points Filled(int cx, int cy) const
		{
			Points points;
			for (int i = 0; i < int(rows.size()); i++)
			{
				for (int dy : { i, -i })
				{
					for (int x = cx - rows[i].first; x <= cx + rows[i].first; x++)
					{
						// The reference clips by hand to the whole buffer, so it matches only
						// while the clip rectangle is at its default.
						if (x >= 0 && x < Graphics::Width && cy + dy >= 0 && cy + dy < Graphics::Height)
						{
							points.insert({ x, cy + dy });
						}
					}
				}
			}
			return points;
		}

		Points Outline(int cx, int cy) const
		{
			Points points;
			for (int i = 0; i < int(rows.size()); i++)
			{
				auto [widest, narrowest] = rows[i];
				// A row covers the cells lost on the way to the next row. If nothing is lost, the
				// edge cell is still drawn; otherwise steep sides would have gaps and a zero-width
				// ellipse would vanish.
				int first = narrowest < widest ? narrowest + 1 : narrowest;
				for (int j = first; j <= widest; j++)
				{
					// On the axes some of the four mirrored points coincide, and the set keeps one
					// of each.
					for (auto [x, y] : { std::pair{ cx + j, cy + i }, std::pair{ cx - j, cy + i }, std::pair{ cx + j, cy - i }, std::pair{ cx - j, cy - i } })
					{
						if (x >= 0 && x < Graphics::Width && y >= 0 && y < Graphics::Height)
						{
							points.insert({ x, y });
						}
					}
				}
			}
			return points;
		}
	};
}

TEST_F(DrawingTest, EllipsesFarOutsideTheBufferDrawWhatAWholeWalkDraws)
{
	struct Case
	{
		int cx, cy, rx, ry;
	};
	// The far centres still reach the buffer: -2000 + 2300 puts an edge at x = 300, and 3000 -
	// 2900 a top at y = 100. The 1500 by 1200 ellipse covers the whole buffer, so its outline
	// shows nothing.
	for (Case c : { Case{ 300, 200, 40, 25 }, Case{ -2000, 200, 2300, 90 }, Case{ 300, 3000, 500, 2900 }, Case{ 314, 212, 1500, 1200 },
		     Case{ 700, -50, 120, 80 }, Case{ 10, 10, 0, 0 }, Case{ -400, -300, 600, 500 } })
	{
		ReferenceEllipse reference(c.rx, c.ry);
		g->Clear();
		g->BlendFilledEllipse({ c.cx, c.cy }, { c.rx, c.ry }, 0xFFFFFFFF);
		EXPECT_EQ(Drawn(), reference.Filled(c.cx, c.cy)) << c.cx << "," << c.cy << " " << c.rx << "x" << c.ry;
		g->Clear();
		g->BlendEllipse({ c.cx, c.cy }, { c.rx, c.ry }, 0xFFFFFFFF);
		EXPECT_EQ(Drawn(), reference.Outline(c.cx, c.cy)) << c.cx << "," << c.cy << " " << c.rx << "x" << c.ry;
	}
}

TEST_F(DrawingTest, EllipsesOfTheLargestRadiiFillTheirShareOfTheBuffer)
{
	constexpr int big = 2147483647;
	// The row test in 64 bits for one pixel, as the walk applies it.
	auto inside = [](std::int64_t dx, std::int64_t dy, int rx, int ry) {
		float a = float(rx) * float(rx);
		float b = float(ry) * float(ry);
		// float(big) rounds up to 2^31, which no int holds, hence the 64-bit limits. The products
		// reach about 2^125, still within the range of float.
		std::int64_t x0 = std::int64_t(std::floor(std::sqrt(a)));
		std::int64_t yMax = std::int64_t(std::floor(std::sqrt(b)));
		dx = dx < 0 ? -dx : dx;
		dy = dy < 0 ? -dy : dy;
		if (dy > yMax || dx > x0)
		{
			return false;
		}
		return dy == 0 || !(float(dx) * float(dx) * b + float(dy) * float(dy) * a > a * b);
	};
	struct Case
	{
		int cx, cy, rx, ry;
	};
	// With its centre at x = -2^31 and a radius rounded to 2^31, the third case reaches just one
	// pixel, (0, 200). In the first, x * x is lost beside 2^62 in float, so row 1 fills as row 0
	// does.
	for (Case c : { Case{ 0, 0, big, 1 }, Case{ 0, 0, big, big }, Case{ -big - 1, 200, big, 3 }, Case{ 300, -big - 1, 5, big }, Case{ big, big, big, big } })
	{
		g->Clear();
		g->BlendFilledEllipse({ c.cx, c.cy }, { c.rx, c.ry }, 0xFFFFFFFF);
		Points expected;
		for (int y = 0; y < Graphics::Height; y++)
		{
			for (int x = 0; x < Graphics::Width; x++)
			{
				if (inside(std::int64_t(x) - c.cx, std::int64_t(y) - c.cy, c.rx, c.ry))
				{
					expected.insert({ x, y });
				}
			}
		}
		EXPECT_EQ(Drawn(), expected) << c.cx << "," << c.cy << " " << c.rx << "x" << c.ry;
		g->Clear();
		g->BlendEllipse({ c.cx, c.cy }, { c.rx, c.ry }, 0xFFFFFFFF);
		// The outline is only required to stay inside the filled shape; an empty outline passes
		// too.
		for (auto point : Drawn())
		{
			EXPECT_TRUE(expected.count(point)) << "outline point outside the filled shape";
		}
	}
}

TEST_F(DrawingTest, LinesFromTheEndsOfTheIntRangeDrawOnlyTheirVisiblePart)
{
	constexpr int low = -2147483647 - 1;
	constexpr int high = 2147483647;
	g->DrawLine({ low, 0 }, { 628, 0 }, marker);
	Points row;
	for (int x = 0; x < Graphics::Width; x++)
	{
		row.insert({ x, 0 });
	}
	EXPECT_EQ(Drawn(), row);
	g->Clear();
	// The span between these ends is 2^32 - 1, more than an int can hold.
	g->DrawLine({ low, low }, { high, high }, marker);
	Points diagonal;
	for (int k = 0; k < Graphics::Height; k++)
	{
		diagonal.insert({ k, k });
	}
	EXPECT_EQ(Drawn(), diagonal);
	g->Clear();
	g->DrawLine({ 5, low }, { 5, high }, marker);
	EXPECT_EQ(Drawn().size(), std::size_t(Graphics::Height));
	// A far line gives the pixels of the same line walked from a nearer start.
	g->Clear();
	g->DrawLine({ -6000, -3000 }, { 600, 300 }, marker);
	Points far = Drawn();
	g->Clear();
	g->DrawLine({ -600, -300 }, { 600, 300 }, marker);
	// Both lines pass through the origin with slope 1/2, so each odd x is a tie between two rows,
	// and the tie must break the same way however far off the start is.
	EXPECT_EQ(far, Drawn());
}

TEST_F(DrawingTest, RectsReachingPastTheIntRangeAreClipped)
{
	constexpr int big = 2147483647;
	// 10 + big does not fit in an int. The right and bottom sides lie outside the buffer, which
	// leaves the top row and the left column.
	g->DrawRect({ 10, 20, big, big }, marker);
	Points expected;
	for (int x = 10; x < Graphics::Width; x++)
	{
		expected.insert({ x, 20 });
	}
	for (int y = 21; y < Graphics::Height; y++)
	{
		expected.insert({ 10, y });
	}
	EXPECT_EQ(Drawn(), expected);
	g->Clear();
	g->DrawFilledRect({ 600, 400, big, big }, marker);
	// From (600, 400), 629 - 600 = 29 columns and 424 - 400 = 24 rows remain.
	EXPECT_EQ(Drawn().size(), std::size_t(29 * 24));
	EXPECT_EQ(Rect(10, 10, big, big).Intersect({ 0, 0, 100, 100 }), Rect(10, 10, 90, 90));
}
