// The game view's frames: rendering the world, the cursor previews, selections and the
// place-save preview, the zoom window, the log lines, the status lines, the tips and the
// intro text, then the per-frame work after the components.
#include "screens/game/GameView.h"
#include "graphics/Graphics.h"
#include "graphics/renderer/Renderer.h"
#include "interface/Engine.h"
#include "lua/events/ScriptEvents.h"
#include "screens/game/GameController.h"
#include "screens/game/DrawGeometry.h"
#include "screens/game/GameModel.h"
#include "screens/game/GameViewHud.h"
#include "screens/game/InterfaceTools.h"
#include "screens/game/Notification.h"
#include "common/StringBuilder.h"
#include "graphics/VideoBuffer.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/tools/Brush.h"
#include <bit>
#include "simulation/Particle.h"
#include "simulation/Simulation.h"
#include "simulation/tools/Tool.h"
#include <algorithm>
#include <cstring>

namespace
{
	// Black alphas of the columns at both ends of the tool row, outermost first.
	constexpr std::uint8_t toolRowShade[] = { 255, 195, 145, 103, 69, 42, 23, 10, 3 };

	// The clamp comes before the shift because a bad alpha would otherwise wrap: -5 shifted as it
	// stands would leave 251 in the top byte, nearly opaque, where the clamp gives 0.
	std::uint32_t White(int alpha)
	{
		return std::uint32_t(std::clamp(alpha, 0, 255)) << 24 | 0xFFFFFF;
	}

	std::uint32_t Black(int alpha)
	{
		return std::uint32_t(std::clamp(alpha, 0, 255)) << 24;
	}

	// 5 per unit of presence up to 51, then opaque.
	int TipAlpha(int presence)
	{
		return presence > 51 ? 255 : 5 * presence;
	}

	// Integer division drops the remainder, so a point moves to the first cell of its block; with
	// a CELL of 4, x = 10 becomes 8.
	Vec2<int> SnapToBlock(Vec2<int> point)
	{
		return { point.x / CELL * CELL, point.y / CELL * CELL };
	}
}

// Decides whether OnDraw may take its picture from the render thread; false makes it render in
// place. The answer can change between draws, so it is asked again each time, and DebugBlocks
// reports a refusal as "hindered".
bool GameView::ThreadedRenderingUsable() const
{
	if (!model->GetSeparateThread() || model->GetPaused())
	{
		return false;
	}
	ScriptHost *host = controller ? controller->scriptHost : nullptr;
	if (!host)
	{
		return true;
	}
	if (host->HasBeforeSimDrawHandler())
	{
		return false;
	}
	auto &sim = model->GetSimulation();
	auto &cache = SimulationCatalog::Ref().graphicsCache;
	// A type stands in the way only while three things hold together: it has particles, its
	// graphics cache entry is not ready and a script supplies its graphics. Once that entry is
	// ready, the type no longer rules out the thread.
	for (int type = 1; type < PT_NUM; type++)
	{
		if (sim.elementCount[type] > 0 && !cache[type].isReady && host->HasScriptGraphics(type))
		{
			return false;
		}
	}
	return true;
}

// Derives the query from the left tool: an element tool searches the first particle property for
// the tool's id, a property tool searches its configured property for its configured value. Any
// other tool, or no tool, gives no query.
std::optional<HighlightQuery> GameView::MakeHighlightQuery()
{
	Tool *left = model ? model->GetActiveTool(0) : nullptr;
	if (left && left->identifier.find("_PT_") != ByteString::npos)
	{
		return HighlightQuery{ Particle::GetProperties()[0], PropertyValue(left->id) };
	}
	if (left && left->identifier == "DEFAULT_UI_PROPERTY")
	{
		// A property tool without a configuration has nothing to search for and drops through to
		// the empty result.
		if (auto *property = dynamic_cast<PropertyTool *>(left); property && property->GetConfiguration())
		{
			auto &configured = property->GetConfiguration()->property;
			return HighlightQuery{ Particle::GetProperties()[configured.propertyIndex], configured.propertyValue };
		}
	}
	return std::nullopt;
}

