/*
 * Checks the layers drawn around the particles: fire, the persistent picture, lensing, air,
 * gravity strokes, walls, flash, zones, grid and signs. Many tests put a value or two into the
 * simulation state or the renderer's maps, run one layer's method and compare exact pixels, while
 * others draw a whole frame through Draw. Settings have to be applied before a layer method is
 * called directly. Maps are indexed [row][column] and a cell covers 4 x 4 pixels, so cell [2][3]
 * starts at pixel (12, 8). The world is 612 x 384 pixels, and the frame has further columns to its
 * right.
 */
#include "RenderTestSupport.h"
#include "graphics/TextCodes.h"
#include "graphics/VideoBuffer.h"

TEST_F(RenderTest, FireSpriteIsACellWideGaussian)
{
	// The peak is shared by neighbouring entries because a cell of 4 x 4 pixels has its centre
	// between pixels, not on one.
	EXPECT_EQ(renderer->fireAlpha[5][5], 193);
	EXPECT_EQ(renderer->fireAlpha[6][6], 193);
	EXPECT_EQ(renderer->fireAlpha[5][6], 193);
	for (int k = 0; k < Renderer::FireSpriteSize; k++)
	{
		EXPECT_EQ(renderer->fireAlpha[11][k], 0);
		EXPECT_EQ(renderer->fireAlpha[k][11], 0);
	}
}

TEST_F(RenderTest, FireSpreadsAndFades)
{
	// A lone 255 whose neighbours are all updated after it: (8 x 255) / 16 - 4.
	renderer->fireR[0][0] = 255;
	renderer->RenderFire();
	EXPECT_EQ(renderer->fireR[0][0], 123);
	// The right neighbour is updated after the corner and sees its new value: 123 / 16 - 4 = 3.
	// The cell below sees 123 and that 3, and (123 + 3) / 16 - 4 is 3 as well.
	EXPECT_EQ(renderer->fireR[0][1], 3);
	EXPECT_EQ(renderer->fireR[1][0], 3);
	EXPECT_EQ(renderer->fireG[0][0], 0);

	// In place: the cells above and to the left are updated first and see the old 255
	// ((9, 9) takes 255 / 16 - 4 = 11, its later neighbours a little more), and the centre
	// sees their new values: (8 x 255 + 11 + 12 + 12 + 13) / 16 - 4.
	renderer->ClearAccumulation();
	renderer->fireR[10][10] = 255;
	renderer->RenderFire();
	EXPECT_EQ(renderer->fireR[9][9], 11);
	EXPECT_EQ(renderer->fireR[10][10], 126);
	// This cell comes after the centre, so it takes a share of 126 instead of 255 and ends up
	// lower than (9, 9).
	EXPECT_LT(renderer->fireR[11][11], 11);
	// A cell keeps about half of its value and loses 4 per frame. Neighbours aside, the centre
	// runs 126, 59, 25, 8, 0, so six frames are enough to empty the map.
	for (int frame = 0; frame < 6; frame++)
	{
		renderer->RenderFire();
	}
	for (int row = 5; row < 16; row++)
	{
		for (int column = 5; column < 16; column++)
		{
			EXPECT_EQ(renderer->fireR[row][column], 0) << row << "," << column;
		}
	}
}

TEST_F(RenderTest, FireAtTheCornerIsClippedToTheFrame)
{
	renderer->fireR[0][0] = 255;
	renderer->fireG[0][0] = 255;
	renderer->fireB[0][0] = 255;
	renderer->RenderFire();
	// The sprite starts four pixels above and to the left of its cell, so pixel (0, 0) takes
	// sprite entry [4][4] and (6, 6) takes [10][10]. The expected colour is full white because a
	// cell is drawn with the value it had before this frame's fade.
	EXPECT_EQ(At(0, 0), AddPixelValue(0, 0xFFFFFF | std::uint32_t(renderer->fireAlpha[4][4]) << 24));
	EXPECT_EQ(At(6, 6), AddPixelValue(0, 0xFFFFFF | std::uint32_t(renderer->fireAlpha[10][10]) << 24));
	EXPECT_EQ(At(7, 7), 0U) << "row and column 11 of the sprite are empty";
	EXPECT_EQ(At(8, 0), 0U);
}

