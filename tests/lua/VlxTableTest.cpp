/*
 * Tests the vlx table: logging, frame caps, recording, debug flags and version, then the
 * installation of the script manager from the console. An installation goes through a fixed order:
 * a typed line starts a request, polling takes the reply, a prompt shows the script, and the
 * answer to it decides whether autorun.lua is backed up, replaced and run. The tests follow it
 * through the dialogue on top, the files on disk and a global that the served script counts up. A
 * last test starts a host whose built-in chunk fails.
 */
#include "OnlineScriptTestSupport.h"
#include "interface/ConfirmPrompt.h"
#include "interface/ErrorMessage.h"
#include "interface/InformationMessage.h"
#include "graphics/TextCodes.h"
#include "interface/Keys.h"
#include "lua/CompatChunk.h"
#include "platform/system/BuildInfo.h"
#include <sys/stat.h>
#include <unistd.h>

using namespace script_test;

namespace
{
	using VlxTableTest = ScriptHostTest;

	TEST_F(VlxTableTest, LogJoinsTheValueTextsOfAllArguments)
	{
		ASSERT_EQ(Run("vlx.log(1, nil, {}) vlx.log() print('p')"), "");
		auto lines = LogLines();
		// A call without arguments still logs an empty line, hence three. The assertion also
		// guards the indexing below.
		ASSERT_EQ(lines.size(), 3u);
		// The address of a table differs from run to run, so the line is compared up to "0x".
		// Searching backwards from position 0 makes this a test of the start of the text.
		EXPECT_EQ(lines[0].rfind("1, nil, table: 0x", 0), 0u) << lines[0];
		EXPECT_EQ(lines[1], "");
		EXPECT_EQ(lines[2], "p");
		// The log needs no context.
		EXPECT_EQ(Run("vlx.log('x')", 0), "");
	}

	TEST_F(VlxTableTest, CapsReadBackAsSetAndRefuseTooSmallValues)
	{
		// A cap of 2 is accepted and reads back, while 1.5 below is refused.
		ASSERT_EQ(Run("vlx.fpsCap(2) none = vlx.fpsCap() vlx.fpsCap(60) sixty = vlx.fpsCap()"), "");
		EXPECT_EQ(Global("none"), "2");
		EXPECT_EQ(Global("sixty"), "60");
		EXPECT_NE(Run("vlx.fpsCap(1.5)").find("fps cap too small"), std::string::npos);
		EXPECT_EQ(Global("sixty"), "60");
		// The first text is pasted into the script as source, so the word needs its own Lua quotes
		// there. The second is what the getter returns.
		for (auto [set, read] : { std::pair{ "'display'", "display" }, std::pair{ "0", "0" }, std::pair{ "144", "144" } })
		{
			ASSERT_EQ(Run(std::string("vlx.drawCap(") + set + ") cap = vlx.drawCap()"), "");
			EXPECT_EQ(Global("cap"), read);
		}
		EXPECT_NE(Run("vlx.drawCap(-1)").find("draw cap too small"), std::string::npos);
	}

	TEST_F(VlxTableTest, RecordKeepsItsTimeStampUntilStopped)
	{
		// Starting again while a recording runs gives the stamp of the running one instead of a
		// new one.
		ASSERT_EQ(Run("first = vlx.record(true) second = vlx.record(true) stopped = vlx.record(false)"), "");
		EXPECT_NE(Global("first"), "0");
		EXPECT_EQ(Global("first"), Global("second"));
		EXPECT_EQ(Global("stopped"), "0");
		// A missing argument and a number are both refused; neither is taken as true or false.
		for (auto call : { "vlx.record()", "vlx.record(5)" })
		{
			EXPECT_NE(Run(call).find("boolean expected"), std::string::npos) << call;
		}
	}

	TEST_F(VlxTableTest, DebugFlagsUserVersionAndTheChunksText)
	{
		// An explicit nil is a write that clears the flags, whereas a call without arguments reads
		// them.
		ASSERT_EQ(Run("vlx.debug(vlx.DEBUG_LINES) d = vlx.debug() vlx.debug(nil) cleared = vlx.debug() name = vlx.getUserName()"), "");
		EXPECT_EQ(Global("d"), "4");
		EXPECT_EQ(Global("cleared"), "0");
		EXPECT_EQ(Global("name"), "");
		ASSERT_EQ(Run("v = vlx.version text = string.format('%d.%d.%d %d %s', v.major, v.minor, v.build, v.modid, v.packagemode) tag = v.vcstag"), "");
		EXPECT_EQ(Global("text"), "1.5.8 8 default");
		// Without a source tag in the build the field is absent, which reads back as "nil".
		EXPECT_EQ(Global("tag"), BuildInfo::hasSourceTag ? std::string(BuildInfo::sourceTag) : "nil");
		// The source name of register_step shows that the function was defined by the built-in
		// chunk. The leading @ is how Lua marks a chunk named after a file.
		ASSERT_EQ(Run("chunk = vlx.compatChunk() source = debug.getinfo(vlx.register_step, 'S').source", 0), "");
		EXPECT_EQ(Global("chunk"), std::string(CompatChunk()));
		EXPECT_EQ(Global("source"), "@[built-in compat.lua]");
	}

