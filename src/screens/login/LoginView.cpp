/*
 * Shows the login dialogue and follows the model's state. The buttons pass the typed name and
 * password to the model, OnTick() drives the model's requests, and the model answers through
 * NotifyStatusChanged(), which sets the message, the enabled controls and the height to reach.
 * OnTick() then moves the height towards that target and keeps the buttons on the bottom edge.
 * AttachController() has to run before the first tick, since OnTick() uses the model without a
 * check.
 */
#include "screens/login/LoginView.h"
#include "client/http/ServerAccess.h"
#include "graphics/Font.h"
#include "graphics/TextCodes.h"
#include "interface/Button.h"
#include "interface/ContextMenu.h"
#include "interface/Dialogue.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include "interface/RichLabel.h"
#include "interface/Textbox.h"
#include "platform/system/Platform.h"
#include "screens/login/LoginController.h"
#include "screens/login/LoginModel.h"

namespace
{
	using HAlign = ui::ComponentStyle::HorizontalAlign;
	using VAlign = ui::ComponentStyle::VerticalAlign;

	ui::Textbox *MakeField(Vec2<int> position, const String &text, const String &placeholder, Icon icon)
	{
		auto *field = new ui::Textbox(position, { 184, 17 }, text, placeholder);
		field->style.horizontalAlign = HAlign::left;
		field->style.verticalAlign = VAlign::middle;
		field->style.icon = icon;
		return field;
	}
}

LoginView::LoginView() :
	ui::Window({ -1, -1 }, { 200, baseHeight }),
	// The remaining distance shrinks to 0.8 to the power 60 per second.
	targetSize(Fade::Exponential{ 1.5324959576901165e-06f, 0.5f }, float(baseHeight))
{
	loginButton = new ui::Button({ 100, 70 }, { 100, 17 }, "Sign in");
	loginButton->style.horizontalAlign = HAlign::right;
	loginButton->style.verticalAlign = VAlign::middle;
	loginButton->style.textInactive = 0xFFFFFF32;
	AddComponent(loginButton);
	okayButton = loginButton;

	// 101 wide from x 0, so it overlaps the sign-in button, which starts at 100, by one pixel
	// column.
	logoutButton = new ui::Button({ 0, 70 }, { 101, 17 }, "Sign Out");
	logoutButton->style.horizontalAlign = HAlign::left;
	logoutButton->style.verticalAlign = VAlign::middle;
	AddComponent(logoutButton);

	titleLabel = ui::MakeTitleLabel({ 4, 5 }, { 184, 16 }, "Server login", 0xFFFFFFFF);
	AddComponent(titleLabel);

	infoLabel = new ui::RichLabel({ 6, 67 }, { 188, 16 }, "");
	infoLabel->style.horizontalAlign = HAlign::left;
	infoLabel->style.verticalAlign = VAlign::top;
	infoLabel->SetMultiline(true);
	infoLabel->visible = false;
	// Server error texts land here: only web links may open, never files or paths.
	infoLabel->openLink = Platform::OpenWebLink;
	AddComponent(infoLabel);

	usernameField = MakeField({ 8, 25 }, StringFromUtf8(http::SessionUser().Username), "[username]", Icon::person);
	AddComponent(usernameField);
	FocusComponent(usernameField);

	passwordField = MakeField({ 8, 46 }, "", "[password]", Icon::key);
	passwordField->masked = true;
	// What is typed here never leaves the box: no cut, no copy.
	auto *menu = passwordField->menu;
	menu->items.clear();
	menu->AddItem(ui::ContextMenuItem("Cut", ui::Textbox::cutItem, false));
	menu->AddItem(ui::ContextMenuItem("Copy", ui::Textbox::copyItem, false));
	menu->AddItem(ui::ContextMenuItem("Paste", ui::Textbox::pasteItem, true));
	AddComponent(passwordField);
}

void LoginView::AttachController(LoginController *newController, LoginModel *newModel)
{
	controller = newController;
	model = newModel;
	loginButton->SetActionCallback({ [this] {
		model->Login(StringToUtf8(usernameField->GetText()), StringToUtf8(passwordField->GetText()));
	} });
	logoutButton->SetActionCallback({ [this] { model->Logout(); } });
}

void LoginView::NotifyStatusChanged(LoginModel *sender)
{
	String text = sender->GetStatusText();
	auto state = sender->GetState();
	auto user = http::SessionUser();
	// The invitation to register fills the line only when there is no status to show, nobody is
	// signed in and no request runs.
	if (text.empty() && !user.LoggedIn() && state != LoginModel::State::working)
	{
		text = "Don't have an account? {a:" + StringFromUtf8(http::Servers().main) + "/Register.html|" + String(1, TextNamedCode) + "tRegister here" +
			String(1, TextResetCode) + "}.";
	}
	infoLabel->visible = !text.empty();
	infoLabel->SetText(text);
	// Laid out as a label whose height follows its text, keeping its own height after.
	TextWrapper wrapper;
	// Counts the wrapped lines within the label's inner width; two lines give a height of 2 *
	// LineHeight + 3.
	int lines = wrapper.Update(infoLabel->displayText.empty() ? infoLabel->GetText() : infoLabel->displayText, true,
		infoLabel->size.x - infoLabel->style.margin.left - infoLabel->style.margin.right);
	infoLabel->size.y = LineHeight * lines + 3;

	// All four inputs are off while a request runs; sign-out also needs a signed-in user.
	bool working = state == LoginModel::State::working;
	loginButton->enabled = !working;
	usernameField->enabled = !working;
	passwordField->enabled = !working;
	logoutButton->enabled = user.LoggedIn() && !working;

	// With a message of height h the window grows to 87 + h: the message ends at 67 + h and the
	// buttons start at 70 + h, 3 pixels below.
	float target = float(baseHeight + (infoLabel->visible ? infoLabel->size.y : 0));
	targetSize.SetTarget(target);

	if (state == LoginModel::State::signedIn && controller)
	{
		// Can run inside the model's Tick(), so neither view nor model may be destroyed by what
		// this calls.
		controller->Exit();
	}
}

void LoginView::OnTick()
{
	// The model goes first, so a message that arrives in this tick already sets the target read
	// below.
	model->Tick();
	size.y = int(targetSize.GetValue());
	loginButton->position.y = size.y - 17;
	logoutButton->position.y = size.y - 17;
}

void LoginView::OnDraw()
{
	ui::DrawStandardFrame(*this);
}

void LoginView::OnTryExit(ui::TryExitReason)
{
	ui::Engine::Ref().CloseWindow(this);
}

void LoginView::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
	if (repeat || key != ui::KeyTab)
	{
		return;
	}
	// From the password box, or from anything else than the name box, Tab leads to the name box.
	FocusComponent(focusedComponent == usernameField ? passwordField : usernameField);
}