TEST_F(RenderTest, FireLayerIsOffWithoutFireModes)
{
	renderer->fireR[10][10] = 255;
	RenderSettings settings;
	settings.renderMode = RENDER_FIRE;
	renderer->ApplySettings(settings);
	settings.renderMode = RENDER_BLOB;
	renderer->ApplySettings(settings);
	// Set again after the mode switch, so that the check below doesn't depend on what
	// ApplySettings leaves in the maps.
	renderer->fireR[10][10] = 255;
	renderer->RenderFire();
	// With no fire mode the layer neither draws nor fades: the cell keeps 255, where a fire pass
	// would have lowered it. Pixel (40, 40) is the corner of that cell.
	EXPECT_EQ(renderer->fireR[10][10], 255);
	EXPECT_EQ(At(40, 40), 0U);
}

TEST_F(RenderTest, PersistentDisplayFadesOneLevelPerFrame)
{
	RenderSettings settings;
	settings.displayMode = DISPLAY_PERS;
	Place(PT_DUST, 100, 100);
	SetGraphics(PT_DUST, [](ElementGraphicsContext &, const Particle *, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &) {
		colr = 3;
		colg = 0;
		colb = 200;
		return 1;
	});
	Draw(settings);
	// What is kept is the finished frame less one level per channel. The green 0 stays 0 and
	// doesn't wrap round to 255.
	EXPECT_EQ(renderer->persistentFrame(100, 100), PixelRGB(2, 0, 199));
	// With the particle gone, whatever appears in the next frame comes from the persistent picture
	// alone.
	state->parts[0].type = 0;
	state->lastActiveIndex = -1;
	Draw(settings);
	EXPECT_EQ(At(100, 100), PixelRGB(2, 0, 199));
	// The frame above showed blue 199, and the k-th frame of this loop shows 199 - k, so black is
	// reached at frame 199 with one to spare.
	for (int frame = 0; frame < 200; frame++)
	{
		Draw(settings);
	}
	EXPECT_EQ(At(100, 100), 0U);
}

TEST_F(RenderTest, PersistentFadeLowersEveryLitChannel)
{
	RenderSettings settings;
	settings.displayMode = DISPLAY_PERS;
	settings.renderMode = RENDER_BASC;
	renderer->ApplySettings(settings);
	// The pairs look for a borrow between channels: in 0x800180 the middle 01 must drop to 00 and
	// 0x80 to 0x7F without disturbing their neighbours, and zero channels must stay zero.
	const Pixel cases[][2] = {
		{ 0x010101, 0x000000 },
		{ 0xFF00FF, 0xFE00FE },
		{ 0x800180, 0x7F007F },
		{ 0x7F807F, 0x7E7F7E },
		{ 0x000000, 0x000000 },
	};
	for (int k = 0; k < 5; k++)
	{
		// Column 620 lies right of the world, so no particle covers these pixels. RenderSimulation
		// is called directly because a whole frame in this display mode starts from the persistent
		// picture, which would replace them.
		renderer->frame(620, k) = cases[k][0];
	}
	renderer->RenderSimulation();
	for (int k = 0; k < 5; k++)
	{
		EXPECT_EQ(renderer->persistentFrame(620, k), cases[k][1]) << k;
	}
}

TEST_F(RenderTest, LensingWithoutFieldKeepsTheWorldAndBlanksTheRightColumns)
{
	renderer->warpFrame.Fill(0x102030);
	renderer->GravityLensing();
	EXPECT_EQ(At(0, 0), 0x102030U);
	EXPECT_EQ(At(611, 383), 0x102030U);
	EXPECT_EQ(At(612, 0), 0U);
	EXPECT_EQ(At(628, 383), 0U);
}