// Prefers shownFrame, which in threaded rendering is a private copy, so callers do not read the
// renderer's frame while the thread is drawing into it. The renderer's frame serves until a first
// picture has been shown; without either the result is null.
const std::uint32_t *GameView::GetLastFrame() const
{
	if (shownFrame)
	{
		return shownFrame->Data();
	}
	return model ? model->GetRenderer().frame.Data() : nullptr;
}

Vec2<int> GameView::GetMousePosition() const
{
	// Not passed through Mapped; DrawCursorPreview does that itself before using the point.
	return mouseRaw;
}

// A cap that is set wins even while paused. Without one, a running simulation ticks on every
// iteration, and a paused one, or a view without a model, ticks along with the drawn frames.
void GameView::ApplyFpsCap()
{
	if (fpsCap)
	{
		tickCap.kind = ui::TickCap::Kind::explicitRate;
		tickCap.rate = *fpsCap;
	}
	else
	{
		bool running = model && !model->GetPaused();
		tickCap.kind = running ? ui::TickCap::Kind::everyIteration : ui::TickCap::Kind::withEachFrame;
	}
}

void GameView::OnSimTick()
{
	controller->Tick();
	// Tells OnDraw that the world has to be rendered again; draws that come between two ticks
	// reuse the frame already shown.
	simTicked = true;
}

// Renders the world if a tick has passed, copies the frame into the window buffer and paints the
// overlays on top. The order of the steps decides both what covers what and what a screenshot
// contains.
void GameView::OnDraw()
{
	auto &renderer = model->GetRenderer();
	if (simTicked)
	{
		simTicked = false;
		auto &sim = model->GetSimulation();
		bool threaded = ThreadedRenderingUsable();
		if (threaded)
		{
			// The frame the thread finished shows the state handed over at the last draw,
			// or, right after a start, the state handed over just now.
			StartRenderThread();
			std::unique_lock lock(renderMutex);
			WaitForRenderJob(lock);
		}
		else
		{
			// Threading may have been usable at the last draw, so a job can still be under way; it
			// has to end before this thread uses the same renderer.
			WaitForRenderThread();
			RenderSimulation(sim, true);
		}
		FinishSimulationRender(sim);
		// Taken while no render job is running, since the next job may overwrite the renderer's
		// numbers; DrawFrameRateLine reads this copy.
		renderStats = { renderer.highlightCount, renderer.heatMin, renderer.heatMax, renderer.heatRangeFound };
		if (threaded)
		{
			// The copy has to be made before the next job is handed over, because that job draws
			// into renderer.frame again while this picture is still on show.
			renderFrameCopy->CopyFrom(renderer.frame);
			shownFrame = renderFrameCopy.get();
			HandOverRenderJob();
		}
		else
		{
			shownFrame = &renderer.frame;
		}
	}
	auto &g = *ui::Engine::Ref().graphics;
	const RendererFrame &frame = shownFrame ? *shownFrame : renderer.frame;
	// One block copy without a row step, so it relies on a frame row being as long as a row of the
	// window buffer.
	std::memcpy(g.Data(), frame.Data(), sizeof(Pixel) * RendererFrame::Width * RendererFrame::Height);
	DrawCursorPreview();
	DrawSelection();
	// Drawn after the previews, so the zoom window lies over them, and before the screenshot,
	// which therefore includes it.
	g.DrawZoom();
	if (screenshotRequested)
	{
		// Before the status lines and the buttons, which are not part of the picture.
		screenshotRequested = false;
		// Format 0 matches no numbered case in TakeScreenshot and takes the default, a PNG of the
		// whole window buffer.
		TakeScreenshot(false, 0);
	}
	if (recording)
	{
		// Works from GetLastFrame and not from the window buffer, so recorded pictures lack the
		// cursor preview, selection and zoom window painted above.
		RecordFrame();
	}
	DrawLog();
	if (recording)
	{
		DrawRecordingLabel();
	}
	else if (hudShown)
	{
		DrawHud();
	}
	// The line's alpha is 255 - 5 * presence, which reaches 0 at 51; below that it is still
	// positive, for example 5 at a presence of 50.
	if (hudShown && int(introFade.GetValue()) < 51)
	{
		DrawFrameRateLine();
	}
	int infoPresence = int(infoTipFade.GetValue());
	if (infoPresence != 0)
	{
		int w = Graphics::TextSize(infoTipText).x;
		g.BlendTextOutline(Vec2<int>((XRES + 1 - w) / 2, 190), infoTipText, White(std::min(infoPresence, 50) * 5));
	}
	int toolTipPresence = int(toolTipFade.GetValue());
	// A coordinate of -1 marks a tip without a place to be drawn.
	if (toolTipPresence != 0 && toolTipPosition.x != -1 && toolTipPosition.y != -1 && !toolTipText.empty())
	{
		if (toolTipPosition.y == Graphics::Height - 50)
		{
			g.BlendTextOutline(toolTipPosition, toolTipText, White(TipAlpha(toolTipPresence)));
		}
		else
		{
			g.BlendText(toolTipPosition, toolTipText, White(TipAlpha(toolTipPresence)));
		}
	}
	int bottomPresence = int(bottomTipFade.GetValue());
	if (bottomPresence > 0)
	{
		g.BlendText(Vec2<int>(16, Graphics::Height - 64), bottomTipText, White(TipAlpha(bottomPresence)));
	}
	int introPresence = int(introFade.GetValue());
	if (introPresence != 0 && hudShown)
	{
		// The dimming grows by 2 per unit and stops at 102, the value for 51, so the game stays
		// visible behind the text.
		g.BlendFilledRect(Rect(0, 0, Graphics::Width, Graphics::Height), Black(introPresence > 51 ? 102 : 2 * introPresence));
		g.BlendText(Vec2<int>(16, 16), introText, White(TipAlpha(introPresence)));
	}
}

