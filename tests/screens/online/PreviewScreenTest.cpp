// The save preview against the loopback server: the order of its requests, building the
// save in either arrival order, the stand-in for a missing save, comment pages, opening,
// favourites, comments, reports, the mended cases of leaving early, and replies that hold
// far more than the preview shows.
#include "OnlineScreenTestSupport.h"
#include "../../client/save/SaveTestSupport.h"
#include "client/save/SaveVersion.h"
#include "client/SaveInfo.h"
#include "client/http/ReplyBounds.h"
#include "common/RNG.h"
#include "graphics/VideoBuffer.h"
#include "interface/AvatarButton.h"
#include "interface/ErrorMessage.h"
#include "interface/InformationMessage.h"
#include "interface/Keys.h"
#include "interface/ScrollPanel.h"
#include "interface/TextPrompt.h"
#include "interface/Textbox.h"
#include "screens/preview/PreviewController.h"
#include "screens/preview/PreviewModel.h"
#include "screens/preview/PreviewView.h"
#include "screens/profile/ProfileActivity.h"
#include "support/HostileReplies.h"

using namespace online_test;

namespace
{
	// Drives a PreviewController through engine frames and checks its model, its view and the
	// requests that reached the test server. A test typically arranges replies, creates the
	// controller, shows its window and runs frames until the model reports the state it wants;
	// after that it reads the view's components directly. Open does this setup for the common
	// case, while tests that need another id, server address or information reply build the
	// controller themselves. The callback given by Open records each run in doneCalls and takes
	// the save into handedOver, so a test can tell an exit from a hand-over. Tests that loop over
	// cases share one fixture, so they call NextCase and change token between rounds.
	class PreviewScreenTest : public OnlineScreenTest
	{
	protected:
		// The preview of save 1234 (the server's information) shown on the engine, the sample
		// world served as its data; prepare runs before the preview starts its requests.
		void Open(SavePreviewType type, bool loggedIn = false, std::function<void()> prepare = {}, std::unique_ptr<VideoBuffer> thumbnail = nullptr, int id = 1234)
		{
			StartScreens(loggedIn);
			if (!server)
			{
				return;
			}
			ServeSave(1234, SampleSave());
			// Runs after the default reply is set, so that prepare can replace the data of save
			// 1234, and before the controller exists, so that holds and replaced replies already
			// apply to its first request.
			if (prepare)
			{
				prepare();
			}
			closeScreens = [this] { controller.reset(); };
			// The callback reaches the controller through the member, which is assigned once
			// make_unique returns; it therefore relies on not being run during construction.
			// GetSaveInfo on the controller gives up ownership, unlike the model's, which returns
			// a plain pointer. A null result leaves handedOver as it was.
			controller = std::make_unique<PreviewController>(id, 0, type, [this] {
				doneCalls++;
				if (controller->GetDoOpen())
				{
					if (auto save = controller->GetSaveInfo())
					{
						handedOver = std::move(save);
					}
				}
			}, std::move(thumbnail));
			engine.ShowWindow(controller->GetView());
		}

		PreviewView &View()
		{
			return controller->GetPreviewView();
		}

		PreviewModel &Model()
		{
			return controller->GetModel();
		}

		// The information alone already gives the model a SaveInfo, so the second test is what
		// tells a finished save from one still waiting for its data.
		bool Loaded()
		{
			auto *save = Model().GetSaveInfo();
			return save && save->GetGameSave();
		}

		// Frames until the save and the first comment page are both in.
		bool FramesUntilLoaded()
		{
			return FramesUntil([&] { return Loaded() && (Model().GetDoOpen() || Model().GetCommentsLoaded()); });
		}

		// Written by a version one above this build's: the reader marks it newer.
		void ServeNewerSave()
		{
			savetest::DocumentWriter document;
			document.OriginMinor(int(currentVersion.minor) + 1);
			ServeSave(1234, document.Save());
		}

		std::unique_ptr<PreviewController> controller;
		std::unique_ptr<SaveInfo> handedOver;
		int doneCalls = 0;
	};
}

// The whole list is compared, so an extra request or a changed order fails too. The header checks
// pin down who is told the user's id: the information request carries it, while the data and
// comment requests go without it even though a user is logged in.
TEST_F(PreviewScreenTest, RequestsDataThenInformationThenComments)
{
	Open(SavePreviewType::preview, true);
	if (!server)
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	auto arrived = Arrived();
	std::vector<ByteString> targets;
	for (auto &entry : arrived)
	{
		targets.push_back(entry["target"].asString());
	}
	// The worker starts them in order over one connection.
	EXPECT_EQ(targets, (std::vector<ByteString>{ "/1234.cps", "/Browse/View.json?ID=1234", "/Browse/Comments.json?ID=1234&Start=0&Count=20" }));
	EXPECT_EQ(HeaderOf(arrived[0], "X-Auth-User-Id"), "(none)");
	EXPECT_EQ(HeaderOf(arrived[1], "X-Auth-User-Id"), "42");
	EXPECT_EQ(HeaderOf(arrived[2], "X-Auth-User-Id"), "(none)");
}

