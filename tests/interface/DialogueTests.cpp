/*
 * Checks the stock dialogues for their size and position, for the keys and presses that close them
 * and for when their callbacks run, and then how the engine asks about and carries out an exit. A
 * dialogue puts itself on the stack as it is constructed, so a test only creates one, sends it
 * input and looks at the active window. The dialogue tests start from a base window, and finding
 * it active again is the sign that the dialogue has closed. The exit tests use windows that log
 * being told to exit.
 */
#include "InterfaceTestSupport.h"
#include "interface/Button.h"
#include "interface/ConfirmPrompt.h"
#include "interface/ErrorMessage.h"
#include "interface/InformationMessage.h"
#include "interface/Label.h"
#include "interface/SaveIDMessage.h"
#include "interface/ScrollPanel.h"
#include "interface/TextPrompt.h"
#include "interface/Textbox.h"

namespace interface_test
{
	class DialogueTest : public InterfaceTest
	{
	protected:
		DialogueTest()
		{
			base = new ProbeWindow("base", log, { 0, 0 }, { 629, 424 });
			engine.ShowWindow(base);
		}

		// Looks up the active window on each call, so a key sent after a dialogue has closed
		// reaches the window beneath. The stack must not be empty.
		void Key(int key)
		{
			engine.activeWindow->DoKeyPress(key, 0, false, false, false, false);
		}

		void Click(ui::Button *button)
		{
			// Button positions are relative to their window, while the events take buffer
			// coordinates. Everything needed is read from the button before the first event, since
			// the release may close the dialogue it belongs to.
			auto point = button->parentWindow->position + button->position + Vec2<int>(2, 2);
			auto *window = button->parentWindow;
			window->DoMouseDown(point.x, point.y, ui::MouseButtonLeft);
			window->DoMouseUp(point.x, point.y, ui::MouseButtonLeft);
		}

		// Looks only at the window's direct components, in their order, and not inside panels.
		template<class Part>
		std::vector<Part *> PartsOf(ui::Window *window)
		{
			std::vector<Part *> found;
			for (auto *c : window->components)
			{
				if (auto *part = dynamic_cast<Part *>(c))
				{
					found.push_back(part);
				}
			}
			return found;
		}

		// A message of about the given number of lines in a label 222 pixels wide.
		static String Lines(int count)
		{
			String text;
			for (int i = 0; i < count; i++)
			{
				// Breaks go between lines only, so Lines(3) has two breaks and three lines.
				if (i)
				{
					text += String("\n");
				}
				text += String("line");
			}
			return text;
		}

		ProbeWindow *base;
	};

	TEST_F(DialogueTest, ConfirmPromptGrowsWithItsMessageUpToThePanelHeight)
	{
		struct Case
		{
			int lines;
			int panelHeight;
			int windowHeight;
		};
		// The text takes 12 pixels a line plus 7: one line gives 19 and 16 lines give 199. Thirty
		// lines need 367, so the panel stops at 206 while its inner height stays 367 to be
		// scrolled. The window is 62 pixels taller than its panel.
		for (auto c : { Case{ 1, 19, 81 }, Case{ 16, 199, 261 }, Case{ 30, 206, 268 } })
		{
			auto *prompt = new ConfirmPrompt("Title", Lines(c.lines), {}, "Confirm");
			ASSERT_EQ(engine.activeWindow, prompt);
			auto panels = PartsOf<ui::ScrollPanel>(prompt);
			ASSERT_EQ(panels.size(), 1u);
			EXPECT_EQ(panels[0]->size.y, c.panelHeight) << c.lines;
			EXPECT_EQ(prompt->size.y, c.windowHeight) << c.lines;
			EXPECT_EQ(prompt->position.y, (424 - c.windowHeight) / 2);
			EXPECT_EQ(panels[0]->innerSize.y, 12 * c.lines + 3 + 4);
			Key(ui::KeyEscape);
			EXPECT_EQ(engine.activeWindow, base);
		}
	}

