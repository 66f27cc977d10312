// The window of the login dialogue: user name and password boxes, the sign-in and sign-out
// buttons and a message line that grows the window when it is shown.
#pragma once
#include "interface/Fade.h"
#include "interface/Window.h"

class LoginController;
class LoginModel;

namespace ui
{
	class Button;
	class Label;
	class RichLabel;
	class Textbox;
}

class LoginView : public ui::Window
{
public:
	// The height without a message.
	static constexpr int baseHeight = 87;

	LoginView();

	void AttachController(LoginController *newController, LoginModel *newModel);
	void NotifyStatusChanged(LoginModel *sender);

	void OnTick() override;
	void OnDraw() override;
	void OnTryExit(ui::TryExitReason reason) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

	ui::Button *loginButton;
	ui::Button *logoutButton;
	ui::Label *titleLabel;
	ui::RichLabel *infoLabel;
	ui::Textbox *usernameField;
	ui::Textbox *passwordField;
	Fade targetSize;

private:
	LoginController *controller = nullptr;
	LoginModel *model = nullptr;
};
