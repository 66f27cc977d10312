/*
 * Checks the avatar button's address building, its refusal to download without a name or an area,
 * and its mouse handling, along with the outline of a separator. The widgets are placed in the
 * fixture's window, driven by Frame() and Click(), and judged by their fields or by the pixels
 * drawn.
 */
#include "SaveButtonTestSupport.h"
#include "client/http/transport/ServerSettings.h"
#include "interface/AvatarButton.h"
#include "interface/ContextMenu.h"

namespace interface_test
{
	class AvatarButtonTest : public ButtonWindowTest
	{
	};

	TEST_F(AvatarButtonTest, AvatarAddressesStayUnderTheStaticBase)
	{
		// Without an online client the build's bases hold.
		auto base = ServerSettings::Defaults().staticContent;
		struct Case
		{
			ByteString name;
			int size;
			ByteString path;
		};
		// A size of 0 leaves the size part out of the file name. Dots and slashes in a name are
		// escaped, so "../x" stays a single path segment.
		const Case cases[] = {
			{ "builder7", 40, "/avatars/builder7.40.png" },
			{ "builder7", 0, "/avatars/builder7.png" },
			{ "a b/c", 40, "/avatars/a%20b%2Fc.40.png" },
			{ "../x", 0, "/avatars/%2E%2E%2Fx.png" },
			{ "x?y#z@h", 256, "/avatars/x%3Fy%23z%40h.256.png" },
		};
		for (auto &c : cases)
		{
			EXPECT_EQ(ui::AvatarButton::AvatarUri(c.name, c.size), base + c.path) << c.name;
		}
	}

	TEST_F(AvatarButtonTest, NoNameOrNoSizeNeverDownloadsAndDrawsNothing)
	{
		auto *nameless = Add(new ui::AvatarButton({ 10, 10 }, { 40, 40 }, "", 40));
		auto *flat = Add(new ui::AvatarButton({ 60, 10 }, { 40, 0 }, "builder7", 40));
		auto *narrow = Add(new ui::AvatarButton({ 110, 10 }, { 0, 40 }, "builder7", 0));
		// Several frames, so that a request begun on a later tick or draw would be caught as well.
		for (int frame = 0; frame < 3; frame++)
		{
			Frame();
		}
		for (auto *button : { nameless, flat, narrow })
		{
			EXPECT_FALSE(button->avatarRequest);
			EXPECT_FALSE(button->requested);
			EXPECT_FALSE(button->avatar);
		}
		for (int y = 0; y < 60; y++)
		{
			for (int x = 0; x < 160; x++)
			{
				ASSERT_EQ(PixelAt(x, y) & 0xFFFFFF, 0u) << x << "," << y;
			}
		}
	}

	TEST_F(AvatarButtonTest, LeftClickRunsTheCallbackRightPressOnlyTheMenu)
	{
		// The empty name keeps the button from asking for an avatar during the clicks.
		auto *button = Add(new ui::AvatarButton({ 10, 10 }, { 40, 40 }, "", 40));
		int clicks = 0;
		button->actionCallback = [&clicks] { clicks++; };
		// With no menu set, a right click neither runs the callback nor changes the active window.
		Click(20, 20, ui::MouseButtonRight);
		Click(20, 20, ui::MouseButtonMiddle);
		EXPECT_EQ(clicks, 0);
		EXPECT_EQ(engine.activeWindow, window);
		Click(20, 20, ui::MouseButtonLeft);
		EXPECT_EQ(clicks, 1);

		button->menu = new ui::ContextMenu(button);
		button->menu->AddItem(ui::ContextMenuItem("Profile", 0, true));
		Click(20, 20, ui::MouseButtonRight);
		EXPECT_EQ(engine.activeWindow, button->menu);
		EXPECT_EQ(clicks, 1);
	}

	TEST_F(AvatarButtonTest, SeparatorDrawsAFaintOutline)
	{
		Add(new ui::Separator({ 10, 20 }, { 30, 5 }));
		Frame();
		for (int y = 18; y < 27; y++)
		{
			for (int x = 8; x < 42; x++)
			{
				// The separator spans x 10 to 39 and y 20 to 24. The range checks keep its edge
				// lines from running on beyond the corners.
				bool edge = (x == 10 || x == 39 || y == 20 || y == 24) && x >= 10 && x <= 39 && y >= 20 && y <= 24;
				ASSERT_EQ(PixelAt(x, y) & 0xFFFFFF, edge ? 0xB4B4B4u : 0u) << x << "," << y;
			}
		}
	}
}