	TEST_F(DialogueTest, OneLineConfirmPromptIsCentredAt171)
	{
		auto *prompt = new ConfirmPrompt("Title", "Are you sure?", {}, "Confirm");
		EXPECT_EQ(prompt->size, Vec2<int>(250, 81));
		// (424 - 81) / 2 is 171.5, which integer division cuts to 171.
		EXPECT_EQ(prompt->position, Vec2<int>((629 - 250) / 2, 171));
		EXPECT_EQ(prompt->okayButton->position, Vec2<int>(174, 65));
		EXPECT_EQ(prompt->cancelButton->size, Vec2<int>(175, 16));
	}

	TEST_F(DialogueTest, CallbacksRunAfterTheDialogueHasLeftTheStack)
	{
		ui::Window *activeInCallback = nullptr;
		int okays = 0, cancels = 0;
		auto *prompt = new ConfirmPrompt("Title", "Message", {
			[&] { okays++; activeInCallback = engine.activeWindow; },
			[&] { cancels++; },
		}, "Do it");
		Click(prompt->okayButton);
		EXPECT_EQ(okays, 1);
		EXPECT_EQ(cancels, 0);
		EXPECT_EQ(activeInCallback, base);
		EXPECT_EQ(engine.activeWindow, base);
	}

	TEST_F(DialogueTest, ReturnAndEscapeActOnTheButtons)
	{
		std::vector<std::string> answers;
		new ConfirmPrompt("T", "M", { [&] { answers.push_back("okay"); }, [&] { answers.push_back("cancel"); } }, "Yes");
		Key(ui::KeyReturn);
		new ConfirmPrompt("T", "M", { [&] { answers.push_back("okay"); }, [&] { answers.push_back("cancel"); } }, "Yes");
		Key(ui::KeyEscape);
		// Empty callbacks are allowed: the prompt just closes, and no third answer is added.
		new ConfirmPrompt("T", "M", {}, "Yes");
		Key(ui::KeyEscape);
		EXPECT_EQ(answers, (std::vector<std::string>{ "okay", "cancel" }));
		EXPECT_EQ(engine.activeWindow, base);
	}

	TEST_F(DialogueTest, ErrorMessageGrowsWithoutLimitAndIgnoresPressesOutside)
	{
		int dismissed = 0;
		auto *error = new ErrorMessage("Error", Lines(30), { [&] { dismissed++; } });
		// Thirty lines make this 410 pixels high, where a ConfirmPrompt stops at 268 and scrolls.
		EXPECT_EQ(error->size.y, 35 + 12 * 30 + 3 + 12);
		error->DoMouseDown(2, 2, ui::MouseButtonLeft);
		EXPECT_EQ(engine.activeWindow, error);
		Key(ui::KeyEscape);
		EXPECT_EQ(dismissed, 1);
		EXPECT_EQ(engine.activeWindow, base);
	}

	TEST_F(DialogueTest, InformationMessageSizes)
	{
		auto *small = new InformationMessage("Note", "short", false, {});
		EXPECT_EQ(small->size, Vec2<int>(200, 35 + 19 + 12));
		Key(ui::KeyReturn);
		auto *large = new InformationMessage("Note", "short", true, {});
		// The large form takes 400 by 250 even for one short word, and puts its text in a scroll
		// panel.
		EXPECT_EQ(large->size, Vec2<int>(400, 250));
		EXPECT_EQ(large->position, Vec2<int>((629 - 400) / 2, (424 - 250) / 2));
		EXPECT_EQ(PartsOf<ui::ScrollPanel>(large)[0]->size.y, 206);
		Key(ui::KeyEscape);
		EXPECT_EQ(engine.activeWindow, base);
	}

	TEST_F(DialogueTest, SaveIDMessageClosesOnAPressOutside)
	{
		auto *message = new SaveIDMessage(1234);
		EXPECT_EQ(message->position, Vec2<int>(184, 147));
		message->DoMouseDown(2, 2, ui::MouseButtonLeft);
		EXPECT_EQ(engine.activeWindow, base);
	}

