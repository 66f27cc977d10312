// A start-up reply flooding the game screen with notifications, from the loopback server
// through the client to the game view's buttons.
#include "OnlineScreenTestSupport.h"
#include "../game/GameModelTestSupport.h"
#include "screens/game/Notification.h"
#include "support/HostileReplies.h"

using namespace online_test;

namespace
{
	using NotificationFloodTest = OnlineScreenTest;
}

TEST_F(NotificationFloodTest, AFloodedStartupReplyRebuildsTheButtonsOnce)
{
	StartScreens(false);
	if (!server)
	{
		return;
	}
	Control("set", "/Startup.json", hostile::FloodedStartupReply(2000, 1000), "&type=application/json");
	Control("set", "/VLX/Startup.json", hostile::quietStartupReply, "&type=application/json");
	// Beside the game view, told whenever the view rebuilds its notification buttons.
	RecordingView counter;
	Favorites favorites(*prefs);
	// Goes first, before what it uses.
	auto game = std::make_unique<GameController>(*prefs, favorites, *client);
	engine.ShowWindow(game->GetView());
	game->GetModel().AddObserver(&counter);
	client->BeginStartupRequest();
	ASSERT_TRUE(TickUntilDone());
	EXPECT_EQ(client->GetStartupRequestStatus(), StartupRequestStatus::succeeded);
	EXPECT_EQ(counter.notificationsChanged, 1);
	auto &notifications = game->GetModel().GetNotifications();
	ASSERT_EQ(notifications.size(), Client::maxNotificationsPerReply);
	// The reply's first ones in its order, whole: their texts are at the length bound.
	EXPECT_EQ(notifications.front()->message, String("0") + String(999, 'n'));
	EXPECT_EQ(notifications.back()->message, String("99") + String(998, 'n'));
	EXPECT_EQ(game->GetView()->notificationButtons.size(), 2 * Client::maxNotificationsPerReply);
	Frame();
	EXPECT_EQ(counter.notificationsChanged, 1);
}
