// Signing in to and out of the save server: the request in flight, the status text shown
// to the user and the state the view follows.
#pragma once
#include "common/String.h"
#include <memory>
#include <vector>

class LoginRequest;
class LoginView;
class LogoutRequest;

class LoginModel
{
public:
	enum class State
	{
		idle = 0,
		// A request runs.
		working = 1,
		signedIn = 2,
	};

	LoginModel();
	~LoginModel();
	LoginModel(const LoginModel &) = delete;
	LoginModel &operator=(const LoginModel &) = delete;

	// An e-mail address as the name is refused before anything is sent.
	void Login(ByteString username, ByteString password);
	void Logout();
	// Takes finished requests; from the view's tick.
	void Tick();

	void AddObserver(LoginView *view);
	void NotifyStatusChanged();

	String GetStatusText() const
	{
		return statusText;
	}
	State GetState() const
	{
		return state;
	}

private:
	void PollLogin();
	void PollLogout();

	std::unique_ptr<LoginRequest> loginRequest;
	std::unique_ptr<LogoutRequest> logoutRequest;
	std::vector<LoginView *> observers;
	String statusText;
	State state = State::idle;
};
