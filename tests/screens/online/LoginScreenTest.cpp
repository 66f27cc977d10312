// The login dialogue against the loopback server: its layout in both session states, the
// refused e-mail name, the working state, the server's errors, a sign-in that closes it
// and a sign-out that fails.
#include "OnlineScreenTestSupport.h"
#include "client/ClientListener.h"
#include "common/Format.h"
#include "interface/ContextMenu.h"
#include "interface/Keys.h"
#include "interface/RichLabel.h"
#include "interface/Textbox.h"
#include "screens/login/LoginController.h"
#include "screens/login/LoginModel.h"
#include "screens/login/LoginView.h"

using namespace online_test;

namespace
{
	// What the client told its listeners, in order.
	class RecordingListener : public ClientListener
	{
	public:
		void NotifyAuthUserChanged(Client *sender) override
		{
			events.push_back("user " + sender->GetAuthUser().Username);
		}
		void NotifyNewNotification(Client *, ServerNotification notification) override
		{
			events.push_back("note " + StringToUtf8(notification.text));
		}
		// One list for the listener's calls and the controller's callback, so that a test can
		// check their order against each other.
		std::vector<ByteString> events;
	};

	class LoginScreenTest : public OnlineScreenTest
	{
	protected:
		// Connects everything in the order a sign-in needs: the client, the listener, then the
		// controller with its callback. Tests look at the server after this call and return if it
		// is null, since the rest depends on its replies.
		void Open(bool loggedIn, const ByteString &members = "")
		{
			StartScreens(loggedIn, members);
			client->AddListener(&listener);
			controller = std::make_unique<LoginController>([this] {
				listener.events.push_back("callback");
			});
			// The base class runs this at tear-down, while the client still exists: the controller
			// goes first, then the listener is taken off the client.
			closeScreens = [this] {
				controller.reset();
				client->RemoveListener(&listener);
			};
			engine.ShowWindow(controller->GetView());
			view().infoLabel->openLink = [this](ByteString link) {
				opened.push_back(link);
				return true;
			};
			Frame();
		}

		LoginView &view()
		{
			return controller->GetLoginView();
		}

		// Only starts the sign-in: the reply is taken in later frames, so a caller that needs the
		// outcome waits with FramesUntil. Return goes to the active window, so the login dialogue
		// has to be on top.
		void SignIn(const String &name, const String &password)
		{
			view().usernameField->SetText(name);
			view().passwordField->SetText(password);
			engine.activeWindow->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
		}

		bool Working()
		{
			return controller->GetModel().GetState() == LoginModel::State::working;
		}

		// A member of this class is destroyed before the base class's client, so it must be taken
		// off the client in closeScreens rather than left to the destructors.
		RecordingListener listener;
		std::unique_ptr<LoginController> controller;
		std::vector<ByteString> opened;
	};
}

TEST_F(LoginScreenTest, LoggedOutShowsTheRegisterLinkAndGrows)
{
	Open(false);
	if (!server)
	{
		return;
	}
	// Sixty frames of 20 ms move the clock on by 1.2 seconds, enough for the dialogue to reach its
	// final height before it is measured.
	Settle();
	auto &v = view();
	EXPECT_EQ(v.size.x, 200);
	EXPECT_GT(v.size.y, LoginView::baseHeight);
	EXPECT_EQ(v.loginButton->position, Vec2<int>(100, v.size.y - 17));
	EXPECT_EQ(v.logoutButton->position, Vec2<int>(0, v.size.y - 17));
	EXPECT_EQ(v.loginButton->buttonText, "Sign in");
	EXPECT_EQ(v.logoutButton->buttonText, "Sign Out");
	EXPECT_FALSE(v.logoutButton->enabled);
	ASSERT_TRUE(v.infoLabel->visible);
	ASSERT_EQ(v.infoLabel->regions.size(), 1u);
	EXPECT_EQ(*v.infoLabel->regions[0].action, server->Url("/vlx/" + token) + "/Register.html");
	EXPECT_EQ(engine.activeWindow->focusedComponent, v.usernameField);
}