	TEST_F(VlxTableTest, PrintInAConsoleLineIsItsOutput)
	{
		host->Command("print(1, nil) print('two')");
		// Values of one print are joined by a comma and separate prints by a semicolon. Nothing
		// goes to the log.
		EXPECT_EQ(StringToUtf8(host->outputText), "1, nil; two");
		EXPECT_TRUE(LogLines().empty());
	}

	TEST_F(VlxTableTest, TheScriptManagerIsOnlyInstalledFromATypedConsoleLine)
	{
		for (auto call : { "vlx.installScriptManager()", "vlx.getscript(1, 'autorun.lua', 1)" })
		{
			// Run does not count as a typed line, so the call opens a dialogue and starts no
			// request, yet raises no Lua error.
			ASSERT_EQ(Run(call, EventContextFlags(ScriptEventKind<TickEvent>)), "");
			EXPECT_EQ(game_test::LabelTexts(engine.activeWindow), (std::vector<String>{ "Script download", "You must run this function from the console" }));
			EXPECT_EQ(host->scriptManagerRequest, nullptr);
			engine.Tick();
			engine.KeyPress(ui::KeyReturn, 0, false, false, false, false);
		}
		// During a simulation event the same call raises a Lua error instead of opening a
		// dialogue.
		EXPECT_NE(Run("vlx.installScriptManager()", ScriptContext::simulationEvent).find("restricted to interface events"), std::string::npos);
	}

	// What the loopback server sends as the script manager.
	const std::string managerScript = "-- the test's script manager\nscriptManagerRuns = (scriptManagerRuns or 0) + 1\n";

	// Takes an installation through its steps: Download() gets the script and leaves the resulting
	// dialogue open, Dialogue() reads it, and Answer() closes it with a key.
	class ScriptManagerTest : public OnlineScriptTest
	{
	protected:
		// Dismisses the dialogues a case leaves open, as the user would: a dialogue deletes
		// itself only when it is answered.
		void TearDown() override
		{
			// Ends once the game view is the active window again. The bound of five keeps a
			// dialogue that does not close from hanging the test run.
			for (int i = 0; i < 5 && controller && engine.activeWindow && engine.activeWindow != controller->GetView(); i++)
			{
				Answer(ui::KeyReturn);
			}
			OnlineScriptTest::TearDown();
		}

		// Runs the code as a typed console line; the line's output.
		std::string TypedLine(const std::string &code)
		{
			host->Command(StringFromUtf8(code));
			return StringToUtf8(host->outputText);
		}

		// Starts the download from the console and polls until it is taken.
		void Download()
		{
			ASSERT_EQ(TypedLine("vlx.installScriptManager()"), "");
			ASSERT_NE(host->scriptManagerRequest, nullptr);
			// The host clears the request when it has taken the reply. 2000 rounds of 10 ms allow
			// about 20 seconds, after which the assertion below fails.
			for (int i = 0; i < 2000 && host->scriptManagerRequest; i++)
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
				host->PollScriptManagerInstall();
			}
			ASSERT_EQ(host->scriptManagerRequest, nullptr);
		}

		// The title and the message of the dialogue on top, in that order.
		std::vector<String> Dialogue()
		{
			auto texts = game_test::LabelTexts(engine.activeWindow);
			// The labels may come with the message first. The swap recognises just this one title,
			// so dialogues with other titles keep the order in which their labels were found.
			if (texts.size() == 2 && texts[1] == "Install script manager")
			{
				std::swap(texts[0], texts[1]);
			}
			return texts;
		}

		void Answer(int key)
		{
			engine.Tick();
			engine.KeyPress(key, 0, false, false, false, false);
		}