// Draws everything with XOR, which undoes itself when a pixel is hit twice. The shapes below are
// therefore split so that their edges do not share corner pixels.
void GameView::DrawCursorPreview()
{
	auto &g = *ui::Engine::Ref().graphics;
	// While the zoom window is on but not yet fixed in place, the brush preview stays hidden.
	bool zoomAllows = !g.zoomEnabled || zoomFixed;
	if (!brushOutlineShown || selectMode != SelectMode::none || !zoomAllows || !currentBrush)
	{
		return;
	}
	// Outside the world the preview disappears, unless a button is held: a stroke dragged over the
	// edge keeps its preview.
	if (!mouseHeld && (mouseRaw.x < 0 || mouseRaw.y < 0 || mouseRaw.x >= XRES || mouseRaw.y >= YRES))
	{
		return;
	}
	Vec2<int> c = Mapped(mouseRaw);
	Vec2<int> s = drawStart;
	if (toolBlocky)
	{
		c = SnapToBlock(c);
		s = SnapToBlock(s);
	}
	auto outline = [this, &g](Vec2<int> p) {
		Vec2<int> radius = currentBrush->GetRadius();
		if (toolBlocky)
		{
			// The radius is rounded down to whole blocks, and the 3 added below takes in the rest
			// of the last block. With a CELL of 4, a radius of 5 becomes 4 and the box runs from p
			// - 4 to p + 7, three blocks wide.
			Vec2<int> r(radius.x / CELL * CELL, radius.y / CELL * CELL);
			g.XorLine(Vec2<int>(p.x - r.x, p.y - r.y), Vec2<int>(p.x + r.x + 3, p.y - r.y));
			g.XorLine(Vec2<int>(p.x - r.x, p.y + r.y + 3), Vec2<int>(p.x + r.x + 3, p.y + r.y + 3));
			// The upright sides start one row below the top edge and end one row above the bottom
			// edge, or the corners would be inverted twice and vanish.
			g.XorLine(Vec2<int>(p.x - r.x, p.y - r.y + 1), Vec2<int>(p.x - r.x, p.y + r.y + 2));
			g.XorLine(Vec2<int>(p.x + r.x + 3, p.y - r.y + 1), Vec2<int>(p.x + r.x + 3, p.y + r.y + 2));
			return;
		}
		auto &mask = currentBrush->GetOutline();
		// The mask is drawn only if it fits the current radius, for example 11 cells wide for a
		// radius of 5; a mask of another size would sit off centre.
		if (mask.width == 2 * radius.x + 1 && mask.height == 2 * radius.y + 1)
		{
			g.XorImage(mask.data(), Rect(p.x - radius.x, p.y - radius.y, mask.width, mask.height), mask.width);
		}
	};
	if (drawMode == DrawMode::rectangle && mouseHeld)
	{
		Vec2<int> start = Mapped(s);
		Vec2<int> e = altHeld ? SquareRectEnd(start, c) : c;
		if (toolBlocky)
		{
			(e.x > s.x ? e.x : s.x) += 3;
			(e.y > s.y ? e.y : s.y) += 3;
		}
		s = Mapped(s);
		auto [x0, x1] = std::minmax(s.x, e.x);
		auto [y0, y1] = std::minmax(s.y, e.y);
		g.XorLine(Vec2<int>(x0, y0), Vec2<int>(x1, y0));
		// In a rectangle one row high both edges fall on the same pixels, and a second XOR would
		// wipe out the first. The column check further down does the same for a width of one.
		if (y1 != y0)
		{
			g.XorLine(Vec2<int>(x0, y1), Vec2<int>(x1, y1));
		}
		// The sides cover only the rows between the edges: for y0 = 10 and y1 = 12 that is row 11
		// alone.
		if (y1 - y0 > 1)
		{
			g.XorLine(Vec2<int>(x0, y0 + 1), Vec2<int>(x0, y1 - 1));
			if (x1 != x0)
			{
				g.XorLine(Vec2<int>(x1, y0 + 1), Vec2<int>(x1, y1 - 1));
			}
		}
		return;
	}
	if (drawMode == DrawMode::line && mouseHeld)
	{
		Vec2<int> start = Mapped(s);
		Vec2<int> e = altHeld ? SnapLineEnd(start, c) : c;
		g.XorLine(start, e);
		outline(e);
		return;
	}
	if (drawMode == DrawMode::flood)
	{
		if (!decorationToolInUse)
		{
			// Four arms, each from 5 cells to 1 cell away from the point, leave the target cell
			// itself uncovered.
			g.XorLine(Vec2<int>(c.x - 5, c.y), Vec2<int>(c.x - 1, c.y));
			g.XorLine(Vec2<int>(c.x + 5, c.y), Vec2<int>(c.x + 1, c.y));
			g.XorLine(Vec2<int>(c.x, c.y - 5), Vec2<int>(c.x, c.y - 1));
			g.XorLine(Vec2<int>(c.x, c.y + 5), Vec2<int>(c.x, c.y + 1));
		}
		return;
	}
	// Also reached in rectangle and line mode while no button is held, so the brush is visible
	// before a stroke starts.
	outline(c);
}

