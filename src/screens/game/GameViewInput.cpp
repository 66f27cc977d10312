// The game view's pointer input: strokes in the four draw modes, selections, placing a
// save, the zoom window, the per-frame continuation of a held stroke, focus loss and
// dropped files.
#include "screens/game/GameView.h"
#include "client/Client.h"
#include "client/save/GameSave.h"
#include "client/save/SaveFile.h"
#include "graphics/Graphics.h"
#include "graphics/VideoBuffer.h"
#include "interface/Engine.h"
#include "interface/ErrorMessage.h"
#include "interface/Keys.h"
#include "screens/game/DrawGeometry.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include "simulation/Simulation.h"
#include "simulation/tools/Tool.h"

namespace
{
	bool StartsWith(const ByteString &text, const char *prefix)
	{
		// Searching backwards from position 0 can match only at the very start, so a prefix found
		// later in the text does not count and the rest of the text is not scanned.
		return text.rfind(prefix, 0) == 0;
	}

	bool InsideWorld(int x, int y)
	{
		// The right and bottom limits are exclusive: XRES - 1 is the last column inside, XRES is
		// already outside.
		return x >= 0 && y >= 0 && x < XRES && y < YRES;
	}
}

// Returns true when the view may carry on with its own handling. Without a controller or script
// host there is nobody to refuse, so events raised while the view is not yet wired up pass as
// well.
bool GameView::RaiseScriptEvent(const ScriptEvent &event)
{
	return !controller || !controller->scriptHost || controller->scriptHost->HandleEvent(event);
}

Vec2<int> GameView::Mapped(Vec2<int> point)
{
	// The clamp comes first, so a pointer dragged off the world acts on the nearest edge pixel;
	// only then is a point in the zoom window turned into the world pixel it magnifies.
	return AdjustCoordsForZoom(ClampToWorld(point));
}

Vec2<int> GameView::LineStart() const
{
	return Mapped(drawStart);
}

// Takes the modifiers as arguments because the key handlers ask for the mode of a state they are
// just entering or leaving. The sampling tool draws freely whatever is held.
GameView::DrawMode GameView::ModeFor(bool shift, bool ctrl) const
{
	Tool *last = model ? model->GetLastTool() : nullptr;
	if (last && last->identifier == "DEFAULT_UI_SAMPLE")
	{
		return DrawMode::free;
	}
	// The pair is tested before the single modifiers, since either of those tests would also
	// accept it. Tools with noFloodFill set fall back to free drawing here.
	if (shift && ctrl)
	{
		return noFloodFill ? DrawMode::free : DrawMode::flood;
	}
	if (shift)
	{
		return DrawMode::line;
	}
	if (ctrl)
	{
		return DrawMode::rectangle;
	}
	return DrawMode::free;
}

void GameView::RecomputeDrawMode()
{
	drawMode = ModeFor(shiftHeld, ctrlHeld);
}

void GameView::BeginSelection(SelectMode mode, const String &instruction)
{
	selectMode = mode;
	// An x of -1 means that no corner has been chosen; OnMouseDown sets the first corner only
	// while it reads -1.
	selectPointA = { -1, -1 };
	selectPointB = { -1, -1 };
	// A button still held from a stroke must not count as the selection's drag, or its release
	// would finish the selection.
	mouseHeld = false;
	bottomTipText = String(1, char32_t(15)) + String(1, char32_t(239)) + String(1, char32_t(239)) + String(1, char32_t(16)) + instruction;
	bottomTipFade.Restart(120);
	bottomTipFade.SetTarget(120);
}

void GameView::EndSelection()
{
	selectMode = SelectMode::none;
	selectPointA = { -1, -1 };
	selectPointB = { -1, -1 };
}

void GameView::BeginStampSelection()
{
	BeginSelection(SelectMode::stamp, "Click-and-drag to specify an area to create a stamp (right click = cancel)");
}

void GameView::NotifyPlaceSaveChanged(GameModel *)
{
	// A new save starts unturned and unshifted, so nothing carries over from the one placed
	// before.
	placeSaveTransform = Mat2<int>::Identity();
	placeSaveOffset = { 0, 0 };
	ApplyPlaceSaveTransform();
}

void GameView::ApplyPlaceSaveTransform()
{
	// Only the part of the offset within one cell goes into the transform, and PositiveMod keeps
	// it from 0 to CELL - 1 for negative offsets too: with a CELL of 4, an offset of -1 gives 3.
	// PlaceSavePosition uses the full offset.
	model->TransformPlaceSave(placeSaveTransform, Vec2<int>(PositiveMod(placeSaveOffset.x, CELL), PositiveMod(placeSaveOffset.y, CELL)));
}