TEST_F(LoginScreenTest, LoggedInHoldsTheNameWithoutTheLink)
{
	Open(true);
	if (!server)
	{
		return;
	}
	Settle();
	auto &v = view();
	EXPECT_EQ(v.size.y, LoginView::baseHeight);
	EXPECT_FALSE(v.infoLabel->visible);
	EXPECT_EQ(v.usernameField->GetText(), "Alice");
	EXPECT_TRUE(v.logoutButton->enabled);
	EXPECT_EQ(v.loginButton->position.y, 70);
}

TEST_F(LoginScreenTest, AnEmailAddressIsRefusedBeforeAnythingIsSent)
{
	Open(false);
	if (!server)
	{
		return;
	}
	// The password is the one that works for Alice, so it is not the reason for the refusal.
	SignIn("alice@example.invalid", "right");
	auto text = controller->GetModel().GetStatusText();
	EXPECT_EQ(text, "Use your Vorlix account to log in, not your email. If you don't have a Vorlix account, you can create one at " +
		StringFromUtf8(server->Url("/vlx/" + token)) + "/Register.html");
	EXPECT_FALSE(Working());
	EXPECT_TRUE(view().loginButton->enabled);
	EXPECT_TRUE(view().usernameField->enabled);
	// Ten frames give a request the chance to go out before the empty list is taken as proof that
	// none did.
	Settle(10);
	EXPECT_TRUE(ArrivedTargets().empty());
}

TEST_F(LoginScreenTest, WhileLoggingInEveryInputIsDisabled)
{
	// Signed in first, because the sign-out button is disabled without a session and its check
	// below would then prove nothing.
	Open(true);
	if (!server)
	{
		return;
	}
	// The reply comes a second late: the test's own requests share the login's connection.
	Control("hold", "/Login.json", "", "&seconds=1");
	SignIn("Alice", "right");
	auto &v = view();
	// Checked with no frame in between: the state changes during the key press itself.
	EXPECT_EQ(v.infoLabel->GetText(), "Logging in...");
	EXPECT_FALSE(v.loginButton->enabled);
	EXPECT_FALSE(v.logoutButton->enabled);
	EXPECT_FALSE(v.usernameField->enabled);
	EXPECT_FALSE(v.passwordField->enabled);
	EXPECT_TRUE(FramesUntil([&] { return !Working(); }));
}

TEST_F(LoginScreenTest, TheServersErrorTextKeepsTheDialogOpen)
{
	Open(false);
	if (!server)
	{
		return;
	}
	SignIn("Alice", "wrong");
	ASSERT_TRUE(FramesUntil([&] { return !Working(); }));
	EXPECT_EQ(view().infoLabel->GetText(), "Wrong password");
	EXPECT_EQ(engine.activeWindow, controller->GetView());
	EXPECT_FALSE(controller->HasExited());
	EXPECT_TRUE(view().loginButton->enabled);
	EXPECT_FALSE(client->GetAuthUser().LoggedIn());
}

TEST_F(LoginScreenTest, ASignInClosesTheDialogAndTellsEveryoneInOrder)
{
	Open(false);
	if (!server)
	{
		return;
	}
	SignIn("Alice", "right");
	ASSERT_TRUE(FramesUntil([&] { return controller->HasExited(); }));
	EXPECT_EQ(controller->GetModel().GetStatusText(), "Logged in");
	EXPECT_NE(engine.activeWindow, controller->GetView());
	// The new user is announced before the notification from the reply, and the controller's
	// callback comes last.
	EXPECT_EQ(listener.events, (std::vector<ByteString>{ "user Alice", "note Welcome back", "callback" }));
	EXPECT_EQ(client->GetAuthUser().UserID, 42);
	auto arrived = Arrived();
	// Exactly one request: the start-up request is switched off in the preferences and avatars in
	// the engine, so neither shows up here.
	ASSERT_EQ(arrived.size(), 1u);
	EXPECT_EQ(arrived[0]["method"].asString(), "POST");
	EXPECT_EQ(arrived[0]["target"].asString(), "/Login.json");
	EXPECT_EQ(FormOf(arrived[0]), "name=Alice;pass=right;");
	// The password stays in the request: not in the preferences, not on the clipboard.
	EXPECT_EQ(TakeFile(directory / "vorlix.pref").find("right"), std::string::npos);
	EXPECT_EQ(engine.clipboard->GetText().find("right"), std::string::npos);
}

