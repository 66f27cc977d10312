/*
 * Runs sign-in and sign-out requests and publishes their progress as a status text and a state.
 * Login() and Logout() start a request and return; Tick() later collects the result, updates the
 * client's user and tells the observers. Observers are bare pointers and must outlive their use
 * here.
 */
#include "screens/login/LoginModel.h"
#include "client/Client.h"
#include "client/http/ServerAccess.h"
#include "client/http/WriteRequests.h"
#include "screens/login/LoginView.h"

LoginModel::LoginModel() = default;

LoginModel::~LoginModel() = default;

void LoginModel::AddObserver(LoginView *view)
{
	observers.push_back(view);
}

void LoginModel::NotifyStatusChanged()
{
	for (auto *view : observers)
	{
		view->NotifyStatusChanged(this);
	}
}

void LoginModel::Login(ByteString username, ByteString password)
{
	if (username.find('@') != ByteString::npos)
	{
		statusText = "Use your Vorlix account to log in, not your email. If you don't have a Vorlix account, you can create one at " +
			StringFromUtf8(http::Servers().main) + "/Register.html";
		state = State::idle;
		NotifyStatusChanged();
		return;
	}
	statusText = "Logging in...";
	state = State::working;
	NotifyStatusChanged();
	loginRequest = std::make_unique<LoginRequest>(std::move(username), std::move(password));
	loginRequest->Start();
}

void LoginModel::Logout()
{
	statusText = "Logging out...";
	state = State::working;
	NotifyStatusChanged();
	logoutRequest = std::make_unique<LogoutRequest>();
	logoutRequest->Start();
}

void LoginModel::PollLogin()
{
	if (!loginRequest || !loginRequest->CheckDone())
	{
		return;
	}
	// Moved out first, so loginRequest is empty on the next tick and the result is taken once,
	// even when Finish() throws.
	auto request = std::move(loginRequest);
	try
	{
		auto info = request->Finish();
		auto &client = Client::Ref();
		client.SetAuthUser(info.user);
		client.AddServerNotifications(std::move(info.notifications));
		statusText = "Logged in";
		state = State::signedIn;
	}
	catch (const http::RequestError &error)
	{
		statusText = StringFromUtf8(error.what());
		state = State::idle;
	}
	// Comes last: the view may leave the dialogue in this call, and by then the user is already
	// set.
	NotifyStatusChanged();
}

void LoginModel::PollLogout()
{
	if (!logoutRequest || !logoutRequest->CheckDone())
	{
		return;
	}
	auto request = std::move(logoutRequest);
	try
	{
		request->Finish();
		// Reached only if Finish() did not throw.
		Client::Ref().SetAuthUser(User(0, ""));
		statusText = "Logged out";
	}
	catch (const http::RequestError &error)
	{
		// The session stays as it was.
		statusText = StringFromUtf8(error.what());
	}
	state = State::idle;
	NotifyStatusChanged();
}

void LoginModel::Tick()
{
	PollLogin();
	PollLogout();
}