		std::string FileText(const char *name)
		{
			// The marker tells a missing file from an empty one.
			return Exists(name) ? TakeFile(name) : "(none)";
		}
	};

	TEST_F(ScriptManagerTest, ASecondStartWhileOneIsPendingIsRefused)
	{
		// Both calls stand in one console line, so that no poll can come between them and finish
		// the first request.
		ASSERT_EQ(TypedLine("vlx.installScriptManager() vlx.installScriptManager()"), "");
		EXPECT_EQ(Dialogue(), (std::vector<String>{ "Script download", "A script download is already pending" }));
	}

	TEST_F(ScriptManagerTest, CancelWritesAndRunsNothing)
	{
		PutFile("autorun.lua", "-- mine\n");
		Download();
		// A failed download would also leave a dialogue on top, so the type of the window is
		// checked first.
		auto *prompt = dynamic_cast<ConfirmPrompt *>(engine.activeWindow);
		ASSERT_NE(prompt, nullptr);
		auto texts = Dialogue();
		ASSERT_EQ(texts.size(), 2u);
		EXPECT_EQ(texts[0], "Install script manager");
		auto message = StringToUtf8(texts[1]);
		// Before agreeing, the user must see where the script came from, its size, its text and
		// the file it would replace.
		EXPECT_NE(message.find(std::string(server->Url("/vlx/" + token + "/scripts/main.lua?get=1"))), std::string::npos) << message;
		EXPECT_NE(message.find("(" + std::to_string(managerScript.size()) + " bytes)"), std::string::npos) << message;
		EXPECT_NE(message.find("-- the test's script manager"), std::string::npos) << message;
		EXPECT_NE(message.find("autorun.lua"), std::string::npos) << message;
		Answer(ui::KeyEscape);
		EXPECT_EQ(FileText("autorun.lua"), "-- mine\n");
		EXPECT_FALSE(Platform::Stat("autorun.lua.bak"));
		// The served script counts its runs in this global, so nil means that it has not run.
		EXPECT_EQ(Global("scriptManagerRuns"), "nil");
	}

	// A code the font applied could hide a line of the script, black on black.
	TEST_F(ScriptManagerTest, ThePromptShowsTheScriptsTextCodesInsteadOfApplyingThem)
	{
		// Replaces what the loopback server returns for the script's route by the text posted
		// here, before the download asks for it.
		Request set(server->Url("/control/" + token + "/set?route=/scripts/main.lua&type=text/plain"));
		// A hexadecimal escape in C++ takes as many hex digits as follow it; the "h" of "hidden"
		// is none and so ends the third colour byte.
		set.SetPostData(ByteString("-- manager\nprint('\x0f\x01\x01\x01hidden\x0e') -- \bl red \bU9\n"));
		set.Start();
		ASSERT_TRUE(loopback::WaitDone(set));
		set.Finish();
		Download();
		ASSERT_NE(dynamic_cast<ConfirmPrompt *>(engine.activeWindow), nullptr);
		auto texts = Dialogue();
		ASSERT_EQ(texts.size(), 2u);
		for (char32_t code : { TextColourCode, TextResetCode, TextInvertCode, TextNamedCode })
		{
			EXPECT_EQ(texts[1].find(code), String::npos) << int(code);
		}
		auto message = StringToUtf8(texts[1]);
		// Codes are written as a backslash and three decimal digits, as in a Lua string: byte 0x0f
		// becomes \015 and 0x08 becomes \008. Script lines are indented by four spaces.
		EXPECT_NE(message.find("\n    -- manager\n    print('\\015\\001\\001\\001hidden\\014') -- \\008l red \\008U9"), std::string::npos) << message;
	}

	TEST_F(ScriptManagerTest, ConfirmingKeepsEveryOlderScriptWritesAndRuns)
	{
		PutFile("autorun.lua", "-- mine\n");
		// With the first backup name taken, the old script has to go to autorun.lua.bak.1, and the
		// older backup must keep its text.
		PutFile("autorun.lua.bak", "-- older\n");
		Download();
		Answer(ui::KeyReturn);
		EXPECT_EQ(Dialogue(), (std::vector<String>{ "Install script manager", "Script manager successfully installed" }));
		EXPECT_EQ(FileText("autorun.lua.bak"), "-- older\n");
		EXPECT_EQ(FileText("autorun.lua.bak.1"), "-- mine\n");
		EXPECT_EQ(FileText("autorun.lua"), managerScript);
		EXPECT_EQ(Global("scriptManagerRuns"), "1");
		// No credentials travel to the script server.
		for (auto &header : Arrived()[0]["headers"])
		{
			// The search looks at the start of the name alone, so npos means that the header does
			// not begin with "X-Auth".
			EXPECT_EQ(header[0].asString().rfind("X-Auth", 0), std::string::npos);
		}
	}

	TEST_F(ScriptManagerTest, WithoutAnOldScriptTheFirstBackupIsNotMade)
	{
		// No autorun.lua exists here, so there is nothing to back up.
		Download();
		Answer(ui::KeyReturn);
		EXPECT_FALSE(Platform::Stat("autorun.lua.bak"));
		EXPECT_EQ(Global("scriptManagerRuns"), "1");
	}

	// The old script must be kept before it is replaced; one too large to be read (here a
	// sparse file past the bound) stops the install and stays as it was.
	TEST_F(ScriptManagerTest, AnOldScriptTooLargeToKeepStopsTheInstall)
	{
		// 64 * 1048576 + 1 is 67108865, one byte more than the bound named in the message below.
		const off_t size = (off_t(64) << 20) + 1;
		PutFile("autorun.lua", "-- mine\n");
		ASSERT_EQ(truncate("autorun.lua", size), 0);
		Download();
		// The old script is read after the prompt is confirmed, so the capture has to surround the
		// answer.
		testing::internal::CaptureStderr();
		Answer(ui::KeyReturn);
		auto printed = testing::internal::GetCapturedStderr();
		EXPECT_EQ(printed, "ReadFile: autorun.lua: larger than 67108864 bytes\n");
		EXPECT_EQ(Dialogue(), (std::vector<String>{ "Install script manager", "Failed to get script manager: Unable to back up autorun.lua" }));
		// The size alone shows that the file was left in place, without reading it all in.
		struct stat info;
		ASSERT_EQ(stat("autorun.lua", &info), 0);
		EXPECT_EQ(info.st_size, size);
		EXPECT_FALSE(Exists("autorun.lua.bak"));
		EXPECT_EQ(Global("scriptManagerRuns"), "nil");
	}

	// The token picks the reply of the server. The message is the beginning of the expected text,
	// and prompted says whether the script gets as far as the confirmation.
	struct FailureCase
	{
		const char *scriptToken;
		const char *message;
		bool prompted;
	};

	// GoogleTest finds this function by its argument type and names the case with it; otherwise it
	// would print the raw bytes of the struct.
	void PrintTo(const FailureCase &c, std::ostream *os)
	{
		*os << c.scriptToken;
	}

	class ScriptManagerFailureTest : public ScriptManagerTest, public testing::WithParamInterface<FailureCase>
	{
	protected:
		void SetUp() override
		{
			// Set before the base class starts up, so that the token is in place for whatever is
			// set up there.
			scriptToken = GetParam().scriptToken;
			ScriptManagerTest::SetUp();
		}
	};

	TEST_P(ScriptManagerFailureTest, TheFailureIsShownWithItsText)
	{
		Download();
		// A script that arrives but does not run fails after it is confirmed; the other failures
		// come up in place of the prompt.
		if (GetParam().prompted)
		{
			Answer(ui::KeyReturn);
		}
		auto texts = Dialogue();
		ASSERT_EQ(texts.size(), 2u);
		EXPECT_EQ(texts[0], "Install script manager");
		// Only the start is compared, because the text of the Lua error follows in the broken
		// script's message.
		EXPECT_EQ(StringToUtf8(texts[1]).rfind(GetParam().message, 0), 0u) << StringToUtf8(texts[1]);
	}

	INSTANTIATE_TEST_SUITE_P(Replies, ScriptManagerFailureTest,
		testing::Values(FailureCase{ "script404", "Failed to get script manager: Not Found", false },
			FailureCase{ "scriptempty", "Failed to get script manager: Server did not return data", false },
			FailureCase{ "scriptbroken", "Failed to run script manager: ", true },
			FailureCase{ "scriptendless", "Failed to get script manager: reply too large: more than 16 MiB", false }));
}

namespace
{
	using BrokenCompatTest = game_test::GameScreenTest;

	TEST_F(BrokenCompatTest, AFailingChunkStopsTheStartWithItsError)
	{
		// Stays as it is if nothing is thrown, which makes the failure of the comparison below
		// readable.
		std::string error = "(started)";
		try
		{
			// The last argument stands in for the built-in chunk. Level 0 keeps Lua from putting a
			// position before the message, so the text can be compared whole.
			Start("{}", [](GameController &controller, GameModel &model) {
				return std::make_unique<LuaScriptInterface>(&controller, &model, ui::Engine::SystemMilliseconds, "error('broken', 0)");
			});
		}
		catch (const std::runtime_error &e)
		{
			error = e.what();
		}
		EXPECT_EQ(error, "failed to load built-in compat: broken");
		// A constructor that throws must not leave a registered instance behind.
		EXPECT_FALSE(LuaScriptInterface::Exists());
	}
}