TEST_F(RenderTest, LensingBendsEachChannelDifferently)
{
	for (int x = 0; x < XRES; x++)
	{
		for (int y = 0; y < YRES; y++)
		{
			// Each channel holds its own column number plus 0, 1 or 2, so a result tells which
			// column every channel was read from. The remainder keeps the value within a byte.
			renderer->warpFrame(x, y) = PixelRGB(x % 256, (x + 1) % 256, (x + 2) % 256);
		}
	}
	// Cell [25][25] covers pixels 100 to 103 both ways. A force of 4 shifts red by 3, green by 3.5
	// and blue by 4 pixels, so pixel 102 reads columns 99, 99 and 98 and becomes (99, 100, 100).
	state->gravityOutput.forceX[25][25] = 4.0f;
	renderer->GravityLensing();
	int x = 102;
	// Red from x - 3 + 0.5, green from x - 3.5 + 0.5, blue from x - 4 + 0.5, truncated.
	EXPECT_EQ(At(x, 101), PixelRGB(int(x - 3.0f + 0.5f) % 256, (int(x - 3.5f + 0.5f) + 1) % 256, (int(x - 4.0f + 0.5f) + 2) % 256));
	// Column 106 belongs to the next cell, which has no force, so the pixel comes through
	// unshifted.
	EXPECT_EQ(At(x + 4, 101), renderer->warpFrame(x + 4, 101));
}

struct AirCase
{
	const char *name;
	std::uint32_t displayMode;
	float pressure;
	float vx;
	float vy;
	Pixel expected;
};

// Googletest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const AirCase &c, std::ostream *os)
{
	*os << c.name;
}

class AirColourTest : public RenderTest, public ::testing::WithParamInterface<AirCase>
{
};

TEST_P(AirColourTest, CellColour)
{
	state->pressure[2][3] = GetParam().pressure;
	state->velocityX[2][3] = GetParam().vx;
	state->velocityY[2][3] = GetParam().vy;
	RenderSettings settings;
	settings.displayMode = GetParam().displayMode;
	renderer->ApplySettings(settings);
	renderer->DrawAir();
	// Walks the 16 pixels of cell [2][3], x from 12 to 15 and y from 8 to 11, since a cell is
	// filled with one colour.
	for (int k = 0; k < 16; k++)
	{
		EXPECT_EQ(At(12 + k % 4, 8 + k / 4), GetParam().expected);
	}
}

// In the pressure and velocity modes a channel is the size of its value out of 8, scaled to 255,
// cut to a whole number and limited: 4 gives 127, 2 gives 63 and 9 gives 255. In velocity mode red
// is the x speed, green the pressure and blue the y speed, with signs dropped for the speeds.
INSTANTIATE_TEST_SUITE_P(Modes, AirColourTest, ::testing::Values(
	AirCase{ "PressureHalf", DISPLAY_AIRP, 4.0f, 0, 0, PixelRGB(127, 0, 0) },
	AirCase{ "PressureFull", DISPLAY_AIRP, 8.0f, 0, 0, PixelRGB(255, 0, 0) },
	AirCase{ "Suction", DISPLAY_AIRP, -8.5f, 0, 0, PixelRGB(0, 0, 255) },
	AirCase{ "Still", DISPLAY_AIRP, 0.0f, 0, 0, 0 },
	AirCase{ "Velocity", DISPLAY_AIRV, 2.0f, -4.0f, 9.0f, PixelRGB(127, 63, 255) },
	AirCase{ "PressureWins", DISPLAY_AIRP | DISPLAY_AIRV, 2.0f, 8.0f, 0, PixelRGB(63, 0, 0) },
	AirCase{ "CombinedAtRest", DISPLAY_AIRC, 0.0f, 0, 0, 0 },
	AirCase{ "CombinedFast", DISPLAY_AIRC, 0.0f, 30.0f, 0, PixelRGB(255, 255, 255) }),
	[](const auto &info) { return info.param.name; });

TEST_F(RenderTest, AirHeatNeedsAmbientHeat)
{
	state->pressure[0][0] = 8.0f;
	RenderSettings settings;
	settings.displayMode = DISPLAY_AIRH | DISPLAY_AIRP;
	renderer->ApplySettings(settings);
	renderer->DrawAir();
	// While ambient heat is off, the heat bit suppresses the air layer altogether, even with the
	// pressure bit set beside it. Once heat is on, pressure takes precedence over it.
	EXPECT_EQ(At(0, 0), 0U);
	state->aheat_enable = 1;
	renderer->DrawAir();
	EXPECT_EQ(At(0, 0), 0xFF0000U);
	settings.displayMode = DISPLAY_AIRH;
	settings.heatDisplayLimits = { 0.0f, 1000.0f };
	state->ambientHeat[0][0] = 500.0f;
	renderer->ApplySettings(settings);
	renderer->UpdateHeatRange();
	renderer->DrawAir();
	EXPECT_EQ(At(0, 0), Renderer::HeatColour(500.0f, 0.0f, 1000.0f));
}

