// The game view's keyboard: the modifiers that choose the draw mode and the tool strength,
// the look of the open and save buttons under Ctrl, the stickmen's key releases and the
// key map of the game screen.
#include "screens/game/GameView.h"
#include "client/Client.h"
#include "client/save/GameSave.h"
#include "client/save/SaveFile.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include "interface/InformationMessage.h"
#include "interface/Keys.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include "screens/game/SplitButton.h"
#include "simulation/AirField.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"
#include <json/json.h>

namespace
{
	// Tells whether Ctrl+F was pressed again for the same thing. Two unset queries are equal, a
	// set and an unset one are not; otherwise property offset, type and value must all agree.
	bool SameQuery(const std::optional<HighlightQuery> &a, const std::optional<HighlightQuery> &b)
	{
		if (!a || !b)
		{
			return !a && !b;
		}
		return a->property.Offset == b->property.Offset && a->property.Type == b->property.Type && a->value == b->value;
	}
}

void GameView::SetCtrlLook(bool ctrl)
{
	// The list needs one element type, so the split button is cast to its base class.
	for (ui::Button *button : { openButton, static_cast<ui::Button *>(saveButton) })
	{
		button->style.backgroundInactive = ctrl ? 0xFFFFFFFF : 0xFF000000;
		button->style.backgroundHover = ctrl ? 0xFFFFFFFF : 0xFF141414;
		button->style.textInactive = ctrl ? 0xFF000000 : 0xFFFFFFFF;
		button->style.textHover = ctrl ? 0xFF000000 : 0xFFFFFFFF;
	}
	// Both calls read ctrlHeld, so callers must update that flag before they call SetCtrlLook.
	SetSaveButtonEnabled();
	UpdateSaveButtonToolTips();
	if (ctrl)
	{
		openButton->toolTip = "Open a simulation from your hard drive.";
	}
	else
	{
		openButton->toolTip = "Find & open a simulation. Hold Ctrl to load offline saves.";
	}
	// Kind 2 is a file opened from disk. Its button is split only under Ctrl, where overwriting
	// and saving anew are separate actions.
	if (saveKind == 2)
	{
		saveButton->showSplit = ctrl;
	}
}

void GameView::ReleaseShift()
{
	// Does nothing when Shift is already up, so it can be called on every key release and on focus
	// loss.
	if (!shiftHeld)
	{
		return;
	}
	shiftHeld = false;
	// A stroke in progress keeps the mode it began with; OnMouseUp works out the mode again when
	// it ends.
	if (!StrokeHeld())
	{
		drawMode = ModeFor(false, ctrlHeld);
	}
	// If Ctrl is still down its weak strength returns, otherwise the normal one.
	model->SetToolStrength(ctrlHeld ? 0.1f : 1.0f);
}

void GameView::ReleaseCtrl()
{
	if (!ctrlHeld)
	{
		return;
	}
	ctrlHeld = false;
	if (!StrokeHeld())
	{
		RecomputeDrawMode();
	}
	// Shift outranks Ctrl: while it stays down the strength is 10, the same as with both held.
	model->SetToolStrength(shiftHeld ? 10.0f : 1.0f);
	SetCtrlLook(false);
}

void GameView::DoKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	// The modifiers are taken from the event's flags, not from key codes, and before scripts see
	// the event. The view's state therefore stays right even when a script swallows the key.
	if (shift && !shiftHeld)
	{
		shiftHeld = true;
		if (!StrokeHeld())
		{
			drawMode = ModeFor(true, ctrlHeld);
		}
		model->SetToolStrength(10.0f);
	}
	if (ctrl && !ctrlHeld)
	{
		ctrlHeld = true;
		if (!StrokeHeld())
		{
			drawMode = ModeFor(shiftHeld, true);
		}
		// Ctrl alone weakens the tool to 0.1; with Shift already down the strength stays at 10.
		model->SetToolStrength(shiftHeld ? 10.0f : 0.1f);
		SetCtrlLook(true);
	}
	if (alt)
	{
		altHeld = true;
	}
	// On false the window's handling is skipped, and with it the key map in OnKeyPress.
	if (controller->KeyPress(key, scan, repeat, shift, ctrl, alt))
	{
		ui::Window::DoKeyPress(key, scan, repeat, shift, ctrl, alt);
	}
}

void GameView::DoKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	// Modifiers are let go even if a script refuses the event; otherwise they would stay stuck.
	if (!shift)
	{
		ReleaseShift();
	}
	if (!ctrl)
	{
		ReleaseCtrl();
	}
	if (!alt)
	{
		altHeld = false;
	}
	if (RaiseScriptEvent(KeyReleaseEvent{ { key, scan, repeat, shift, ctrl, alt } }))
	{
		if (!repeat)
		{
			ReleaseStickmanKeys(key, scan);
		}
		ui::Window::DoKeyRelease(key, scan, repeat, shift, ctrl, alt);
	}
}