// Both ways of opening without a click must finish by themselves: no button is pressed here, and
// the wait ends when the controller has exited.
TEST_F(PreviewScreenTest, OpeningAtOnceAsksForNoComments)
{
	for (auto type : { SavePreviewType::openAtOnce, SavePreviewType::startupLink })
	{
		NextCase();
		// The token is part of the server's path, so a longer one gives each round its own
		// address: one added x in the first round, two in the second.
		token += "x";
		Open(type);
		if (!server)
		{
			return;
		}
		ASSERT_TRUE(FramesUntil([&] { return controller->HasExited(); }));
		EXPECT_EQ(ArrivedTargets(), (std::vector<ByteString>{ "/1234.cps", "/Browse/View.json?ID=1234" }));
		// The page label counts the pages of the information's comment count.
		EXPECT_EQ(View().pageInfo->GetText(), "Page 1 of 1");
		EXPECT_EQ(doneCalls, 1);
		ASSERT_TRUE(handedOver);
		EXPECT_EQ(handedOver->id, 1234);
		EXPECT_TRUE(handedOver->GetGameSave());
		EXPECT_EQ(View().commentComponents.size(), 0u);
		// The fixture lives through both rounds. Without this reset the second round would count
		// two calls, and a save left from the first could pass for its own.
		doneCalls = 0;
		handedOver.reset();
	}
}

// Data and information are separate requests, and the model must cope with either coming first.
// Each round holds one route for a second, sees that the other part alone makes no complete save,
// then waits for the two to be joined.
TEST_F(PreviewScreenTest, TheSaveIsBuiltOnTheTickTheLaterPartArrives)
{
	struct Case
	{
		const char *name;
		const char *heldRoute;
	};
	for (auto order : { Case{ "data first", "/Browse/View.json" }, Case{ "information first", "/1234.cps" } })
	{
		SCOPED_TRACE(order.name);
		NextCase();
		token += "y";
		if (!server)
		{
			return;
		}
		// The static server under another name of the loopback address: its own connection,
		// so that either reply can come first, as from two servers.
		auto base = server->Url("/vlx/" + token);
		auto staticBase = "https://localhost:" + std::to_string(server->port) + "/vlx/" + token;
		// The screens are started with separate main and static addresses here, which is why this
		// test doesn't use Open. Both addresses end in the same token, so they lead to the same
		// set of replies.
		Start(("{\"AutoStartupRequest\": false, \"Server\": {\"Main\": \"" + base + "\", \"Static\": \"" + staticBase + "\"}}").c_str());
		ServeSave(1234, SampleSave());
		Control("hold", order.heldRoute, "", "&seconds=1");
		closeScreens = [this] { controller.reset(); };
		controller = std::make_unique<PreviewController>(1234, 0, SavePreviewType::preview, nullptr, nullptr);
		engine.ShowWindow(controller->GetView());
		// One part is in and waits for the other.
		ASSERT_TRUE(FramesUntil([&] { return Model().GetSaveInfo() || Model().HasSaveData(); }));
		EXPECT_FALSE(Loaded());
		// Comparing two booleans for inequality demands that exactly one part is in. If both had
		// arrived, the hold would have failed to separate them and the round would prove nothing
		// about order.
		EXPECT_NE(Model().GetSaveInfo() != nullptr, Model().HasSaveData());
		ASSERT_TRUE(FramesUntil([&] { return Loaded(); }));
		EXPECT_EQ(Model().GetSaveInfo()->id, 1234);
	}
}

// The server answers a request for an unknown save with the information of save 404. Here 77 is
// asked for and 404 comes back; that mismatch makes the model fetch the picture save's data, and
// the result keeps the id 404.
TEST_F(PreviewScreenTest, AMissingSaveShowsTheStandInPicture)
{
	StartScreens(false);
	if (!server)
	{
		return;
	}
	Control("set", "/Browse/View.json", R"({"ID": 404, "DateCreated": 1, "Date": 1, "Username": "Nobody", "Name": "Save not found", "Comments": 0})", "&type=application/json");
	ServeSave(missingSavePictureId, SampleSave());
	closeScreens = [this] { controller.reset(); };
	controller = std::make_unique<PreviewController>(77, 0, SavePreviewType::preview, nullptr, nullptr);
	engine.ShowWindow(controller->GetView());
	ASSERT_TRUE(FramesUntil([&] { return Loaded(); }));
	EXPECT_EQ(Model().GetSaveInfo()->id, 404);
	auto targets = ArrivedTargets();
	// The data of 77 is requested first, because the preview can't know that the save is missing
	// until the information reply has come.
	EXPECT_EQ(targets.front(), "/77.cps");
	EXPECT_NE(std::find(targets.begin(), targets.end(), "/2157797.cps"), targets.end());
}

// The id 404 in a reply doesn't by itself mean a missing save. Here it equals the id asked for, so
// the data already requested is the right data and the picture save must not be fetched.
TEST_F(PreviewScreenTest, Save404ItselfLoadsItsOwnData)
{
	StartScreens(false);
	if (!server)
	{
		return;
	}
	Control("set", "/Browse/View.json", R"({"ID": 404, "DateCreated": 1, "Date": 1, "Username": "Nobody", "Name": "Save 404", "Comments": 0})", "&type=application/json");
	ServeSave(404, SampleSave());
	closeScreens = [this] { controller.reset(); };
	controller = std::make_unique<PreviewController>(404, 0, SavePreviewType::preview, nullptr, nullptr);
	engine.ShowWindow(controller->GetView());
	ASSERT_TRUE(FramesUntil([&] { return Loaded() && Model().GetCommentsLoaded(); }));
	for (auto &target : ArrivedTargets())
	{
		EXPECT_NE(target, "/2157797.cps");
	}
}

