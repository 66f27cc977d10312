// The credits window: sections and tile placement from a document, staff links, and the
// built-in document.
#include "../game/GameScreenTestSupport.h"
#include "client/http/requestmanager/RequestManager.h"
#include "interface/AvatarButton.h"
#include "interface/RichLabel.h"
#include "interface/ScrollPanel.h"
#include "screens/credits/Credits.h"

namespace
{
	using game_test::GameScreenTest;

	// Each list is sized for a case: seven names overflow a row of six, four staff have four
	// different roles, and three credits overflow a row of two large tiles.
	const char *document = R"({
		"GitHub": ["one", "two", "three", "four", "five", "six", "seven"],
		"Moderators": [
			{ "username": "Ann Lee", "role": "Moderator" },
			{ "username": "b&b", "role": "HalfMod" },
			{ "username": "Cleo", "role": "Former Staff" },
			{ "username": "Dax", "role": "Tester" }
		],
		"OrigCredits": [
			{ "realname": "First", "message": "a" },
			{ "realname": "Second", "message": "" },
			{ "realname": "Third", "message": "c" }
		]
	})";

	class CreditsTest : public GameScreenTest
	{
	protected:
		// The labels of the panel by their text (link markup reduced to the name).
		ui::Component *Find(Credits &credits, const char *text)
		{
			for (auto *child : credits.panel->children)
			{
				if (auto *label = dynamic_cast<ui::Label *>(child); label && label->displayText == StringFromUtf8(text))
				{
					return label;
				}
				if (auto *label = dynamic_cast<ui::Label *>(child); label && label->GetText() == StringFromUtf8(text))
				{
					return label;
				}
			}
			return nullptr;
		}

		// Names come in the order of the panel's children, so a test can check the order of the
		// staff as well as who is left out.
		std::vector<ByteString> Avatars(Credits &credits)
		{
			std::vector<ByteString> names;
			for (auto *child : credits.panel->children)
			{
				if (auto *avatar = dynamic_cast<ui::AvatarButton *>(child))
				{
					names.push_back(avatar->userName);
				}
			}
			return names;
		}
	};

	TEST_F(CreditsTest, TilesFillRowsByTheirSize)
	{
		// This window is not handed to the engine, so the test owns it and deletes it at the end.
		auto *credits = new Credits(document, "https://main.test");
		ASSERT_NE(credits->panel, nullptr);
		// Six small tiles a row from x 14; the seventh starts the next row.
		auto *one = Find(*credits, "one");
		auto *six = Find(*credits, "six");
		auto *seven = Find(*credits, "seven");
		ASSERT_TRUE(one && six && seven);
		EXPECT_EQ(one->position.x, 14);
		// Tiles are 100 wide and stand side by side, so the sixth begins five widths after the
		// first, at 514.
		EXPECT_EQ(six->position.x, 14 + 5 * 100);
		EXPECT_EQ(six->position.y, one->position.y);
		EXPECT_EQ(seven->position.x, 14);
		EXPECT_GT(seven->position.y, one->position.y);
		// Two large tiles fill the first row of the last section; the third is small.
		auto *first = Find(*credits, "First");
		auto *second = Find(*credits, "Second");
		auto *third = Find(*credits, "Third");
		ASSERT_TRUE(first && second && third);
		EXPECT_EQ(first->size.x, 310);
		EXPECT_EQ(first->position.x, 4);
		// The second large tile follows without a gap at 314 and ends at 624, which leaves no room
		// in that row for the third.
		EXPECT_EQ(second->position.x, 4 + 310);
		EXPECT_EQ(third->size.x, 100);
		EXPECT_GT(third->position.y, first->position.y);
		delete credits;
	}

	TEST_F(CreditsTest, StaffOfOtherRolesAreNotShownAndNamesLinkEncoded)
	{
		auto *credits = new Credits(document, "https://main.test");
		// Former staff keep their avatar; the tester has neither avatar nor label, as the next
		// check shows.
		EXPECT_EQ(Avatars(*credits), (std::vector<ByteString>{ "Ann Lee", "b&b", "Cleo" }));
		EXPECT_EQ(Find(*credits, "Dax"), nullptr);
		auto *staff = dynamic_cast<ui::RichLabel *>(Find(*credits, "b&b"));
		ASSERT_NE(staff, nullptr);
		ASSERT_EQ(staff->regions.size(), 1u);
		// The ampersand has to be encoded, or it would end the Name value and begin another
		// parameter. A space becomes %20 in the same way.
		EXPECT_EQ(staff->regions[0].action, ByteString("https://main.test/User.html?Name=b%26b"));
		EXPECT_EQ(StaffPageUri("https://main.test", "Ann Lee"), ByteString("https://main.test/User.html?Name=Ann%20Lee"));
		// Former staff carry no link.
		auto *former = dynamic_cast<ui::RichLabel *>(Find(*credits, "Cleo"));
		ASSERT_NE(former, nullptr);
		EXPECT_TRUE(former->regions.empty());
		delete credits;
	}

	TEST_F(CreditsTest, AnUnreadableDocumentLeavesTheWindowEmpty)
	{
		auto *credits = new Credits("{ not json", "https://main.test");
		// A document that cannot be parsed must not throw out of the constructor: the window
		// exists, but without panel or components.
		EXPECT_EQ(credits->panel, nullptr);
		EXPECT_TRUE(credits->components.empty());
		delete credits;
	}

	TEST_F(CreditsTest, TheBuiltInDocumentBuildsAndEscapeCloses)
	{
		// Offline: the avatars fail to come, the names stay.
		auto manager = RequestManager::Create("", "", "", true);
		auto *credits = new Credits();
		ASSERT_NE(credits->panel, nullptr);
		EXPECT_GT(credits->panel->innerSize.y, 0);
		engine.ShowWindow(credits);
		engine.Tick();
		engine.Draw();
		// The name is looked for after a tick and a draw, so it has to survive the failed avatar
		// requests.
		EXPECT_NE(Find(*credits, "mira-kestel"), nullptr);
		credits->DoKeyPress(ui::KeyEscape, 0, false, false, false, false);
		// No game screen was started, so nothing is left once the credits close.
		EXPECT_EQ(engine.activeWindow, nullptr);
	}
}
