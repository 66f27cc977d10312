// The game view's pointer input as a user gives it: the draw modes, strokes, selections,
// placing, the zoom window and dropped files.
#include "GameInputSupport.h"
#include "client/save/SaveFile.h"
#include "screens/game/DrawGeometry.h"
#include <filesystem>

using namespace game_test;

namespace
{
	using GameViewInputTest = GameInputTest;

	// One combination of last tool and modifiers, with the draw mode and strength it must give.
	struct ModeCase
	{
		const char *lastTool;
		bool shift;
		bool ctrl;
		GameView::DrawMode mode;
		float strength;
	};

	TEST_F(GameViewInputTest, ModifiersChooseTheDrawModeAndTheStrength)
	{
		StartPaused();
		using Mode = GameView::DrawMode;
		// The strength follows the modifiers alone: Shift gives 10, even together with Ctrl, and
		// Ctrl by itself gives 0.1. The mode also depends on the tool: with both held, dust floods
		// while the heat tool draws freely, and the sample tool stays with free strokes
		// throughout.
		const ModeCase cases[] = {
			{ "DEFAULT_PT_DUST", false, false, Mode::free, 1.0f },
			{ "DEFAULT_PT_DUST", true, false, Mode::line, 10.0f },
			{ "DEFAULT_PT_DUST", false, true, Mode::rectangle, 0.1f },
			{ "DEFAULT_PT_DUST", true, true, Mode::flood, 10.0f },
			{ "DEFAULT_TOOL_HEAT", true, true, Mode::free, 10.0f },
			{ "DEFAULT_TOOL_HEAT", true, false, Mode::line, 10.0f },
			{ "DEFAULT_UI_SAMPLE", true, false, Mode::free, 10.0f },
			{ "DEFAULT_UI_SAMPLE", false, true, Mode::free, 0.1f },
			{ "DEFAULT_UI_SAMPLE", true, true, Mode::free, 10.0f },
		};
		for (auto &c : cases)
		{
			// The last tool is in place before the modifiers go down, because the mode they choose
			// depends on it.
			Model().SetLastTool(Model().FindToolByIdentifier(c.lastTool));
			HoldModifiers(c.shift, c.ctrl);
			EXPECT_EQ(View().drawMode, c.mode) << c.lastTool << " " << c.shift << c.ctrl;
			EXPECT_FLOAT_EQ(Model().GetToolStrength(), c.strength) << c.lastTool << " " << c.shift << c.ctrl;
			// Letting go must bring back free drawing at strength 1. It also gives the next case a
			// known start.
			ReleaseModifiers();
			EXPECT_EQ(View().drawMode, Mode::free);
			EXPECT_FLOAT_EQ(Model().GetToolStrength(), 1.0f);
		}
	}

	TEST_F(GameViewInputTest, APressOutsideTheWorldNeitherDrawsNorPushesAnUndoStep)
	{
		StartPaused();
		// A radius of zero makes the brush a single cell, so the test can name exact cells and
		// count particles.
		Model().GetBrush().SetRadius({ 0, 0 });
		// One point below the world, one to its right and one with a negative x.
		for (Vec2<int> outside : { Vec2<int>(100, 404), Vec2<int>(612, 300), Vec2<int>(-3, 100) })
		{
			Down(outside.x, outside.y);
			Up(outside.x, outside.y);
		}
		EXPECT_EQ(Model().GetHistory().size(), 0u);
		EXPECT_EQ(Sim().partCount, 0);
		// The same click inside the world is the counterpart: the undo step and the particle are
		// both there before the release.
		Down(100, 100);
		EXPECT_EQ(Model().GetHistory().size(), 1u);
		EXPECT_EQ(TypeAt(100, 100), PT_DUST);
		Up(100, 100);
	}

