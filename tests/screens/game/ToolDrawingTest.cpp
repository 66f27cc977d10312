// Tools applied in the order the controller uses: a press draws, moves draw dragged lines,
// the release draws the last line and clicks; line, rectangle and flood modes run at
// strength 1.
#include "GameModelTestSupport.h"
#include "graphics/Graphics.h"
#include "screens/game/BrushShapes.h"
#include "screens/game/ElementTool.h"
#include "screens/game/Menu.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/tools/Tool.h"

namespace
{
class ToolDrawingTest : public GameModelTest
{
protected:
	// Borrowed from the model, so it is valid only once SetUp has made the model.
	Simulation *sim = nullptr;
	RectangleBrush brush;

	void SetUp() override
	{
		GameModelTest::SetUp();
		MakeModel();
		sim = &model->GetSimulation();
		// Radius 0 covers a single pixel, so particle counts equal the number of pixels on the
		// path unless a test widens the brush.
		brush.SetRadius({ 0, 0 });
	}

	// The identifier must be one the model knows, because the result is dereferenced right after
	// the check.
	Tool &ToolFor(const ByteString &identifier)
	{
		Tool *tool = model->FindToolByIdentifier(identifier);
		EXPECT_NE(tool, nullptr) << identifier;
		return *tool;
	}

	// Plays a freehand stroke: a press at the first point, a dragged line between each pair of
	// neighbours, then the click at the last point. The list must not be empty; with one point
	// only the press and the click run, both in the same place.
	void FreeStroke(Tool &tool, const std::vector<Vec2<int>> &points, float strength = 1.0f)
	{
		tool.strength = strength;
		tool.Draw(*sim, brush, points.front());
		for (std::size_t i = 1; i < points.size(); i++)
		{
			tool.DrawLine(*sim, brush, points[i - 1], points[i], true);
		}
		tool.Click(*sim, brush, points.back());
	}

	// The release of line mode: the last argument, false, says the line is not part of a drag,
	// which lightning and fan treat differently.
	void LineRelease(Tool &tool, Vec2<int> start, Vec2<int> end)
	{
		tool.strength = 1.0f;
		tool.DrawLine(*sim, brush, start, end, false);
	}

	int TypeAt(int x, int y) const
	{
		// A cell has two maps, and the photon map is asked first, so a particle there hides one in
		// the ordinary map. An entry of 0 means neither holds any.
		int entry = sim->photons[y][x] ? sim->photons[y][x] : sim->pmap[y][x];
		return TYP(entry);
	}

	int CountType(int type) const
	{
		int count = 0;
		// The last active index is itself in use, so the loop includes it.
		for (int i = 0; i <= sim->lastActiveIndex; i++)
		{
			count += sim->parts[i].type == type;
		}
		return count;
	}
};
}

TEST_F(ToolDrawingTest, FreeStrokeFillsThePath)
{
	Tool &dust = ToolFor("DEFAULT_PT_DUST");
	FreeStroke(dust, { { 100, 100 }, { 105, 100 }, { 105, 104 } });
	for (int x = 100; x <= 105; x++)
	{
		EXPECT_EQ(TypeAt(x, 100), PT_DUST) << x;
	}
	for (int y = 101; y <= 104; y++)
	{
		EXPECT_EQ(TypeAt(105, y), PT_DUST) << y;
	}
	// Six on the row and four below it. The corner (105, 100) belongs to both lines and the
	// release repeats the last point, yet neither adds a second particle.
	EXPECT_EQ(sim->partCount, 10);
}

TEST_F(ToolDrawingTest, StrokeUsesTheBrush)
{
	brush.SetRadius({ 1, 1 });
	FreeStroke(ToolFor("DEFAULT_PT_DUST"), { { 50, 50 } });
	// Radius 1 reaches one pixel to each side of the centre, 49 to 51 both ways, so 3 * 3 = 9.
	EXPECT_EQ(sim->partCount, 9);
	EXPECT_EQ(TypeAt(49, 49), PT_DUST);
	EXPECT_EQ(TypeAt(51, 51), PT_DUST);
}

