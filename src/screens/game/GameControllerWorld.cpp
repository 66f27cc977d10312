// The game controller's operations on the world: drawing, the undo history, copy, cut and
// paste, placing saves, link signs, the controller's keys, zoom, replace modes, display
// presets and resetting sparks.
#include "screens/game/GameController.h"
#include "client/Client.h"
#include "client/http/ServerAccess.h"
#include "client/save/GameSave.h"
#include "client/save/SaveAuthors.h"
#include "graphics/Graphics.h"
#include "graphics/renderer/RenderPresets.h"
#include "interface/Engine.h"
#include "interface/ErrorMessage.h"
#include "interface/Keys.h"
#include "platform/system/Platform.h"
#include "screens/game/DebugOverlay.h"
#include "screens/game/DrawGeometry.h"
#include "screens/game/GameClipboard.h"
#include "screens/game/GameModel.h"
#include "screens/game/GameView.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/Snapshot.h"
#include "simulation/tools/Tool.h"
#include <json/json.h>
#include <algorithm>
#include <ctime>

// Carries out the view's requests on the world, from drawing and undo to placing saves, following
// signs and handling keys. Strokes and fills reach the active tool through ToolForStroke. Copies
// and stamps are captured from the simulation, and a save to be placed waits in the model until
// PlaceSave pastes it. Snapshots carry the client's author info, so undo and redo restore both
// together; HistorySnapshot must therefore run before a change that is to be undone. Mouse and key
// events go to scripts first through RaiseEvent, where true means not consumed, which is also the
// answer without a script host.
bool GameController::RaiseEvent(const ScriptEvent &event)
{
	return !scriptHost || scriptHost->HandleEvent(event);
}

// Records the slot's tool as the last one used, but only on a change, so a held stroke does not
// set it again at each step. The result can be null, which callers must check.
Tool *GameController::ToolForStroke(int slot)
{
	Tool *tool = model->GetActiveTool(slot);
	if (tool != model->GetLastTool())
	{
		model->SetLastTool(tool);
	}
	return tool;
}

void GameController::DrawStroke(int slot, Vec2<int> previous, Vec2<int> point, bool held)
{
	Tool *tool = ToolForStroke(slot);
	if (!tool)
	{
		return;
	}
	auto &brush = model->GetBrush();
	// Strength and modifier keys live on the tool itself and must be set before it draws. They are
	// set at every step, since DrawFill leaves a strength of 1.0 on the same tool.
	tool->strength = model->GetToolStrength();
	tool->shift = view->shiftHeld;
	tool->ctrl = view->ctrlHeld;
	tool->alt = view->altHeld;
	if (held)
	{
		tool->DrawLine(model->GetSimulation(), brush, previous, point, true);
	}
	else
	{
		tool->Draw(model->GetSimulation(), brush, point);
	}
}

void GameController::DrawFill(int slot, Vec2<int> point)
{
	Tool *tool = ToolForStroke(slot);
	if (!tool)
	{
		return;
	}
	tool->strength = 1.0f;
	tool->DrawFill(model->GetSimulation(), model->GetBrush(), point);
}

void GameController::HistorySnapshot()
{
	// A new action makes the kept present state obsolete, so redo can no longer return to it.
	redoSnapshot.reset();
	auto snapshot = model->GetSimulation().CreateSnapshot();
	snapshot->authors = client.GetAuthorInfo();
	model->HistoryPush(std::move(snapshot));
}

// Steps back one entry. The first undo keeps the present world in redoSnapshot, because the
// history holds only earlier states.
bool GameController::HistoryRestore()
{
	if (model->GetHistoryPosition() == 0)
	{
		return false;
	}
	auto &sim = model->GetSimulation();
	// The render thread must be finished before the world is overwritten.
	view->WaitForRenderThread();
	// Further undos find redoSnapshot already set and leave it alone; otherwise an older state
	// would replace the real present.
	if (!redoSnapshot)
	{
		redoSnapshot = sim.CreateSnapshot();
		redoSnapshot->authors = client.GetAuthorInfo();
	}
	model->HistoryRestore();
	const Snapshot &current = *model->GetHistoryCurrent();
	sim.RestoreSnapshot(current);
	client.SetAuthorInfo(current.authors);
	return true;
}

