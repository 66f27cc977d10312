// The profile window against the loopback server: another user's profile and one's own,
// saving once, and the load and save errors that close it.
#include "OnlineScreenTestSupport.h"
#include "interface/ErrorMessage.h"
#include "interface/Keys.h"
#include "interface/ScrollPanel.h"
#include "interface/Textbox.h"
#include "screens/profile/ProfileActivity.h"

using namespace online_test;

namespace
{
	// Opens a ProfileActivity on the engine against the loopback server, then checks what the
	// window holds and what the server received. Replies and delays are set with Control before
	// Open, so that they are in place when the window asks. From then on FramesUntil runs the
	// engine until loading ends, an error opens or the window is gone. A window that has closed
	// has also deleted itself, so after that its pointer may be compared through OnStack but not
	// followed.
	class ProfileScreenTest : public OnlineScreenTest
	{
	protected:
		// The window deletes itself; the test watches it while it is on the stack.
		ProfileActivity *Open(const ByteString &userName)
		{
			auto *profile = new ProfileActivity(userName);
			// Clean-up for a test that ends with the window still on top. If the window has
			// already deleted itself, the captured pointer is stale, and the comparison in OnStack
			// keeps it from being closed and deleted twice.
			closeScreens = [this, profile] {
				if (OnStack(profile))
				{
					engine.CloseWindow(profile);
					delete profile;
				}
			};
			return profile;
		}

		bool OnStack(ui::Window *window)
		{
			// Compares addresses without following the pointer, so it may be asked about a deleted
			// window. It is true just for the topmost window: an ErrorMessage over the profile
			// makes it false.
			return engine.activeWindow == window;
		}

		bool Loaded(ProfileActivity *profile)
		{
			// Reads through the pointer, so the window must still exist.
			return !profile->loading;
		}
	};

	// Searches the panel's direct children and returns the first match, or null. A text box would
	// pass the cast to Label as well, so it is ruled out separately.
	ui::Label *LabelWithText(ui::Component *panel, const String &text)
	{
		for (auto *child : static_cast<ui::Panel *>(panel)->children)
		{
			auto *label = dynamic_cast<ui::Label *>(child);
			if (label && !dynamic_cast<ui::Textbox *>(child) && label->GetText() == text)
			{
				return label;
			}
		}
		return nullptr;
	}
}

TEST_F(ProfileScreenTest, AnotherUsersEmptyFieldsShowNotProvided)
{
	StartScreens(true);
	if (!server)
	{
		return;
	}
	Control("set", "/User.json", R"({"User": {"ID": 7, "Age": 0, "Username": "Bob", "Biography": "", "Location": "", "Website": "", "Saves": {"Count": 3, "AverageScore": 2.5, "HighestScore": 9}}})", "&type=application/json");
	auto *profile = Open("Bob");
	EXPECT_EQ(profile->size, ProfileActivity::windowSize);
	EXPECT_FALSE(profile->editable);
	EXPECT_EQ(profile->saveButton, nullptr);
	ASSERT_TRUE(FramesUntil([&] { return Loaded(profile); }));
	// Null casts here mean plain labels, which the static casts below depend on.
	EXPECT_EQ(dynamic_cast<ui::Textbox *>(profile->location), nullptr);
	EXPECT_EQ(dynamic_cast<ui::Textbox *>(profile->bio), nullptr);
	EXPECT_EQ(static_cast<ui::Label *>(profile->location)->GetText(), "\bgNot Provided");
	EXPECT_EQ(static_cast<ui::Label *>(profile->bio)->GetText(), "\bgNot Provided");
	// Age 0 and the empty website too; the average in the six-digit float form.
	int notProvided = 0;
	for (auto *child : profile->scrollPanel->children)
	{
		auto *label = dynamic_cast<ui::Label *>(child);
		// The bool adds 0 or 1, and children that are not labels add 0.
		notProvided += label && label->GetText() == "\bgNot Provided";
	}
	// Location, biography, age and website make the four.
	EXPECT_EQ(notProvided, 4);
	EXPECT_NE(LabelWithText(profile->scrollPanel, "2.5"), nullptr);
	for (auto *child : profile->scrollPanel->children)
	{
		auto *button = dynamic_cast<ui::Button *>(child);
		EXPECT_FALSE(button && button->buttonText == "Edit Avatar");
	}
}