	TEST_F(GameViewInputTest, FreeStrokesLinesRectanglesAndFloods)
	{
		StartPaused();
		Model().GetBrush().SetRadius({ 0, 0 });
		// The pointer reports just three points, yet the 51 cells from 100 to 150 must be filled,
		// so the stroke has to join the points it is given.
		Drag({ { 100, 100 }, { 120, 100 }, { 150, 100 } });
		for (int x = 100; x <= 150; x++)
		{
			EXPECT_EQ(TypeAt(x, 100), PT_DUST) << x;
		}
		// A line draws only when released, from the press to the release.
		HoldModifiers(true, false);
		Down(100, 200);
		Move(150, 200);
		// A frame passes with the button down, which would already have drawn if the line behaved
		// like a free stroke.
		Frame();
		EXPECT_EQ(TypeAt(125, 200), 0) << "a line draws on release";
		// The release is 20 cells below the last move, which proves that the line ends at the
		// release itself.
		Up(150, 220);
		ReleaseModifiers();
		EXPECT_EQ(TypeAt(100, 200), PT_DUST);
		EXPECT_EQ(TypeAt(150, 220), PT_DUST);
		// A rectangle fills its corners and all between.
		int before = Sim().partCount;
		HoldModifiers(false, true);
		Drag({ { 300, 300 }, { 309, 304 } });
		ReleaseModifiers();
		// Both corners count: 300 to 309 is ten columns and 300 to 304 is five rows, so 50
		// particles.
		EXPECT_EQ(Sim().partCount - before, 50);
		// A flood fills the closed box of walls it starts in.
		for (int i = 0; i < 10; i++)
		{
			// Walls are blocks of 4 by 4 cells. Rows 20 and 29 and columns 100 and 109 close a box
			// with 8 by 8 free blocks inside, covering cells 404 to 435 across and 84 to 115 down.
			Sim().wallMap[20][100 + i] = Sim().wallMap[29][100 + i] = Sim().wallMap[20 + i][100] = Sim().wallMap[20 + i][109] = 1;
		}
		// Counted again, since the rectangle has raised the number in the meantime.
		before = Sim().partCount;
		HoldModifiers(true, true);
		Down(420, 100);
		Up(420, 100);
		ReleaseModifiers();
		EXPECT_EQ(TypeAt(420, 100), PT_DUST);
		// The 64 free blocks hold 1024 cells. A larger number would mean that the flood got
		// through the walls.
		EXPECT_EQ(Sim().partCount - before, 8 * 4 * 8 * 4);
	}

	TEST_F(GameViewInputTest, AltSnapsLinesAndSquaresRectangles)
	{
		StartPaused();
		Model().GetBrush().SetRadius({ 0, 0 });
		HoldModifiers(true, false, true);
		Drag({ { 10, 10 }, { 30, 14 } });
		// The drag is 20 across and 4 down, which snaps to a level line ending at (30, 10) instead
		// of (30, 14).
		EXPECT_EQ(TypeAt(30, 10), PT_DUST);
		EXPECT_EQ(TypeAt(30, 14), 0);
		ReleaseModifiers();
		HoldModifiers(false, true, true);
		Drag({ { 100, 100 }, { 110, 104 } });
		ReleaseModifiers();
		// (10, 4) squares to (7, 7).
		EXPECT_EQ(TypeAt(107, 107), PT_DUST);
		// This cell lies inside the rectangle as it was dragged, 11 by 5 cells, but outside the
		// squared one, which stops at 107 both ways.
		EXPECT_EQ(TypeAt(108, 104), 0);
	}

	TEST_F(GameViewInputTest, AltAloneMakesAnyButtonTheMiddleButton)
	{
		StartPaused();
		// Water goes into slot 2, the one the middle button draws with, while the left slot keeps
		// dust.
		LeftTool("DEFAULT_PT_WATR", 2);
		Model().GetBrush().SetRadius({ 0, 0 });
		HoldModifiers(false, false, true);
		Drag({ { 50, 50 } });
		EXPECT_EQ(TypeAt(50, 50), PT_WATR);
		// With Shift added, Alt is no longer alone, so the press draws with the left slot again
		// and leaves dust.
		HoldModifiers(true, false, true);
		Drag({ { 60, 60 } });
		ReleaseModifiers();
		EXPECT_EQ(TypeAt(60, 60), PT_DUST);
	}

