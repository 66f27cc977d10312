// An update offer from the loopback server, from the start-up reply to the game screen's
// question: its number as the server sent it and its changelog cut to its bound.
#include "OnlineScreenTestSupport.h"
#include "../game/GameModelTestSupport.h"
#include "client/http/ReplyBounds.h"
#include "interface/ConfirmPrompt.h"
#include "screens/game/Notification.h"
#include "support/HostileReplies.h"

using namespace online_test;

namespace
{
	using UpdateOfferTest = OnlineScreenTest;
}

// Follows one offer from the reply through the notification list to the prompt, and checks the
// text the user would read there.
TEST_F(UpdateOfferTest, TheQuestionShowsTheNumberUnsignedAndTheChangelogCut)
{
	StartScreens(false);
	if (!server)
	{
		return;
	}
	// 4000000000 is above 2147483647, the largest signed 32-bit value, and would show as
	// -294967296 if it were read as one. The changelog is 3145728 letters, far past its bound.
	Control("set", "/VLX/Startup.json", R"({"Updates": {"Snapshot": {"Snapshot": 4000000000, "File": "/u.bin", "Changelog": ")" + std::string(3 << 20, 'c') + "\"}}}",
		"&type=application/json");
	Control("set", "/Startup.json", hostile::quietStartupReply, "&type=application/json");
	Favorites favorites(*prefs);
	auto game = std::make_unique<GameController>(*prefs, favorites, *client);
	engine.ShowWindow(game->GetView());
	closeScreens = [this] {
		// A loop, because more than one prompt may be stacked when the test ends.
		while (auto *prompt = Active<ConfirmPrompt>())
		{
			engine.CloseWindow(prompt);
			delete prompt;
		}
	};
	client->BeginStartupRequest();
	ASSERT_TRUE(TickUntilDone());
	UpdateNotification *offer = nullptr;
	for (auto &notification : game->GetModel().GetNotifications())
	{
		// Other kinds of notification fail the cast and are passed over.
		if (auto *update = dynamic_cast<UpdateNotification *>(notification.get()))
		{
			offer = update;
		}
	}
	ASSERT_TRUE(offer);
	offer->Action();
	auto *prompt = Active<ConfirmPrompt>();
	ASSERT_TRUE(prompt);
	auto texts = Texts(prompt);
	ASSERT_EQ(texts.size(), 2u);
	EXPECT_EQ(texts[0], "Run Updater");
	auto &question = texts[1];
	EXPECT_NE(question.find(String("New version:\n Mod version 4000000000\n")), String::npos) << StringToUtf8(question.substr(0, 400));
	// "Changelog:" and its line break make 11 characters, so the rest of the question is the
	// changelog alone.
	auto changelog = question.substr(question.find(String("Changelog:\n")) + 11);
	// The three dots count towards the bound, so three letters fewer are kept.
	EXPECT_EQ(changelog, String(http::changelogText.bound - 3, 'c') + String("..."));
}