void GameView::DrawSelection()
{
	auto &g = *ui::Engine::Ref().graphics;
	if (selectMode == SelectMode::placeSave)
	{
		// An x of -1 in selectPointB means that the pointer has given no position yet.
		// PlaceSavePosition counts in blocks, hence the factor CELL.
		if (placeSavePreview && selectPointB.x != -1)
		{
			Vec2<int> position = PlaceSavePosition() * CELL;
			Rect area(position, Vec2<int>(placeSavePreview->Size().x, placeSavePreview->Size().y));
			g.BlendImage(placeSavePreview->Data(), 128, area, placeSavePreview->Size().x);
			g.XorDottedRect(area);
		}
		return;
	}
	if (selectMode == SelectMode::none)
	{
		return;
	}
	std::uint32_t shade = Black(100);
	// Until the first corner is set, the whole world is shaded.
	if (selectPointA.x == -1)
	{
		g.BlendFilledRect(Rect(0, 0, XRES, YRES), shade);
		return;
	}
	// The second corner may lie on any side of the first, so the corners are sorted; the far one
	// is also held to the last cell of the world.
	int x0 = std::min(selectPointA.x, selectPointB.x);
	int y0 = std::min(selectPointA.y, selectPointB.y);
	int x1 = std::min(std::max(selectPointA.x, selectPointB.x), XRES - 1);
	int y1 = std::min(std::max(selectPointA.y, selectPointB.y), YRES - 1);
	// Four strips frame the selection without overlapping, as a cell blended twice would come out
	// darker. For rows 10 to 19 the top strip covers rows 0 to 9, the bottom one starts at row 20,
	// and the side strips are 10 rows high.
	g.BlendFilledRect(Rect(0, 0, XRES, y0), shade);
	g.BlendFilledRect(Rect(0, y1 + 1, XRES, YRES - 1 - y1), shade);
	g.BlendFilledRect(Rect(0, y0, x0, y1 - y0 + 1), shade);
	g.BlendFilledRect(Rect(x1 + 1, y0, XRES - 1 - x1, y1 - y0 + 1), shade);
	g.XorDottedRect(Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1));
}