void GameView::NotifyTransformedPlaceSaveChanged(GameModel *sender, std::unique_ptr<VideoBuffer> preview)
{
	placeSavePreview = std::move(preview);
	if (sender->GetTransformedPlaceSave() && placeSavePreview)
	{
		// The save appears under the pointer at once instead of waiting for the next mouse move.
		selectPointB = mouseWorld;
		selectMode = SelectMode::placeSave;
	}
	else
	{
		// Without both a transformed save and its picture there is nothing to place, so the
		// selection mode is dropped, whichever it was.
		selectMode = SelectMode::none;
	}
}

Vec2<int> GameView::PlaceSavePosition() const
{
	// Without a preview the size counts as zero, so the position can still be computed.
	Vec2<int> size = placeSavePreview ? Vec2<int>(placeSavePreview->Size().x, placeSavePreview->Size().y) : Vec2<int>(0, 0);
	return PlaceSaveBlock(selectPointB, size, placeSaveOffset);
}

void GameView::DoMouseMove(int x, int y, int dx, int dy)
{
	// The script host sees the event first; when it refuses, the window and its components never
	// get it. The other Do handlers follow the same pattern.
	if (RaiseScriptEvent(MouseMoveEvent{ x, y, dx, dy }))
	{
		ui::Window::DoMouseMove(x, y, dx, dy);
	}
}

void GameView::DoMouseDown(int x, int y, unsigned button)
{
	// A click shortens a long intro to its last 50 steps, even if a script then takes the event;
	// an intro already below that is left to run out.
	if (introFade.GetValue() > 50)
	{
		introFade.Restart(50);
	}
	if (!RaiseScriptEvent(MouseDownEvent{ x, y, button }))
	{
		return;
	}
	// Signs react only inside the world and only while no selection or zoom placement is waiting
	// for the click.
	if (x < XRES && y < YRES && selectMode == SelectMode::none && (!zoomEnabled || zoomFixed))
	{
		Tool *left = model->GetActiveTool(0);
		// With the sign tool on the left button, a left click on a sign must reach the tool, so
		// the link check is skipped.
		bool signTool = button == ui::MouseButtonLeft && left && left->identifier == "DEFAULT_UI_SIGN";
		if (!signTool)
		{
			auto point = AdjustCoordsForZoom(Vec2<int>(x, y));
			int sign = controller->GetSignAt(point.x, point.y);
			// Stored even when it is -1, so that a press beside the signs replaces the index of an
			// earlier press.
			controller->pressedSignIndex = sign;
			// A press on a sign with a link ends here and starts no stroke; a sign of plain text,
			// kind 0, lets the press through to the tool.
			if (sign != -1 && model->GetSimulation().signs[sign].SplitLink().second != 0)
			{
				return;
			}
		}
	}
	ui::Window::DoMouseDown(x, y, button);
}

void GameView::DoMouseUp(int x, int y, unsigned button)
{
	// The last argument 0 marks a real release. A stroke cut off at the zoom window's border is
	// reported with 2, and one lost with the focus with 1.
	if (controller->MouseUp(x, y, button, 0))
	{
		ui::Window::DoMouseUp(x, y, button);
	}
}

void GameView::DoMouseWheel(int x, int y, int d)
{
	if (RaiseScriptEvent(MouseWheelEvent{ x, y, d }))
	{
		ui::Window::DoMouseWheel(x, y, d);
	}
}

void GameView::DoTextInput(const String &text)
{
	if (RaiseScriptEvent(TextInputEvent{ text }))
	{
		ui::Window::DoTextInput(text);
	}
}

void GameView::DoTextEditing(const String &text)
{
	if (RaiseScriptEvent(TextEditingEvent{ text }))
	{
		ui::Window::DoTextEditing(text);
	}
}

