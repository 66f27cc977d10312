/*
 * Draws diagnostics over the finished picture and steps the simulation particle by particle. Each
 * overlay passes its flag bit to the base and reads live state from the simulation or the view
 * whenever it draws. Those that follow the pointer go through MouseCell, which turns window
 * coordinates into a world cell. ParticleStepOverlay differs from the rest: it draws nothing and
 * acts on a key, moving the simulation on through the model.
 */
#include "screens/game/DebugOverlays.h"
#include "common/StringBuilder.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include "screens/game/DrawGeometry.h"
#include "screens/game/GameModel.h"
#include "screens/game/GameView.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace
{
	Graphics &Buffer()
	{
		return *ui::Engine::Ref().graphics;
	}

	// Clamped first, so a pointer beyond the world's edge reads the nearest edge cell and the
	// result can index the world's maps.
	Vec2<int> MouseCell(Vec2<int> mouse)
	{
		return AdjustCoordsForZoom(Vec2<int>(std::clamp(mouse.x, 0, XRES - 1), std::clamp(mouse.y, 0, YRES - 1)));
	}

	// The old float format bits are cleared before fixed is set, because fixed and scientific
	// together would mean hexadecimal output.
	StringBuilder FixedTwo()
	{
		StringBuilder builder;
		builder.flags = (builder.flags & ~std::ios_base::floatfield) | std::ios_base::fixed;
		builder.precision = 2;
		return builder;
	}

	// Six significant digits, as a stream writes a float by default.
	String DefaultNumber(float value)
	{
		std::ostringstream out;
		out << value;
		return StringFromUtf8(out.str());
	}

	bool InWorld(int x, int y)
	{
		return x >= 0 && x < XRES && y >= 0 && y < YRES;
	}

	// The cast cuts towards zero, so 4.5 becomes 5 and 4.4 becomes 4.
	int Rounded(float coordinate)
	{
		return int(coordinate + 0.5f);
	}
}

SlotMapOverlay::SlotMapOverlay(Simulation &sim) :
	DebugOverlay(0x01), sim(sim)
{
}

void SlotMapOverlay::Draw()
{
	auto &g = Buffer();
	int last = sim.lastActiveIndex;
	String caption = FixedTwo()
		.AppendInt(last)
		.AppendString("/")
		.AppendInt(MAX_PARTS)
		.AppendString(" (")
		.AppendFloat(float(last * 0.0004255174))
		.AppendString("%)")
		.Build();
	Rect clip = g.GetClipRect();
	Pixel *pixels = g.Data();
	// Slot k is shown at pixel (k % XRES, k / XRES), brightened by 180 per channel up to 255 when
	// occupied. Pixels are written directly, so the clip rectangle has to be tested here.
	for (int k = 0; k < MAX_PARTS; k++)
	{
		int x = k % XRES;
		int y = k / XRES;
		if (!clip.Contains(Vec2<int>(x, y)))
		{
			continue;
		}
		Pixel &pixel = pixels[y * Graphics::Width + x];
		int add = sim.parts[k].type ? 180 : 0;
		pixel = PixelRGB(std::min(PixelR(pixel) + add, 255), std::min(PixelG(pixel) + add, 255), std::min(PixelB(pixel) + add, 255));
	}
	// The two lines cross at the pixel of the last active slot.
	int lx = last % XRES;
	int ly = last / XRES;
	g.DrawLine(Vec2<int>(0, ly), Vec2<int>(XRES, ly), 0x00FF78);
	g.DrawLine(Vec2<int>(lx, 0), Vec2<int>(lx, YRES), 0x00FF78);
	g.AddPixel(Vec2<int>(lx, ly), 0xDCFF3232);
	for (Vec2<int> side : { Vec2<int>(1, 0), Vec2<int>(-1, 0), Vec2<int>(0, 1), Vec2<int>(0, -1) })
	{
		g.AddPixel(Vec2<int>(lx, ly) + side, 0x78FF3232);
	}
	g.BlendFilledRect(Rect(7, 358, Graphics::TextSize(caption).x + 4, 14), 0xB4000000);
	g.BlendText(Vec2<int>(10, 362), caption, 0xFFFFFFFF);
}

PopulationOverlay::PopulationOverlay(Simulation &sim) :
	DebugOverlay(0x02), sim(sim)
{
}