TEST_F(ToolDrawingTest, RectangleFillsEveryCellWhateverTheCornerOrder)
{
	Tool &dust = ToolFor("DEFAULT_PT_DUST");
	dust.strength = 1.0f;
	// The larger corner comes first, so the tool has to order the coordinates itself; both ends
	// count, giving 3 * 3 particles.
	dust.DrawRect(*sim, brush, { 12, 22 }, { 10, 20 });
	EXPECT_EQ(sim->partCount, 9);
	for (int y = 20; y <= 22; y++)
	{
		for (int x = 10; x <= 12; x++)
		{
			EXPECT_EQ(TypeAt(x, y), PT_DUST) << x << "," << y;
		}
	}
}

TEST_F(ToolDrawingTest, FloodFillsTheEmptyRegion)
{
	Tool &wall = ToolFor("DEFAULT_WL_WALL");
	wall.DrawRect(*sim, brush, { 40, 40 }, { 59, 59 });
	Tool &water = ToolFor("DEFAULT_PT_WATR");
	water.strength = 1.0f;
	water.DrawFill(*sim, brush, { 100, 100 });
	EXPECT_EQ(TypeAt(100, 100), PT_WATR);
	EXPECT_EQ(TypeAt(500, 300), PT_WATR);
	// The wall fills the whole block from 40 to 59, so this point lies under wall, while the water
	// has spread from (100, 100) over the open field as far as (500, 300).
	EXPECT_EQ(TypeAt(50, 50), PT_NONE);
}

TEST_F(ToolDrawingTest, FigureToolPlacesOneFigureAtTheRelease)
{
	Tool &figure = ToolFor("DEFAULT_PT_STKM");
	FreeStroke(figure, { { 100, 100 }, { 150, 120 }, { 200, 150 } });
	// Three points were passed, but the press and the drags must place nothing; only the click at
	// the end does.
	EXPECT_EQ(CountType(PT_STKM), 1);
	bool atRelease = false;
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		if (sim->parts[i].type == PT_STKM)
		{
			// Positions are floats, so adding a half before the cast rounds to the nearest pixel.
			atRelease = int(sim->parts[i].x + 0.5f) == 200 && int(sim->parts[i].y + 0.5f) == 150;
		}
	}
	EXPECT_TRUE(atRelease);
	// Rectangle and fill have no effect with this tool, so the count below stays at one.
	figure.DrawRect(*sim, brush, { 10, 10 }, { 20, 20 });
	figure.DrawFill(*sim, brush, { 300, 300 });
	EXPECT_EQ(CountType(PT_STKM), 1);
}

TEST_F(ToolDrawingTest, LightningOnlyWhileDragging)
{
	brush.SetRadius({ 3, 2 });
	Tool &lightning = ToolFor("DEFAULT_PT_LIGH");
	LineRelease(lightning, { 100, 100 }, { 200, 100 });
	EXPECT_EQ(CountType(PT_LIGH), 0);

	// The same line as a drag places one particle, at its start and not along its length.
	lightning.DrawLine(*sim, brush, { 100, 100 }, { 200, 100 }, true);
	EXPECT_EQ(TypeAt(100, 100), PT_LIGH);
	EXPECT_EQ(TypeAt(200, 100), PT_NONE);
	EXPECT_EQ(CountType(PT_LIGH), 1);
}

TEST_F(ToolDrawingTest, ReleasedFanLineOnAFanSetsItsVelocity)
{
	Tool &fan = ToolFor("DEFAULT_WL_FAN");
	// Walls are kept in cells of 4 pixels, so pixels 40 to 59 become cells 10 to 14 each way.
	fan.DrawRect(*sim, brush, { 40, 40 }, { 59, 59 });
	ASSERT_EQ(sim->wallMap[10][10], WL_FAN);
	// Strength is set by hand and the line drawn directly, because LineRelease would put it back
	// to 1.
	fan.strength = 10.0f;
	fan.DrawLine(*sim, brush, { 44, 44 }, { 64, 54 }, false);

	// Line length times 0.005 times strength: 20 across gives 1.0 and 10 down gives 0.5. The
	// factors are floats throughout, as the comparison below is exact.
	float vx = float(20) * 0.005f * 10.0f;
	float vy = float(10) * 0.005f * 10.0f;
	for (int by = 10; by <= 14; by++)
	{
		for (int bx = 10; bx <= 14; bx++)
		{
			// The line starts in cell (11, 11) only, yet every cell of the connected block must
			// take the velocity and remain a fan.
			EXPECT_EQ(sim->wallMap[by][bx], WL_FAN);
			EXPECT_EQ(sim->fanVelocityX[by][bx], vx);
			EXPECT_EQ(sim->fanVelocityY[by][bx], vy);
		}
	}
	// The line ends in cell (16, 13), from 64 / 4 and 54 / 4, and cell (15, 11) touches the
	// block's right side. Both staying empty shows that setting a velocity draws no wall.
	EXPECT_EQ(sim->wallMap[13][16], WL_ERASE);
	EXPECT_EQ(sim->wallMap[11][15], WL_ERASE);
}

