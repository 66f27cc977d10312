// The tag editor against the loopback server: the length rule, the queue worked off in tag
// order, one request per tag, who may remove tags, closing with changes still to send, and
// the network failing it.
#include "OnlineScreenTestSupport.h"
#include "client/SaveInfo.h"
#include "interface/Keys.h"
#include "interface/Textbox.h"
#include "screens/tags/TagsController.h"
#include "screens/tags/TagsModel.h"
#include "screens/tags/TagsView.h"

using namespace online_test;

namespace
{
	// Fixture that drives the tag editor through its controller. Each test queues changes by
	// typing or through the model, runs frames so that they are sent, and compares the server's
	// request log with the expected edits.
	class TagsScreenTest : public OnlineScreenTest
	{
	protected:
		// The editor of save 1234 by author, with the given tags, on the engine.
		bool Open(bool loggedIn, const ByteString &author = "Alice", std::list<ByteString> tags = { "castle" })
		{
			StartScreens(loggedIn);
			if (!server)
			{
				return false;
			}
			MakeEditor(author, std::move(tags));
			return true;
		}

		void MakeEditor(const ByteString &author, std::list<ByteString> tags)
		{
			// The controller holds a plain pointer to this save. An editor from an earlier call
			// must be closed first, because this assignment destroys the save it points to.
			save = std::make_unique<SaveInfo>(1234, 0, 0, 0, 0, 0, author, String("Castle"), String(), true, std::move(tags));
			closeScreens = [this] { controller.reset(); };
			controller = std::make_unique<TagsController>([this] { doneCalls++; }, save.get());
			engine.ShowWindow(controller->GetView());
		}

		TagsView &View()
		{
			return controller->GetTagsView();
		}

		// The edit requests that arrived: "add beta", "remove zeta".
		std::vector<ByteString> Edits()
		{
			std::vector<ByteString> edits;
			for (auto &target : ArrivedTargets())
			{
				// The prefix is 20 characters long. Requests to other addresses are left out of
				// the list.
				if (target.substr(0, 20) != "/Browse/EditTag.json")
				{
					continue;
				}
				// Takes the three characters after "Op=". Anything other than "add", even a
				// missing operation, is listed as a removal below.
				auto op = target.find("Op=") != ByteString::npos ? target.substr(target.find("Op=") + 3, 3) : ByteString("?");
				auto tagAt = target.find("Tag=");
				// The tag runs from behind "Tag=" to the next ampersand, so "Tag=beta&" gives
				// "beta". With no ampersand the length becomes huge and substr stops at the end of
				// the text.
				auto tag = target.substr(tagAt + 4, target.find('&', tagAt) - tagAt - 4);
				edits.push_back((op == "add" ? ByteString("add ") : ByteString("remove ")) + tag);
			}
			return edits;
		}

		void TypeTag(const String &text)
		{
			// Replaces the whole text of the box, then Return submits it as a user would.
			View().tagInput->SetText(text);
			engine.activeWindow->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
		}

		bool Idle()
		{
			return !controller->GetModel().Busy();
		}

		// Declared before the controller so that it is destroyed after it.
		std::unique_ptr<SaveInfo> save;
		std::unique_ptr<TagsController> controller;
		int doneCalls = 0;
	};
}

// Three letters are refused with a message and never reach the queue. Four are the shortest
// accepted.
TEST_F(TagsScreenTest, AShortTagIsRefusedAndALongerOneIsSent)
{
	if (!Open(true))
	{
		return;
	}
	TypeTag("abc");
	ASSERT_TRUE(Active<ErrorMessage>());
	EXPECT_EQ(Texts(engine.activeWindow), (std::vector<String>{ "Tag not long enough", "Must be at least 4 letters" }));
	EXPECT_TRUE(controller->GetModel().GetQueue().empty());
	auto *message = engine.activeWindow;
	engine.CloseWindow(message);
	delete message;
	TypeTag("abcd");
	EXPECT_EQ(View().tagInput->GetText(), "");
	EXPECT_EQ(controller->GetModel().GetQueue().size(), 1u);
	// The tag waits in the queue until a frame runs. That frame takes it out and starts its
	// request, so the queue is empty before the reply is in.
	Frame();
	EXPECT_TRUE(controller->GetModel().GetQueue().empty());
	ASSERT_TRUE(FramesUntil([&] { return Idle(); }));
	EXPECT_EQ(Edits(), (std::vector<ByteString>{ "add abcd" }));
	// The server's list replaces the save's tags.
	EXPECT_EQ(save->GetTags(), (std::list<ByteString>{ "abcd", "alpha" }));
	// A label and a remove button for each.
	EXPECT_EQ(View().tags.size(), 4u);
}