bool GameController::HistoryForward()
{
	if (model->GetHistoryPosition() >= model->GetHistory().size())
	{
		return false;
	}
	auto &sim = model->GetSimulation();
	view->WaitForRenderThread();
	model->HistoryForward();
	const Snapshot *current = model->GetHistoryCurrent();
	// No current entry after the step means the end of the history was passed, so the world to
	// return to is the one kept by the first undo.
	bool present = !current;
	if (present)
	{
		current = redoSnapshot.get();
	}
	if (current)
	{
		sim.RestoreSnapshot(*current);
		client.SetAuthorInfo(current->authors);
	}
	if (present)
	{
		// The present is live again, so its copy is dropped and the next undo captures a fresh
		// one.
		redoSnapshot.reset();
	}
	return true;
}

void GameController::CopyRegion(Vec2<int> corner1, Vec2<int> corner2)
{
	auto &sim = model->GetSimulation();
	// Shift inverts the pressure setting, as in CaptureWorld.
	auto save = sim.CaptureSave(view->shiftHeld != model->GetIncludePressure(), AreaBetween(corner1, corner2));
	if (!save || !clipboard)
	{
		return;
	}
	// The clipboard save gets its own author record, naming the user and the time, with the
	// client's collected authors written into it.
	Json::Value record = NewAuthorRecord("clipboard", client.GetAuthUser().Username, std::int64_t(std::time(nullptr)));
	client.WriteAuthorsInto(record);
	save->authors = record;
	if (sim.paused)
	{
		save->paused = true;
	}
	clipboard->Push(std::move(save));
}

void GameController::CutRegion(Vec2<int> corner1, Vec2<int> corner2)
{
	// Copying must come before clearing, and the snapshot between them lets undo bring the region
	// back.
	CopyRegion(corner1, corner2);
	HistorySnapshot();
	auto area = AreaBetween(corner1, corner2);
	model->GetSimulation().ClearArea(area.x, area.y, area.w - 1, area.h - 1);
}

void GameController::PasteClipboard()
{
	if (!clipboard)
	{
		return;
	}
	if (auto *held = clipboard->Pull())
	{
		// The clipboard keeps its save and the model gets a copy, so the same content can be
		// pasted repeatedly.
		model->SetPlaceSave(std::make_unique<GameSave>(*held));
	}
}

void GameController::LoadStamp(std::unique_ptr<GameSave> save)
{
	model->SetPlaceSave(std::move(save));
}

void GameController::PlaceSave(Vec2<int> blockPosition)
{
	if (auto *save = model->GetTransformedPlaceSave())
	{
		HistorySnapshot();
		auto &sim = model->GetSimulation();
		view->WaitForRenderThread();
		sim.PasteSave(*save, !ShiftHeld(), blockPosition);
		// Placing a paused save pauses the world, but placing a running one never resumes a paused
		// world.
		model->SetPaused(save->paused || model->GetPaused());
		client.MergeAuthorInfo(save->authors);
	}
	// Cleared last, after the final use of save.
	model->SetPlaceSave(nullptr);
}

int GameController::GetSignAt(int x, int y) const
{
	auto &sim = model->GetSimulation();
	// Searching from the end makes the highest index win where signs overlap. Both edges count: x0
	// = 10 with w = 20 accepts x from 10 to 30.
	for (int i = int(sim.signs.size()) - 1; i >= 0; i--)
	{
		int x0, y0, w, h;
		sim.signs[i].GetDisplayText(&sim, x0, y0, w, h);
		if (x >= x0 && x <= x0 + w && y >= y0 && y <= y0 + h)
		{
			return i;
		}
	}
	return -1;
}