TEST_F(ToolDrawingTest, ReleasedFanLineElsewhereDrawsFan)
{
	Tool &fan = ToolFor("DEFAULT_WL_FAN");
	LineRelease(fan, { 100, 100 }, { 120, 100 });
	// The start is empty ground, so the line is drawn: 100 / 4 = 25 to 120 / 4 = 30.
	for (int bx = 25; bx <= 30; bx++)
	{
		EXPECT_EQ(sim->wallMap[25][bx], WL_FAN) << bx;
	}
}

TEST_F(ToolDrawingTest, DraggedFanLineOverAFanDrawsFan)
{
	Tool &fan = ToolFor("DEFAULT_WL_FAN");
	fan.DrawRect(*sim, brush, { 40, 40 }, { 43, 43 });
	// This line starts on a fan as well, but as a drag it must extend the wall to cell 15 and
	// leave the velocity at 0.
	fan.DrawLine(*sim, brush, { 40, 40 }, { 60, 40 }, true);
	EXPECT_EQ(sim->wallMap[10][15], WL_FAN);
	EXPECT_EQ(sim->fanVelocityX[10][10], 0.0f);
}

TEST_F(ToolDrawingTest, StreamWallFloodDoesNothing)
{
	ToolFor("DEFAULT_WL_STRM").DrawFill(*sim, brush, { 100, 100 });
	for (int by = 0; by < YCELLS; by++)
	{
		for (int bx = 0; bx < XCELLS; bx++)
		{
			// An assertion, so a flood that did happen is reported once and not for each cell.
			ASSERT_EQ(sim->wallMap[by][bx], WL_ERASE);
		}
	}
	// Plain wall from the same point does fill, so the empty map above is due to the stream wall
	// and not to the place.
	ToolFor("DEFAULT_WL_WALL").DrawFill(*sim, brush, { 100, 100 });
	EXPECT_EQ(sim->wallMap[25][25], WL_WALL);
}

TEST_F(ToolDrawingTest, DecorationToolsPaintTheModelsColour)
{
	model->SetDecoColour(RGBA(10, 20, 30, 255));
	// Decoration is stored in the particles, so there must be dust to paint. The colour stroke
	// stops one pixel short, and the dust at x = 62 shows what stays untouched.
	FreeStroke(ToolFor("DEFAULT_PT_DUST"), { { 60, 60 }, { 62, 60 } });
	FreeStroke(ToolFor("DEFAULT_DECOR_SET"), { { 60, 60 }, { 61, 60 } });
	// The map entry gives the particle's index through ID. The colour is held with alpha on top:
	// 255, 10, 20, 30 is 0xFF0A141E.
	EXPECT_EQ(sim->parts[ID(sim->pmap[60][60])].dcolour, 0xFF0A141Eu);
	EXPECT_EQ(sim->parts[ID(sim->pmap[60][61])].dcolour, 0xFF0A141Eu);
	EXPECT_EQ(sim->parts[ID(sim->pmap[60][62])].dcolour, 0u);
	ToolFor("DEFAULT_DECOR_CLR").DrawRect(*sim, brush, { 60, 60 }, { 62, 60 });
	EXPECT_EQ(sim->parts[ID(sim->pmap[60][60])].dcolour, 0u);
}