TEST_F(RenderTest, AirIsDimmedWhileHighlighting)
{
	state->pressure[0][0] = 8.0f;
	RenderSettings settings;
	settings.displayMode = DISPLAY_AIRP;
	settings.highlightQuery = HighlightQuery{ Particle::GetProperties()[FIELD_TYPE], PT_DUST };
	renderer->ApplySettings(settings);
	renderer->DrawAir();
	// A highlight query cuts the air colour to a tenth, 255 / 10 = 25, even though no particle
	// here matches.
	EXPECT_EQ(At(0, 0), PixelRGB(25, 0, 0));
}

TEST_F(RenderTest, StrongGravityDrawsFaintStrokes)
{
	state->gravityOutput.forceX[10][10] = 13.0f;
	state->gravityOutput.forceX[10][20] = 2.0f;
	RenderSettings settings;
	settings.gravityFieldEnabled = true;
	renderer->ApplySettings(settings);
	renderer->DrawGravityField();
	// The points 40 - 6.5 k, rounded.
	EXPECT_EQ(At(34, 40), PixelRGB(4, 4, 4)) << "(13 x 20) mod 256";
	EXPECT_EQ(At(27, 40), PixelRGB(4, 4, 4));
	EXPECT_EQ(At(14, 40), PixelRGB(4, 4, 4));
	EXPECT_EQ(At(40, 40), 0U) << "the cell's own corner is not drawn";
	// A force of 2 puts the points half of that, one pixel, apart: the stroke covers x = 79 down
	// to 76 and stops after four points. Its brightness is 2 x 20 = 40.
	EXPECT_EQ(At(80 - 1, 40), PixelRGB(40, 40, 40));
	EXPECT_EQ(At(80 - 4, 40), PixelRGB(40, 40, 40));
	EXPECT_EQ(At(80 - 5, 40), 0U);
}

class WallTest : public RenderTest
{
protected:
	// Draws cell [5][5] alone on a black frame and counts its non-black pixels out of 16, so a
	// pixel painted black counts as not drawn. Only the frame is cleared: the glow that DrawWalls
	// adds to the fire maps stays between calls.
	int DrawnPixels(int type, bool powered)
	{
		renderer->frame.Fill(0);
		state->wallMap[5][5] = std::uint8_t(type);
		state->elecMap[5][5] = powered ? 1 : 0;
		renderer->DrawWalls();
		int count = 0;
		for (int y = 20; y < 24; y++)
		{
			for (int x = 20; x < 24; x++)
			{
				count += At(x, y) != 0;
			}
		}
		return count;
	}
};

TEST_F(WallTest, ElectricWallsOpenWhenPowered)
{
	EXPECT_EQ(DrawnPixels(WL_EWALL, false), 12);
	EXPECT_EQ(DrawnPixels(WL_EWALL, true), 4);
	EXPECT_EQ(DrawnPixels(WL_STASIS, false), 4);
	EXPECT_EQ(DrawnPixels(WL_STASIS, true), 12);
	EXPECT_EQ(DrawnPixels(WL_WALL, false), 16);
	EXPECT_EQ(DrawnPixels(WL_FAN, false), 4);
	EXPECT_EQ(DrawnPixels(WL_ALLOWLIQUID, false), 4);
	EXPECT_EQ(DrawnPixels(WL_GRAV, false), 16);
	EXPECT_EQ(DrawnPixels(WL_EHOLE, false), 4);
	EXPECT_EQ(DrawnPixels(WL_EHOLE, true), 12) << "four pixels black";
	EXPECT_EQ(DrawnPixels(WL_ERASEALL, false), 0);
}

TEST_F(WallTest, PoweredWallsGlowThroughTheFireLayer)
{
	DrawnPixels(WL_DETECT, true);
	EXPECT_EQ(renderer->fireR[5][5], 254);
	EXPECT_EQ(renderer->fireG[5][5], 31);
	EXPECT_EQ(renderer->fireB[5][5], 7);
	// Reset by hand, since otherwise the 254 from the powered call would still be there and hide
	// whether the unpowered wall glows.
	renderer->fireR[5][5] = 0;
	DrawnPixels(WL_DETECT, false);
	EXPECT_EQ(renderer->fireR[5][5], 0);
	DrawnPixels(WL_WALL, true);
	EXPECT_EQ(renderer->fireR[5][5], 0) << "no glow colour";
}

