// Save tiles and avatars fetching their pictures from the loopback server's save protocol.
#include "InterfaceTestSupport.h"
#include "client/SaveInfo.h"
#include "client/http/ImageRequest.h"
#include "client/http/ReadRequests.h"
#include "client/SaveServerTestSupport.h"
#include "graphics/VideoBuffer.h"
#include "interface/AvatarButton.h"
#include "interface/ContextMenu.h"
#include "interface/SaveButton.h"
#include <functional>

namespace interface_test
{
	class OnlineButtonTest : public SaveServerTest
	{
	protected:
		void SetUp() override
		{
			SaveServerTest::SetUp();
			if (IsSkipped() || HasFatalFailure())
			{
				return;
			}
			StartOnline();
			engine = std::make_unique<ui::Engine>([] { return std::uint32_t(1000); }, std::make_unique<FakeTextInput>(textInput), std::make_unique<FakeClipboard>());
			engine->graphics = std::make_unique<Graphics>();
			window = new ui::Window({ 0, 0 }, { Graphics::Width, Graphics::Height });
			engine->ShowWindow(window);
			Frame();
		}

		void TearDown() override
		{
			// The buttons go with their window, cancelling what they still download.
			engine.reset();
			SaveServerTest::TearDown();
		}

		void Frame()
		{
			engine->Tick();
			engine->Draw();
		}

		// Interface frames until done holds, within a bound.
		bool FramesUntil(const std::function<bool()> &done, int seconds = 20)
		{
			auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
			while (std::chrono::steady_clock::now() < end)
			{
				Frame();
				if (done())
				{
					return true;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(5));
			}
			return false;
		}

		ui::SaveButton *AddTile(SaveInfo &save, Vec2<int> position = { 10, 10 })
		{
			auto *button = new ui::SaveButton(position, { 120, 92 }, &save);
			window->AddComponent(button);
			return button;
		}

		ui::AvatarButton *AddAvatar(const ByteString &name, Vec2<int> position = { 10, 120 })
		{
			auto *button = new ui::AvatarButton(position, { 40, 40 }, name, 40);
			window->AddComponent(button);
			return button;
		}

		// The targets that arrived under the token starting with prefix, in order.
		std::vector<ByteString> ArrivedUnder(const ByteString &prefix)
		{
			std::vector<ByteString> targets;
			for (auto &entry : Arrived())
			{
				auto target = entry["target"].asString();
				if (target.compare(0, prefix.size(), prefix) == 0)
				{
					targets.push_back(target);
				}
			}
			return targets;
		}

		// Whether every request for target has arrived and was left by the client.
		bool ClosedByClient(const ByteString &target)
		{
			bool any = false;
			for (auto &entry : Arrived())
			{
				if (entry["target"].asString() == target)
				{
					any = true;
					if (!entry.get("closed", false).asBool())
					{
						return false;
					}
				}
			}
			return any;
		}

		bool WaitFor(const std::function<bool()> &done, int seconds = 20)
		{
			auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
			while (std::chrono::steady_clock::now() < end)
			{
				if (done())
				{
					return true;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
			}
			return false;
		}

		TextInputLog textInput;
		std::unique_ptr<ui::Engine> engine;
		ui::Window *window = nullptr;
	};

	TEST_F(OnlineButtonTest, TilesAskForTheirVersionAndFitThePictureToTheBox)
	{
		SaveInfo versioned(1234, 100, 200, 5, 1, "Alice", "Sand castle");
		versioned.version = 5;
		SaveInfo plain(1234, 100, 200, 5, 1, "Alice", "Sand castle");
		SaveInfo html(1235, 100, 200, 0, 0, "Alice", "Not a picture");
		auto *a = AddTile(versioned, { 10, 10 });
		auto *b = AddTile(plain, { 140, 10 });
		auto *c = AddTile(html, { 270, 10 });
		ASSERT_TRUE(FramesUntil([&] { return a->thumbnail && b->thumbnail && c->thumbnail; }));

		EXPECT_EQ(a->thumbnail->Size(), Vec2<int>(106, 67));
		// The server's blue, resampled: within one step per channel.
		auto centre = a->thumbnail->Data()[33 * 106 + 53];
		EXPECT_LE(PixelR(centre), 1);
		EXPECT_NEAR(PixelG(centre), 128, 1);
		EXPECT_GE(PixelB(centre), 254);
		EXPECT_EQ(b->thumbnail->Size(), Vec2<int>(106, 67));
		// An HTML page in place of the picture: the broken-picture placeholder.
		EXPECT_EQ(c->thumbnail->Size(), Vec2<int>(15, 16));
		// Online tiles place their picture by the box; the size stays unrecorded.
		EXPECT_EQ(a->thumbnailSize, Vec2<int>(0, 0));
		auto targets = ArrivedUnder("/123");
		std::sort(targets.begin(), targets.end());
		EXPECT_EQ(targets, (std::vector<ByteString>{ "/1234_5_small.png", "/1234_small.png", "/1235_small.png" }));
	}