TEST_F(LoginScreenTest, ASignInWithoutAReadableUserNameStoresNothing)
{
	Open(false);
	if (!server)
	{
		return;
	}
	// Read before the sign-in, because the file has to be byte for byte the same after the
	// failure.
	auto prefsBefore = TakeFile(directory / "vorlix.pref");
	// 8 << 20 is 8,388,608 letters, far beyond the limit of 100, while the rest of the reply is
	// that of a successful sign-in. The one bad field has to void the whole reply, session
	// included.
	Control("set", "/Login.json", R"({"Status": 1, "UserID": 42, "Username": ")" + std::string(8 << 20, 'a') + R"(", "SessionID": "sid", "SessionKey": "key"})", "&type=application/json");
	SignIn("Alice", "right");
	ASSERT_TRUE(FramesUntil([&] { return !Working(); }));
	EXPECT_EQ(view().infoLabel->GetText(), String("Could not read response: Username is longer than 100 characters"));
	EXPECT_FALSE(controller->HasExited());
	EXPECT_FALSE(client->GetAuthUser().LoggedIn());
	EXPECT_TRUE(listener.events.empty());
	EXPECT_EQ(TakeFile(directory / "vorlix.pref"), prefsBefore);
	EXPECT_FALSE(std::filesystem::exists(directory / "vorlix.credentials"));
}

TEST_F(LoginScreenTest, ASignInRedirectedToAnotherServerSaysSoAndSignsNobodyIn)
{
	Open(false);
	if (!server)
	{
		return;
	}
	int second = loopback::SecondPort();
	ASSERT_GT(second, 0) << "the second loopback server did not start";
	// Another port on the same address counts as another server. A 307 redirect keeps the method
	// and the body, so following it would send the name and password on to this address.
	auto elsewhere = "https://127.0.0.1:" + std::to_string(second);
	// The other server would take the password "right" and answer with a session.
	Control("set", "/Login.json", "moved", "&status=307&location=" + URLEncode(elsewhere + "/vlx/" + token + "/Login.json"));
	SignIn("Alice", "right");
	ASSERT_TRUE(FramesUntil([&] { return !Working(); }));
	EXPECT_EQ(view().infoLabel->GetText(), StringFromUtf8(http::redirectRefusedText));
	EXPECT_FALSE(controller->HasExited());
	EXPECT_FALSE(client->GetAuthUser().LoggedIn());
	EXPECT_TRUE(listener.events.empty());
	// Asks the second server itself what came in under this token; an empty list shows that the
	// password never went there.
	Request arrivedElsewhere(elsewhere + "/arrived/" + token);
	Run(arrivedElsewhere);
	EXPECT_EQ(http::ParseJson(arrivedElsewhere.Finish().second).size(), 0u);
}

TEST_F(LoginScreenTest, AFailedSignOutKeepsTheSession)
{
	// Has to change before Open, which sets the client up with servers under this token; the
	// sign-out is refused under the prefixed one.
	token = "refuse-" + token;
	Open(true);
	if (!server)
	{
		return;
	}
	Click(view().logoutButton);
	ASSERT_TRUE(FramesUntil([&] { return !Working(); }));
	EXPECT_EQ(view().infoLabel->GetText(), "Refused by the test server");
	EXPECT_EQ(client->GetAuthUser().UserID, 42);
	EXPECT_TRUE(view().logoutButton->enabled);
	EXPECT_FALSE(controller->HasExited());
}

TEST_F(LoginScreenTest, ASignOutLeavesTheAnonymousUser)
{
	Open(true);
	if (!server)
	{
		return;
	}
	Click(view().logoutButton);
	ASSERT_TRUE(FramesUntil([&] { return !Working(); }));
	EXPECT_EQ(controller->GetModel().GetStatusText(), "Logged out");
	EXPECT_FALSE(client->GetAuthUser().LoggedIn());
	EXPECT_FALSE(view().logoutButton->enabled);
	EXPECT_FALSE(controller->HasExited());
}