// Draws the newest entry lowest, at y = 350, and each older one 14 higher. Ageing happens here, so
// entries fade by drawn frames and not by time.
void GameView::DrawLog()
{
	auto &g = *ui::Engine::Ref().graphics;
	int y = 364;
	for (auto it = logEntries.begin(); it != logEntries.end(); ++it)
	{
		// A new entry starts at 600 and loses 3 per draw: it stays opaque for about 115 draws,
		// then fades, and is gone after 200.
		int alpha = std::min(it->presence, 255);
		if (alpha <= 0)
		{
			// Entries are added at the front with the same presence, so everything behind a faded
			// one is at least as old and goes with it. The loop must end here because the erase
			// invalidates its iterator.
			logEntries.erase(it, logEntries.end());
			break;
		}
		y -= 14;
		g.BlendFilledRect(Rect(17, y - 3, Graphics::TextSize(it->text).x + 5, 14), Black(std::min(it->presence, 100)));
		g.BlendText(Vec2<int>(20, y), it->text, White(alpha));
		it->presence -= 3;
	}
}

void GameView::DrawHud()
{
	auto &g = *ui::Engine::Ref().graphics;
	auto &sim = model->GetSimulation();
	int introPresence = int(introFade.GetValue());
	int hudAlpha = 255 - 5 * introPresence;
	// A tip near the top would collide with the status lines, so they fade as it appears: at a tip
	// presence of 51 and no intro, 255 - 153 leaves 102.
	if (toolTipPosition.y < 120)
	{
		hudAlpha -= 3 * int(toolTipFade.GetValue());
	}
	hudAlpha = std::max(hudAlpha, 0);
	auto boxColour = Black(int(hudAlpha * 0.5f));
	auto textColour = White(int(hudAlpha * 0.75f));
	int scale = model->GetTemperatureScale();
	String sampleText = SampleText(sample, debugShown, scale);
	int w = Graphics::TextSize(sampleText).x;
	// Box and text are placed from the text width so that the right edge stays put: the box always
	// ends at x = 600, however long the text is.
	g.BlendFilledRect(Rect(593 - w, 12, w + 7, 15), boxColour);
	g.BlendText(Vec2<int>(597 - w, 16), sampleText, textColour);
	int type = sample.particle.type;
	// The low 30 bits of ctype are a set of wavelengths, one bit each; the bar below gives each
	// bit a column.
	int wavelengths = sample.particle.ctype & 0x3FFFFFFF;
	bool carriesWavelength = type == PT_PHOT || type == PT_BIZR || type == PT_BIZRG || type == PT_BIZRS || type == PT_FILT || type == PT_BRAY || type == PT_C5;
	if (carriesWavelength && wavelengths)
	{
		std::uint32_t alpha = std::uint32_t(hudAlpha) << 24;
		g.BlendFilledRect(Rect(594 - w, 10, 30, 3), alpha | 0x404040);
		for (int i = 0; i < 30; i++)
		{
			if (!(wavelengths >> i & 1))
			{
				continue;
			}
			// A window of five bits around bit i, cut off at the low end: bit 0 gives bits 0 to 2,
			// bit 3 gives bits 1 to 5. The colour masks below cut it off at bit 29.
			unsigned mask = i <= 2 ? 31u >> (2 - i) : 31u << (i - 2);
			int b = std::popcount(mask & 0xFFFu);
			int gr = std::popcount(mask & 0x3FFE00u);
			int r = std::popcount(mask & 0x3FFC0000u);
			// The three colour ranges overlap, so neighbouring bits blend. Bit 12 covers bits 10
			// to 14, giving b = 2, gr = 5, r = 0 and k = 624 / 8 = 78; green is limited to 255 and
			// blue becomes 156.
			int k = 624 / (r + gr + b + 1);
			std::uint32_t colour = alpha | std::uint32_t(std::min(r * k, 255)) << 16 | std::uint32_t(std::min(gr * k, 255)) << 8 | std::uint32_t(std::min(b * k, 255));
			// Bit 0 takes the rightmost column and bit 29 the leftmost, x = 594 - w, where the
			// grey bar begins.
			int x = 623 - w - i;
			g.BlendLine(Vec2<int>(x, 10), Vec2<int>(x, 12), colour);
		}
	}
	if (debugShown)
	{
		String debugText = DebugText(sample, sim, scale);
		int dw = Graphics::TextSize(debugText).x;
		g.BlendFilledRect(Rect(593 - dw, 27, dw + 7, 14), boxColour);
		g.BlendText(Vec2<int>(597 - dw, 30), debugText, textColour);
	}
}