// A page holds 20 comments and the count is rounded up, with at least one page: 0 and 20 give 1,
// 21 gives 2, and 41 gives 3.
TEST_F(PreviewScreenTest, CommentCountsGiveThePages)
{
	struct Case
	{
		int comments;
		int pages;
	};
	for (auto c : { Case{ 0, 1 }, Case{ 20, 1 }, Case{ 21, 2 }, Case{ 41, 3 } })
	{
		SCOPED_TRACE(c.comments);
		NextCase();
		token += "p";
		StartScreens(false);
		if (!server)
		{
			return;
		}
		Control("set", "/Browse/View.json", R"({"ID": 1234, "Username": "Alice", "Name": "Paged", "Comments": )" + std::to_string(c.comments) + "}", "&type=application/json");
		ServeSave(1234, SampleSave());
		closeScreens = [this] { controller.reset(); };
		controller = std::make_unique<PreviewController>(1234, 0, SavePreviewType::preview, nullptr, nullptr);
		engine.ShowWindow(controller->GetView());
		ASSERT_TRUE(FramesUntilLoaded());
		EXPECT_EQ(Model().GetCommentsPageCount(), c.pages);
		EXPECT_EQ(View().pageInfo->GetText(), "Page 1 of " + StringFromNumber(c.pages));
		// The next page only below the last; the previous never from page 1.
		controller->NextCommentPage();
		// One step is taken from page 1, so 41 comments lead to page 2 of 3, while a single page
		// stays at 1.
		EXPECT_EQ(Model().GetCommentsPageNum(), c.pages > 1 ? 2 : 1);
		if (c.pages > 1)
		{
			// The second page starts after the first 20 comments, hence Start=20 in the request
			// looked for below.
			ASSERT_TRUE(FramesUntil([&] { return Model().GetCommentsLoaded(); }));
			auto targets = ArrivedTargets();
			EXPECT_NE(std::find(targets.begin(), targets.end(), "/Browse/Comments.json?ID=1234&Start=20&Count=20"), targets.end());
		}
	}
}

// Opening is a wish kept in the model, not an action that needs the save. The click sets DoOpen
// while the data is held, the next frame must not exit yet, and the exit follows without a second
// click.
TEST_F(PreviewScreenTest, OpenBeforeTheSaveIsReadyOpensOnTheFirstReadyTick)
{
	Open(SavePreviewType::preview, false, [this] { Control("hold", "/1234.cps", "", "&seconds=1"); });
	if (!server)
	{
		return;
	}
	Frame();
	Click(View().openButton);
	EXPECT_TRUE(Model().GetDoOpen());
	Frame();
	EXPECT_FALSE(controller->HasExited());
	ASSERT_TRUE(FramesUntil([&] { return controller->HasExited(); }));
	ASSERT_TRUE(handedOver);
	EXPECT_TRUE(handedOver->GetGameSave());
}

// Leaving is different from opening even when DoOpen was set from the start. The callback still
// runs once, but the controller hands over null because the save has no game data, while the model
// keeps the information it received.
TEST_F(PreviewScreenTest, AnEarlyExitHandsOverNoSaveWithoutItsWorld)
{
	// The information arrives, the data never becomes a save.
	Open(SavePreviewType::openAtOnce, false, [this] { ServeSave(1234, std::vector<char>(20, 'x')); });
	if (!server)
	{
		return;
	}
	ASSERT_TRUE(FramesUntil([&] { return !Model().GetCanOpen(); }));
	auto *message = Active<ErrorMessage>();
	ASSERT_NE(message, nullptr);
	// Return dismisses the error first, since it stands above the preview. The assertion after it
	// makes sure that Escape then goes to the preview and not to another window.
	message->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
	ASSERT_EQ(engine.activeWindow, controller->GetView());
	engine.activeWindow->DoKeyPress(ui::KeyEscape, 0, false, false, false, false);
	EXPECT_TRUE(controller->HasExited());
	EXPECT_EQ(doneCalls, 1);
	// The opener would make it the current save over an unrelated world.
	EXPECT_FALSE(handedOver);
	EXPECT_TRUE(Model().GetSaveInfo());
}

TEST_F(PreviewScreenTest, ExitRunsTheCallbackOnce)
{
	Open(SavePreviewType::preview);
	if (!server)
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	Model().SetDoOpen(true);
	controller->Exit();
	ASSERT_TRUE(handedOver);
	// A second exit in the same tick (a report filed) must not run the opener's callback
	// again, which would find the save gone and empty what it took.
	controller->Exit();
	// The count is what exposes a repeated run: the callback in Open ignores a null save, so
	// handedOver alone would look right even after a second call.
	EXPECT_EQ(doneCalls, 1);
	EXPECT_TRUE(handedOver);
}

// A newer origin version causes a notice, not a refusal. The save loads, the notice is dismissed
// with Return, the open button is still enabled, and the save handed over keeps its
// fromNewerVersion mark for the opener.
TEST_F(PreviewScreenTest, ASaveFromANewerVersionStillOpens)
{
	Open(SavePreviewType::preview, false, [this] { ServeNewerSave(); });
	if (!server)
	{
		return;
	}
	ASSERT_TRUE(FramesUntil([&] { return Loaded(); }));
	auto *message = Active<ErrorMessage>();
	ASSERT_NE(message, nullptr);
	auto texts = Texts(message);
	ASSERT_GE(texts.size(), 2u);
	EXPECT_EQ(texts[0], "This save is from a newer version");
	EXPECT_EQ(texts[1], "Please update VLX in game or at " + StringFromUtf8(server->Url("/vlx/" + token)));
	message->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
	Frame();
	EXPECT_TRUE(View().openButton->enabled);
	Click(View().openButton);
	ASSERT_TRUE(FramesUntil([&] { return controller->HasExited(); }));
	ASSERT_TRUE(handedOver);
	EXPECT_TRUE(handedOver->GetGameSave()->fromNewerVersion);
}