void GameController::FollowLink(int signIndex)
{
	auto &sim = model->GetSimulation();
	const Sign &sign = sim.signs[signIndex];
	auto [bar, kind] = sign.SplitLink();
	// Kind 3 carries no argument. For the others it starts at character 3 and stops before bar:
	// with bar = 6, substr(3, 3) takes characters 3 to 5.
	String argument = kind == 3 ? String() : sign.text.substr(3, bar - 3);
	switch (kind)
	{
	case 1:
	{
		int id = 0;
		auto read = argument.ParseNumber(id);
		// The whole argument must be a number other than zero, so digits followed by other text
		// open nothing.
		if (read.split == argument.size() && id != 0)
		{
			OpenSavePreview(id, 0, SavePreviewType::preview);
		}
		break;
	}
	case 2:
		Platform::OpenURI(http::Servers().main + "/Discussions/Thread/View.html?Thread=" + StringToUtf8(argument));
		break;
	case 3:
		sim.CreateParticle(SLOT_FREE_CELL, sign.x, sign.y, PT_SPRK, -1);
		break;
	case 4:
		OpenSearch(argument);
		break;
	}
}

bool GameController::MouseUp(int x, int y, unsigned button, int reason)
{
	bool result = RaiseEvent(MouseUpEvent{ x, y, button, reason });
	bool insideWorld = x >= 0 && y >= 0 && x < XRES && y < YRES;
	// The bounds are tested on the raw screen position; only afterwards is the point converted for
	// the zoom window. A release consumed by a script follows no link.
	if (result && pressedSignIndex != -1 && insideWorld && view->selectMode == GameView::SelectMode::none)
	{
		auto point = AdjustCoordsForZoom(Vec2<int>(x, y));
		Tool *left = model->GetActiveTool(0);
		// With the sign tool on the left button, a left click is left to that tool and follows no
		// link.
		bool signTool = left && left->identifier == "DEFAULT_UI_SIGN" && button == ui::MouseButtonLeft;
		if (!signTool)
		{
			int found = GetSignAt(point.x, point.y);
			if (found != -1 && model->GetSimulation().signs[found].SplitLink().second != 0)
			{
				result = false;
				FollowLink(found);
			}
		}
		pressedSignIndex = -1;
	}
	return result;
}

// The bits can be combined, so left and up together give 1 | 4 = 5. Other keys give 0, which
// leaves the command unchanged when ORed in.
int StickmanKeyBit(int key)
{
	switch (key)
	{
	case ui::KeyLeft:
		return 1;
	case ui::KeyRight:
		return 2;
	case ui::KeyUp:
		return 4;
	case ui::KeyDown:
		return 8;
	}
	return 0;
}

int SecondStickmanScanBit(int scan)
{
	switch (scan)
	{
	case ui::ScanA:
		return 1;
	case ui::ScanD:
		return 2;
	case ui::ScanW:
		return 4;
	case ui::ScanS:
		return 8;
	}
	return 0;
}

bool GameController::KeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	bool result = RaiseEvent(KeyPressEvent{ { key, scan, repeat, shift, ctrl, alt } });
	// Scripts see key repeats, but the built-in keys and overlays below act only on the first
	// press, and only if no script consumed it.
	if (repeat || !result)
	{
		return result;
	}
	auto &sim = model->GetSimulation();
	if (view->selectMode == GameView::SelectMode::none)
	{
		sim.stickman1.command |= StickmanKeyBit(key);
	}
	sim.stickman2.command |= SecondStickmanScanBit(scan);
	// W, S and D also steer the second stickman, so while one exists these shortcuts need ctrl.
	if (sim.elementCount[PT_STKM2] == 0 || ctrl)
	{
		switch (scan)
		{
		case ui::ScanW:
		{
			static const char *const names[] = { "Gravity: Vertical", "Gravity: Off", "Gravity: Radial", "Gravity: Custom" };
			// The mode wraps to 0 after the last one. It indexes names directly, so the table
			// needs an entry for each mode below NUM_GRAVMODES.
			sim.gravityMode = (sim.gravityMode + 1) % NUM_GRAVMODES;
			model->SetInfoTip(StringFromUtf8(names[sim.gravityMode]));
			break;
		}
		case ui::ScanS:
			view->BeginStampSelection();
			break;
		case ui::ScanD:
			view->debugShown = !view->debugShown;
			model->GetRenderSettings().debugMode = view->debugShown;
			break;
		}
	}
	// The loop does not stop when an overlay consumes the key: each overlay whose bit is set still
	// receives it, and one refusal is enough to make the result false.
	for (auto &overlay : debugOverlays)
	{
		if ((debugFlags & overlay->bit) && !overlay->KeyPress(key, scan, shift, ctrl, alt, view->GetMousePosition()))
		{
			result = false;
		}
	}
	return result;
}

