// The console window on the game screen, driven through the interface engine's input:
// running lines, the kept history and its preference, walking the history, closing.
#include "../game/GameScreenTestSupport.h"
#include "interface/Textbox.h"
#include "lua/console/CommandInterface.h"
#include "screens/console/ConsoleController.h"
#include "screens/console/ConsoleModel.h"
#include "screens/console/ConsoleView.h"
#include <json/json.h>
#include <sstream>

using namespace game_test;

namespace
{
	// A script host whose script half only says what it was given; "!" lines run the
	// real command language.
	class EchoHost : public QuietScriptHost, public CommandInterface
	{
	public:
		EchoHost(GameController &controller, GameModel &model) : CommandInterface(&controller, &model)
		{
		}
		// The host is itself the command interface, so the console's lines come straight to this
		// object.
		CommandInterface *GetCommandInterface() override
		{
			return this;
		}

		std::vector<String> scriptLines;

	protected:
		// The text left in outputText is what the console shows as the result of a script line.
		// Nothing is evaluated: "1 + 1" gives "ran 1 + 1", which tells it apart from the "0" of a
		// "!" command that succeeds.
		int RunScriptLine(const String &line) override
		{
			scriptLines.push_back(line);
			outputText = "ran " + line;
			return 0;
		}
	};

	// Input goes in through the engine, as key presses and text, and the results are read from the
	// view, the model and the preferences file.
	class ConsoleWindowTest : public GameScreenTest
	{
	protected:
		// Starts the game screen with an EchoHost, registers the console and opens it. Registering
		// must come before ShowConsole, which needs the maker. A failed ASSERT leaves this helper
		// but not the calling test, and `view` may then still be null.
		void StartConsole(const char *prefsText = "{}")
		{
			Start(prefsText, [this](GameController &controller, GameModel &model) {
				auto made = std::make_unique<EchoHost>(controller, model);
				// The plain pointer is taken before the ownership passes on with the return.
				host = made.get();
				return made;
			});
			RegisterConsole(controller->screens);
			engine.graveExitsConsole = true;
			controller->ShowConsole();
			Frame();
			console = dynamic_cast<ConsoleController *>(controller->consoleController.get());
			ASSERT_TRUE(console);
			view = &console->GetConsoleView();
			ASSERT_EQ(engine.activeWindow, view);
		}

		void Frame()
		{
			engine.Tick();
		}

		// Sends the press alone. The character a key would type has to follow through Type, as the
		// engine receives the two separately.
		void Key(int key, int scan = 0, bool repeat = false, bool shift = false)
		{
			engine.KeyPress(key, scan, repeat, shift, false, false);
		}

		void Type(const std::string &text)
		{
			engine.TextInput(StringFromUtf8(text));
		}

		// Types the line into the box and presses Enter.
		void Enter(const std::string &line)
		{
			// The ticks on both sides let the window settle before the typing and let the effects
			// of Enter, such as closing, take place before the caller looks.
			Frame();
			Type(line);
			Key(ui::KeyReturn);
			Frame();
		}

		std::string BoxText() const
		{
			return StringToUtf8(view->commandField->GetText());
		}

		// The history rows from the bottom up: y, command and result.
		struct Row
		{
			int y;
			std::string command;
			std::string result;
		};
		// The view keeps two labels for each line, the result before its command, newest line
		// first. The layout is checked on the way: both labels at one height, commands at x 0 and
		// results at 314, half of the 629 wide strip rounded down.
		std::vector<Row> Rows() const
		{
			std::vector<Row> rows;
			auto &labels = view->commandList;
			EXPECT_EQ(labels.size() % 2, 0u);
			// Testing i + 1 keeps the loop inside the list even when the count is odd and the
			// check above has failed.
			for (size_t i = 0; i + 1 < labels.size(); i += 2)
			{
				auto *result = labels[i];
				auto *command = labels[i + 1];
				EXPECT_EQ(result->position.y, command->position.y);
				EXPECT_EQ(command->position.x, 0);
				EXPECT_EQ(result->position.x, 314);
				rows.push_back({ command->position.y, StringToUtf8(command->GetText()), StringToUtf8(result->GetText()) });
			}
			return rows;
		}