	TEST_F(DialogueTest, MultilineTextPromptTakesReturnAsANewlineAndThenAsOkay)
	{
		std::vector<String> texts;
		auto *prompt = new TextPrompt("Title", "Message", "abc", "", true, { [&](const String &text) { texts.push_back(text); }, nullptr });
		EXPECT_EQ(prompt->size.x, 300);
		EXPECT_EQ(prompt->focusedComponent, prompt->textField);
		EXPECT_EQ(prompt->textField->size.y, 60);
		Key(ui::KeyReturn);
		// One key press does both: the focused field adds the newline first, then the prompt takes
		// the same key as okay, so the text handed over ends in a newline.
		EXPECT_EQ(texts, std::vector<String>{ String(U"abc\n") });
		EXPECT_EQ(engine.activeWindow, base);
	}

	TEST_F(DialogueTest, SingleLineTextPromptReturnsTheTypedText)
	{
		std::vector<String> texts;
		int cancels = 0;
		auto *prompt = new TextPrompt("Title", "Message", "", "hint", false, { [&](const String &text) { texts.push_back(text); }, [&] { cancels++; } });
		EXPECT_EQ(prompt->size, Vec2<int>(200, 65 + 15 + 4));
		prompt->DoTextInput("name");
		Key(ui::KeyReturn);
		EXPECT_EQ(texts, std::vector<String>{ String("name") });
		new TextPrompt("Title", "Message", "", "hint", false, { [&](const String &text) { texts.push_back(text); }, [&] { cancels++; } });
		Key(ui::KeyEscape);
		EXPECT_EQ(cancels, 1);
		EXPECT_EQ(texts.size(), 1u);
	}

	class ExitingWindow : public ProbeWindow
	{
	public:
		using ProbeWindow::ProbeWindow;

		void OnExit() override
		{
			Note("Exit");
		}
	};

	TEST_F(InterfaceTest, ConfirmExitAsksOnceAndQuitsOnConfirmation)
	{
		auto *game = new ExitingWindow("game", log, { 0, 0 }, { 629, 424 });
		engine.ShowWindow(game);
		// No main loop runs here, so the flag is set by hand to make its clearing visible.
		engine.running = true;
		engine.ConfirmExit();
		auto *prompt = dynamic_cast<ConfirmPrompt *>(engine.activeWindow);
		ASSERT_NE(prompt, nullptr);
		engine.ConfirmExit();
		EXPECT_EQ(engine.activeWindow, prompt);

		// Dismissing allows a new question.
		prompt->DoKeyPress(ui::KeyEscape, 0, false, false, false, false);
		EXPECT_EQ(engine.activeWindow, game);
		EXPECT_TRUE(engine.running);
		EXPECT_FALSE(engine.confirmExitOpen);

		engine.ConfirmExit();
		// The prompt is looked up again because the old pointer belongs to a dialogue that has
		// closed.
		prompt = dynamic_cast<ConfirmPrompt *>(engine.activeWindow);
		ASSERT_NE(prompt, nullptr);
		prompt->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
		EXPECT_FALSE(engine.running);
		// The prompt leaves the stack before its callback runs, so the exit reaches the game
		// window and not the prompt.
		EXPECT_EQ(LogOf("game.Exit"), std::vector<std::string>{ "game.Exit" });
	}
}

namespace interface_test
{
	TEST_F(InterfaceTest, ExitEndsTheActiveWindowAndStopsTheLoop)
	{
		auto *game = new ExitingWindow("game", log, { 0, 0 }, { 629, 424 });
		engine.ShowWindow(game);
		auto *top = new ExitingWindow("top", log, { 10, 10 }, { 100, 100 });
		engine.ShowWindow(top);
		engine.running = true;
		engine.Exit();
		EXPECT_FALSE(engine.running);
		// Only the window on top hears of it; the one it covers is ended with the program.
		EXPECT_EQ(LogOf("top.Exit"), std::vector<std::string>{ "top.Exit" });
		EXPECT_TRUE(LogOf("game.Exit").empty());
	}

	TEST_F(InterfaceTest, ExitWithoutWindowsOnlyStopsTheLoop)
	{
		engine.running = true;
		engine.Exit();
		EXPECT_FALSE(engine.running);
	}
}