	TEST_F(OnlineButtonTest, AMissingPictureIsAskedForOnce)
	{
		SaveInfo missing(9999, 100, 200, 0, 0, "Alice", "Gone");
		auto *tile = AddTile(missing);
		// The name encoded: "a b/c" asks for one file under /avatars/, which is not there.
		auto *avatar = AddAvatar("a b/c");
		ASSERT_TRUE(FramesUntil([&] { return tile->thumbnailStarted && !tile->thumbnailRequest && avatar->requested && !avatar->avatarRequest; }));
		for (int frame = 0; frame < 30; frame++)
		{
			Frame();
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		EXPECT_FALSE(tile->thumbnail);
		EXPECT_FALSE(avatar->avatar);
		EXPECT_EQ(ArrivedUnder("/9999"), std::vector<ByteString>{ "/9999_small.png" });
		EXPECT_EQ(ArrivedUnder("/avatars/"), std::vector<ByteString>{ "/avatars/a%20b%2Fc.40.png" });
	}

	TEST_F(OnlineButtonTest, AnAvatarComesFromTheStaticBaseAtTheButtonsSize)
	{
		auto *avatar = AddAvatar("builder7");
		ASSERT_TRUE(FramesUntil([&] { return avatar->avatar != nullptr; }));
		EXPECT_EQ(avatar->avatar->Size(), Vec2<int>(40, 40));
		Frame();
		EXPECT_EQ(engine->graphics->Data()[140 * Graphics::Width + 30] & 0xFFFFFF, PixelRGB(255, 128, 0));
		EXPECT_EQ(ArrivedUnder("/avatars/"), std::vector<ByteString>{ "/avatars/builder7.40.png" });
		auto all = ArrivedUnder("/");
		EXPECT_EQ(std::count_if(all.begin(), all.end(), [](auto &target) { return target.find("avatars") != ByteString::npos; }), 1);
	}

	TEST_F(OnlineButtonTest, AnEndlessThumbnailStopsAtItsBoundAndTheOthersStillCome)
	{
		// The worker keeps one connection to a host: the endless one, asked for first,
		// holds the others back until its bound ends it.
		Control("endless", "/1236_9_small.png");
		SaveInfo endless(1236, 100, 200, 0, 0, "Alice", "Endless");
		endless.version = 9;
		SaveInfo versioned(1234, 100, 200, 5, 1, "Alice", "Sand castle");
		versioned.version = 5;
		SaveInfo plain(1234, 100, 200, 5, 1, "Alice", "Sand castle");
		auto *a = AddTile(endless, { 10, 10 });
		ASSERT_TRUE(FramesUntil([&] { return a->thumbnailRequest != nullptr; }));
		auto *b = AddTile(versioned, { 140, 10 });
		auto *c = AddTile(plain, { 270, 10 });
		ASSERT_TRUE(FramesUntil([&] { return b->thumbnail && c->thumbnail && !a->thumbnailRequest; }, 40));
		// The endless one failed: no picture, and it is not asked for again.
		EXPECT_FALSE(a->thumbnail);
		EXPECT_EQ(ArrivedUnder("/1236"), std::vector<ByteString>{ "/1236_9_small.png" });
	}

	TEST_F(OnlineButtonTest, DestroyingAStalledDownloadClosesItsConnection)
	{
		// The worker keeps one connection to a host: while a download stalls, nothing else
		// of the server's gets through until the download is cancelled.
		SaveInfo stalled(1236, 100, 200, 0, 0, "Alice", "Slow");
		auto *tile = AddTile(stalled);
		// Under way once the server's first byte of the ten it promised is in.
		ASSERT_TRUE(FramesUntil([&] { return tile->thumbnailRequest && tile->thumbnailRequest->CheckProgress() == std::pair<int64_t, int64_t>(10, 1); }));
		window->RemoveComponent(tile);
		delete tile;
		// The server stalls for half a minute; the next request is answered long before.
		EXPECT_TRUE(WaitFor([&] { return ClosedByClient("/1236_small.png"); }));

		auto *avatar = AddAvatar("staller");
		ASSERT_TRUE(FramesUntil([&] { return avatar->avatarRequest && avatar->avatarRequest->CheckProgress() == std::pair<int64_t, int64_t>(10, 1); }));
		window->RemoveComponent(avatar);
		delete avatar;
		EXPECT_TRUE(WaitFor([&] { return ClosedByClient("/avatars/staller.40.png"); }));

		SaveInfo next(1234, 100, 200, 5, 1, "Alice", "Sand castle");
		auto *after = AddTile(next);
		EXPECT_TRUE(FramesUntil([&] { return after->thumbnail != nullptr; }, 10));
	}

	TEST_F(OnlineButtonTest, SelectIsOfferedToALoggedInUserAndFollowsTheSelection)
	{
		SaveInfo save(1234, 100, 200, 5, 1, "Alice", "Sand castle");
		auto *tile = AddTile(save);
		tile->AddContextMenu(ui::SaveButton::onlineMenu);
		EXPECT_EQ(tile->menu->items.size(), 3u);

		client->SetAuthUser(User(42, "builder7"));
		tile->AddContextMenu(ui::SaveButton::onlineMenu);
		ASSERT_EQ(tile->menu->items.size(), 4u);
		EXPECT_EQ(tile->menu->items[1].id, 1);
		EXPECT_EQ(tile->menu->items[1].text, String("Select"));

		int changes = 0;
		tile->callbacks.selectedChanged = [&changes] { changes++; };
		tile->selectable = true;
		engine->UpdateMousePosition(60, 40);
		engine->MouseDown(60, 40, 2);
		engine->MouseUp(60, 40, 2);
		EXPECT_TRUE(tile->selected);
		EXPECT_EQ(tile->menu->items[1].text, String("Deselect"));
		tile->OnContextMenuAction(1);
		EXPECT_FALSE(tile->selected);
		EXPECT_EQ(tile->menu->items[1].text, String("Select"));
		EXPECT_EQ(changes, 2);
	}
}