// No click and no dismissal take place before the exit, so the notice doesn't hold up the opening.
// It must still be the active window once the preview has exited.
TEST_F(PreviewScreenTest, ANewerSaveOpenedAtOnceShowsItsNoticeOverTheGame)
{
	Open(SavePreviewType::openAtOnce, false, [this] { ServeNewerSave(); });
	if (!server)
	{
		return;
	}
	ASSERT_TRUE(FramesUntil([&] { return controller->HasExited(); }));
	EXPECT_TRUE(handedOver);
	// Closing the preview closes what stands above it: the notice comes after.
	auto *message = Active<ErrorMessage>();
	ASSERT_NE(message, nullptr);
	EXPECT_EQ(Texts(message)[0], "This save is from a newer version");
	message->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
}

// Failing to parse the data clears CanOpen, which disables the button, but leaves the information
// in place so that the preview can still show it.
TEST_F(PreviewScreenTest, UnreadableDataLeavesOpenDisabled)
{
	// The server's own data route answers "save bytes".
	Open(SavePreviewType::preview, false, [this] { ServeSave(1234, std::vector<char>{ 's', 'a', 'v', 'e', ' ', 'b', 'y', 't', 'e', 's', '.', '.', '.', '.', '.', '.', '.' }); });
	if (!server)
	{
		return;
	}
	ASSERT_TRUE(FramesUntil([&] { return !Model().GetCanOpen(); }));
	EXPECT_FALSE(View().openButton->enabled);
	EXPECT_TRUE(Model().GetSaveInfo());
	auto *message = Active<ErrorMessage>();
	ASSERT_NE(message, nullptr);
	EXPECT_EQ(Texts(message)[0], "Error");
	EXPECT_EQ(Texts(message)[1], "Invalid save format");
}

// Just one favourite request runs at a time. A click during it is remembered as pending and sent
// when the first has ended, so that two changes can't overtake each other.
TEST_F(PreviewScreenTest, ASecondFavouriteDuringTheRequestIsSentAfterIt)
{
	Open(SavePreviewType::preview, true);
	if (!server)
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	// The server's save is a favourite: the wanted state is its opposite.
	ASSERT_TRUE(Model().GetSaveInfo()->favourite);
	// The hold keeps the first request running long enough for the second click to fall inside it.
	Control("hold", "/Browse/Favourite.json", "", "&seconds=1");
	View().FavouriteClicked();
	Frame();
	EXPECT_TRUE(Model().GetFavouriteRequestRunning());
	View().FavouriteClicked();
	EXPECT_TRUE(Model().GetFavouritePending());
	ASSERT_TRUE(FramesUntil([&] { return !Model().GetFavouriteRequestRunning() && !Model().GetFavouritePending(); }));
	ASSERT_TRUE(FramesUntil([&] { return !Model().GetFavouriteRequestRunning(); }));
	std::vector<ByteString> favourites;
	for (auto &target : ArrivedTargets())
	{
		if (target.starts_with("/Browse/Favourite.json"))
		{
			favourites.push_back(target);
		}
	}
	ASSERT_EQ(favourites.size(), 2u);
	// Both requests say Remove because the model's flag changes with a reply, not with a click: at
	// the second click the save still counts as a favourite, so its opposite is the same as
	// before.
	EXPECT_EQ(favourites[0], favourites[1]);
	EXPECT_NE(favourites[0].find("&Mode=Remove"), ByteString::npos);
	EXPECT_FALSE(Model().GetSaveInfo()->favourite);
	EXPECT_FALSE(View().favButton->toggle);
	EXPECT_FALSE(View().favButton->style.pulse);
}

// The button shows the wanted state at once and pulses while the request runs, but the model keeps
// the confirmed state. After a refusal the button has to return to what the model says.
TEST_F(PreviewScreenTest, AFailedFavouriteShowsTheUnchangedFlag)
{
	StartScreens(true);
	if (!server)
	{
		return;
	}
	ServeSave(1234, SampleSave());
	Control("set", "/Browse/Favourite.json", R"({"Status": 0, "Error": "No favourites today"})", "&type=application/json");
	closeScreens = [this] { controller.reset(); };
	controller = std::make_unique<PreviewController>(1234, 0, SavePreviewType::preview, nullptr, nullptr);
	engine.ShowWindow(controller->GetView());
	ASSERT_TRUE(FramesUntilLoaded());
	// The flag is turned off by hand so that the click asks to add a favourite; NotifySaveChanged
	// then brings the button in line with it before the click.
	Model().GetSaveInfo()->favourite = false;
	Model().NotifySaveChanged();
	View().FavouriteClicked();
	EXPECT_TRUE(View().favButton->toggle);
	EXPECT_TRUE(View().favButton->style.pulse);
	ASSERT_TRUE(FramesUntil([&] { return Active<ErrorMessage>() != nullptr; }));
	EXPECT_EQ(Texts(Active<ErrorMessage>())[1], "Could not favourite the save: No favourites today");
	EXPECT_FALSE(Model().GetSaveInfo()->favourite);
	EXPECT_FALSE(View().favButton->toggle);
	EXPECT_FALSE(View().favButton->style.pulse);
}