TEST_F(ProfileScreenTest, TheOwnProfileHasBoxesOfTheirLimitsAndSavesOnce)
{
	StartScreens(true);
	if (!server)
	{
		return;
	}
	// Holding the save's reply for a second keeps the save running long enough to see the button
	// change and to call Save again.
	Control("hold", "/Profile.json", "", "&seconds=1");
	auto *profile = Open("Alice");
	EXPECT_TRUE(profile->editable);
	ASSERT_NE(profile->saveButton, nullptr);
	ASSERT_TRUE(FramesUntil([&] { return Loaded(profile); }));
	auto *location = dynamic_cast<ui::Textbox *>(profile->location);
	auto *bio = dynamic_cast<ui::Textbox *>(profile->bio);
	ASSERT_NE(location, nullptr);
	ASSERT_NE(bio, nullptr);
	EXPECT_EQ(location->limit, 40u);
	EXPECT_EQ(bio->limit, 20000u);
	EXPECT_EQ(location->GetText(), "Here");
	location->SetText("There");
	profile->Save();
	EXPECT_EQ(profile->saveButton->buttonText, "Saving...");
	EXPECT_FALSE(profile->saveButton->enabled);
	// A second save while the first still waits must send nothing; the count of one at the end
	// proves it.
	profile->Save();
	ASSERT_TRUE(FramesUntil([&] { return !OnStack(profile); }));
	int saves = 0;
	for (auto &entry : Arrived())
	{
		if (entry["target"].asString() == "/Profile.json")
		{
			saves++;
			// The location is the edited text, while the biography goes back as it was loaded.
			EXPECT_EQ(FormOf(entry), "Location=There;Biography=Bio;");
		}
	}
	EXPECT_EQ(saves, 1);
}

TEST_F(ProfileScreenTest, TheOwnProfileNeverSendsBackATextThatArrivedCut)
{
	struct Case
	{
		const char *name;
		size_t biographyLength;
		size_t locationLength;
		// The error the save shows, or empty when it sends the texts.
		const char *error;
	};
	// The first case sits exactly on both bounds, 20000 and 1000, and must be sent whole, although
	// the location box has a limit of 40. One character more in the biography already blocks the
	// save. 1 << 20 is 1048576 characters, far past the location's bound.
	const Case cases[] = {
		{ "both at their bounds", 20000, 1000, "" },
		{ "a biography past its bound", 20001, 4, "Could not save user info: the biography arrived cut to 20000 characters, and saving it would lose the rest" },
		{ "a location past its bound", 3, 1 << 20, "Could not save user info: the location arrived cut to 1000 characters, and saving it would lose the rest" },
	};
	auto baseToken = token;
	for (auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		// The pointer difference is the case's index, so the tokens end in -0, -1 and -2. Building
		// on baseToken keeps the suffixes from piling up.
		token = baseToken + "-" + std::to_string(&c - cases);
		NextCase();
		StartScreens(true);
		if (!server)
		{
			return;
		}
		auto biography = std::string(c.biographyLength, 'b');
		auto location = std::string(c.locationLength, 'l');
		// The texts are runs of b and l, so they can be pasted into the JSON without escaping.
		Control("set", "/User.json", R"({"User": {"ID": 42, "Username": "Alice", "Biography": ")" + biography + R"(", "Location": ")" + location + "\"}}", "&type=application/json");
		auto *profile = Open("Alice");
		ASSERT_TRUE(FramesUntil([&] { return Loaded(profile); }));
		profile->Save();
		// An empty string starts with its terminating zero, so this is false for the case that
		// sends.
		if (*c.error)
		{
			ASSERT_TRUE(FramesUntil([&] { return Active<ErrorMessage>() != nullptr; }));
			EXPECT_EQ(Texts(Active<ErrorMessage>())[1], StringFromUtf8(c.error));
			// Return dismisses the error, and the frame after it lets the profile close.
			engine.activeWindow->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
			Frame();
			EXPECT_FALSE(OnStack(profile));
		}
		else
		{
			ASSERT_TRUE(FramesUntil([&] { return !OnStack(profile); }));
		}
		int saves = 0;
		for (auto &entry : Arrived())
		{
			if (entry["target"].asString() == "/Profile.json")
			{
				saves++;
				EXPECT_EQ(FormOf(entry), "Location=" + location + ";Biography=" + biography + ";");
			}
		}
		// A blocked save must not reach the server at all, not even with the shortened text.
		EXPECT_EQ(saves, *c.error ? 0 : 1);
	}
}