void PopulationOverlay::Draw()
{
	auto &g = Buffer();
	auto &elements = SimulationCatalog::Ref().elements;
	// The floor of 255 keeps small populations from being stretched to full height.
	float maximum = 255.0f;
	int bars = 0;
	for (int type = 0; type < PT_NUM; type++)
	{
		if (elements[type].Enabled)
		{
			bars++;
			maximum = std::max(maximum, float(sim.elementCount[type]));
		}
	}
	// Each draw moves the scale 1.5% of the way to the real maximum, so it glides instead of
	// jumping: from 255 towards 1255 the first step adds 15 and gives 270.
	smoothedMaximum = maximum * 0.015f + smoothedMaximum * 0.985f;
	float scale = 255.0f / smoothedMaximum;
	String top = DefaultNumber(smoothedMaximum);
	String middle = DefaultNumber(smoothedMaximum * 0.5f);
	g.BlendFilledRect(Rect(5, 111, bars + Graphics::TextSize(top).x + 19, 268), 0xB4000000);
	int bar = 0;
	for (int type = 0; type < PT_NUM; type++)
	{
		if (!elements[type].Enabled)
		{
			continue;
		}
		// Disabled elements take no column, matching the count in bars that sized the background.
		int x = 10 + bar++;
		std::uint32_t colour = elements[type].Colour.Pack();
		int count = sim.elementCount[type];
		g.DrawLine(Vec2<int>(x, 377), Vec2<int>(x, 376), colour);
		if (!count)
		{
			continue;
		}
		// With the smoothed maximum at 255, a count of 100 gives int(99.5) = 99. A count can
		// outrun the slowly following scale: 300 gives 299, which is cut to 256 and marked with
		// three dots above the bar.
		int h = int(count * scale - 0.5f);
		if (h > 256)
		{
			h = 256;
			for (int dotY : { 115, 113, 111 })
			{
				g.DrawPixel(Vec2<int>(x, dotY), colour);
			}
		}
		else
		{
			g.BlendLine(Vec2<int>(x, 371 - h), Vec2<int>(x, 372 - h), 0xB4FFFFFF);
		}
		g.DrawLine(Vec2<int>(x, 374 - h), Vec2<int>(x, 374), colour);
	}
	g.BlendText(Vec2<int>(bars + 15, 369), "0", 0xFFFFFFFF);
	g.BlendText(Vec2<int>(bars + 15, 242), middle, 0xFFFFFFFF);
	g.BlendText(Vec2<int>(bars + 15, 114), top, 0xFFFFFFFF);
}

LineGuideOverlay::LineGuideOverlay(GameView &view) :
	DebugOverlay(0x04), view(view)
{
}

void LineGuideOverlay::Draw()
{
	if (view.drawMode != GameView::DrawMode::line || !view.mouseHeld || view.selectMode != GameView::SelectMode::none)
	{
		return;
	}
	auto &g = Buffer();
	Vec2<int> p1 = MouseCell(view.drawStart);
	Vec2<int> p2 = MouseCell(view.GetMousePosition());
	// Snapped before anything is drawn, so the guides and the numbers both describe the snapped
	// end.
	if (view.altHeld)
	{
		p2 = SnapLineEnd(p1, p2);
	}
	for (Vec2<int> p : { p1, p2 })
	{
		g.BlendLine(Vec2<int>(0, p.y), Vec2<int>(XRES, p.y), 0x78FFFFFF);
		g.BlendLine(Vec2<int>(p.x, 0), Vec2<int>(p.x, YRES), 0x78FFFFFF);
	}
	auto point = [](Vec2<int> p) {
		return StringBuilder().AppendInt(p.x).AppendString(" x ").AppendInt(p.y).Build();
	};
	constexpr std::uint32_t colour = 0xC8FFFFFF;
	String endText = point(p2);
	int w = Graphics::TextSize(endText).x;
	// Labels sit outside the line, away from its other end. From (10, 10) to (50, 30) the end text
	// is at (53, 33), and the start text ends left of x = 10 at y = 0. The width goes midway on
	// the start text's row, the height midway in its column.
	g.BlendTextOutline(Vec2<int>(p2.x > p1.x ? p2.x + 3 : p2.x - 2 - w, p2.y < p1.y ? p2.y - 10 : p2.y + 3), endText, colour);
	String startText = point(p1);
	w = Graphics::TextSize(startText).x;
	int startY = p2.y > p1.y ? p1.y - 10 : p1.y + 3;
	g.BlendTextOutline(Vec2<int>(p2.x < p1.x ? p1.x + 3 : p1.x - 1 - w, startY), startText, colour);
	String widthText = StringBuilder().AppendInt(std::abs(p2.x - p1.x)).Build();
	w = Graphics::TextSize(widthText).x;
	g.BlendTextOutline(Vec2<int>((p2.x + p1.x) / 2 - (w - 1) / 2, startY), widthText, colour);
	String heightText = StringBuilder().AppendInt(std::abs(p2.y - p1.y)).Build();
	w = Graphics::TextSize(heightText).x;
	g.BlendTextOutline(Vec2<int>(p2.x < p1.x ? p1.x + 3 : p1.x - 1 - w, (p2.y + p1.y) / 2 - 3), heightText, colour);
}