TEST_F(ToolDrawingTest, DecorationFillFollowsTheShownFrame)
{
	model->SetDecoColour(RGBA(0, 255, 0, 255));
	FreeStroke(ToolFor("DEFAULT_PT_DUST"), { { 200, 200 }, { 210, 200 } });
	for (int x = 200; x <= 205; x++)
	{
		// Only the first six of the eleven dust pixels look red in the frame. The fill spreads
		// over equal frame colour and not over the dust, so it must stop after x = 205.
		view.frame[200 * RendererFrame::Width + x] = 0x00FF0000;
	}
	ToolFor("DEFAULT_DECOR_SET").DrawFill(*sim, brush, { 202, 200 });
	EXPECT_EQ(sim->parts[ID(sim->pmap[200][200])].dcolour, 0xFF00FF00u);
	EXPECT_EQ(sim->parts[ID(sim->pmap[200][205])].dcolour, 0xFF00FF00u);
	EXPECT_EQ(sim->parts[ID(sim->pmap[200][206])].dcolour, 0u);
	// Outside the frame nothing is read.
	ToolFor("DEFAULT_DECOR_SET").DrawFill(*sim, brush, { 629, 10 });
}

TEST_F(ToolDrawingTest, SampleTakesTheElementIntoTheLeftSlot)
{
	// A known tool in the slot makes both results visible: sampling the empty pixel (81, 80) keeps
	// it, and sampling the gas replaces it.
	model->SetActiveTool(0, &ToolFor("DEFAULT_PT_WATR"));
	FreeStroke(ToolFor("DEFAULT_PT_GAS"), { { 80, 80 } });
	Tool &sample = ToolFor("DEFAULT_UI_SAMPLE");
	sample.Draw(*sim, brush, { 81, 80 });
	EXPECT_EQ(model->GetActiveTool(0)->identifier, "DEFAULT_PT_WATR");
	sample.Draw(*sim, brush, { 80, 80 });
	EXPECT_EQ(model->GetActiveTool(0)->identifier, "DEFAULT_PT_GAS");
}

TEST_F(ToolDrawingTest, SampleOfLifeTakesItsRule)
{
	int i = sim->CreateParticle(-1, 90, 90, PT_LIFE, -1);
	ASSERT_GE(i, 0);
	// For this element ctype selects the rule, here entry 3 of the built-in list, whose name
	// completes the identifier expected below. The index is checked first because a failed
	// creation returns a negative one.
	sim->parts[i].ctype = 3;
	ToolFor("DEFAULT_UI_SAMPLE").Draw(*sim, brush, { 90, 90 });
	EXPECT_EQ(model->GetActiveTool(0)->identifier, "DEFAULT_PT_LIFE_" + StringToUtf8(builtinGol[3].name));
}

TEST_F(ToolDrawingTest, SampleInTheDecorationMenuTakesTheFrameColour)
{
	model->SetActiveMenu(SC_DECO);
	// The mouse is right of the frame, and the colour must come from column 611 of its row. The
	// point given to Draw, (0, 0), plays no part in this menu.
	view.mouse = { 700, 40 };
	view.frame[40 * RendererFrame::Width + 611] = 0x00123456;
	ToolFor("DEFAULT_UI_SAMPLE").Draw(*sim, brush, { 0, 0 });
	// The frame pixel has a top byte of 0, but the colour taken from it is opaque.
	EXPECT_EQ(model->GetDecoColour(), RGBA(0x12, 0x34, 0x56, 255));
}

TEST(AdjustCoordsForZoom, MapsPointsOnTheZoomWindow)
{
	Graphics graphics;
	graphics.zoomEnabled = true;
	graphics.zoomWindowPosition = { 400, 100 };
	graphics.zoomScopePosition = { 10, 20 };
	// Each scope pixel is shown 8 wide: (408 - 400) / 8 = 1 and (116 - 100) / 8 = 2, added to the
	// scope's corner (10, 20).
	EXPECT_EQ(AdjustCoordsForZoom(graphics, { 408, 116 }), Vec2<int>(11, 22));
	// The last pixel of the window: 255 / 8 = 31 in whole numbers, giving 41 and 51. One further,
	// at 256, is already outside and comes back unchanged, as does 399 on the left.
	EXPECT_EQ(AdjustCoordsForZoom(graphics, { 400 + 255, 100 + 255 }), Vec2<int>(41, 51));
	EXPECT_EQ(AdjustCoordsForZoom(graphics, { 400 + 256, 100 }), Vec2<int>(656, 100));
	EXPECT_EQ(AdjustCoordsForZoom(graphics, { 399, 150 }), Vec2<int>(399, 150));
	graphics.zoomEnabled = false;
	EXPECT_EQ(AdjustCoordsForZoom(graphics, { 408, 116 }), Vec2<int>(408, 116));
}