void GameView::DrawRecordingLabel()
{
	auto &g = *ui::Engine::Ref().graphics;
	String text = StringBuilder().AppendString("#").AppendInt(screenshotCounter).AppendString(" ").Build() + String(1, char32_t(0xE00E)) + String(" REC");
	int w = Graphics::TextSize(text).x;
	g.BlendFilledRect(Rect(593 - w, 12, w + 7, 15), Black(127));
	g.BlendText(Vec2<int>(597 - w, 16), text, 0xFFFF3214);
}

void GameView::DrawFrameRateLine()
{
	auto &g = *ui::Engine::Ref().graphics;
	auto &sim = model->GetSimulation();
	int introPresence = int(introFade.GetValue());
	int scale = model->GetTemperatureScale();
	auto &settings = model->GetRenderSettings();
	// With both limits set by hand the range is already known; it is shown only if at least one
	// limit is left to the renderer and a range was found.
	bool automatic = !settings.heatDisplayLimits.minimum || !settings.heatDisplayLimits.maximum;
	// A found count of -1 stands for no active search, which keeps it apart from a search that
	// found 0 particles.
	FrameRateLine line{
		ui::Engine::Ref().GetFps(), debugShown, settings.highlightQuery ? renderStats.foundParticles : -1, sample.particleCount,
		automatic && renderStats.heatRangeFound, renderStats.heatLow, renderStats.heatHigh, scale, sim.replaceModeFlags, settings.gridSize,
	};
	String text = FrameRateText(line) + DebugBlocks();
	int fw = Graphics::TextSize(text).x;
	int blockAlpha = 255 - 5 * introPresence;
	g.BlendFilledRect(Rect(12, 12, fw + 7, 15), Black(int(blockAlpha * 0.5f)));
	g.BlendText(Vec2<int>(16, 16), text, std::uint32_t(std::clamp(int(blockAlpha * 0.75f), 0, 255)) << 24 | 0x20D8FF);
}