void GameView::OnMouseDown(int x, int y, unsigned button)
{
	mouseRaw = { x, y };
	// Alt on its own turns any button into the middle one, slot 2. Together with Shift or Ctrl it
	// leaves the button alone, because there it constrains the line or rectangle.
	if (altHeld && !shiftHeld && !ctrlHeld)
	{
		button = ui::MouseButtonMiddle;
	}
	// While the zoom window still follows the pointer, the press does nothing; its release in
	// OnMouseUp fixes the window.
	if (zoomEnabled && !zoomFixed)
	{
		return;
	}
	if (selectMode != SelectMode::none)
	{
		// Set for every button, so that a right click too reaches the held branch of OnMouseUp,
		// where any button but the left cancels.
		mouseHeld = true;
		if (button == ui::MouseButtonLeft && selectPointA.x == -1)
		{
			selectPointA = Mapped(mouseRaw);
			selectPointB = selectPointA;
		}
		return;
	}
	if (!InsideWorld(x, y))
	{
		return;
	}
	int slot;
	switch (button)
	{
	case ui::MouseButtonLeft:
		slot = 0;
		break;
	case ui::MouseButtonRight:
		slot = 1;
		break;
	case ui::MouseButtonMiddle:
		slot = 2;
		break;
	default:
		return;
	}
	Tool *tool = model->GetActiveTool(slot);
	// This must come before RecomputeDrawMode, because ModeFor looks at the last used tool.
	if (tool != model->GetLastTool())
	{
		model->SetLastTool(tool);
	}
	decorationToolInUse = tool && StartsWith(tool->identifier, "DEFAULT_DECOR_");
	toolSlot = slot;
	RecomputeDrawMode();
	mouseHeld = true;
	// The snapshot precedes the first change to the simulation, so an undo brings back the state
	// before the whole stroke.
	controller->HistorySnapshot();
	auto point = Mapped(mouseRaw);
	switch (drawMode)
	{
	case DrawMode::line:
	case DrawMode::rectangle:
		// Lines and rectangles only remember their start here; they are drawn on release.
		drawStart = point;
		break;
	case DrawMode::free:
		// Both points start out equal, so a click without movement draws one dot and the next move
		// continues from it.
		strokePoint = point;
		strokePrevious = point;
		controller->DrawStroke(slot, point, point, false);
		break;
	case DrawMode::flood:
		controller->DrawFill(slot, point);
		break;
	}
}

void GameView::OnMouseMove(int x, int y, int, int)
{
	auto clamped = ClampToWorld({ x, y });
	auto &g = *ui::Engine::Ref().graphics;
	// The side of the magnified window in screen pixels: a scope of 32 pixels at factor 8 covers
	// 256.
	int span = g.zoomScopeSize * g.zoomFactor;
	auto window = g.zoomWindowPosition;
	bool inZoom = zoomEnabled && clamped.x >= window.x && clamped.y >= window.y && clamped.x < window.x + span && clamped.y < window.y + span;
	mouseWorld = AdjustCoordsForZoom(clamped);
	mouseRaw = { x, y };
	if (selectMode != SelectMode::none)
	{
		if (selectMode == SelectMode::placeSave)
		{
			// While a save is being placed, both points follow the pointer, so no drag is needed
			// and the release finds them set.
			selectPointA = mouseWorld;
		}
		if (selectPointA.x != -1)
		{
			selectPointB = mouseWorld;
		}
	}
	else if (mouseHeld)
	{
		bool freeOrFlood = drawMode == DrawMode::free || drawMode == DrawMode::flood;
		// A stroke goes on only while the pointer stays on one side of the zoom window's border.
		// Across it, neighbouring screen points map to distant world points and would be joined by
		// a long line.
		if (inZoom == mouseInZoomWindow)
		{
			if (drawMode == DrawMode::free)
			{
				strokePoint = mouseWorld;
				controller->DrawStroke(toolSlot, strokePrevious, strokePoint, true);
				strokePrevious = strokePoint;
				// Tells OnTick that this frame has been drawn already, so that it does not draw
				// the stroke a second time.
				strokeMoved = true;
			}
			else if (drawMode == DrawMode::flood)
			{
				controller->DrawFill(toolSlot, mouseWorld);
				strokeMoved = true;
			}
		}
		else if (freeOrFlood)
		{
			// Crossing the border ends a free or flood stroke and scripts are told of a release.
			// Lines and rectangles go on, since only their end points matter.
			mouseHeld = false;
			drawMode = DrawMode::free;
			RaiseScriptEvent(MouseUpEvent{ x, y, 0, 2 });
		}
	}
	mouseInZoomWindow = inZoom;
	// Hovering over a menu button only leaves its number here. It is cleared before the call, so
	// one hover switches the menu once.
	if (pendingMenu != -1)
	{
		int menu = pendingMenu;
		pendingMenu = -1;
		controller->SetActiveMenu(menu);
	}
	// The tool row scrolls with the pointer's x, so it is laid out again after each move.
	UpdateToolRowLayout();
}