	TEST_F(GameViewInputTest, LinesAndRectanglesDrawAtStrengthOneAndAHeldButtonKeepsDrawing)
	{
		StartPaused();
		LeftTool("DEFAULT_TOOL_HEAT");
		// Kept so that the strength the tool was last drawn with can be compared with the strength
		// the model reports.
		Tool *heat = Model().GetActiveTool(0);
		Model().GetBrush().SetRadius({ 0, 0 });
		Sim().CreateParticle(-1, 200, 200, PT_METL, -1);
		// pmap gives the entry for the cell and ID takes the particle's index from it. The
		// reference is read again after later frames, so the particle must stay alive in that
		// slot.
		auto &metal = Sim().parts[ID(Sim().pmap[200][200])];
		HoldModifiers(true, false);
		Drag({ { 190, 200 }, { 210, 200 } });
		// Shift sets the strength to 10 and also chooses the line. The line must still be applied
		// at 1, while the model goes on reporting 10.
		EXPECT_FLOAT_EQ(heat->strength, 1.0f);
		EXPECT_FLOAT_EQ(Model().GetToolStrength(), 10.0f);
		ReleaseModifiers();
		Down(200, 200);
		// Read after the press has already heated the metal. The pointer does not move afterwards,
		// so further heat can come only from the frames.
		float first = metal.temp;
		Frame();
		float second = metal.temp;
		Frame();
		EXPECT_GT(second, first);
		EXPECT_GT(metal.temp, second);
		Up(200, 200);
	}

	TEST_F(GameViewInputTest, AFreeStrokeEndsAtTheZoomWindowsEdgeALineDoesNot)
	{
		StartPaused();
		Move(100, 300);
		View().DoKeyPress(0, ui::ScanZ, false, false, false, false);
		Frame();
		EXPECT_TRUE(engine.graphics->zoomEnabled);
		// The click that fixes the window draws nothing.
		Drag({ { 100, 300 } });
		// Drops the events of the fixing click, so that the mouse-up reasons checked below belong
		// to the next stroke.
		host.events.clear();
		View().DoKeyRelease(0, ui::ScanZ, false, false, false, false);
		// The click has fixed the window in place, so releasing Z leaves it on the screen.
		EXPECT_TRUE(View().zoomFixed);
		EXPECT_TRUE(engine.graphics->zoomEnabled);
		EXPECT_EQ(Model().GetHistory().size(), 0u);
		auto window = engine.graphics->zoomWindowPosition;
		// A scope of 32 cells at factor 8 is 256 pixels wide. With the pointer at x 100, the
		// window sits against the right edge.
		ASSERT_EQ(window, Vec2<int>(XRES - 32 * 8, 0));
		Down(window.x - 20, 100);
		// The move from 20 pixels outside the window to 20 inside crosses its edge. That ends the
		// stroke, and scripts hear of it as a mouse-up with reason 2, before the button is really
		// released.
		Move(window.x + 20, 100);
		EXPECT_FALSE(View().mouseHeld);
		EXPECT_EQ(host.MouseUpReasons(), std::vector<int>{ 2 });
		Up(window.x + 20, 100);
		HoldModifiers(true, false);
		Down(window.x - 20, 120);
		Move(window.x + 20, 120);
		// A line draws on release, so crossing the edge must not let go of the button.
		EXPECT_TRUE(View().mouseHeld);
		Up(window.x + 20, 120);
		ReleaseModifiers();
		// Z while following hides it again on release; with Alt held it keeps following.
		View().DoKeyPress(0, ui::ScanZ, false, false, false, false);
		// The last argument is Alt. It keeps the window after the release although no click has
		// fixed it.
		View().DoKeyRelease(0, ui::ScanZ, false, false, false, true);
		EXPECT_TRUE(engine.graphics->zoomEnabled);
		View().DoKeyPress(0, ui::ScanZ, false, false, false, false);
		View().DoKeyRelease(0, ui::ScanZ, false, false, false, false);
		EXPECT_FALSE(engine.graphics->zoomEnabled);
	}