TEST_F(LoginScreenTest, TabAlternatesBetweenTheBoxes)
{
	Open(false);
	if (!server)
	{
		return;
	}
	auto *window = engine.activeWindow;
	window->DoKeyPress(ui::KeyTab, 0, false, false, false, false);
	EXPECT_EQ(window->focusedComponent, view().passwordField);
	// This press differs from the others in one flag, and with it set the focus stays where it is.
	window->DoKeyPress(ui::KeyTab, 0, true, false, false, false);
	EXPECT_EQ(window->focusedComponent, view().passwordField);
	window->DoKeyPress(ui::KeyTab, 0, false, false, false, false);
	EXPECT_EQ(window->focusedComponent, view().usernameField);
	window->FocusComponent(nullptr);
	window->DoKeyPress(ui::KeyTab, 0, false, false, false, false);
	EXPECT_EQ(window->focusedComponent, view().usernameField);
}

TEST_F(LoginScreenTest, ThePasswordCannotBeCutOrCopied)
{
	Open(false);
	if (!server)
	{
		return;
	}
	auto *box = view().passwordField;
	EXPECT_TRUE(box->masked);
	auto &items = box->menu->items;
	ASSERT_EQ(items.size(), 3u);
	EXPECT_EQ(items[0].text, "Cut");
	EXPECT_FALSE(items[0].enabled);
	EXPECT_EQ(items[1].text, "Copy");
	EXPECT_FALSE(items[1].enabled);
	EXPECT_EQ(items[2].text, "Paste");
	EXPECT_TRUE(items[2].enabled);
	engine.clipboard->SetText("untouched");
	box->SetText("secret");
	engine.activeWindow->FocusComponent(box);
	// Without a selection the shortcuts would have nothing to take and the test would pass for the
	// wrong reason.
	box->SelectAll();
	engine.activeWindow->DoKeyPress('c', ui::ScanC, false, false, true, false);
	engine.activeWindow->DoKeyPress('x', ui::ScanX, false, false, true, false);
	EXPECT_EQ(engine.clipboard->GetText(), "untouched");
	EXPECT_EQ(box->GetText(), "secret");
}

TEST_F(LoginScreenTest, ALinkInTheMessageOpensOnlyOnTheWeb)
{
	Open(false);
	if (!server)
	{
		return;
	}
	// The login's own opener, not the test's: file links and paths are refused.
	EXPECT_FALSE(Platform::OpenWebLink("file:///etc/passwd"));
	EXPECT_FALSE(Platform::OpenWebLink("/etc/passwd"));
	auto *label = view().infoLabel;
	auto origin = label->ParentOrigin() + label->position + label->textPosition;
	// The link text follows "Don't have an account? ".
	int x = origin.x + engine.graphics->TextSize("Don't have an account? R").x;
	// Measuring up to and including the link's first letter, "R", puts x at that letter's far
	// edge, inside the link rather than at its start.
	engine.UpdateMousePosition(x, origin.y + 4);
	engine.MouseDown(x, origin.y + 4, 1);
	engine.MouseUp(x, origin.y + 4, 1);
	EXPECT_EQ(opened, (std::vector<ByteString>{ server->Url("/vlx/" + token) + "/Register.html" }));
}

TEST_F(LoginScreenTest, OfflineTheMessageShowsWhyAndTheInputsComeBack)
{
	for (auto offline : offlineCases)
	{
		SCOPED_TRACE(offline.name);
		NextCase();
		if (!StartOffline(offline, "/Login.json"))
		{
			return;
		}
		// Built without Open, since StartOffline has already set up the client; neither listener
		// nor callback is needed.
		controller = std::make_unique<LoginController>(nullptr);
		closeScreens = [this] { controller.reset(); };
		engine.ShowWindow(controller->GetView());
		Frame();
		SignIn("Alice", "right");
		// The request runs on the worker: frames go on while it has no answer.
		Frame();
		// A disabled network may have answered within that one frame; the other two failures take
		// longer, so there the request must still be running.
		EXPECT_TRUE(offline.kind == Offline::networkDisabled || Working());
		// The stalled reply is held for 10 seconds but given up after about one second of low
		// speed, well within the 20 seconds allowed here.
		ASSERT_TRUE(FramesUntil([&] { return !Working(); }));
		EXPECT_NE(view().infoLabel->GetText().find(StringFromUtf8(offline.text)), String::npos) << StringToUtf8(view().infoLabel->GetText());
		EXPECT_TRUE(view().loginButton->enabled);
		EXPECT_TRUE(view().usernameField->enabled);
		EXPECT_TRUE(view().passwordField->enabled);
		EXPECT_FALSE(controller->HasExited());
	}
}