// No frame has run when the size is first checked, so the small thumbnail must be stretched as the
// view receives it. The later checks repeat the first ones to show that a render without a result
// doesn't replace it.
TEST_F(PreviewScreenTest, ThumbnailStretchedUntilTheRenderAndANullRenderKeepsIt)
{
	auto thumbnail = std::make_unique<VideoBuffer>(30, 20);
	thumbnail->DrawFilledRect(Rect(0, 0, 30, 20), 0xFF0080FF);
	Open(SavePreviewType::preview, false, {}, std::move(thumbnail));
	if (!server)
	{
		return;
	}
	ASSERT_TRUE(View().savePreview);
	EXPECT_EQ(View().savePreview->Size(), PreviewView::pictureSize);
	// The mask drops the alpha and the lowest colour byte: 0xFF0080FF becomes 0x008000.
	EXPECT_EQ(View().savePreview->Data()[0] & 0xFFFF00, 0x008000u);
	// Once shutdown has stopped the preview renderer it draws nothing: the thumbnail stays.
	previewRenderer.Stop();
	ASSERT_TRUE(FramesUntilLoaded());
	ASSERT_TRUE(View().savePreview);
	EXPECT_EQ(View().savePreview->Size(), PreviewView::pictureSize);
	EXPECT_EQ(View().savePreview->Data()[0] & 0xFFFF00, 0x008000u);
}

// The picture starts out null and must be there by the time the save and comments are in; no
// further frames are run for it.
TEST_F(PreviewScreenTest, WithoutAThumbnailTheRenderFillsThePicture)
{
	Open(SavePreviewType::preview);
	if (!server)
	{
		return;
	}
	EXPECT_FALSE(View().savePreview);
	ASSERT_TRUE(FramesUntilLoaded());
	ASSERT_TRUE(View().savePreview);
	EXPECT_EQ(View().savePreview->Size(), PreviewView::pictureSize);
	EXPECT_EQ(View().size, PreviewView::windowSize);
}

// The cases agree with five units a vote up to 10 votes and a limit of 50 for the larger count: 3
// and 1 give 15 and 5, and 100 gives 50. A negative count is drawn as 0 and doesn't affect the
// other bar, so -5 and 2 give 0 and 10. This needs no screen or server, hence the plain TEST.
TEST(PreviewVoteBarsTest, LengthsFollowTheLargerCount)
{
	struct Case
	{
		int up, down, upLength, downLength;
	};
	for (auto c : { Case{ 3, 1, 15, 5 }, Case{ 100, 0, 50, 0 }, Case{ 10, 10, 50, 50 }, Case{ -5, 2, 0, 10 }, Case{ 2, -7, 10, 0 } })
	{
		EXPECT_EQ(VoteBarLengths(c.up, c.down), std::make_pair(c.upLength, c.downLength)) << c.up << " " << c.down;
	}
}

// Four characters is the shortest comment accepted: "abc" is turned down with a message, "abcd" is
// sent. While it is on its way the button is disabled, and the box is emptied once the submission
// has succeeded.
TEST_F(PreviewScreenTest, CommentLengthsAndSubmission)
{
	Open(SavePreviewType::preview, true);
	if (!server)
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	auto *box = View().addCommentBox;
	ASSERT_NE(box, nullptr);
	box->SetText("abc");
	View().SubmitComment();
	auto *message = Active<ErrorMessage>();
	ASSERT_NE(message, nullptr);
	EXPECT_EQ(Texts(message)[1], "Comment is too short");
	// The message is closed from outside rather than through its own button, so the test deletes
	// it as well.
	engine.CloseWindow(message);
	delete message;
	Frame();
	box->SetText("abcd");
	View().SubmitComment();
	EXPECT_TRUE(View().isSubmittingComment);
	EXPECT_FALSE(View().submitCommentButton->enabled);
	ASSERT_TRUE(FramesUntil([&] { return !View().isSubmittingComment; }));
	EXPECT_EQ(box->GetText(), "");
	auto arrived = Arrived();
	bool posted = false;
	for (auto &entry : arrived)
	{
		if (entry["method"].asString() == "POST" && entry["target"].asString() == "/Browse/Comments.json?ID=1234")
		{
			posted = true;
			EXPECT_EQ(FormOf(entry), "Comment=abcd;Key=key;");
		}
	}
	// The form is checked inside the loop, so without this flag a comment that was never posted
	// would pass unnoticed.
	EXPECT_TRUE(posted);
}

TEST_F(PreviewScreenTest, AFailedCommentKeepsItsText)
{
	// The prefix goes into the server's path and makes it refuse submissions, so it has to be in
	// place before Open starts the screens.
	token = "refuse-" + token;
	Open(SavePreviewType::preview, true);
	if (!server)
	{
		return;
	}
	// A single frame is enough, since writing a comment doesn't have to wait for the save to load.
	// The text must survive the refusal so that the user can send it again.
	Frame();
	auto *box = View().addCommentBox;
	ASSERT_NE(box, nullptr);
	box->SetText("a comment");
	View().SubmitComment();
	ASSERT_TRUE(FramesUntil([&] { return Active<ErrorMessage>() != nullptr; }));
	auto texts = Texts(Active<ErrorMessage>());
	EXPECT_EQ(texts[0], "Error submitting comment");
	EXPECT_EQ(texts[1], "Refused by the test server");
	EXPECT_EQ(box->GetText(), "a comment");
	EXPECT_FALSE(View().isSubmittingComment);
}