	TEST_F(GameViewInputTest, ZoomSizeFromTheWheelWhileFollowing)
	{
		StartPaused();
		View().DoKeyPress(0, ui::ScanZ, false, false, false, false);
		View().DoMouseWheel(100, 100, 1);
		// One step of the wheel widens the scope from 32 to 33 cells. At factor 8 that would need
		// 264 pixels; at 7 it takes 231.
		EXPECT_EQ(engine.graphics->zoomScopeSize, 33);
		EXPECT_EQ(engine.graphics->zoomFactor, 7);
		// Read after the wheel step that went to the zoom, to compare with the step that follows
		// once Z is up and the wheel sizes the brush.
		auto radius = Model().GetBrush().GetRadius();
		View().DoKeyRelease(0, ui::ScanZ, false, false, false, false);
		View().DoMouseWheel(100, 100, 2);
		EXPECT_EQ(Model().GetBrush().GetRadius(), radius + Vec2<int>(2, 2));
	}

	TEST_F(GameViewInputTest, CopyThenPasteWhereThePointerIsAndOnTheBottomRowNothing)
	{
		StartPaused();
		Model().GetBrush().SetRadius({ 0, 0 });
		Sim().CreateParticle(-1, 100, 100, PT_DUST, -1);
		Key(ui::ScanC, 'c', false, true);
		EXPECT_EQ(View().selectMode, GameView::SelectMode::copy);
		// A right release cancels.
		Drag({ { 100, 100 }, { 107, 103 } }, ui::MouseButtonRight);
		EXPECT_EQ(View().selectMode, GameView::SelectMode::none);
		EXPECT_EQ(clipboard.pushes, 0);
		Key(ui::ScanC, 'c', false, true);
		// Dragged from the lower right to the upper left, so the corners have to be put in order.
		// The 8 by 4 cells make 2 by 1 blocks.
		Drag({ { 107, 103 }, { 100, 100 } });
		ASSERT_TRUE(clipboard.held);
		EXPECT_EQ(clipboard.held->blockSize, Vec2<int>(2, 1));
		EXPECT_EQ(clipboard.held->authors["type"].asString(), "clipboard");
		EXPECT_TRUE(clipboard.held->paused);
		// Pasting on the command row ends placing and pastes nothing.
		Move(300, 200);
		Key(ui::ScanV, 'v', false, true);
		EXPECT_EQ(View().selectMode, GameView::SelectMode::placeSave);
		// A y of 410 is below the world. Placing ends there, but the save stays in the model, as
		// the checks below show.
		Drag({ { 300, 410 } });
		EXPECT_EQ(View().selectMode, GameView::SelectMode::none);
		EXPECT_EQ(Sim().partCount, 1);
		EXPECT_NE(Model().GetPlaceSave(), nullptr);
		Key(ui::ScanV, 'v', false, true);
		Drag({ { 300, 200 } });
		// A paste that succeeds takes the save out of the model, unlike the failed one before.
		EXPECT_EQ(Model().GetPlaceSave(), nullptr);
		EXPECT_EQ(Sim().partCount, 2);
		// The dust was in the top left cell of the copied area, so it must land on the first cell
		// of the block; multiplying by 4 turns blocks into cells.
		auto block = PlaceSaveBlock({ 300, 200 }, { 8, 4 }, { 0, 0 });
		EXPECT_EQ(TypeAt(block.x * 4, block.y * 4), PT_DUST);
		// One read of the clipboard for each Ctrl+V, the failed paste included.
		EXPECT_EQ(clipboard.pulls, 2);
	}