ParticleStepOverlay::ParticleStepOverlay(Simulation &sim, GameModel &model) :
	DebugOverlay(0x08), sim(sim), model(model)
{
}

bool ParticleStepOverlay::KeyPress(int key, int, bool shift, bool ctrl, bool alt, Vec2<int> mouse)
{
	if (key != 'f' || ctrl)
	{
		return true;
	}
	// Pauses even when no particle is then updated, so the world holds still for further steps.
	model.SetPaused(true);
	// Read before updating, which moves nextUpdateIndex on; the message needs the old value.
	int start = sim.nextUpdateIndex;
	auto message = [start] {
		return StringBuilder().AppendString("Updated particles from #").AppendInt(start);
	};
	if (alt || shift)
	{
		// The last slot is the default and means the rest of the frame. Alt takes precedence over
		// Shift.
		int target = MAX_PARTS - 1;
		if (alt)
		{
			if (!sim.partCount)
			{
				return false;
			}
			target = start;
			// Skips empty slots, so one press updates one particle; if no occupied slot is left,
			// it stops at the last slot and ends the frame.
			while (target < MAX_PARTS - 1 && !sim.parts[target].type)
			{
				target++;
			}
		}
		else
		{
			Vec2<int> cell = MouseCell(mouse);
			int entry = sim.pmap[cell.y][cell.x];
			int photon = sim.photons[cell.y][cell.x];
			// A particle below start has had its turn in this frame and cannot be a target. The
			// one in pmap is preferred to the photon.
			if (entry && ID(entry) >= start)
			{
				target = ID(entry);
			}
			else if (photon && ID(photon) >= start)
			{
				target = ID(photon);
			}
		}
		sim.frameRender = 1;
		// The bound is exclusive, hence target + 1. A nextUpdateIndex of 0 afterwards means the
		// frame was completed.
		model.UpdateUpTo(target + 1);
		if (sim.nextUpdateIndex)
		{
			model.Log(message().AppendString(" through #").AppendInt(target).Build(), false);
		}
		else
		{
			model.Log(message().AppendString(" to end").Build(), false);
		}
		return false;
	}
	// Between frames a plain press runs a whole frame; in a partly updated one it finishes that
	// frame first.
	if (start <= 0)
	{
		model.FrameStep(1);
	}
	else
	{
		model.Log(message().AppendString(" to end due to frame step").Build(), false);
		model.UpdateUpTo(MAX_PARTS);
	}
	return false;
}

MoveTraceOverlay::MoveTraceOverlay(Simulation &sim, GameView &view) :
	DebugOverlay(0x10), sim(sim), view(view)
{
}