TEST_F(WallTest, BlobModeSoftensTheEdges)
{
	RenderSettings settings;
	settings.renderMode = RENDER_BLOB;
	renderer->ApplySettings(settings);
	DrawnPixels(WL_WALL, false);
	EXPECT_EQ(At(20, 20), 0x808080U);
	// The wall covers 20 to 23, so these two pixels lie outside it: the blob spills one pixel over
	// the edge, and x = 18 is already beyond its reach.
	EXPECT_NE(At(19, 20), 0U);
	EXPECT_NE(At(24, 24), 0U);
	EXPECT_EQ(At(18, 20), 0U);
}

TEST_F(RenderTest, EmpFlashIsLimitedTo40AndStaysInTheWorld)
{
	state->empFlash = 100;
	Draw();
	std::uint32_t flash = RGBA(100, 160, 255, 92).Pack();
	EXPECT_EQ(At(0, 0), BlendPixelValue(0, flash));
	EXPECT_EQ(At(611, 383), BlendPixelValue(0, flash));
	EXPECT_EQ(At(612, 0), 0U);
}

TEST_F(RenderTest, GravityZonesAreMarkedWhereTheMaskIsSet)
{
	state->gravityInput.mask.Fill(0);
	// Mask cell [1][2] covers x 8 to 11 and y 4 to 7. Neighbouring pixels in it differ, yellow
	// beside dark grey, and x = 12 is in the next, unmasked cell.
	state->gravityInput.mask[1][2] = 0xFFFFFFFF;
	RenderSettings settings;
	settings.gravityZonesShown = true;
	Draw(settings);
	EXPECT_EQ(At(8, 4), BlendPixelValue(0, RGBA(255, 200, 0, 120).Pack()));
	EXPECT_EQ(At(9, 4), BlendPixelValue(0, RGBA(32, 32, 32, 120).Pack()));
	EXPECT_EQ(At(12, 4), 0U);
}

TEST_F(RenderTest, GridCrossingsAreBlendedOnce)
{
	RenderSettings settings;
	settings.gridSize = 2;
	Draw(settings);
	// Grid size 2 counts cells, so lines run every 8 pixels. (0, 0) lies on a row and a column
	// line yet must equal a single blend, and (612, 8) is on a row line but outside the world.
	Pixel line = BlendPixelValue(0, RGBA(100, 100, 100, 80).Pack());
	EXPECT_EQ(At(0, 0), line);
	EXPECT_EQ(At(8, 3), line);
	EXPECT_EQ(At(3, 8), line);
	EXPECT_EQ(At(3, 3), 0U);
	EXPECT_EQ(At(612, 8), 0U);
}

class SignTest : public RenderTest
{
protected:
	// The frame after drawing only the signs.
	std::vector<Pixel> SignsOnly(std::vector<Sign> signs)
	{
		state->signs = std::move(signs);
		renderer->frame.Fill(0);
		renderer->DrawSigns();
		// Two pointers in braces select the vector's range constructor. The copy lets a caller
		// compare two pictures, as the next call overwrites the frame.
		return { renderer->frame.Data(), renderer->frame.Data() + RendererFrame::Width * RendererFrame::Height };
	}
};

TEST_F(SignTest, BoxTextAndPointer)
{
	SignsOnly({ Sign("Hi", 100, 100, JUSTMODE_MIDDLE) });
	int width = MeasureText("Hi").x + 4;
	int x0 = 100 - width / 2;
	// The box starts 18 pixels above the point and its bottom edge is at 96, so the four pointer
	// pixels from 97 to 100 close the gap between them.
	int y0 = 82;
	EXPECT_EQ(At(x0, y0), 0xC0C0C0U);
	EXPECT_EQ(At(x0 + width, y0 + 14), 0xC0C0C0U);
	EXPECT_EQ(At(x0 + width + 1, y0), 0U);
	EXPECT_EQ(At(x0, y0 + 15), 0U);
	int white = 0;
	for (int y = y0 + 1; y < y0 + 14; y++)
	{
		for (int x = x0 + 1; x < x0 + width; x++)
		{
			white += At(x, y) == 0xFFFFFFU;
		}
	}
	EXPECT_GT(white, 4) << "the text is drawn with the font";
	for (int k = 0; k < 4; k++)
	{
		EXPECT_EQ(At(100, 100 - k), 0xC0C0C0U) << "pointing up at y > 18";
	}
}

