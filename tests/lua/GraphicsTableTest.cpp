// The graphics table: drawing into the window buffer in interface-graphics contexts and
// into the world frame in simulation-graphics ones, the colour helpers, the clip rectangle,
// and primitives with coordinates at the ends of the int range.
#include "SimulationTableTestSupport.h"
#include "graphics/GoldenPictureSupport.h"
#include "graphics/Graphics.h"
#include "graphics/renderer/Renderer.h"

using namespace script_test;
using ::testing::HasSubstr;

namespace
{
	// Run takes these flags and executes the script as if inside a tick handler, where drawing
	// goes to the window.
	constexpr int tickFlags = ScriptContext::interfaceEvent | ScriptContext::interfaceGraphics;
	// The same for the simulation draw events, where drawing goes to the world frame.
	constexpr int simDrawFlags = ScriptContext::simulationGraphics | ScriptContext::interfaceEvent | ScriptContext::immutableSimulation;

	// Primitives of every kind, opaque and blended, partly outside the target.
	constexpr char primitives[] = R"(
		gfx.fillRect(5, 5, 60, 40, 40, 80, 160)
		gfx.fillRect(40, 20, 60, 40, 255, 200, 0, 128)
		gfx.drawRect(2, 2, 110, 70, 255, 255, 255)
		gfx.drawRect(-10, 60, 40, 30, 0, 255, 0, 100)
		gfx.drawLine(0, 0, 120, 80, 255, 0, 0)
		gfx.drawLine(120, 0, -30, 90, 0, 255, 255, 90)
		gfx.drawCircle(60, 40, 30, 18, 255, 0, 255)
		gfx.fillCircle(100, 60, 14, 9, 0, 255, 0, 160)
		gfx.fillCircle(0, 90, 20, 20, 255, 255, 255)
		gfx.drawPixel(3, 80, 255, 0, 0)
		gfx.drawText(10, 75, "Ab\bg1", 255, 255, 255)
	)";

	// Gives access to the two drawing targets. Both keep their pixels between scripts, so a test
	// clears a target before judging what was drawn into it.
	class GraphicsTableTest : public SimulationTableTest
	{
	protected:
		Graphics &Window()
		{
			return *host->interfaceGraphics;
		}

		RendererFrame &WorldFrame()
		{
			return host->modelRenderer->frame;
		}

		// Counts pixels with any colour in the low 24 bits. The top byte is masked off because it
		// is not part of the colour, and a pixel drawn in black is not counted.
		int CountDrawnInWindow()
		{
			int drawn = 0;
			for (int k = 0; k < Graphics::Width * Graphics::Height; k++)
			{
				drawn += (Window().Data()[k] & 0xFFFFFF) != 0;
			}
			return drawn;
		}

		std::string GoldenPath(const std::string &name)
		{
			return std::string(VORLIX_TEST_DATA_DIR) + "/lua/" + name + ".png";
		}
	};

	TEST_F(GraphicsTableTest, PrimitivesDrawnInTickAndAfterSimDrawMatchTheirPictures)
	{
		// The window draws only inside its clip rectangle, so it is opened fully before the
		// comparison; the world frame has no such rectangle.
		Window().SwapClipRect({ 0, 0, Graphics::Width, Graphics::Height });
		Window().Clear();
		ASSERT_EQ(Run(primitives, tickFlags), "");
		CheckGoldenPicture(OpaqueCutOut(Window().Data(), Graphics::Width, { 0, 0, 128, 96 }), GoldenPath("graphics_tick"), "tick");

		WorldFrame().Fill(0);
		ASSERT_EQ(Run(primitives, simDrawFlags), "");
		CheckGoldenPicture(OpaqueCutOut(WorldFrame().Data(), RendererFrame::Width, { 0, 0, 128, 96 }), GoldenPath("graphics_aftersimdraw"), "aftersimdraw");
	}

	TEST_F(GraphicsTableTest, TheContextChoosesTheTarget)
	{
		Window().Clear();
		WorldFrame().Fill(0);
		ASSERT_EQ(Run("gfx.drawPixel(5, 5, 255, 0, 0)", tickFlags), "");
		EXPECT_EQ(Window().Data()[5 * Graphics::Width + 5] & 0xFFFFFF, 0xFF0000u);
		EXPECT_EQ(WorldFrame()(5, 5), 0u);
		// 300 becomes 255 and -5 becomes 0, which gives 0xFF0000. The pixels at x = 629 and x = -1
		// lie just outside the row and must not turn up in its last column or at the start of the
		// next row.
		ASSERT_EQ(Run("gfx.drawPixel(6, 5, 300, -5, 0) gfx.drawPixel(629, 0) gfx.drawPixel(-1, 0) gfx.drawPixel(7, 5, 0, 0, 255, 0)", simDrawFlags), "");
		EXPECT_EQ(WorldFrame()(6, 5), 0xFF0000u) << "components clamp to 0..255, the top byte is 0";
		EXPECT_EQ(WorldFrame()(7, 5), 0u) << "alpha 0 keeps the old colour";
		EXPECT_EQ(WorldFrame()(628, 0), 0u);
		EXPECT_EQ(WorldFrame()(0, 1), 0u);
		// White at alpha 128 over black leaves 0x80 in each component.
		ASSERT_EQ(Run("gfx.drawLine(0, 10, 10, 10, 255, 255, 255, 128)", tickFlags), "");
		EXPECT_EQ(Window().Data()[10 * Graphics::Width + 5] & 0xFFFFFF, 0x808080u) << "alpha below 255 blends";
	}

	TEST_F(GraphicsTableTest, ValuesAndErrors)
	{
		struct Case
		{
			const char *expression;
			int flags;
			const char *expected;
		};
		constexpr int none = 0;
		// The setClipRect cases depend on their order, since each call returns the rectangle it
		// replaces. (-10, -10, 50, 50) is cut to 0,0,40,40, which the next call reports; that
		// call, without arguments, restores the full window, which the last one reports.
		// getHexColor does not clamp: 256 * 65536 = 16777216.
		for (Case c : {
			     Case{ "gfx.getColors(4278190335)", none, "0,0,255,255" },
			     Case{ "gfx.getHexColor(255, 0, 0)", none, "16711680" },
			     Case{ "gfx.getHexColor(0, 0, 0, 255)", none, "4278190080" },
			     Case{ "gfx.getHexColor(256, 0, 0)", none, "16777216" },
			     Case{ "gfx.textSize('')", none, "0,10" },
			     Case{ "gfx.WIDTH, gfx.HEIGHT, graphics == gfx", none, "629,424,true" },
			     Case{ "gfx.drawLine(0, 0, 1, 1)", none, "error: this functionality is restricted to graphics events" },
			     Case{ "gfx.fillCircle(0, 0, 1, 1)", ScriptContext::interfaceEvent, "error: this functionality is restricted to graphics events" },
			     Case{ "gfx.drawPixel('x', 0)", none, "error: bad argument" },
			     Case{ "gfx.drawRect(0, 0, 1, 1, 'red')", tickFlags, "error: bad argument" },
			     Case{ "gfx.setClipRect(0, 0, 1, 1)", simDrawFlags, "error: simulation graphics do not support clip rects" },
			     Case{ "gfx.setClipRect('x')", none, "error: this functionality is restricted to graphics events" },
			     Case{ "gfx.setClipRect(-10, -10, 50, 50)", tickFlags, "0,0,629,424" },
			     Case{ "gfx.setClipRect()", tickFlags, "0,0,40,40" },
			     Case{ "gfx.setClipRect(2147483647, 0, 2147483647, 1)", tickFlags, "0,0,629,424" },
		     })
		{
			std::string value = Eval(c.expression, c.flags);
			if (std::string(c.expected).starts_with("error: "))
			{
				// Error texts carry more around the expected words, so only the prefix and the
				// part after its seven characters are compared.
				EXPECT_TRUE(value.starts_with("error: ")) << c.expression << ": " << value;
				EXPECT_THAT(value, HasSubstr(c.expected + 7)) << c.expression;
			}
			else
			{
				EXPECT_EQ(value, c.expected) << c.expression;
			}
		}
		EXPECT_TRUE(Window().GetClipRect().Empty()) << "the far rectangle leaves nothing to draw in";
		// The last case left an empty rectangle, in which nothing could be drawn any more.
		Window().SwapClipRect({ 0, 0, Graphics::Width, Graphics::Height });
	}

	// Extreme coordinates must neither overflow nor write outside the buffer, and what is visible
	// must still be filled.
	TEST_F(GraphicsTableTest, TheLargestCirclesAndLinesFillOnlyTheBuffer)
	{
		Window().Clear();
		ASSERT_EQ(Run("gfx.fillCircle(0, 0, 2147483647, 1, 255, 255, 255)", tickFlags), "");
		// With a vertical radius of 1 around row 0 the circle covers rows -1 to 1, and row -1 is
		// outside.
		EXPECT_EQ(CountDrawnInWindow(), 2 * Graphics::Width) << "rows 0 and 1 of the buffer";
		Window().Clear();
		ASSERT_EQ(Run("gfx.drawLine(-2147483648, 3, 2147483647, 3)", tickFlags), "");
		EXPECT_EQ(CountDrawnInWindow(), Graphics::Width);
		WorldFrame().Fill(0);
		// No colour is given, so the white found in the opposite corners is also the default
		// colour.
		ASSERT_EQ(Run("gfx.fillCircle(314, 192, 2147483647, 2147483647) gfx.drawLine(-2147483648, -2147483648, 2147483647, 2147483647)", simDrawFlags), "");
		EXPECT_EQ(WorldFrame()(0, 0), 0xFFFFFFu);
		EXPECT_EQ(WorldFrame()(628, 383), 0xFFFFFFu);
	}
}
