/*
 * Checks how a rich label turns {a:target|text} markup into shown text and link regions, and what
 * a press on them does. The fixture replaces openLink with a recorder, so pressing a link fills
 * opened and starts nothing on the desktop. Presses are aimed with the positions that the label's
 * wrapper keeps for the shown units.
 */
#include "InterfaceTestSupport.h"
#include "interface/ContextMenu.h"
#include "interface/RichLabel.h"

namespace interface_test
{
	class RichLabelTest : public InterfaceTest
	{
	protected:
		RichLabelTest()
		{
			window = new ProbeWindow("w", log, { 0, 0 }, { 400, 100 });
			engine.ShowWindow(window);
		}

		ui::RichLabel *AddLabel(const String &richText)
		{
			auto *label = new ui::RichLabel({ 0, 0 }, { 380, 16 }, richText);
			label->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
			label->TextPosition(label->displayWrapper.wrappedText);
			label->openLink = [this](ByteString uri) {
				opened.push_back(uri);
				return true;
			};
			window->AddComponent(label);
			return label;
		}

		// Presses on the middle of the unit at index of the shown text.
		void PressOnUnit(ui::RichLabel *label, int index, unsigned button = ui::MouseButtonLeft)
		{
			// These regions describe single shown units, unlike label->regions, which holds the
			// links. The index must exist in the shown text.
			auto &region = label->displayWrapper.regions[index];
			auto point = label->position + label->textPosition + Vec2<int>(region.x + 1, 3);
			window->DoMouseDown(point.x, point.y, button);
			window->DoMouseUp(point.x, point.y, button);
		}

		ProbeWindow *window;
		std::vector<ByteString> opened;
	};

	TEST_F(RichLabelTest, LinksShowTheirTextAndOpenTheirTarget)
	{
		auto *label = AddLabel(String(U"see {a:https://example.test/\u00E9|here} now"));
		EXPECT_EQ(label->displayText, String("see here now"));
		ASSERT_EQ(label->regions.size(), 1u);
		// In "see here now" the link text takes units 4 to 7; finish is one past the last.
		EXPECT_EQ(label->regions[0].start, 4);
		EXPECT_EQ(label->regions[0].finish, 8);

		// Units 3 and 8 are the spaces on either side of the link, so neither may open it.
		PressOnUnit(label, 3);
		PressOnUnit(label, 8);
		EXPECT_TRUE(opened.empty());
		PressOnUnit(label, 4, ui::MouseButtonRight);
		ASSERT_EQ(opened.size(), 1u);
		// The target is handed over as UTF-8, where U+00E9 becomes the two bytes C3 A9.
		EXPECT_EQ(opened[0], "https://example.test/\xC3\xA9");
		EXPECT_NE(engine.activeWindow, label->menu);
	}

	TEST_F(RichLabelTest, TheDesktopOpenerRefusesTargetsThatAreNotWebLinksOrFiles)
	{
		// Built without AddLabel to keep the label's own openLink. The markup still yields a
		// region with this target; the refusal happens only on opening.
		ui::RichLabel label({ 0, 0 }, { 100, 16 }, "{a:javascript:alert(1)|x}");
		ASSERT_TRUE(label.regions[0].action);
		EXPECT_FALSE(label.openLink(*label.regions[0].action));
	}

	TEST_F(RichLabelTest, OtherMarkupIsShownAsItStands)
	{
		struct Case
		{
			const char *rich;
			const char *shown;
		};
		// In turn: no markup, another tag letter, an empty target, an empty text and a missing
		// closing brace.
		for (auto c : std::vector<Case>{
			{ "plain text", "plain text" },
			{ "{b:https://x.test|bold}", "{b:https://x.test|bold}" },
			{ "{a:|empty target}", "{a:|empty target}" },
			{ "{a:https://x.test|}", "{a:https://x.test|}" },
			{ "open {a:https://x.test|never closed", "open {a:https://x.test|never closed" },
		})
		{
			auto *label = AddLabel(StringFromUtf8(c.rich));
			EXPECT_EQ(label->displayText, StringFromUtf8(c.shown)) << c.rich;
			EXPECT_TRUE(label->regions.empty()) << c.rich;
		}
	}

	TEST_F(RichLabelTest, MissingBarRunsOnToALaterOne)
	{
		// The target runs from after "{a:" to the first bar, across the closing brace, and the
		// text from there to the next brace.
		auto *label = AddLabel("{a:x} and {b:y|z}");
		EXPECT_EQ(label->displayText, String("z"));
		ASSERT_EQ(label->regions.size(), 1u);
		EXPECT_EQ(label->regions[0].action, ByteString("x} and {b:y"));
	}

	TEST_F(RichLabelTest, CopyingGivesTheShownTextWithoutColours)
	{
		auto *label = AddLabel(String(U"\x0F\xFF\x01\x01red {a:https://x.test|link}"));
		// Nothing is selected, so the whole shown text is copied: the link gives its text, not its
		// target.
		label->CopySelection();
		EXPECT_EQ(static_cast<FakeClipboard &>(*engine.clipboard).text, "red link");
	}
}