		// "Console.History" as the preferences file holds it.
		std::vector<std::string> StoredHistory() const
		{
			std::stringstream file(TakeFile(directory / "vorlix.pref"));
			Json::Value root;
			file >> root;
			std::vector<std::string> lines;
			for (auto &line : root["Console"]["History"])
			{
				lines.push_back(line.asString());
			}
			return lines;
		}

		// These three point to objects owned elsewhere. They hold for the game screen of the
		// latest StartConsole and must not be used after its controller is reset.
		EchoHost *host = nullptr;
		ConsoleController *console = nullptr;
		ConsoleView *view = nullptr;
	};

	TEST_F(ConsoleWindowTest, TheStripLiesAtTheTopWithTheBoxAtItsFoot)
	{
		StartConsole();
		EXPECT_EQ(view->position, Vec2<int>(0, 0));
		EXPECT_EQ(view->size, Vec2<int>(629, 150));
		// The box is 16 high and starts at 134, so it ends exactly at the strip's foot: 134 + 16 =
		// 150.
		EXPECT_EQ(view->commandField->position, Vec2<int>(0, 134));
		EXPECT_EQ(view->commandField->size, Vec2<int>(629, 16));
		EXPECT_EQ(view->focusedComponent, view->commandField);
		// Asking again while it is on top changes nothing; closed, it comes back the same.
		controller->ShowConsole();
		EXPECT_EQ(engine.activeWindow, view);
		console->CloseConsole();
		EXPECT_EQ(engine.activeWindow, &View());
		controller->ShowConsole();
		// Closing takes the window away but keeps the controller, so showing the console again
		// brings back the same object with its history.
		EXPECT_EQ(controller->consoleController.get(), console);
		EXPECT_EQ(engine.activeWindow, view);
	}

	TEST_F(ConsoleWindowTest, EnterRunsTheLineAndShowsItsResult)
	{
		StartConsole();
		Enter("1 + 1");
		EXPECT_EQ(host->scriptLines, std::vector<String>{ "1 + 1" });
		EXPECT_EQ(BoxText(), "");
		// The box keeps a coloured copy of its text for display, which has to be emptied along
		// with the text itself.
		EXPECT_EQ(view->commandField->displayText, String());
		Enter("!create dust 100,100");
		EXPECT_EQ(TYP(Model().GetSimulation().pmap[100][100]), PT_DUST);
		auto rows = Rows();
		ASSERT_EQ(rows.size(), 2u);
		// The newest line stands just above the box: 134 - 16 = 118. The line before it is 16
		// higher, at 102.
		EXPECT_EQ(rows[0].y, 118);
		EXPECT_EQ(rows[0].command, "!create dust 100,100");
		EXPECT_EQ(rows[0].result, "0");
		EXPECT_EQ(rows[1].y, 102);
		EXPECT_EQ(rows[1].result, "ran 1 + 1");
		EXPECT_EQ(engine.activeWindow, view);
		// The file lists the oldest line first, the reverse of the rows on the screen.
		EXPECT_EQ(StoredHistory(), (std::vector<std::string>{ "1 + 1", "!create dust 100,100" }));
	}

	TEST_F(ConsoleWindowTest, EnterOnAnEmptyBoxClosesAndAddsNothing)
	{
		StartConsole();
		Enter("");
		EXPECT_EQ(engine.activeWindow, &View());
		// The console controller outlives the closed window, so its model can still be asked.
		EXPECT_TRUE(console->GetModel().GetPreviousCommands().empty());
		EXPECT_TRUE(host->scriptLines.empty());
	}

	TEST_F(ConsoleWindowTest, LoadClosesTheConsoleBeforeItOpensTheSave)
	{
		StartConsole();
		std::optional<std::tuple<int, int, SavePreviewType>> opened;
		// Starts as true, so that a maker which is not called cannot pass for a console that
		// closed in time.
		bool consoleWasOnTop = true;
		BlankPreview *preview = nullptr;
		// Stands in for the preview screen and notes, at the moment it is asked for, whether the
		// console is still the active window. Looking afterwards could not tell the order of
		// closing and opening.
		controller->screens.preview = [&](int id, int date, SavePreviewType type, ScreenMakers::Done) {
			opened.emplace(id, date, type);
			consoleWasOnTop = engine.activeWindow == view;
			auto made = std::make_unique<BlankPreview>();
			preview = made.get();
			return made;
		};
		Enter("!load 123");
		ASSERT_TRUE(opened);
		EXPECT_EQ(*opened, std::make_tuple(123, 0, SavePreviewType::preview));
		EXPECT_FALSE(consoleWasOnTop);
		EXPECT_EQ(engine.activeWindow, &preview->view);
		// The command still enters the history with its result, although it closed the console.
		auto history = console->GetModel().GetPreviousCommands();
		ASSERT_EQ(history.size(), 1u);
		EXPECT_EQ(history[0].command, "!load 123");
		EXPECT_EQ(history[0].returnValue, "0");
	}