TEST_F(TagsScreenTest, TheQueueGoesInTagOrderOneRequestPerTag)
{
	if (!Open(true))
	{
		return;
	}
	auto &model = controller->GetModel();
	// Added out of order on purpose: zeta, beta, gamma must leave as beta, gamma, zeta.
	model.AddTag("zeta");
	model.AddTag("beta");
	model.AddTag("gamma");
	// Removing a tag that waits to be added turns the wish round.
	model.RemoveTag("gamma");
	Frame();
	// The first frame has taken beta, which leaves gamma and zeta waiting. One request runs at a
	// time.
	EXPECT_EQ(model.GetQueue().size(), 2u);
	ASSERT_TRUE(FramesUntil([&] { return Idle(); }));
	EXPECT_EQ(Edits(), (std::vector<ByteString>{ "add beta", "remove gamma", "add zeta" }));
}

TEST_F(TagsScreenTest, RowsAndRemoveButtonsFollowWhoIsAsking)
{
	struct Case
	{
		const char *name;
		bool loggedIn;
		const char *author;
		std::list<ByteString> tags;
		size_t labels;
		// Only the author of the save gets remove buttons. Another user sees the same labels
		// without them.
		size_t removeButtons;
		bool addEnabled;
	};
	const Case cases[] = {
		{ "author", true, "Alice", { "castle", "sand" }, 2, 2, true },
		{ "another user", true, "Bob", { "castle", "sand" }, 2, 0, true },
		{ "no tags", true, "Alice", {}, 0, 0, true },
		{ "logged out", false, "Alice", { "castle" }, 1, 0, false },
	};
	StartScreens(true);
	if (!server)
	{
		return;
	}
	for (auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		// The old editor goes before the user and the save under it are changed.
		closeScreens();
		// An empty user with id 0 stands for logged out. That row has to stay last, because it
		// overwrites the user which the earlier rows take over from the client.
		client->SetAuthUser(c.loggedIn ? client->GetAuthUser() : User(0, ""));
		MakeEditor(c.author, c.tags);
		size_t labels = 0, buttons = 0;
		// The list mixes labels and buttons, so the type of each component decides which count it
		// adds to.
		for (auto *component : View().tags)
		{
			labels += dynamic_cast<ui::Label *>(component) != nullptr;
			buttons += dynamic_cast<ui::Button *>(component) != nullptr;
		}
		EXPECT_EQ(labels, c.labels);
		EXPECT_EQ(buttons, c.removeButtons);
		EXPECT_EQ(View().addButton->enabled, c.addEnabled);
		if (!View().tags.empty())
		{
			EXPECT_EQ(View().tags[0]->position, Vec2<int>(35, 35));
		}
	}
}

TEST_F(TagsScreenTest, ClosingWithChangesLeftSendsThemFirst)
{
	if (!Open(true))
	{
		return;
	}
	TypeTag("abcd");
	engine.activeWindow->DoKeyPress(ui::KeyEscape, 0, false, false, false, false);
	// Escape with a tag still queued only starts the sending. The editor exits once the request is
	// finished.
	EXPECT_FALSE(controller->HasExited());
	EXPECT_EQ(View().closeButton->buttonText, "Sending...");
	ASSERT_TRUE(FramesUntil([&] { return controller->HasExited(); }));
	EXPECT_EQ(doneCalls, 1);
	EXPECT_EQ(Edits(), (std::vector<ByteString>{ "add abcd" }));

	// Asked twice, it closes at once.
	closeScreens();
	MakeEditor("Alice", {});
	// The held reply keeps the request open for two seconds, so both clicks fall while it is still
	// waiting.
	Control("hold", "/Browse/EditTag.json", "", "&seconds=2");
	TypeTag("efgh");
	Frame();
	Click(View().closeButton);
	EXPECT_FALSE(controller->HasExited());
	// The first click asked to close after sending. The second gives up the wait, and the editor
	// exits without the reply.
	Click(View().closeButton);
	EXPECT_TRUE(controller->HasExited());
}

class TagsOfflineTest : public TagsScreenTest, public testing::WithParamInterface<OfflineCase>
{
};

TEST_P(TagsOfflineTest, AFailedAddSaysSoAndKeepsTheTags)
{
	auto offline = GetParam();
	if (!StartOffline(offline, "/Browse/EditTag.json", true))
	{
		return;
	}
	// StartOffline has already brought up the screens, so only the editor is missing.
	MakeEditor("Alice", { "castle" });
	TypeTag("abcd");
	ASSERT_TRUE(FramesUntil([&] { return Active<ErrorMessage>() != nullptr; }));
	auto texts = Texts(engine.activeWindow);
	ASSERT_EQ(texts.size(), 2u);
	EXPECT_EQ(texts[0], "Could not add tag");
	EXPECT_NE(StringToUtf8(texts[1]).find(offline.text), std::string::npos) << StringToUtf8(texts[1]);
	// The tags change only with a list from the server, so a failed add leaves them as they were.
	EXPECT_EQ(save->GetTags(), (std::list<ByteString>{ "castle" }));
}

INSTANTIATE_TEST_SUITE_P(Offline, TagsOfflineTest, testing::ValuesIn(offlineCases), [](const auto &info) {
	ByteString name = info.param.name;
	for (auto &c : name)
	{
		// Turns the case's name into a valid test name, made of letters, digits and underscores.
		c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
	}
	return name;
});