// Each block is switched by its own bit in the controller's flags and opens with a line break, so
// the result can be appended directly to the frame rate text and is empty when neither bit is set.
String GameView::DebugBlocks() const
{
	int flags = controller ? controller->debugFlags : 0;
	StringBuilder builder;
	builder.flags = (builder.flags & ~std::ios_base::floatfield) | std::ios_base::fixed;
	builder.precision = 2;
	if (flags & 0x20)
	{
		builder.AppendString("\nSimulation\n  FPS cap: ");
		if (fpsCap)
		{
			builder.AppendFloat(*fpsCap);
		}
		else
		{
			builder.AppendString("none");
		}
	}
	if (flags & 0x40)
	{
		auto &engine = ui::Engine::Ref();
		builder.AppendString("\nRendering\n  Draw cap: ");
		switch (engine.drawLimit.kind)
		{
		case ui::DrawLimit::Kind::displayRefreshRate:
			builder.AppendString("display");
			break;
		case ui::DrawLimit::Kind::none:
			builder.AppendString("none");
			break;
		case ui::DrawLimit::Kind::explicitRate:
			builder.AppendInt(engine.drawLimit.rate);
			break;
		}
		builder.AppendString(", effective: ");
		if (auto cap = engine.GetEffectiveDrawCap())
		{
			builder.AppendInt(*cap);
		}
		else
		{
			builder.AppendString("none");
		}
		// "disabled" means the setting is off; "hindered" means it is on but cannot be used at
		// present, which includes a paused simulation.
		builder.AppendString("\n  SRT: ").AppendUtf8(!model->GetSeparateThread() ? "disabled" : ThreadedRenderingUsable() ? "enabled" : "hindered");
		builder.AppendString("\n  Refresh rate: ").AppendInt(engine.displayRefreshRate);
	}
	return builder.Build();
}

void GameView::NotifyLogChanged(GameModel *, String entry)
{
	// New entries must go to the front: DrawLog relies on that order when it drops the whole tail
	// at the first faded entry.
	logEntries.push_front({ std::move(entry), 600 });
	if (logEntries.size() > maxLogEntries)
	{
		logEntries.pop_back();
	}
}

// Rebuilds all buttons instead of matching old ones to the list. The view deletes them itself,
// through notificationButtons, after taking them out of the window.
void GameView::NotifyNotificationsChanged(GameModel *sender)
{
	for (auto *button : notificationButtons)
	{
		RemoveComponent(button);
		delete button;
	}
	notificationButtons.clear();
	int y = 361;
	for (auto &entry : sender->GetNotifications())
	{
		Notification *notification = entry.get();
		int w = Graphics::TextSize(notification->message).x + 7;
		auto *button = new ui::Button(Vec2<int>(590 - w, y), Vec2<int>(w, 15), notification->message);
		// Both callbacks keep a plain pointer to an entry owned by the model's list, so the
		// buttons must not outlive that entry.
		button->SetActionCallback({ [notification] { notification->Action(); } });
		auto *dismiss = new ui::Button(Vec2<int>(592, y), Vec2<int>(15, 15), String(1, char32_t(0xE02A)));
		dismiss->style.margin = { 0, 4, 1, 3 };
		dismiss->SetActionCallback({ [this, notification] { model->RemoveNotification(notification); } });
		for (auto *made : { button, dismiss })
		{
			made->style.textInactive = 0xFFFFD820;
			made->style.borderInactive = 0xFFFFD820;
			made->style.textHover = 0xFFFFAF00;
			made->style.borderHover = 0xFFFFAF00;
			AddComponent(made);
			notificationButtons.push_back(made);
		}
		// Notifications stack upwards from y = 361: 15 for the button and 2 for the gap put the
		// next at 344.
		y -= 17;
	}
}

void GameView::DoDraw()
{
	ui::Window::DoDraw();
	auto &g = *ui::Engine::Ref().graphics;
	for (int i = 0; i < int(std::size(toolRowShade)); i++)
	{
		// The same shade is used on the left at i and mirrored on the right at 612 - i, so both
		// ends of the row darken outwards. This has to follow the components to lie over the tool
		// buttons.
		std::uint32_t shade = std::uint32_t(toolRowShade[i]) << 24;
		g.BlendLine(Vec2<int>(i, toolRowY), Vec2<int>(i, toolRowY + 17), shade);
		g.BlendLine(Vec2<int>(612 - i, toolRowY), Vec2<int>(612 - i, toolRowY + 17), shade);
	}
	controller->FrameTick();
	// Puts the clip area back to the whole window, so that a smaller one left behind does not cut
	// off later drawing.
	g.SwapClipRect(Rect(0, 0, Graphics::Width, Graphics::Height));
}

void GameView::DoExit()
{
	ui::Window::DoExit();
	controller->Exit();
}