	TEST_F(ConsoleWindowTest, TheHistoryKeepsTheNewest25)
	{
		StartConsole();
		for (int i = 1; i <= 30; i++)
		{
			Enter("line " + std::to_string(i));
		}
		auto history = console->GetModel().GetPreviousCommands();
		ASSERT_EQ(history.size(), 25u);
		EXPECT_EQ(history.front().command, "line 6");
		EXPECT_EQ(history.back().command, "line 30");
		auto stored = StoredHistory();
		ASSERT_EQ(stored.size(), 25u);
		EXPECT_EQ(stored.front(), "line 6");
		EXPECT_EQ(stored.back(), "line 30");
		// An index equal to the size lies one past the newest line: the box holds a new line, not
		// one from the history.
		EXPECT_EQ(console->GetModel().GetCurrentCommandIndex(), 25u);
	}

	TEST_F(ConsoleWindowTest, AStoredHistoryLoadsItsLast25WithEmptyResults)
	{
		Json::Value root;
		for (int i = 1; i <= 40; i++)
		{
			root["Console"]["History"].append("stored " + std::to_string(i));
		}
		// The temporary string lives until this call returns, so the pointer from c_str stays
		// valid throughout StartConsole.
		StartConsole(Json::FastWriter().write(root).c_str());
		auto history = console->GetModel().GetPreviousCommands();
		ASSERT_EQ(history.size(), 25u);
		// Of the 40 stored lines the first 15 are left out, so the list starts at "stored 16".
		EXPECT_EQ(history.front().command, "stored 16");
		EXPECT_EQ(history.back().command, "stored 40");
		for (auto &entry : history)
		{
			// The file holds the commands without their results, so loaded lines have none to
			// show.
			EXPECT_EQ(entry.returnValue, String());
		}
		EXPECT_EQ(console->GetModel().GetCurrentCommandIndex(), 25u);
		auto rows = Rows();
		ASSERT_FALSE(rows.empty());
		EXPECT_EQ(rows[0].command, "stored 40");
		EXPECT_EQ(rows[0].result, "");
	}

	TEST_F(ConsoleWindowTest, AHistoryThatIsNotAListOfTextsIsEmpty)
	{
		// A text in place of the list, a list with a number in it, and a number in place of the
		// whole section. In the second case the valid "a" is dropped too: one wrong entry empties
		// the history.
		for (const char *prefsText : { R"({"Console":{"History":"one"}})", R"({"Console":{"History":["a",2]}})", R"({"Console":5})" })
		{
			StartConsole(prefsText);
			EXPECT_TRUE(console->GetModel().GetPreviousCommands().empty()) << prefsText;
			// Each round needs a fresh start with other preferences, so the objects of the last
			// one are taken down by hand, the controller first. Until the next StartConsole, the
			// fixture's pointers lead nowhere.
			controller.reset();
			favorites.reset();
			client.reset();
			prefs.reset();
		}
	}

	TEST_F(ConsoleWindowTest, TenLinesShowTheNewestEightRows)
	{
		StartConsole();
		for (int i = 1; i <= 10; i++)
		{
			Enter("line " + std::to_string(i));
		}
		auto rows = Rows();
		ASSERT_EQ(rows.size(), 8u);
		for (size_t i = 0; i < rows.size(); i++)
		{
			EXPECT_EQ(rows[i].y, 118 - 16 * int(i));
			EXPECT_EQ(rows[i].command, "line " + std::to_string(10 - i));
			EXPECT_EQ(rows[i].result, "ran line " + std::to_string(10 - i));
		}
		EXPECT_EQ(rows.back().y, 6);
	}