TEST_F(ProfileScreenTest, ManyBiographyLinesGrowTheAreaAndKeepTheEnd)
{
	StartScreens(true);
	if (!server)
	{
		return;
	}
	auto *profile = Open("Alice");
	ASSERT_TRUE(FramesUntil([&] { return Loaded(profile); }));
	auto *bio = static_cast<ui::Textbox *>(profile->bio);
	auto *panel = profile->scrollPanel;
	int before = panel->innerSize.y;
	// Typed text goes to the focused component, so the biography needs the focus first.
	engine.activeWindow->FocusComponent(bio);
	String lines;
	for (int i = 0; i < 40; i++)
	{
		lines += String("line\n");
	}
	Type(lines);
	EXPECT_GT(panel->innerSize.y, before);
	// The content ends 10 pixels below the biography box.
	EXPECT_EQ(panel->innerSize.y, bio->position.y + bio->size.y + 10);
	// Scrolled to the end, more lines keep the view there.
	int end = panel->innerSize.y - panel->size.y;
	// Both values describe the scroll position, with opposite signs, and have to be set together.
	panel->offsetY = float(end);
	panel->viewportPosition.y = -end;
	Type("more\nand more\n");
	EXPECT_GT(panel->innerSize.y - panel->size.y, end);
	// The content's bottom edge must still meet the panel's. With a content height of 500 and a
	// panel of 300, for example, the viewport would stand at -200.
	EXPECT_EQ(panel->innerSize.y + panel->viewportPosition.y, panel->size.y);
}

TEST_F(ProfileScreenTest, ErrorsCloseTheWindowWhenDismissed)
{
	for (auto offline : offlineCases)
	{
		SCOPED_TRACE(offline.name);
		NextCase();
		if (!StartOffline(offline, "/User.json"))
		{
			return;
		}
		auto *profile = Open("Bob");
		ASSERT_TRUE(FramesUntil([&] { return Active<ErrorMessage>() != nullptr; }));
		auto texts = Texts(Active<ErrorMessage>());
		EXPECT_EQ(texts[0], "Error");
		EXPECT_TRUE(texts[1].starts_with(String("Could not load user info: "))) << StringToUtf8(texts[1]);
		// The reason is looked for anywhere after the prefix, as the text around it may differ
		// between cases.
		EXPECT_NE(texts[1].find(StringFromUtf8(offline.text)), String::npos) << StringToUtf8(texts[1]);
		engine.activeWindow->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
		// Dismissing the error first uncovers the profile, which closes during the next frame.
		// Hence the same check before and after Frame, with opposite results.
		EXPECT_TRUE(OnStack(profile));
		Frame();
		EXPECT_FALSE(OnStack(profile));
	}
}

TEST_F(ProfileScreenTest, AFailedSaveShowsItsError)
{
	// The token has to change before StartScreens for the server to refuse this test's requests.
	token = "refuse-" + token;
	StartScreens(true);
	if (!server)
	{
		return;
	}
	// Refused replies everywhere; the profile itself comes from the override.
	Control("set", "/User.json", R"({"User": {"ID": 42, "Username": "Alice"}})", "&type=application/json");
	auto *profile = Open("Alice");
	ASSERT_TRUE(FramesUntil([&] { return Loaded(profile); }));
	profile->Save();
	ASSERT_TRUE(FramesUntil([&] { return Active<ErrorMessage>() != nullptr; }));
	EXPECT_EQ(Texts(Active<ErrorMessage>())[1], "Could not save user info: Refused by the test server");
	engine.activeWindow->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
	Frame();
	EXPECT_FALSE(OnStack(profile));
}

TEST_F(ProfileScreenTest, TheUserNameReachesTheAddressEncoded)
{
	StartScreens(false);
	if (!server)
	{
		return;
	}
	auto *profile = Open("a b/../c&d");
	ASSERT_TRUE(FramesUntil([&] { return Loaded(profile); }));
	// Dots and slashes are encoded too, so "../" stays part of the name and cannot act as a path.
	// Comparing the whole list also shows that nothing else was requested.
	EXPECT_EQ(ArrivedTargets(), (std::vector<ByteString>{ "/User.json?Name=a%20b%2F%2E%2E%2Fc%26d" }));
}
