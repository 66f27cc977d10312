// The sign tool's window: the text and pointer of a new or an existing sign, and moving or
// deleting an existing one.
#pragma once
#include "common/Vec2.h"
#include "interface/Window.h"

namespace ui
{
	class Button;
	class DropDown;
	class Textbox;
}
class Simulation;
class SignTool;

class SignWindow : public ui::Window
{
public:
	// signIndex -1 places a new sign at the position.
	SignWindow(SignTool &tool, Simulation &sim, int signIndex, Vec2<int> position);

	void DoDraw() override;
	void OnDraw() override;
	void OnTryExit(ui::TryExitReason reason) override;
	void DoMouseMove(int x, int y, int dx, int dy) override;
	void DoMouseDown(int x, int y, unsigned button) override;
	void DoMouseUp(int x, int y, unsigned button) override;
	void DoMouseWheel(int x, int y, int d) override;
	void DoKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void DoKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

	ui::Textbox *message;
	ui::DropDown *justification;
	ui::Button *okButton;
	// Only while editing an existing sign.
	ui::Button *moveButton = nullptr;
	ui::Button *deleteButton = nullptr;
	// The sign follows the pointer until the next press.
	bool moving = false;

private:
	void MessageChanged();
	void Apply();
	void Delete();
	void StartMoving();
	int Justification() const;
	// The edited sign is still the one the window opened for: in the list, with the text
	// and position the window last gave it. The list may have changed under the window.
	bool SignStillThere() const;
	// Notes what the window just gave the sign.
	void Remember();

	SignTool &tool;
	Simulation &sim;
	int signIndex;
	Vec2<int> signPosition;
	String lastText;
	Vec2<int> lastPosition;
};