// With nothing typed, the submit button acts as a refresh. It is disabled until the page is in
// again, which prevents a second reload on top of the first.
TEST_F(PreviewScreenTest, AnEmptyBoxReloadsTheFirstPage)
{
	Open(SavePreviewType::preview, true);
	if (!server)
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	View().SubmitComment();
	EXPECT_TRUE(View().isRefreshingComments);
	EXPECT_FALSE(View().submitCommentButton->enabled);
	ASSERT_TRUE(FramesUntil([&] { return Model().GetCommentsLoaded(); }));
	EXPECT_TRUE(View().submitCommentButton->enabled);
}

// The warning depends on the words, on whether the commenter owns the save, and on a random draw
// between two wordings. Matching ignores case, as STOLEN and Vote show, and takes whole words, so
// "bass" isn't caught for the letters inside it.
TEST_F(PreviewScreenTest, CommentWarnings)
{
	Open(SavePreviewType::preview, true);
	if (!server)
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	auto &view = View();
	struct Case
	{
		const char *name;
		bool author;
		const char *text;
		// The two texts of the even and odd draw, or the one fixed text; empty: none.
		const char *even;
		const char *odd;
	};
	const Case cases[] = {
		{ "stolen on another's save", false, "This is STOLEN", "Please report stolen saves", "Stolen? Report the save instead" },
		{ "copied on another's save", false, "copied from me", "Please report stolen saves", "Stolen? Report the save instead" },
		{ "stolen on one's own save", true, "not stolen", "", "" },
		{ "vote on one's own save", true, "please Vote", "Do not ask for votes", "Do not ask for votes" },
		{ "vote on another's save", false, "please vote", "", "" },
		{ "a swear word", false, "what the fuck", "Bad language may be deleted", "Please do not swear" },
		{ "a word at its edge", false, "a bass line", "", "" },
		{ "plain text", false, "nice work", "", "" },
	};
	for (auto &c : cases)
	{
		for (std::uint32_t seed : { 1u, 2u, 3u, 4u })
		{
			SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
			view.isAuthor = c.author;
			// Cleared for each seed because a warning that is already showing is kept; without
			// this, later seeds would see the wording chosen by an earlier one.
			view.commentHelpText = false;
			GlobalRNG.Seed(seed);
			// The draw is taken in advance and the generator seeded again, so CheckComment sees
			// the same number. This holds as long as it takes the parity of its first draw; an
			// added draw before that would upset the expected wording.
			auto draw = GlobalRNG.Next();
			GlobalRNG.Seed(seed);
			view.addCommentBox->SetText(StringFromUtf8(c.text));
			view.CheckComment();
			if (!*c.even)
			{
				EXPECT_FALSE(view.commentHelpText);
				EXPECT_FALSE(view.commentWarningLabel->visible);
				continue;
			}
			EXPECT_TRUE(view.commentHelpText);
			EXPECT_EQ(view.commentWarningLabel->GetText(), StringFromUtf8(draw % 2 == 0 ? c.even : c.odd));
		}
	}
	// The first warning stays while any word still matches.
	view.isAuthor = false;
	view.commentHelpText = false;
	view.addCommentBox->SetText("shit");
	view.CheckComment();
	auto first = view.commentWarningLabel->GetText();
	// The two texts alternate, so neither the words nor the matched one stay the same. With a
	// fresh choice at each check, the chance of eight equal wordings would be 1 in 256.
	for (int i = 0; i < 8; i++)
	{
		view.addCommentBox->SetText(i % 2 ? String("shit happens") : String("bastard"));
		view.CheckComment();
		EXPECT_EQ(view.commentWarningLabel->GetText(), first);
	}
	view.addCommentBox->SetText("fine");
	view.CheckComment();
	EXPECT_FALSE(view.commentHelpText);
}

// The view follows the client's user as soon as it is set: no frame runs between SetAuthUser and
// the checks. The box and the login button replace one another, and the pointer of the one removed
// becomes null, so code must not keep either across a change of user.
TEST_F(PreviewScreenTest, LoggingInAndOutSwitchesTheCommentBox)
{
	Open(SavePreviewType::preview);
	if (!server)
	{
		return;
	}
	EXPECT_EQ(View().addCommentBox, nullptr);
	ASSERT_NE(View().loginButton, nullptr);
	EXPECT_EQ(View().loginButton->buttonText, "Login to comment");
	User user(42, "Alice");
	user.SessionID = "sid";
	user.SessionKey = "key";
	client->SetAuthUser(user);
	EXPECT_NE(View().addCommentBox, nullptr);
	EXPECT_EQ(View().loginButton, nullptr);
	client->SetAuthUser(User(0, ""));
	EXPECT_EQ(View().addCommentBox, nullptr);
	EXPECT_NE(View().loginButton, nullptr);
}

// Return in the comment box belongs to the text, so it must not open the save. Without focus, a
// press with the first flag set is ignored too, and just the plain press sets DoOpen. That works
// before the save has loaded.
TEST_F(PreviewScreenTest, EnterOpensUnlessTheCommentBoxHasFocus)
{
	Open(SavePreviewType::preview, true);
	if (!server)
	{
		return;
	}
	Frame();
	auto *window = engine.activeWindow;
	window->FocusComponent(View().addCommentBox);
	window->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
	EXPECT_FALSE(Model().GetDoOpen());
	window->FocusComponent(nullptr);
	window->DoKeyPress(ui::KeyReturn, 0, true, false, false, false);
	EXPECT_FALSE(Model().GetDoOpen());
	window->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
	EXPECT_TRUE(Model().GetDoOpen());
}