void GameView::ReleaseStickmanKeys(int key, int scan)
{
	auto &sim = model->GetSimulation();
	// Left or right keep the command as the facing direction before both are cleared.
	auto release = [](Stickman &figure, int bit) {
		// Bits 1 and 2 are the two sideways commands, and releasing either clears both. With
		// command 5, releasing bit 1 stores 5 as the previous command and leaves 4.
		if (bit & 3)
		{
			figure.previousCommand = figure.command;
			bit = 3;
		}
		// A key that belongs to no command gives bit 0, and clearing no bits leaves the command as
		// it was.
		figure.command &= std::uint8_t(~bit);
	};
	// The first figure is looked up by key code, the second by scan code.
	release(sim.stickman1, StickmanKeyBit(key));
	release(sim.stickman2, SecondStickmanScanBit(scan));
}

void GameView::LoadNewestStamp()
{
	auto stamps = Client::Ref().GetStamps();
	// With no stamps to load, the key opens the stamp browser instead, after dropping any
	// selection under way.
	if (stamps.empty())
	{
		EndSelection();
		controller->OpenStamps();
		return;
	}
	auto file = Client::Ref().GetStamp(stamps.front());
	if (file && file->GetGameSave())
	{
		controller->LoadStamp(file->TakeGameSave());
		// Both points start at the pointer so that the preview shows there, and the held button is
		// forgotten so that its release does not place the stamp at once.
		selectPointA = mouseWorld;
		selectPointB = mouseWorld;
		mouseHeld = false;
	}
}

void GameView::OnKeyRelease(int, int scan, bool repeat, bool, bool, bool alt)
{
	// Letting go of Z closes the zoom only while its window still follows the pointer; once a
	// click has fixed it, it stays.
	if (scan == ui::ScanZ && !repeat && !zoomFixed && !alt)
	{
		controller->SetZoomEnabled(false);
	}
}