	TEST_F(ConsoleWindowTest, WalkingTheHistoryGivesTheTypedLineBack)
	{
		StartConsole();
		Enter("first");
		Enter("second");
		Frame();
		Type("half typed");
		// Leaving the unfinished line must keep it aside, because the last Down is expected to
		// bring it back unchanged.
		Key(ui::KeyUp);
		EXPECT_EQ(BoxText(), "second");
		Key(ui::KeyUp);
		EXPECT_EQ(BoxText(), "first");
		Key(ui::KeyUp);
		EXPECT_EQ(BoxText(), "first") << "nothing older";
		Key(ui::KeyDown);
		EXPECT_EQ(BoxText(), "second");
		Key(ui::KeyDown);
		EXPECT_EQ(BoxText(), "half typed");
		Key(ui::KeyDown);
		EXPECT_EQ(BoxText(), "half typed");
		// Two lines are in the history, so index 2 means the walk has ended on the typed line
		// again.
		EXPECT_EQ(console->GetModel().GetCurrentCommandIndex(), 2u);
	}

	TEST_F(ConsoleWindowTest, TheBoxIsShownHighlightedAndTheRowsPlain)
	{
		StartConsole();
		Frame();
		Type("!set");
		// Colour codes go into the display text alone. The text itself stays plain, or the codes
		// would reach the command and the history.
		EXPECT_EQ(view->commandField->displayText, String(U"!\bt" U"set "));
		Key(ui::KeyReturn);
		Frame();
		Type("x");
		// A script line: the identifier's colour (42, 161, 152), the word, then white.
		EXPECT_EQ(view->commandField->displayText, String(U"\x0F\x2A\xA1\x98" U"x\bw"));
		EXPECT_EQ(Rows()[0].command, "!set");
		// A line taken from the history is highlighted too.
		Key(ui::KeyUp);
		EXPECT_EQ(view->commandField->displayText, String(U"!\bt" U"set "));
	}

	TEST_F(ConsoleWindowTest, TheGraveKeyClosesWithoutTypingWhenTheSettingIsOn)
	{
		StartConsole();
		Frame();
		Key('`', ui::ScanGrave);
		Type("`");
		EXPECT_EQ(BoxText(), "");
		// The press and its character arrive one after the other. Since the window closes only at
		// the tick, the character still meets the console, which has to swallow it.
		EXPECT_EQ(engine.activeWindow, view) << "closed at the next tick";
		Frame();
		EXPECT_EQ(engine.activeWindow, &View());

		// Where the key gives "~", it types and the console stays.
		controller->ShowConsole();
		Frame();
		// The same physical key with Shift gives another character, so the scan code alone must
		// not close the console.
		Key('~', ui::ScanGrave, false, true);
		Type("~");
		Frame();
		EXPECT_EQ(BoxText(), "~");
		EXPECT_EQ(engine.activeWindow, view);

		// Off, the key types its character.
		engine.graveExitsConsole = false;
		Key('`', ui::ScanGrave);
		Type("`");
		Frame();
		// The box still holds the "~" from before, and the new character joins it.
		EXPECT_EQ(BoxText(), "~`");
		EXPECT_EQ(engine.activeWindow, view);
	}

	TEST_F(ConsoleWindowTest, EscapeClosesButNotOnARepeat)
	{
		StartConsole();
		Frame();
		// A repeat comes from a key held down, perhaps since before the console opened, so it must
		// not close the window; the fresh press below does.
		Key(ui::KeyEscape, 0, true);
		Frame();
		EXPECT_EQ(engine.activeWindow, view);
		Key(ui::KeyEscape);
		Frame();
		EXPECT_EQ(engine.activeWindow, &View());
	}

	TEST_F(ConsoleWindowTest, WithoutAnInterpreterTheConsoleIsNotThere)
	{
		// Started without a script host, so there is no command interface to give to the console.
		Start();
		int built = 0;
		// Counts its calls: ShowConsole has to give up before it asks for a console, not merely
		// cope with getting none.
		controller->screens.console = [&built](CommandInterface &) -> std::unique_ptr<ScreenController> {
			built++;
			return nullptr;
		};
		controller->ShowConsole();
		EXPECT_EQ(built, 0);
		EXPECT_FALSE(controller->consoleController);
		EXPECT_EQ(engine.activeWindow, &View());
	}
}