// A filed report closes the preview and leaves the confirmation on screen; a refused one keeps the
// preview open so that the user can try again.
TEST_F(PreviewScreenTest, ReportOutcomes)
{
	struct Case
	{
		const char *name;
		bool refused;
	};
	for (auto c : { Case{ "filed", false }, Case{ "refused", true } })
	{
		SCOPED_TRACE(c.name);
		NextCase();
		// The prefix is put in front because it selects the refusing replies, as in the failed
		// comment test; the added r keeps the rounds apart.
		token = (c.refused ? "refuse-r" : "r") + token;
		Open(SavePreviewType::preview, true);
		if (!server)
		{
			return;
		}
		Frame();
		View().ShowReportPrompt();
		auto *prompt = Active<TextPrompt>();
		ASSERT_NE(prompt, nullptr);
		prompt->textField->SetText("a copy of 99");
		Frame();
		Click(prompt->okayButton);
		ASSERT_TRUE(FramesUntil([&] { return Active<InformationMessage>() || Active<ErrorMessage>(); }));
		auto texts = Texts(engine.activeWindow);
		auto shows = [&texts](const char *text) { return std::find(texts.begin(), texts.end(), StringFromUtf8(text)) != texts.end(); };
		if (c.refused)
		{
			EXPECT_TRUE(shows("Unable to file report: Refused by the test server"));
			EXPECT_FALSE(controller->HasExited());
		}
		else
		{
			EXPECT_TRUE(shows("Report submitted"));
			EXPECT_TRUE(controller->HasExited());
		}
		// Either outcome leaves a dialogue open. It is removed here so that the next round doesn't
		// find it as the active window.
		auto *dialogue = engine.activeWindow;
		engine.CloseWindow(dialogue);
		delete dialogue;
	}
}

// Ids 200 and 201 already appear under their identifiers, so the second list must hold 205 alone.
// The identifiers are given with B first and must be shown with A first.
TEST_F(PreviewScreenTest, MissingElementsListOnlyBareIdsSecond)
{
	Open(SavePreviewType::preview);
	if (!server)
	{
		return;
	}
	auto &view = View();
	view.missingElements.identifiers = { { "MOD_PT_B", 201 }, { "MOD_PT_A", 200 } };
	view.missingElements.ids = { 200, 201, 205 };
	view.ShowMissingCustomElements();
	auto *message = Active<InformationMessage>();
	ASSERT_NE(message, nullptr);
	String text;
	for (auto &shown : Texts(message))
	{
		if (shown.find(String("custom elements that")) != String::npos)
		{
			text = shown;
		}
	}
	EXPECT_NE(text.find(String("\n - MOD_PT_A\n - MOD_PT_B")), String::npos);
	auto second = text.find(String("with no identifier associated follows"));
	ASSERT_NE(second, String::npos);
	// Compares everything from the first entry after the second heading to the end of the text, so
	// a repeated 200 or 201 would fail here.
	EXPECT_EQ(String(text.substr(text.find(String("\n - "), second))), "\n - 205");
}

// A failed load doesn't open a message by itself in an ordinary preview. It disables opening and
// shows an error button, and clicking that brings up the message with the reason.
TEST_F(PreviewScreenTest, OfflineOpenIsDisabledAndTheErrorShowsWhy)
{
	for (auto offline : offlineCases)
	{
		SCOPED_TRACE(offline.name);
		NextCase();
		if (!StartOffline(offline, "/1234.cps"))
		{
			return;
		}
		closeScreens = [this] { controller.reset(); };
		controller = std::make_unique<PreviewController>(1234, 0, SavePreviewType::preview, nullptr, nullptr);
		engine.ShowWindow(controller->GetView());
		Frame();
		ASSERT_TRUE(FramesUntil([&] { return View().doError; }));
		Frame();
		// A tick that takes a component off the view (as a reply coming in after the error
		// can) stops the window's next event pass, which would swallow the click: wait for
		// a tick that left the view whole.
		ASSERT_TRUE(FramesUntil([&] { return !View().halt; }));
		EXPECT_FALSE(View().openButton->enabled);
		EXPECT_TRUE(View().loadErrorButton->visible);
		EXPECT_NE(View().doErrorMessage.find(StringFromUtf8(offline.text)), String::npos) << StringToUtf8(View().doErrorMessage);
		Click(View().loadErrorButton);
		auto *message = Active<ErrorMessage>();
		ASSERT_NE(message, nullptr);
		EXPECT_EQ(Texts(message)[0], "Error loading save");
		engine.CloseWindow(message);
		delete message;
	}
}

TEST_F(PreviewScreenTest, AFailedDownloadFromALinkEndsWhenItsMessageIsDismissed)
{
	Open(SavePreviewType::startupLink, false, [this] {
		// Replaces the request manager after the server and screens are set up but before the
		// preview makes its first request, so that its downloads fail at once with the network
		// disabled.
		manager.reset();
		manager = RequestManager::Create("", "", "", true);
	});
	if (!server)
	{
		return;
	}
	ASSERT_TRUE(FramesUntil([&] { return Active<ErrorMessage>() != nullptr; }));
	auto *message = Active<ErrorMessage>();
	auto texts = Texts(message);
	EXPECT_EQ(texts[0], "Error loading save");
	EXPECT_EQ(texts[1], "network disabled upon request");
	// One message, however many downloads failed.
	Frame();
	// A preview opened from a link has no use without its save, so dismissing the error also exits
	// it. The callback runs once and hands over nothing.
	message->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
	EXPECT_FALSE(Active<ErrorMessage>());
	EXPECT_TRUE(controller->HasExited());
	EXPECT_EQ(doneCalls, 1);
	EXPECT_FALSE(handedOver);
}