void GameController::SetZoomEnabled(bool enabled)
{
	auto &g = *ui::Engine::Ref().graphics;
	// Graphics and view each hold a zoom flag, and they must be set together.
	g.zoomEnabled = enabled;
	view->zoomEnabled = enabled;
}

void GameController::AdjustZoomSize(int step, bool proportional)
{
	auto &g = *ui::Engine::Ref().graphics;
	int size = g.zoomScopeSize;
	// A proportional step is a tenth of the size, at least 1: size 32 with step 1 gives 32 + 3 =
	// 35, and a size below 10 changes by 1.
	int next = proportional ? size + step * std::max(size / 10, 1) : size + step;
	next = std::clamp(next, 5, 64);
	g.zoomScopeSize = next;
	// A smaller scope is magnified more: size 5 gives 256 / 5 = 51, size 64 gives 4.
	g.zoomFactor = std::max(256 / next, 3);
	view->zoomEnabled = g.zoomEnabled;
}

// Each flag counts as new only if present lacks it. From 1, asking for 3 gives 2; from 2, asking
// for 3 gives 1. From 0, asking for 3 gives 1, because the first test already drops specific
// delete.
int ExclusiveReplaceFlags(int present, int flags)
{
	if ((flags & REPLACE_MODE) && !(present & REPLACE_MODE))
	{
		flags &= ~SPECIFIC_DELETE;
	}
	if ((flags & SPECIFIC_DELETE) && !(present & SPECIFIC_DELETE))
	{
		flags &= ~REPLACE_MODE;
	}
	// Reached with both flags only when both were already present.
	if ((flags & REPLACE_MODE) && (flags & SPECIFIC_DELETE))
	{
		flags &= ~SPECIFIC_DELETE;
	}
	return flags;
}

void GameController::SetReplaceModeFlags(int flags)
{
	auto &sim = model->GetSimulation();
	sim.replaceModeFlags = ExclusiveReplaceFlags(sim.replaceModeFlags, flags);
}

bool GameController::UseDisplayPreset(int index)
{
	auto &presets = RenderPresets();
	if (index < 0 || index >= int(presets.size()))
	{
		return false;
	}
	model->SetInfoTip(presets[index].name);
	ApplyRenderPreset(presets[index], model->GetRenderSettings());
	return true;
}

void GameController::ResetSpark()
{
	auto &sim = model->GetSimulation();
	for (int i = 0; i < MAX_PARTS; i++)
	{
		auto &part = sim.parts[i];
		if (part.type != PT_SPRK)
		{
			continue;
		}
		// Copied before the type change, because part refers to the live particle and the test
		// after the change compares its new type with this value.
		int ctype = part.ctype;
		if (IsEnabledElement(ctype))
		{
			// A type that refuses the change (one stick figure at a time) leaves the spark.
			if (!sim.ChangeParticleType(i, int(part.x + 0.5f), int(part.y + 0.5f), ctype) && part.type == ctype)
			{
				part.life = 0;
				part.ctype = 0;
			}
		}
		else
		{
			sim.RemoveParticle(i);
		}
	}
	for (auto &channel : sim.wireless)
	{
		channel[0] = 0;
		channel[1] = 0;
	}
}

ByteString GameController::SaveStamp(Vec2<int> corner1, Vec2<int> corner2, bool includePressure)
{
	auto &sim = model->GetSimulation();
	// The caller's pressure choice is used as given; unlike in CopyRegion, shift is not applied
	// here.
	auto save = sim.CaptureSave(includePressure, AreaBetween(corner1, corner2));
	if (!save)
	{
		new ErrorMessage("Could not create stamp", "Error generating save file");
		return ByteString();
	}
	if (sim.paused)
	{
		save->paused = true;
	}
	ByteString name = client.AddStamp(std::move(save));
	// An empty name is the failure signal from storing the stamp, and it is passed on to the
	// caller after the message.
	if (name.empty())
	{
		new ErrorMessage("Could not create stamp", "Error serializing save file");
	}
	return name;
}
