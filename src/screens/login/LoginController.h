// The login dialogue: signs the user in to the save server or out of the session.
#pragma once
#include "screens/game/Screens.h"
#include <functional>
#include <memory>

class LoginModel;
class LoginView;

class LoginController : public ScreenController
{
public:
	// onDone (may be empty) runs once the user has signed in. The caller shows the view.
	explicit LoginController(std::function<void()> onDone);
	// Cancels a request still running, closes and deletes the view.
	~LoginController() override;

	// The view reached the signed-in state: closes it, runs onDone, marks the exit.
	void Exit();

	ui::Window *GetView() override;
	bool HasExited() const override
	{
		return exited;
	}
	LoginModel &GetModel() const
	{
		return *loginModel;
	}
	LoginView &GetLoginView() const
	{
		return *loginView;
	}

private:
	std::unique_ptr<LoginView> loginView;
	std::unique_ptr<LoginModel> loginModel;
	std::function<void()> onDone;
	bool exited = false;
};