TEST_F(PreviewScreenTest, WithAvatarsTheAuthorsPictureOpensTheirProfile)
{
	// Set before Open because the view is built with or without the author's picture; the name
	// label's position checked below is the one that leaves room for it.
	engine.showAvatars = true;
	Open(SavePreviewType::preview);
	if (!server)
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	auto &view = View();
	ASSERT_NE(view.avatarButton, nullptr);
	EXPECT_EQ(view.avatarButton->userName, "Alice");
	EXPECT_TRUE(view.authorDateLabel->GetText().starts_with(String("\bwAlice \bgUpdated:")));
	EXPECT_EQ(view.saveNameLabel->position, Vec2<int>(39, 196));
	view.avatarButton->actionCallback();
	auto *profile = Active<ProfileActivity>();
	ASSERT_NE(profile, nullptr);
	// Lets the profile finish loading before it is closed, which also ensures that its request has
	// reached the server when the targets are read.
	ASSERT_TRUE(FramesUntil([&] { return !profile->loading; }));
	engine.CloseWindow(profile);
	delete profile;
	auto targets = ArrivedTargets();
	EXPECT_NE(std::find(targets.begin(), targets.end(), "/User.json?Name=Alice"), targets.end());
}

// The reply decides neither how many components are built nor how long their texts are. 5000
// comments still give 20, and texts of 700,000 characters are cut to the bound. A reply past the
// value bound gives no comments at all, but still counts as loaded, so the preview doesn't wait
// for ever.
TEST_F(PreviewScreenTest, ACommentsReplyBuildsAtMostThePageAskedFor)
{
	struct Row
	{
		const char *name;
		int comments;
		size_t length;
		// The comments shown, and the characters kept of each text.
		size_t shown;
		size_t keptLength;
	};
	const Row rows[] = {
		{ "a page of 20", 20, 10, 20, 10 },
		{ "more comments than the page, within the value bound", 5000, 10, 20, 10 },
		{ "220,000 short comments: past the value bound", 220000, 8, 0, 0 },
		{ "20 comments of 700 KB without spaces", 20, 700000, 20, http::commentText.bound },
	};
	auto baseToken = token;
	for (auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		NextCase();
		// Built from the first token and the row's index, giving endings from -0 to -3, rather
		// than growing with each round.
		token = baseToken + "-" + std::to_string(&row - rows);
		engine.showAvatars = true;
		Open(SavePreviewType::preview, false, [&] {
			Control("set", "/Browse/Comments.json", hostile::CommentsReply(row.comments, row.length), "&type=application/json");
		});
		if (!server)
		{
			return;
		}
		ASSERT_TRUE(FramesUntilLoaded());
		auto &view = View();
		// An avatar, a name and a text for each comment shown.
		ASSERT_EQ(view.commentComponents.size(), 3 * row.shown);
		ASSERT_EQ(view.commentTextComponents.size(), row.shown);
		for (auto *text : view.commentTextComponents)
		{
			EXPECT_EQ(text->GetText().size(), row.keptLength);
		}
		auto avatarRequests = [this] {
			size_t count = 0;
			for (auto &target : ArrivedTargets())
			{
				count += target.starts_with("/avatars/u");
			}
			return count;
		};
		ASSERT_TRUE(FramesUntil([&] { return avatarRequests() >= row.shown; }));
		// Reaching the expected number doesn't show that no more will follow, and with 0 shown the
		// wait above ends at once. The extra settling gives surplus requests time to arrive before
		// the exact count is checked.
		Settle(10);
		// One picture for each author shown, and none for the rest of the reply.
		EXPECT_EQ(avatarRequests(), row.shown);
	}
}

TEST_F(PreviewScreenTest, ALongDescriptionIsShownCutAndKeptWhole)
{
	// The first character takes three bytes in UTF-8 but counts as one in a String. With 15 << 20
	// letters after it, the text has 15,728,643 bytes and 15,728,641 characters, which is why the
	// last check subtracts 2.
	ByteString description = "\xe2\x82\xac" + ByteString(15 << 20, 'd');
	Open(SavePreviewType::preview, false, [&] {
		Control("set", "/Browse/View.json", R"({"ID": 1234, "Username": "Alice", "Name": "Long", "Description": ")" + description + "\"}", "&type=application/json");
	});
	if (!server)
	{
		return;
	}
	ASSERT_TRUE(FramesUntilLoaded());
	auto shown = View().saveDescriptionLabel->GetText();
	ASSERT_EQ(shown.size(), http::descriptionText.bound);
	EXPECT_EQ(shown.substr(0, 2), String(U"\u20acd"));
	// The three dots count towards the bound: the label's length equals it exactly, so the last
	// kept letter stands just before them.
	EXPECT_EQ(shown.substr(shown.size() - 4), String(U"d..."));
	// What the save carries on when it is opened is the server's whole text.
	EXPECT_EQ(Model().GetSaveInfo()->description.size(), description.size() - 2);
}