	TEST_F(GameViewInputTest, APasteTurnedAndNudgedLandsWhereTheTransformPutsIt)
	{
		StartPaused();
		Sim().CreateParticle(-1, 100, 100, PT_DUST, -1);
		Key(ui::ScanC, 'c', false, true);
		Drag({ { 100, 100 }, { 107, 103 } });
		Move(300, 200);
		Key(ui::ScanV, 'v', false, true);
		// A quarter turn makes the 8 by 4 cells 4 by 8 with the dust at (0, 7); a nudge of
		// one cell right moves it to (1, 7) in a save grown to 8 by 8.
		Key(ui::ScanR, 'r');
		Key(0, ui::KeyRight);
		// The nudge is counted in single cells, not blocks.
		EXPECT_EQ(View().placeSaveOffset, Vec2<int>(1, 0));
		EXPECT_EQ(View().placeSaveTransform, (Mat2<int>{ 0, 1, -1, 0 }));
		Drag({ { 300, 200 } });
		// The copied dust and its pasted twin. Block (75, 49) starts at cell (300, 196), and the
		// offset (1, 7) leads to (301, 203).
		EXPECT_EQ(Sim().partCount, 2);
		// Centred on (300, 200): blocks (75, 49).
		EXPECT_EQ(TypeAt(301, 203), PT_DUST);
	}

	TEST_F(GameViewInputTest, CutClearsTheAreaWithBothCornersAndCanBeUndone)
	{
		StartPaused();
		// Eleven particles from 50 to 60. The cut takes 51 to 59, so one is left at either end to
		// show that it went no further.
		for (int x = 50; x <= 60; x++)
		{
			Sim().CreateParticle(-1, x, 50, PT_DUST, -1);
		}
		// Taken before the cut, so that the undo is held to the entire hashed state and not just
		// to the number of particles.
		auto before = WorldHash();
		Key(ui::ScanX, 'x', false, true);
		Drag({ { 51, 50 }, { 59, 50 } });
		EXPECT_EQ(Sim().partCount, 2);
		EXPECT_EQ(TypeAt(50, 50), PT_DUST);
		EXPECT_EQ(TypeAt(60, 50), PT_DUST);
		ASSERT_TRUE(clipboard.held);
		Key(ui::ScanZ, 'z', false, true);
		EXPECT_EQ(WorldHash(), before);
	}

	TEST_F(GameViewInputTest, DroppedFiles)
	{
		StartPaused();
		// Drops a file and returns the texts of the dialogue it brings up, or an empty list if the
		// game view stays in front. The texts are read first because the dialogue is gone once it
		// is closed, and closing it lets the next drop reach the view.
		auto texts = [this](const ByteString &path) {
			View().DoFileDrop(path);
			auto shown = DialogueTexts();
			if (engine.activeWindow != &View())
			{
				// Dismissed like the user would: the dialogue closes and deletes itself.
				engine.activeWindow->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
			}
			return shown;
		};
		// Upper case does not count as the extension, and neither does a name that is just "cps"
		// without a dot. A missing file with a proper extension, further down, is passed over
		// silently.
		EXPECT_EQ(texts("world.CPS"), (std::vector<String>{ "Error loading save", "Dropped file is not a VLX save file (.cps or .stm format)" }));
		EXPECT_EQ(texts("cps"), (std::vector<String>{ "Error loading save", "Dropped file is not a VLX save file (.cps or .stm format)" }));
		EXPECT_TRUE(texts("missing.cps").empty());
		PutFile(directory / "bad.stm", "not a save");
		auto bad = texts(directory / "bad.stm");
		ASSERT_EQ(bad.size(), 2u);
		EXPECT_EQ(bad[0], String("Error loading stamp"));
		// The fixed part is 35 characters long. What follows is the loader's reason, which must
		// not be empty but is not pinned to a wording.
		EXPECT_EQ(bad[1].substr(0, 35), String("Dropped stamp could not be loaded: "));
		EXPECT_GT(bad[1].size(), 35u);
		PutFile(directory / "bad.cps", "not a save");
		auto badSave = texts(directory / "bad.cps");
		ASSERT_EQ(badSave.size(), 2u);
		EXPECT_EQ(badSave[1].substr(0, 39), String("Dropped save file could not be loaded: "));
		// A stamp from anywhere starts placing; a save replaces the world.
		GameSave save(Vec2<int>(2, 2));
		// A single wall marks this save, so that it can be recognised in the world after loading.
		// The same bytes go into both files below, and the extension alone decides between placing
		// and replacing.
		save.wallMap(1, 1) = 1;
		auto bytes = save.Serialise().second;
		PutFile(directory / "good.stm", std::string(bytes.begin(), bytes.end()));
		EXPECT_TRUE(texts(directory / "good.stm").empty());
		EXPECT_EQ(View().selectMode, GameView::SelectMode::placeSave);
		PutFile(directory / "good.cps", std::string(bytes.begin(), bytes.end()));
		EXPECT_TRUE(texts(directory / "good.cps").empty());
		ASSERT_NE(Model().GetSaveFile(), nullptr);
		EXPECT_EQ(Sim().wallMap[1][1], 1);
	}