void GameView::OnMouseUp(int x, int y, unsigned button)
{
	mouseRaw = { x, y };
	if (zoomEnabled && !zoomFixed)
	{
		zoomFixed = true;
		drawMode = DrawMode::free;
		mouseHeld = false;
		RecomputeDrawMode();
		return;
	}
	// A release without a held press starts no action. Any button but the left still cancels a
	// waiting selection.
	if (!mouseHeld)
	{
		if (button != ui::MouseButtonLeft && selectMode != SelectMode::none)
		{
			selectMode = SelectMode::none;
		}
		RecomputeDrawMode();
		return;
	}
	mouseHeld = false;
	if (selectMode != SelectMode::none)
	{
		bool complete = selectPointA.x != -1 && selectPointA.y != -1 && selectPointB.x != -1 && selectPointB.y != -1;
		// The mode is copied and cleared before the action runs, so the selection is over on every
		// path below, the cancelled ones included.
		SelectMode mode = selectMode;
		selectMode = SelectMode::none;
		if (button != ui::MouseButtonLeft || !complete)
		{
			return;
		}
		// The drag may run in any direction: corners (50, 10) and (20, 40) become top left (20,
		// 10) and bottom right (50, 40).
		Vec2<int> topLeft(std::min(selectPointA.x, selectPointB.x), std::min(selectPointA.y, selectPointB.y));
		Vec2<int> bottomRight(std::max(selectPointA.x, selectPointB.x), std::max(selectPointA.y, selectPointB.y));
		switch (mode)
		{
		case SelectMode::placeSave:
			// A release over the bottom button row does not place the save.
			if (placeSavePreview && y <= Graphics::Height - 17)
			{
				controller->PlaceSave(PlaceSavePosition());
			}
			break;
		case SelectMode::copy:
			controller->CopyRegion(topLeft, bottomRight);
			break;
		case SelectMode::cut:
			controller->CutRegion(topLeft, bottomRight);
			break;
		case SelectMode::stamp:
			// Shift inverts the pressure setting for this one stamp: with the setting on, holding
			// Shift saves without pressure, and the other way round.
			controller->SaveStamp(topLeft, bottomRight, model->GetIncludePressure() != shiftHeld);
			break;
		case SelectMode::none:
			break;
		}
		return;
	}
	auto point = Mapped(mouseRaw);
	auto &sim = model->GetSimulation();
	auto &brush = model->GetBrush();
	Tool *tool = model->GetActiveTool(toolSlot);
	switch (drawMode)
	{
	case DrawMode::free:
		controller->DrawStroke(toolSlot, strokePrevious, point, true);
		if (tool)
		{
			// Click comes once per free stroke, at the release point, after the last segment has
			// been drawn.
			tool->Click(sim, brush, point);
		}
		break;
	case DrawMode::flood:
		controller->DrawFill(toolSlot, point);
		break;
	case DrawMode::line:
	case DrawMode::rectangle:
	{
		bool rectangle = drawMode == DrawMode::rectangle;
		drawEnd = point;
		if (altHeld)
		{
			drawEnd = rectangle ? SquareRectEnd(LineStart(), point) : SnapLineEnd(LineStart(), point);
		}
		if (tool)
		{
			if (tool != model->GetLastTool())
			{
				model->SetLastTool(tool);
			}
			// Shift and Ctrl, which choose these modes, also change the tool strength to 10 or
			// 0.1; lines and rectangles are drawn at the normal strength instead.
			tool->strength = 1.0f;
			if (rectangle)
			{
				tool->DrawRect(sim, brush, LineStart(), drawEnd);
			}
			else
			{
				tool->DrawLine(sim, brush, LineStart(), drawEnd, false);
			}
		}
		break;
	}
	}
	// Modifier changes during the stroke left the mode alone, so it catches up with them now.
	RecomputeDrawMode();
}

void GameView::OnMouseWheel(int, int, int d)
{
	if (d == 0 || selectMode != SelectMode::none)
	{
		return;
	}
	if (zoomEnabled && !zoomFixed)
	{
		controller->AdjustZoomSize(d, false);
	}
	else
	{
		model->GetBrush().AdjustSize(d, false, ctrlHeld, shiftHeld);
	}
}

String GameView::SignLinkTip() const
{
	int index = controller->GetSignAt(mouseWorld.x, mouseWorld.y);
	if (index == -1)
	{
		return String();
	}
	const Sign &sign = model->GetSimulation().signs[index];
	auto [bar, kind] = sign.SplitLink();
	if (kind == 0 || kind == 3)
	{
		return String();
	}
	// The argument runs from the fourth character up to the bar: with the bar at index 6, it is
	// characters 3 to 5.
	String argument = sign.text.substr(3, bar - 3);
	switch (kind)
	{
	case 1:
		return String("Go to save ID:") + argument;
	case 2:
		return String("Open forum thread ") + argument + String(" in browser");
	default:
		return String("Search for ") + argument;
	}
}