void MoveTraceOverlay::Draw()
{
	Vec2<int> cell = MouseCell(view.GetMousePosition());
	// A photon takes precedence over the particle sharing its cell.
	int entry = sim.photons[cell.y][cell.x];
	if (!entry)
	{
		entry = sim.pmap[cell.y][cell.x];
	}
	if (!entry)
	{
		return;
	}
	int i = ID(entry);
	const Particle &part = sim.parts[i];
	int px = Rounded(part.x);
	int py = Rounded(part.y);
	int t = part.type;
	auto plan = sim.PlanMovePreview(i, px, py);
	int fx = plan.finX;
	int fy = plan.finY;
	if (t == PT_PHOT)
	{
		if (part.flags & 0x2)
		{
			return;
		}
		// The planned end may lie outside the world, which counts as not glass.
		auto glass = [this](int x, int y) {
			int type = InWorld(x, y) ? TYP(sim.pmap[y][x]) : 0;
			return type == PT_GLAS || type == PT_BGLA;
		};
		if (sim.EvaluateMove(PT_PHOT, fx, fy) && glass(px, py) != glass(fx, fy))
		{
			// Glass mode: only glass blocks the trace.
			t = int(unsigned(t) | 1u << 31);
		}
	}
	// Each step is a sixteenth of the planned velocity, so 20 steps look 1.25 times as far: a vx
	// of 8 moves 0.5 cells a step and 10 in all.
	float dx = plan.vx / 16.0f;
	float dy = plan.vy / 16.0f;
	float x = part.x;
	float y = part.y;
	// Starts with found false, so a trace that meets no boundary draws nothing.
	SurfaceNormal normal{};
	for (int step = 0; step < 20; step++)
	{
		x += dx;
		y += dy;
		int rx = Rounded(x);
		int ry = Rounded(y);
		if (!InWorld(rx, ry))
		{
			return;
		}
		if (sim.IsBoundary(t, rx, ry))
		{
			normal = sim.FindSurfaceNormal(t, rx, ry, dx, dy);
			break;
		}
	}
	if (!normal.found)
	{
		return;
	}
	auto &g = Buffer();
	// Four lines: the planned move, then from its end the surface normal at ten times its length
	// and one line to each surface point.
	g.XorLine(Vec2<int>(px, py), Vec2<int>(fx, fy));
	g.XorLine(Vec2<int>(fx, fy), Vec2<int>(int(normal.nx * 10 + fx + 0.5f), int(normal.ny * 10 + fy + 0.5f)));
	g.XorLine(Vec2<int>(fx, fy), Vec2<int>(normal.x1, normal.y1));
	g.XorLine(Vec2<int>(fx, fy), Vec2<int>(normal.x2, normal.y2));
}

AirVectorOverlay::AirVectorOverlay(Simulation &sim, GameView &view) :
	DebugOverlay(0x80), sim(sim), view(view)
{
}

void AirVectorOverlay::Draw()
{
	auto &g = Buffer();
	Vec2<int> cell = MouseCell(view.GetMousePosition());
	int x = cell.x;
	int y = cell.y;
	float vx = sim.velocityX[y / CELL][x / CELL];
	float vy = sim.velocityY[y / CELL][x / CELL];
	// The line is ten times the air velocity of the block under the pointer: a vx of 2.5 ends 25
	// pixels to the right.
	int ex = x - int(vx * -10.0f);
	int ey = y - int(vy * -10.0f);
	g.XorLine(Vec2<int>(x, y), Vec2<int>(ex, ey));
	float magnitude = std::sqrt(vx * vx + vy * vy);
	if (!(magnitude > 0.001f))
	{
		return;
	}
	String label = FixedTwo().AppendFloat(magnitude).Build();
	Vec2<int> size = Graphics::TextSize(label);
	int tw = size.x;
	int th = size.y;
	int dx = ex - x;
	int dy = ey - y;
	float k;
	// Compares the line's slope with the text's to see whether the label must clear the line's end
	// sideways or vertically. Both offsets can be 0 when the air is slow, and k = 0 then avoids a
	// division by zero.
	if (std::abs(dy) * tw < std::abs(dx) * th)
	{
		k = float(tw) / float(std::abs(dx));
	}
	else if (dy == 0)
	{
		k = 0.0f;
	}
	else
	{
		k = float(th) / float(std::abs(dy));
	}
	// Puts the label's centre two thirds of its width or height past the end. For text 20 by 10
	// and a line of (30, 6), k is 20 / 30 * 2 / 3 = 0.44, a shift of about 13 pixels, which clears
	// the half-width of 10.
	k *= 0.6666667f;
	g.BlendText(Vec2<int>(int(dx * k + ex) - tw / 2, int(dy * k + ey) - th / 2 + 2), label, 0xFFFFFFFF);
}