	TEST_F(GameViewInputTest, StampsAreSavedFromASelection)
	{
		StartPaused();
		// The stamp store, without the start-up requests: there is no request manager here.
		client->SetAutoStartupRequest(false);
		client->Initialize();
		Sim().CreateParticle(-1, 20, 20, PT_DUST, -1);
		Key(ui::ScanS, 's');
		EXPECT_EQ(View().selectMode, GameView::SelectMode::stamp);
		// The area is 12 by 8 cells with both corners counted, which gives a stamp of 3 by 2
		// blocks.
		Drag({ { 16, 16 }, { 27, 23 } });
		auto stamps = client->GetStamps();
		ASSERT_EQ(stamps.size(), 1u);
		auto file = client->GetStamp(stamps[0]);
		ASSERT_TRUE(file && file->GetGameSave());
		EXPECT_EQ(file->GetGameSave()->blockSize, Vec2<int>(3, 2));
		EXPECT_TRUE(std::filesystem::exists(static_cast<const std::string &>(directory / "stamps/stamps.json")));
		// L places the newest stamp under the pointer.
		Move(200, 200);
		Key(ui::ScanL, 'l');
		EXPECT_EQ(View().selectMode, GameView::SelectMode::placeSave);
		Drag({ { 200, 200 } });
		// The particle the stamp was made from and the one it put down.
		EXPECT_EQ(Sim().partCount, 2);
	}

	TEST_F(GameViewInputTest, AStampThatCannotBeWrittenSaysSo)
	{
		StartPaused();
		// A plain file takes the name of the stamp folder, so nothing can be stored beneath it and
		// the write fails.
		PutFile(directory / "stamps", "a plain file");
		Key(ui::ScanS, 's');
		Drag({ { 16, 16 }, { 27, 23 } });
		EXPECT_EQ(DialogueTexts(), (std::vector<String>{ "Could not create stamp", "Error serializing save file" }));
		// A failed write must leave no entry behind in the list.
		EXPECT_TRUE(client->GetStamps().empty());
	}

	TEST_F(GameViewInputTest, ScriptsSeeInputFirstAndMayConsumeIt)
	{
		StartPaused();
		// Events are told apart by their place in the variant, so the host consumes mouse presses
		// and lets other kinds through.
		host.consume = ScriptEvent(MouseDownEvent{}).index();
		Drag({ { 100, 100 } });
		EXPECT_EQ(Sim().partCount, 0);
		host.consume.reset();
		Drag({ { 100, 100 } });
		EXPECT_GT(Sim().partCount, 0);
		// Losing the focus ends the stroke and tells scripts.
		Down(200, 200);
		// Cleared after the press, so that what remains comes from the loss of focus.
		host.events.clear();
		View().DoBlur();
		EXPECT_FALSE(View().mouseHeld);
		// Order matters here: scripts first hear the mouse-up, with reason 1, and then the blur.
		ASSERT_EQ(host.events.size(), 2u);
		EXPECT_EQ(host.MouseUpReasons(), std::vector<int>{ 1 });
		EXPECT_TRUE(std::holds_alternative<BlurEvent>(host.events[1]));
	}
}
