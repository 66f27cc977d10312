/*
 * Edits an existing sign in place or places a new one, which reaches the simulation only in Apply.
 * Text edits and moves of an existing sign are written at once. The sign list can change
 * meanwhile, so a write or erase at signIndex first asks SignStillThere, and the edits that keep
 * the window open then call Remember, or the window's own change would fail the next check. While
 * moving is set, the window is hidden and its input handlers hold events back from the components.
 */
#include "screens/game/SignWindow.h"
#include "graphics/Graphics.h"
#include "interface/Button.h"
#include "interface/Dialogue.h"
#include "interface/DropDown.h"
#include "interface/Engine.h"
#include "interface/Label.h"
#include "interface/Textbox.h"
#include "screens/game/GameModel.h"
#include "screens/game/ToolWindows.h"
#include "screens/game/InterfaceTools.h"
#include "simulation/Simulation.h"

namespace
{
	// The world limits a moved sign keeps to.
	bool InsideWorld(Vec2<int> point)
	{
		return point.x >= 0 && point.x < XRES && point.y >= 0 && point.y < YRES;
	}
}

SignWindow::SignWindow(SignTool &tool, Simulation &sim, int signIndex, Vec2<int> position) :
	ui::Window({ -1, -1 }, { 250, 87 }), tool(tool), sim(sim), signIndex(signIndex), signPosition(position)
{
	selfOwned = true;
	bool editing = signIndex >= 0;
	AddComponent(ui::MakeTitleLabel({ 4, 5 }, { 242, 15 }, editing ? String("Edit sign") : String("New sign"), 0xFF8C8CFF));

	okButton = AddOkButton(*this, { 0, 71 }, { 250, 16 }, [this] { Apply(); });

	AddComponent(new ui::Label({ 8, 48 }, { 40, 15 }, "Pointer:"));

	justification = new ui::DropDown({ 52, 48 }, { 55, 16 });
	// The numbers 0 to 3 are stored as the sign's ju, and DoDraw computes the pointer's slant from
	// them, so they must stay in step with it.
	justification->AddOption({ String(1, char32_t(0xE020)) + String(" Left"), 0 });
	justification->AddOption({ String(1, char32_t(0xE01E)) + String(" Middle"), 1 });
	justification->AddOption({ String(1, char32_t(0xE01F)) + String(" Right"), 2 });
	justification->AddOption({ String(1, char32_t(0xE01D)) + String(" None"), 3 });
	justification->SetOption(1);
	AddComponent(justification);

	message = new ui::Textbox({ 8, 25 }, { 234, 17 }, String(), "[message]");
	message->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
	message->limit = 45;
	AddComponent(message);
	FocusComponent(message);

	if (editing)
	{
		const Sign &sign = sim.signs[signIndex];
		message->SetText(sign.text);
		justification->SetOption(sign.ju);
		// The sign's own position replaces the one passed in, so Apply keeps the sign where it is
		// unless it is moved.
		signPosition = Vec2<int>(sign.x, sign.y);
		Remember();
		// Only an existing sign follows the typing; a new one has no list entry to update yet.
		message->SetActionCallback([this] { MessageChanged(); });
		int moveX = 52 + 55 + 3;
		// With a window width of 250, moveX is 110 and the width (250 - 110 - 8) / 2 - 2 = 64.
		// Delete then starts at 177 and is 250 - 177 - 9 = 64 wide too.
		int moveWidth = (size.x - moveX - 8) / 2 - 2;
		moveButton = new ui::Button({ moveX, 48 }, { moveWidth, 16 }, "Move");
		moveButton->SetActionCallback({ [this] { StartMoving(); } });
		AddComponent(moveButton);
		int deleteX = moveX + moveWidth + 3;
		deleteButton = new ui::Button({ deleteX, 48 }, { size.x - deleteX - 9, 16 }, "Delete");
		deleteButton->SetActionCallback({ [this] { Delete(); } });
		AddComponent(deleteButton);
	}
	ui::ShowUnlessActive(*this);
}

int SignWindow::Justification() const
{
	// Without a selection the pointer falls back to 1, the middle.
	return justification->optionIndex >= 0 ? justification->options[justification->optionIndex].second : 1;
}

bool SignWindow::SignStillThere() const
{
	if (signIndex < 0 || signIndex >= int(sim.signs.size()))
	{
		return false;
	}
	const Sign &sign = sim.signs[signIndex];
	// If an earlier sign was erased, this index may now hold its neighbour; the comparison keeps
	// the window from changing that one.
	return sign.text == lastText && Vec2<int>(sign.x, sign.y) == lastPosition;
}