void GameView::OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	if (introFade.GetValue() > 50)
	{
		introFade.Restart(50);
	}
	// While a save is being placed, the arrows and R belong to it. This block stands before the
	// repeat check so that a held arrow keeps nudging.
	if (selectMode == SelectMode::placeSave)
	{
		Vec2<int> nudge{ 0, 0 };
		switch (key)
		{
		case ui::KeyRight:
			nudge = { 1, 0 };
			break;
		case ui::KeyLeft:
			nudge = { -1, 0 };
			break;
		case ui::KeyDown:
			nudge = { 0, 1 };
			break;
		case ui::KeyUp:
			nudge = { 0, -1 };
			break;
		}
		if (nudge.x || nudge.y)
		{
			placeSaveOffset += nudge;
			ApplyPlaceSaveTransform();
			return;
		}
		if (scan == ui::ScanR && !repeat)
		{
			// R alone makes a quarter turn, Shift+R mirrors left to right and Ctrl+Shift+R mirrors
			// top to bottom.
			Mat2<int> turn = shift ? (ctrl ? Mat2<int>{ 1, 0, 0, -1 } : Mat2<int>{ -1, 0, 0, 1 }) : Mat2<int>{ 0, 1, -1, 0 };
			// The new step is combined with the earlier ones instead of replacing them, so four
			// plain turns lead back to the start.
			placeSaveTransform = turn * placeSaveTransform;
			placeSaveOffset = { 0, 0 };
			ApplyPlaceSaveTransform();
			return;
		}
	}
	// Everything below acts once per press; without this a held key would flip its switch again
	// and again.
	if (repeat)
	{
		return;
	}
	auto &sim = model->GetSimulation();
	auto &settings = model->GetRenderSettings();
	auto &engine = ui::Engine::Ref();
	auto toggleTip = [this](bool on, const char *name) {
		model->SetInfoTip(StringFromUtf8(name) + (on ? String(": On") : String(": Off")));
	};
	// Scan codes name a key by its position, whatever the layout prints on it. The second switch
	// below uses key codes, and both run for each press.
	switch (scan)
	{
	case ui::ScanSpace:
		model->SetPaused(!model->GetPaused());
		break;
	case ui::ScanA:
		if (ctrl && model->GetUser().UserID != 0)
		{
			new InformationMessage("Save authorship info", StringFromUtf8(Client::Ref().GetAuthorInfo().toStyledString()), true);
		}
		break;
	case ui::ScanB:
		if (ctrl)
		{
			model->SetDecorationsEnabled(!model->GetDecorationsEnabled());
		}
		else if (model->GetColourSelectorVisibility())
		{
			// Leaving the decoration menu goes back to lastMenu, which never holds the decoration
			// menu itself.
			controller->SetActiveMenu(lastMenu);
		}
		else
		{
			model->SetDecorationsEnabled(true);
			model->SetPaused(true);
			controller->SetActiveMenu(SC_DECO);
		}
		break;
	case ui::ScanC:
		if (ctrl)
		{
			BeginSelection(SelectMode::copy, "Click-and-drag to specify an area to copy (right click = cancel)");
		}
		break;
	case ui::ScanX:
		if (ctrl)
		{
			BeginSelection(SelectMode::cut, "Click-and-drag to specify an area to copy then cut (right click = cancel)");
		}
		break;
	case ui::ScanV:
		if (ctrl)
		{
			controller->PasteClipboard();
			// The clipboard may yield nothing; the selection points are touched only when there is
			// a save to place.
			if (model->GetPlaceSave())
			{
				selectPointA = mouseWorld;
				selectPointB = mouseWorld;
				mouseHeld = false;
			}
		}
		break;
	case ui::ScanE:
		if (ctrl)
		{
			static const char *const names[] = { "Edge Mode: Void", "Edge Mode: Solid", "Edge Mode: Loop" };
			// Steps to the next mode and wraps after the last. The mode indexes the names above,
			// so their order and number must match the edge modes.
			int mode = (model->GetEdgeMode() + 1) % NUM_EDGEMODES;
			model->SetEdgeMode(mode);
			model->SetInfoTip(StringFromUtf8(names[mode]));
		}
		else
		{
			controller->OpenElementSearch();
		}
		break;
	case ui::ScanF:
		if (ctrl)
		{
			auto query = MakeHighlightQuery();
			// Repeating the same query switches the highlight off; a different one replaces it.
			settings.highlightQuery = SameQuery(query, settings.highlightQuery) ? std::nullopt : query;
		}
		else
		{
			// One frame is requested and the simulation is left paused, so repeated presses walk
			// through it frame by frame.
			model->FrameStep(1);
			model->SetPaused(true);
		}
		break;
	case ui::ScanG:
		if (ctrl)
		{
			settings.gravityFieldEnabled = !settings.gravityFieldEnabled;
			toggleTip(settings.gravityFieldEnabled, "Gravity Grid");
			model->UpdateQuickOptions();
		}
		else
		{
			// Adding 9 modulo 10 is one step back: 3 becomes 2, and 0 becomes 9. Without Shift, 9
			// wraps to 0.
			settings.gridSize = (settings.gridSize + (shift ? 9 : 1)) % 10;
		}
		break;
	case ui::ScanH:
		if (ctrl)
		{
			// A visible intro, even a fading one, is hidden at once; a hidden one starts again.
			introFade.Restart(introFade.GetValue() != 0 ? 0 : 8047);
		}
		else
		{
			hudShown = !hudShown;
		}
		break;
	case ui::ScanF1:
		introFade.Restart(introFade.GetValue() != 0 ? 0 : 8047);
		break;
	case ui::ScanI:
		if (ctrl)
		{
			controller->Install();
		}
		else
		{
			for (int y = 0; y < YCELLS; y++)
			{
				for (int x = 0; x < XCELLS; x++)
				{
					// Only signs change, so a second press undoes the first if the air has not
					// moved in between.
					sim.pressure[y][x] = -sim.pressure[y][x];
					sim.velocityX[y][x] = -sim.velocityX[y][x];
					sim.velocityY[y][x] = -sim.velocityY[y][x];
				}
			}
		}
		break;
	case ui::ScanK:
		EndSelection();
		controller->OpenStamps();
		break;
	case ui::ScanL:
		LoadNewestStamp();
		break;
	case ui::ScanN:
	{
		bool on = !model->GetNewtonianGravity();
		sim.EnableNewtonianGravity(on);
		toggleTip(on, "Newtonian Gravity");
		model->UpdateQuickOptions();
		break;
	}
	case ui::ScanP:
	case ui::ScanF2:
		if (ctrl)
		{
			controller->SetActiveTool(shift ? 1 : 0, ByteString("DEFAULT_UI_PROPERTY"));
		}
		else
		{
			// Only a request is left here; the key handler itself takes no picture.
			screenshotRequested = true;
		}
		break;
	case ui::ScanQ:
	case ui::ScanEscape:
		engine.ConfirmExit();
		break;
	case ui::ScanR:
		if (ctrl)
		{
			controller->ReloadSave();
		}
		break;
	case ui::ScanF5:
		controller->ReloadSave();
		break;
	case ui::ScanU:
		if (ctrl)
		{
			for (auto &row : sim.ambientHeat)
			{
				for (auto &cell : row)
				{
					cell = sim.airField->ambientAirTemp;
				}
			}
		}
		else
		{
			sim.aheat_enable = !sim.aheat_enable;
			toggleTip(sim.aheat_enable, "Ambient Heat");
			model->UpdateQuickOptions();
		}
		break;
	case ui::ScanY:
		if (ctrl)
		{
			controller->HistoryForward();
		}
		else
		{
			static const char *const names[] = { "Air: On", "Air: Pressure Off", "Air: Velocity Off", "Air: Off", "Air: No Update" };
			// The mode wraps after 4 and indexes the five names above, so a new mode needs a name
			// and a larger modulus.
			sim.airField->airMode = (sim.airField->airMode + 1) % 5;
			model->SetInfoTip(StringFromUtf8(names[sim.airField->airMode]));
		}
		break;
	case ui::ScanZ:
		// Z is ignored in the middle of a selection drag, because the branch below would drop the
		// held button.
		if (selectMode != SelectMode::none && mouseHeld)
		{
			break;
		}
		// Undo and redo wait until no button is held; with one held, Ctrl+Z goes to the zoom
		// branch.
		if (ctrl && !mouseHeld)
		{
			if (shift)
			{
				controller->HistoryForward();
			}
			else
			{
				controller->HistoryRestore();
			}
		}
		else
		{
			// The stroke is given up and the window unfixed, so the next mouse release fixes the
			// zoom window instead of ending a stroke.
			mouseHeld = false;
			zoomFixed = false;
			controller->SetZoomEnabled(true);
		}
		break;
	case ui::ScanEquals:
		if (ctrl)
		{
			controller->ResetSpark();
		}
		else
		{
			sim.airField->Clear();
			// Walks every particle slot, and for these three types clears tmp3 together with the
			// air.
			for (int i = 0; i < MAX_PARTS; i++)
			{
				int type = sim.parts[i].type;
				if (type == PT_GLAS || type == PT_QRTZ || type == PT_TUNG)
				{
					sim.parts[i].tmp3 = 0;
				}
			}
		}
		break;
	case ui::ScanLeftBracket:
	case ui::ScanRightBracket:
	{
		int step = scan == ui::ScanLeftBracket ? -1 : 1;
		if (zoomEnabled && !zoomFixed)
		{
			// The brackets pass true here unless Alt is held, where the wheel passes false.
			controller->AdjustZoomSize(step, !alt);
		}
		else
		{
			model->GetBrush().AdjustSize(step, !alt, ctrlHeld, shiftHeld);
		}
		break;
	}
	case ui::ScanSemicolon:
		// The XOR flips one flag: Ctrl chooses specific delete, otherwise replace. The helper gets
		// the old and the new flags, so it can tell which one was just switched.
		sim.replaceModeFlags = ExclusiveReplaceFlags(sim.replaceModeFlags, sim.replaceModeFlags ^ (ctrl ? SPECIFIC_DELETE : REPLACE_MODE));
		break;
	case ui::ScanGrave:
		controller->ShowConsole();
		break;
	case ui::ScanF3:
		debugShown = !debugShown;
		settings.debugMode = debugShown;
		break;
	case ui::ScanF11:
		engine.fullscreen = !engine.fullscreen;
		break;
	}
	switch (key)
	{
	case ui::KeyTab:
		model->SetBrushID(model->GetBrushID() + 1);
		break;
	case ui::KeyDelete:
		controller->SetReplaceModeFlags(sim.replaceModeFlags ^ SPECIFIC_DELETE);
		break;
	case ui::KeyInsert:
		controller->SetReplaceModeFlags(sim.replaceModeFlags ^ (ctrl ? SPECIFIC_DELETE : REPLACE_MODE));
		break;
	case ui::KeyApplicationBack:
		engine.ConfirmExit();
		break;
	}
	if (key >= ui::KeyDigit0 && key <= ui::KeyDigit0 + 9)
	{
		int preset = key - ui::KeyDigit0;
		// Two presets lie beyond the ten digits: Shift+6 gives 11, and Shift+1 gives 10 but only
		// while the debug HUD is shown. Otherwise Shift+1 is plain preset 1.
		if (shift && preset == 6)
		{
			preset = 11;
		}
		else if (shift && preset == 1 && debugShown)
		{
			preset = 10;
		}
		controller->UseDisplayPreset(preset);
	}
}