void GameView::OnTick()
{
	if (selectMode == SelectMode::placeSave && !placeSavePreview)
	{
		selectMode = SelectMode::none;
	}
	auto &g = *ui::Engine::Ref().graphics;
	if (zoomEnabled && !zoomFixed)
	{
		int s = g.zoomScopeSize;
		// The scope is centred on the pointer but kept inside the world: with a size of 32, a
		// pointer at x 10 gives -6, which becomes 0.
		g.zoomScopePosition = { std::clamp(mouseRaw.x - s / 2, 0, XRES - s), std::clamp(mouseRaw.y - s / 2, 0, YRES - s) };
		// The magnified window goes to the half opposite the pointer, so that it does not cover
		// the spot being chosen.
		g.zoomWindowPosition = mouseRaw.x >= XRES / 2 ? Vec2<int>(0, 0) : Vec2<int>(XRES - s * g.zoomFactor, 0);
		zoomEnabled = g.zoomEnabled;
	}
	if (strokeMoved)
	{
		strokeMoved = false;
	}
	else if (StrokeHeld())
	{
		switch (drawMode)
		{
		case DrawMode::free:
			// A pointer held still keeps drawing at its place on every tick.
			controller->DrawStroke(toolSlot, strokePrevious, strokePoint, true);
			strokePrevious = strokePoint;
			break;
		case DrawMode::flood:
			controller->DrawFill(toolSlot, Mapped(mouseRaw));
			break;
		case DrawMode::line:
			if (Tool *tool = model->GetActiveTool(toolSlot))
			{
				auto end = altHeld ? Mapped(SnapLineEnd(LineStart(), mouseRaw)) : Mapped(mouseRaw);
				// The line itself is drawn on release; until then the tool is only told of the
				// drag.
				tool->Drag(model->GetSimulation(), model->GetBrush(), LineStart(), end);
			}
			break;
		case DrawMode::rectangle:
			break;
		}
	}
	auto tip = SignLinkTip();
	if (!tip.empty())
	{
		// An origin at the screen's full height makes ToolTip choose the bottom line.
		ToolTip(Vec2<int>(0, Graphics::Height), tip);
	}
	bool selecting = selectMode == SelectMode::stamp || selectMode == SelectMode::copy || selectMode == SelectMode::cut;
	if (bottomTipRequested || selecting)
	{
		bottomTipFade.SetTarget(120);
	}
	else
	{
		bottomTipFade.SetTarget(0);
	}
	// Tip requests last one tick: whoever wants a tip to stay must call ToolTip again, otherwise
	// it fades out.
	bottomTipRequested = false;
	toolTipFade.SetTarget(toolTipRequested ? 120 : 0);
	toolTipRequested = false;
}

void GameView::OnBlur()
{
	altHeld = false;
	// Key releases do not arrive without focus, so the modifiers are let go here. With both held,
	// this call leaves the strength at 10 for Shift and the next brings it to 1.
	ReleaseCtrl();
	ReleaseShift();
	mouseHeld = false;
	drawMode = DrawMode::free;
	RaiseScriptEvent(MouseUpEvent{ 0, 0, 0, 1 });
	RaiseScriptEvent(BlurEvent{});
}

void GameView::OnFileDrop(const ByteString &path)
{
	auto endsWith = [&path](const char *suffix) {
		// The length check must come first, because size() - 4 would wrap around for a shorter
		// path. The comparison is case-sensitive.
		return path.size() >= 4 && path.compare(path.size() - 4, 4, suffix) == 0;
	};
	bool stamp = endsWith(".stm");
	if (!stamp && !endsWith(".cps"))
	{
		new ErrorMessage("Error loading save", "Dropped file is not a VLX save file (.cps or .stm format)");
		return;
	}
	auto file = Client::LoadSaveFile(path);
	if (stamp)
	{
		if (file && file->GetGameSave())
		{
			// A stamp is handed over for placing, while a .cps file is opened as the current save
			// below.
			controller->LoadStamp(file->TakeGameSave());
		}
		else
		{
			new ErrorMessage("Error loading stamp", String("Dropped stamp could not be loaded: ") + (file ? file->GetError() : String()));
		}
		return;
	}
	if (!file)
	{
		return;
	}
	if (!file->GetError().empty())
	{
		new ErrorMessage("Error loading save", String("Dropped save file could not be loaded: ") + file->GetError());
		return;
	}
	controller->LoadSaveFile(std::move(file));
}
