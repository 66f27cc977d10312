/*
 * Steps the world, applies settings to it and passes changes on to the registered observers.
 * BeforeSim prepares a frame and UpdateUpTo runs particles through the world's frame driver, which
 * calls back into frameEvents; both routes end in RaiseScriptEvent. Edge mode and ambient air
 * temperature are held in the model as well as in the world, so that ClearSimulation can put them
 * back. Observers are told after a change is stored, since they get the model itself and may read
 * the new value from it.
 */
#include "screens/game/GameModel.h"
#include "common/StringBuilder.h"
#include "common/ZeroPagesAllocator.h"
#include "graphics/Graphics.h"
#include "graphics/renderer/Renderer.h"
#include "interface/Engine.h"
#include "client/ClientServices.h"
#include "screens/game/GameViewObserver.h"
#include "simulation/AirField.h"
#include "simulation/Snapshot.h"
#include "simulation/SnapshotDelta.h"
#include <json/json.h>
#include <iostream>
#include <utility>

HistoryEntry::HistoryEntry(std::unique_ptr<Snapshot> snap, std::unique_ptr<SnapshotDelta> delta) :
	snap(std::move(snap)), delta(std::move(delta))
{
}

HistoryEntry::HistoryEntry(HistoryEntry &&) noexcept = default;
HistoryEntry &HistoryEntry::operator=(HistoryEntry &&) noexcept = default;
HistoryEntry::~HistoryEntry() = default;

void GameModel::SetScriptHost(ScriptHost *newScriptHost)
{
	scriptHost = newScriptHost;
}

void GameModel::AddObserver(GameViewObserver *observer)
{
	observers.push_back(observer);
}

void GameModel::RaiseScriptEvent(const ScriptEvent &event)
{
	if (scriptHost)
	{
		scriptHost->HandleEvent(event);
	}
}

void GameModel::FrameEvents::BeforeSim()
{
	model.RaiseScriptEvent(BeforeSimEvent{});
}

void GameModel::FrameEvents::AfterSim()
{
	model.RaiseScriptEvent(AfterSimEvent{});
}

void GameModel::BeforeSim()
{
	if (sim->IsRunning())
	{
		RaiseScriptEvent(BeforeSimEvent{});
	}
	sim->PrepareStep();
}

void GameModel::UpdateUpTo(int upTo)
{
	// The world's frame driver opens the frame, runs the EMP pass and counts the frame, so
	// that both happen in one place whoever drives the frame.
	sim->UpdateUpTo(upTo, &frameEvents);
}

void GameModel::SetPaused(bool paused)
{
	if (!paused && sim->nextUpdateIndex > 0)
	{
		// The text is built before the update, because UpdateUpTo moves nextUpdateIndex on and the
		// message names the slot where the open frame had stopped.
		String message = StringBuilder()
			.AppendString("Updated particles from #")
			.AppendInt(sim->nextUpdateIndex)
			.AppendString(" to end due to unpause")
			.Build();
		UpdateUpTo(MAX_PARTS);
		Log(message, false);
	}
	sim->paused = paused;
	for (auto *observer : observers)
	{
		observer->NotifyPausedChanged(this);
	}
}

bool GameModel::GetPaused() const
{
	return sim->paused != 0;
}

void GameModel::FrameStep(int frames)
{
	sim->frameRender += frames;
}

void GameModel::GiveBackWorldZeroPages()
{
	// Clearing the world writes all of it, and most of its maps stay zero in most worlds:
	// the life neighbour counts, the portals, the photons, the fans.
	ZeroPages::GiveBackZeroPages(sim.get(), sizeof(Simulation));
}

void GameModel::ClearSimulation()
{
	sim->gravityMode = GRAV_VERTICAL;
	sim->customGravityX = 0.0f;
	sim->customGravityY = 0.0f;
	sim->airField->airMode = AIR_ON;
	sim->legacyEnable = 0;
	sim->waterEEnabled = 0;
	sim->ApplyEdgeMode(edgeMode);
	sim->airField->ambientAirTemp = ambientAirTemp;
	if (view)
	{
		// The wait must come before ClearAll, which rewrites the world that a drawing thread may
		// still be reading.
		view->WaitForRenderThread();
	}
	sim->ClearAll();
	GiveBackWorldZeroPages();
	ren->ClearAccumulation();
	if (client)
	{
		// The author record described the contents just removed, so a null JSON value replaces it.
		client->SetAuthorInfo(Json::Value());
	}
	NotifySaveChanged();
}

void GameModel::SetEdgeMode(int mode)
{
	edgeMode = mode;
	sim->ApplyEdgeMode(mode);
}

void GameModel::SetAmbientAirTemp(float kelvin)
{
	ambientAirTemp = kelvin;
	sim->airField->ambientAirTemp = kelvin;
}

