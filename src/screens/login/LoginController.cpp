/*
 * Ties the login view to its model and, once signed in, closes the view and tells the caller
 * through onDone.
 */
#include "screens/login/LoginController.h"
#include "interface/Engine.h"
#include "screens/login/LoginModel.h"
#include "screens/login/LoginView.h"

LoginController::LoginController(std::function<void()> newOnDone) :
	loginView(std::make_unique<LoginView>()),
	loginModel(std::make_unique<LoginModel>()),
	onDone(std::move(newOnDone))
{
	loginView->AttachController(this, loginModel.get());
	loginModel->AddObserver(loginView.get());
	loginModel->NotifyStatusChanged();
}

LoginController::~LoginController()
{
	// The model goes first because it holds a bare pointer to the view as its observer.
	loginModel.reset();
	ui::Engine::Ref().CloseWindow(loginView.get());
	loginView.reset();
}

ui::Window *LoginController::GetView()
{
	return loginView.get();
}

void LoginController::Exit()
{
	ui::Engine::Ref().CloseWindow(loginView.get());
	if (onDone)
	{
		onDone();
	}
	exited = true;
}