void SignWindow::Remember()
{
	const Sign &sign = sim.signs[signIndex];
	lastText = sign.text;
	lastPosition = Vec2<int>(sign.x, sign.y);
}

void SignWindow::MessageChanged()
{
	if (!SignStillThere())
	{
		return;
	}
	Sign &sign = sim.signs[signIndex];
	sign.text = message->GetText();
	// The drop-down has no callback, so a new pointer choice reaches the sign with the next text
	// change, when a move starts, or in Apply.
	sign.ju = Justification();
	Remember();
}

void SignWindow::Apply()
{
	ui::CloseSelf(*this);
	String text = message->GetText();
	if (text.empty())
	{
		return;
	}
	Sign placed(text, signPosition.x, signPosition.y, Justification());
	if (signIndex < 0)
	{
		sim.signs.push_back(placed);
	}
	else if (SignStillThere())
	{
		sim.signs[signIndex] = placed;
	}
}

void SignWindow::Delete()
{
	ui::CloseSelf(*this);
	if (SignStillThere())
	{
		sim.signs.erase(sim.signs.begin() + signIndex);
	}
}

void SignWindow::StartMoving()
{
	if (!SignStillThere())
	{
		return;
	}
	// The window is hidden during the move, so the sign itself has to show the chosen pointer from
	// here on.
	sim.signs[signIndex].ju = Justification();
	Remember();
	moving = true;
}

void SignWindow::DoMouseMove(int x, int y, int dx, int dy)
{
	if (!moving)
	{
		ui::Window::DoMouseMove(x, y, dx, dy);
		return;
	}
	Vec2<int> point = AdjustCoordsForZoom(Vec2<int>(x, y));
	// Outside the world the sign stays at its last valid place.
	if (!InsideWorld(point) || !SignStillThere())
	{
		return;
	}
	Sign &sign = sim.signs[signIndex];
	sign.x = point.x;
	sign.y = point.y;
	// Kept in step so that a later Apply does not put the sign back where it was.
	signPosition = point;
	Remember();
}

void SignWindow::DoMouseDown(int x, int y, unsigned button)
{
	if (moving)
	{
		// The press that drops the sign goes no further, so it cannot hit a button lying under the
		// pointer. Its release comes with moving already off and does reach the base class.
		moving = false;
		return;
	}
	ui::Window::DoMouseDown(x, y, button);
}

void SignWindow::DoMouseUp(int x, int y, unsigned button)
{
	if (!moving)
	{
		ui::Window::DoMouseUp(x, y, button);
	}
}

void SignWindow::DoMouseWheel(int x, int y, int d)
{
	if (!moving)
	{
		ui::Window::DoMouseWheel(x, y, d);
	}
}

void SignWindow::DoKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	if (!moving)
	{
		ui::Window::DoKeyPress(key, scan, repeat, shift, ctrl, alt);
	}
}

void SignWindow::DoKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	if (!moving)
	{
		ui::Window::DoKeyRelease(key, scan, repeat, shift, ctrl, alt);
	}
}

void SignWindow::OnTryExit(ui::TryExitReason)
{
	ui::CloseSelf(*this);
}

void SignWindow::DoDraw()
{
	// The covered game screen does not render while this window is open.
	auto &g = *ui::Engine::Ref().graphics;
	// Signs are drawn before the window, which therefore covers them; while moving, only the signs
	// are drawn.
	for (const Sign &sign : sim.signs)
	{
		int x, y, w, h;
		String text = sign.GetDisplayText(&sim, x, y, w, h);
		g.DrawFilledRect(Rect(x + 1, y + 1, w, h - 1), 0xFF000000);
		g.DrawRect(Rect(x, y, w + 1, h), 0xFFC0C0C0);
		g.BlendText(Vec2<int>(x + 3, y + 4), text, 0xFFFFFFFF);
		if (sign.ju != JUSTMODE_NONE)
		{
			// ju 0, 1 and 2 give steps of 1, 0 and -1. The pointer runs up from the sign's point,
			// or down when y is under 19: ju 0 at (100, 50) draws (100, 50), (101, 49), (102, 48)
			// and (103, 47).
			int stepX = 1 - sign.ju;
			int stepY = sign.y < 19 ? 1 : -1;
			for (int k = 0; k < 4; k++)
			{
				g.DrawPixel(Vec2<int>(sign.x + k * stepX, sign.y + k * stepY), 0xFFC0C0C0);
			}
		}
	}
	if (!moving)
	{
		ui::Window::DoDraw();
	}
}

void SignWindow::OnDraw()
{
	ui::DrawStandardFrame(*this);
}