void GameModel::SetDecoSpace(int space)
{
	// The cast folds both bounds into one test: -1 becomes a huge unsigned number and 4 is over 3,
	// so both give 0, while 3 is kept.
	sim->decoSpace = static_cast<unsigned int>(space) > 3 ? 0 : space;
	decoSpace = sim->decoSpace;
}

void GameModel::SetPerfectCircle(bool newPerfectCircle)
{
	if (newPerfectCircle != perfectCircle)
	{
		perfectCircle = newPerfectCircle;
		BuildBrushList();
	}
}

void GameModel::SetIncludePressure(bool newIncludePressure)
{
	includePressure = newIncludePressure;
}

void GameModel::SetMouseClickRequired(bool newMouseClickRequired)
{
	mouseClickRequired = newMouseClickRequired;
}

void GameModel::SetSeparateThread(bool newSeparateThread)
{
	separateThread = newSeparateThread;
}

void GameModel::SetTemperatureScale(int scale)
{
	temperatureScale = scale;
}

void GameModel::SetDecorationsEnabled(bool enabled)
{
	// A nonzero level counts as on, so a level of 2 stays 2 when decorations are enabled again,
	// and an unchanged state shows no tip.
	if (enabled == GetDecorationsEnabled())
	{
		return;
	}
	renderSettings.decorationLevel = enabled ? 1 : 0;
	UpdateQuickOptions();
	SetInfoTip(enabled ? String("Decorations Layer: On") : String("Decorations Layer: Off"));
}

bool GameModel::GetDecorationsEnabled() const
{
	return renderSettings.decorationLevel != 0;
}

bool GameModel::GetNewtonianGravity() const
{
	return sim->gravitySolver != nullptr;
}

void GameModel::BuildBrushList()
{
	brushList.Build(perfectCircle);
	for (auto *observer : observers)
	{
		observer->NotifyBrushChanged(this);
	}
}

void GameModel::SetBrushID(int index)
{
	brushList.SetBrushID(index);
	for (auto *observer : observers)
	{
		observer->NotifyBrushChanged(this);
	}
}

namespace
{
// The text without the font's colour escapes: 8 and the unit after it, 14, and 15 with
// the three units after it.
String WithoutColourEscapes(const String &text)
{
	// After an escape the index skips its arguments and the loop adds one more: with 15 at index
	// 0, i becomes 3 and then 4, the first unit after the three arguments. A text cut off inside
	// an escape moves i to the end or past it, which ends the loop without a read.
	String plain;
	for (std::size_t i = 0; i < text.size(); i++)
	{
		switch (text[i])
		{
		case 8:
			i += 1;
			break;
		case 14:
			break;
		case 15:
			i += 3;
			break;
		default:
			plain.push_back(text[i]);
			break;
		}
	}
	return plain;
}
}

void GameModel::Log(String message, bool echo)
{
	if (logRedirect)
	{
		logRedirect(message);
	}
	else
	{
		consoleLog.push_front(message);
		// Each call adds one line, so one removal is enough: the 101st line pushes out the oldest,
		// at the back.
		if (consoleLog.size() > maxLogLines)
		{
			consoleLog.pop_back();
		}
		for (auto *observer : observers)
		{
			observer->NotifyLogChanged(this, message);
		}
	}
	if (echo)
	{
		std::cout << StringToUtf8(WithoutColourEscapes(message)) << std::endl;
	}
}

void GameModel::SetLogRedirect(std::function<void(String)> redirect)
{
	// An empty function ends the redirect, as Log tests it before each use.
	logRedirect = std::move(redirect);
}

void GameModel::SetInfoTip(String text)
{
	infoTip = std::move(text);
	for (auto *observer : observers)
	{
		observer->NotifyInfoTipChanged(this);
	}
}

Vec2<int> AdjustCoordsForZoom(const Graphics &graphics, Vec2<int> point)
{
	Vec2<int> window = graphics.zoomWindowPosition;
	// The zoom window covers this many pixels each way, its right and bottom edges excluded. With
	// the window at (100, 50), a scope size of 32, a factor of 8 and the scope at (200, 150), the
	// point (117, 66) gives 17 / 8 = 2 and 16 / 8 = 2, so (202, 152).
	int span = graphics.zoomScopeSize * graphics.zoomFactor;
	if (graphics.zoomEnabled && point.x >= window.x && point.x < window.x + span && point.y >= window.y && point.y < window.y + span)
	{
		return {
			(point.x - window.x) / graphics.zoomFactor + graphics.zoomScopePosition.x,
			(point.y - window.y) / graphics.zoomFactor + graphics.zoomScopePosition.y,
		};
	}
	return point;
}

Vec2<int> AdjustCoordsForZoom(Vec2<int> point)
{
	if (!ui::Engine::Exists() || !ui::Engine::Ref().graphics)
	{
		return point;
	}
	return AdjustCoordsForZoom(*ui::Engine::Ref().graphics, point);
}