TEST_F(SignTest, PointerDirectionAndSlant)
{
	SignsOnly({ Sign("a", 200, 18, JUSTMODE_LEFT), Sign("b", 300, 19, JUSTMODE_RIGHT), Sign("c", 400, 100, JUSTMODE_NONE) });
	for (int k = 0; k < 4; k++)
	{
		EXPECT_EQ(At(200 + k, 18 + k), 0xC0C0C0U) << "down and right";
		EXPECT_EQ(At(300 - k, 19 - k), 0xC0C0C0U) << "up and left";
	}
	EXPECT_EQ(At(400, 100), 0U) << "no pointer";
	// For a point at y = 18 the pointer takes rows 18 to 21 and the box starts right after it, at
	// 22.
	EXPECT_EQ(At(200, 22), 0xC0C0C0U) << "box below the point at y < 19";
}

TEST_F(SignTest, ShownTextResolvesLinksAndPlaceholders)
{
	// 300 K less 273.15 is the 26.85 expected below.
	state->parts[Place(PT_DUST, 50, 200)].temp = 300.0f;
	auto placeholder = SignsOnly({ Sign("Temp: {t} deg", 50, 200, JUSTMODE_LEFT) });
	auto plain = SignsOnly({ Sign("Temp: 26.85 deg", 50, 200, JUSTMODE_LEFT) });
	EXPECT_EQ(placeholder, plain);

	auto link = SignsOnly({ Sign("{c:123|Hello}", 50, 200, JUSTMODE_LEFT) });
	String label;
	label.push_back(TextNamedCode);
	label.push_back(U't');
	label.append(U"Hello");
	EXPECT_EQ(link, SignsOnly({ Sign(label, 50, 200, JUSTMODE_LEFT) }));

	// Clearing the map entry, indexed [y][x], leaves nothing to be found under the sign although
	// the particle record still exists. The word is capitalised when the placeholder is the whole
	// text and lower case inside a sentence.
	state->pmap[200][50] = 0;
	EXPECT_EQ(SignsOnly({ Sign("{type}", 50, 200, JUSTMODE_LEFT) }), SignsOnly({ Sign("Empty", 50, 200, JUSTMODE_LEFT) }));
	EXPECT_EQ(SignsOnly({ Sign("Here: {type}", 50, 200, JUSTMODE_LEFT) }), SignsOnly({ Sign("Here: empty", 50, 200, JUSTMODE_LEFT) }));
	EXPECT_EQ(SignsOnly({ Sign("", 50, 200, JUSTMODE_LEFT) }), std::vector<Pixel>(RendererFrame::Width * RendererFrame::Height, 0));
}

TEST_F(RenderTest, WallIcons)
{
	EXPECT_EQ(Renderer::WallIcon(19, { 28, 16 }), nullptr);
	EXPECT_EQ(Renderer::WallIcon(-1, { 28, 16 }), nullptr);
	auto wall = Renderer::WallIcon(WL_WALL, { 28, 16 });
	ASSERT_NE(wall, nullptr);
	EXPECT_EQ(wall->Size(), Vec2<int>(28, 16));
	for (int k = 0; k < 28 * 16; k++)
	{
		// ASSERT stops at the first wrong pixel instead of reporting up to 448 of them.
		ASSERT_EQ(wall->Data()[k], 0x808080U);
	}
	auto conductive = Renderer::WallIcon(WL_WALLELEC, { 4, 2 });
	EXPECT_EQ(conductive->Data()[0], 0xC0C0C0U);
	EXPECT_EQ(conductive->Data()[1], 0x808080U);
	auto gravity = Renderer::WallIcon(WL_GRAV, { 4, 1 });
	EXPECT_EQ(gravity->Data()[0], 0xFFEE00U);
	EXPECT_EQ(gravity->Data()[1], 0xAA9900U);
	EXPECT_EQ(gravity->Data()[2], 0x202020U);
	EXPECT_EQ(gravity->Data()[3], 0x202020U);
}
