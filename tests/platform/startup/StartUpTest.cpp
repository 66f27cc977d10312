/*
 * Tests the steps of program start and end: the order services are deleted in, the exit status of
 * each failure, the choice of data folder, the file or link named on the command line, the default
 * scale and the floating point mode. Failures that end the process run in the child of a death
 * test. The other tests run in this process, so they put back what they change for all of it, such
 * as the current folder. Dialogs are checked through the label texts of the window the engine
 * shows.
 */
#include "StartUpTestSupport.h"
#include "client/save/GameSave.h"
#include "client/save/SaveFormat.h"
#include "interface/ConfirmPrompt.h"
#include "interface/Label.h"
#include "interface/Panel.h"
#include "platform/MainLoop.h"
#include "platform/ServiceHolder.h"
#include "platform/StartUp.h"
#include <sys/stat.h>
#include <unistd.h>
#include <xmmintrin.h>

namespace
{
	using startup_test::SdlSessionTest;

	// Goes down into panels by calling itself, so labels nested at any depth are found, each in
	// its place among its neighbours. Other components are passed over.
	void CollectLabelTexts(const std::vector<ui::Component *> &components, std::vector<String> &texts)
	{
		for (auto *component : components)
		{
			if (auto *label = dynamic_cast<ui::Label *>(component))
			{
				texts.push_back(label->GetText());
			}
			if (auto *panel = dynamic_cast<ui::Panel *>(component))
			{
				CollectLabelTexts(panel->children, texts);
			}
		}
	}

	// The texts of the labels of a window, panels included, in component order.
	std::vector<String> LabelTexts(ui::Window *window)
	{
		std::vector<String> texts;
		CollectLabelTexts(window->components, texts);
		return texts;
	}

	// Stands in for a service and writes its number to the log when it is destroyed. It keeps a
	// reference to the log, so the log has to outlive it.
	struct Recorder
	{
		Recorder(std::vector<int> &log, int number) : log(log), number(number)
		{
		}

		~Recorder()
		{
			log.push_back(number);
		}

		std::vector<int> &log;
		int number;
	};

	TEST(ServiceHolderTest, DeletesInReverseOrderOfCreation)
	{
		std::vector<int> deleted;
		{
			// The holder has a scope of its own, so its destructor has run before the log is
			// checked. Slots that were left empty are simply passed over.
			ServiceHolder holder;
			using Slot = ServiceHolder::Slot;
			holder.Put(Slot::preferences, std::make_unique<Recorder>(deleted, 1));
			holder.Put(Slot::client, std::make_unique<Recorder>(deleted, 3));
			holder.Put(Slot::engine, std::make_unique<Recorder>(deleted, 6));
			holder.Put(Slot::gameController, std::make_unique<Recorder>(deleted, 8));
			EXPECT_TRUE(holder.Has(Slot::engine));
			EXPECT_FALSE(holder.Has(Slot::favorites));
		}
		EXPECT_EQ(deleted, (std::vector<int>{ 8, 6, 3, 1 }));
	}

	TEST(ServiceHolderDeathTest, SlotsAreFilledInOrder)
	{
		GTEST_FLAG_SET(death_test_style, "fast");
		std::vector<int> deleted;
		// The engine slot lies after the client slot, so filling it first makes the second Put end
		// the program. The last argument is a pattern for the child's standard error.
		EXPECT_DEATH({
			ServiceHolder holder;
			holder.Put(ServiceHolder::Slot::engine, std::make_unique<Recorder>(deleted, 6));
			holder.Put(ServiceHolder::Slot::client, std::make_unique<Recorder>(deleted, 3));
		}, "later");
	}

	TEST(ExitStatusTest, SdlThatCannotStartGivesOne)
	{
		::testing::internal::CaptureStderr();
		// This failure returns a status to its caller and does not end the process, so no child is
		// needed.
		EXPECT_EQ(ReportSdlInitFailure("no backend"), 1);
		EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Initializing SDL: no backend\n");
	}

	class ExitStatusDeathTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// In the fast style the child is forked and runs the statement at once, with the
			// variables the test has prepared so far.
			GTEST_FLAG_SET(death_test_style, "fast");
		}

		TestDirectory directory;
	};

	// A folder in the way of a log fails for every user, root included. The reason goes to
	// the standard error the program started with, and the exit callbacks still run.
	TEST_F(ExitStatusDeathTest, LogsThatCannotBeOpenedGiveFortyTwo)
	{
		for (const char *log : { "stdout.log", "stderr.log" })
		{
			SCOPED_TRACE(log);
			// A new folder for each log name, so the obstacle of the first round is not in the way
			// of the second.
			TestDirectory data;
			auto path = data.Path();
			// The change of folder, the exit callback and the redirection all happen in the child
			// and leave the test process as it was. The pattern is anchored at both ends, so
			// nothing else may be printed.
			EXPECT_EXIT({
				Platform::ChangeDir(path);
				Platform::MakeDirectory(log);
				ExitCallbacks.push_back([] { std::fputs("exit callbacks ran\n", stderr); });
				RedirectStandardStreams();
			}, ::testing::ExitedWithCode(42), "^Cannot redirect standard output and error: " + path + "/" + log + ": Is a directory\nexit callbacks ran\n$");
		}
	}

	TEST_F(ExitStatusDeathTest, VideoThatCannotStartGivesMinusOne)
	{
		// The status is -1, of which the system passes on the low eight bits: 255. SDL is first
		// started without any subsystem, so the unknown driver is met only when StartVideo asks
		// for video.
		EXPECT_EXIT({
			setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
			SDL_Init(0);
			ui::Engine engine;
			SdlFrontEnd frontEnd(true);
			frontEnd.StartVideo();
		}, ::testing::ExitedWithCode(255), "Initializing SDL \\(video subsystem\\): ");
	}

	TEST_F(ExitStatusDeathTest, WindowOrRendererThatCannotBeMadeGivesMinusOne)
	{
		EXPECT_EXIT(VideoFailure("SDL_CreateWindow failed: %s\n", "no display"), ::testing::ExitedWithCode(255), "SDL_CreateWindow failed: no display\n");
		// The failure is called directly, with the dummy driver giving SDL a video subsystem. The
		// pattern allows any number of other renderers but wants the software one last.
		EXPECT_EXIT({
			setenv("SDL_VIDEODRIVER", "dummy", 1);
			SDL_Init(SDL_INIT_VIDEO);
			RendererFailure();
		}, ::testing::ExitedWithCode(255), "SDL_CreateRenderer failed; available renderers:\n( - [a-z0-9]+\n)* - software\n");
	}

	class DataDirectoryTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The current folder belongs to the whole process, so it is remembered here and
			// restored in TearDown, before the two test folders are destroyed.
			previous = Platform::GetCwd();
			ASSERT_TRUE(Platform::ChangeDir(start.Path()));
			// Also shared by the whole process; an old value would hide a test in which it should
			// stay empty.
			sharedDataDirectory.clear();
		}

		void TearDown() override
		{
			Platform::ChangeDir(previous);
		}

		TestDirectory start;
		TestDirectory other;
		ByteString previous;
	};

	TEST_F(DataDirectoryTest, RequestedDirectoryIsEntered)
	{
		// The default given here does not exist, so the test would notice if it were used in place
		// of the requested folder.
		ChooseDataDirectory(other.Path(), "/nonexistent");
		EXPECT_EQ(Platform::GetCwd(), other.Path());
		EXPECT_EQ(sharedDataDirectory, other.Path());
	}

	TEST_F(DataDirectoryTest, RequestedDirectoryThatCannotBeEnteredKeepsTheStart)
	{
		::testing::internal::CaptureStderr();
		ChooseDataDirectory(other / "missing", "/nonexistent");
		EXPECT_EQ(::testing::internal::GetCapturedStderr(), "failed to chdir to requested ddir: No such file or directory\n");
		EXPECT_EQ(Platform::GetCwd(), start.Path());
		// The shared folder stays empty too: the default is not tried as a second choice.
		EXPECT_EQ(sharedDataDirectory, "");
	}

	TEST_F(DataDirectoryTest, DefaultDirectoryUnlessPreferencesLieHere)
	{
		ChooseDataDirectory(std::nullopt, other.Path());
		EXPECT_EQ(Platform::GetCwd(), other.Path());
		EXPECT_EQ(sharedDataDirectory, other.Path());

		ASSERT_TRUE(Platform::ChangeDir(start.Path()));
		sharedDataDirectory.clear();
		// A preferences file in the start folder is what keeps the program there.
		PutFile(start / "vorlix.pref", "{}");
		ChooseDataDirectory(std::nullopt, other.Path());
		EXPECT_EQ(Platform::GetCwd(), start.Path());
		// The per-user folder is still the shared one.
		EXPECT_EQ(sharedDataDirectory, other.Path());
	}

	TEST_F(DataDirectoryTest, DefaultDirectoryThatCannotBeEntered)
	{
		::testing::internal::CaptureStderr();
		ChooseDataDirectory(std::nullopt, other / "missing");
		EXPECT_EQ(::testing::internal::GetCapturedStderr(), "failed to chdir to default ddir: No such file or directory\n");
		EXPECT_EQ(Platform::GetCwd(), start.Path());
		EXPECT_EQ(sharedDataDirectory, "");
	}

	// A restart starts in the folder chosen, with the data folder option alone: a relative
	// folder is named in full, one that could not be entered as given, and without the option
	// the choice repeats itself.
	TEST_F(DataDirectoryTest, ARestartKeepsOnlyTheDataFolderOption)
	{
		ASSERT_TRUE(Platform::MakeDirectory(start / "data"));
		struct
		{
			std::optional<ByteString> ddir;
			std::vector<ByteString> restart;
		} cases[] = {
			{ ByteString("data"), { "ddir", start / "data" } },
			{ ByteString("missing"), { "ddir", "missing" } },
			{ std::nullopt, {} },
		};
		for (auto &c : cases)
		{
			// Back to the start for each case, as the relative names are resolved from the current
			// folder.
			ASSERT_TRUE(Platform::ChangeDir(start.Path()));
			// Arguments from an earlier open request, which must be gone from the result in all
			// three cases.
			Platform::SetRestartArguments({ "open", "a.cps" });
			::testing::internal::CaptureStderr();
			ChooseDataDirectory(c.ddir, other.Path());
			::testing::internal::GetCapturedStderr();
			EXPECT_EQ(Platform::RestartArguments(), c.restart) << c.ddir.value_or("(none)");
		}
		// The restart arguments are process-wide and are cleared for the tests that follow.
		Platform::SetRestartArguments({});
	}

	// A value given on the command line is used and stored, and a later start without the option
	// reads it back.
	TEST_F(DataDirectoryTest, NetworkSettingsPersistFromTheCommandLine)
	{
		PreferencesStore prefs(start / "vorlix.pref");
		EXPECT_EQ(ResolveNetworkSetting(prefs, ByteString("http://proxy:3128"), "Proxy", ""), "http://proxy:3128");
		EXPECT_EQ(ResolveNetworkSetting(prefs, std::nullopt, "Proxy", ""), "http://proxy:3128");
		// An empty value clears it.
		EXPECT_EQ(ResolveNetworkSetting(prefs, ByteString(), "Proxy", ""), "");
		EXPECT_EQ(prefs.GetValue("Proxy").asString(), "");
		EXPECT_EQ(ResolveNetworkSetting(prefs, std::nullopt, "CAFile", ""), "");
		// With nothing given and nothing stored the default is returned, but it is not written to
		// the preferences.
		EXPECT_TRUE(prefs.GetValue("CAFile").isNull());
	}

	class OpenArgumentTest : public SdlSessionTest
	{
	};

	TEST_F(OpenArgumentTest, FileThatIsMissingOrBad)
	{
		int loads = 0;
		// Counts the calls, so one check at the end covers all three files: none may be handed on.
		auto load = [&loads](const ByteString &, std::unique_ptr<GameSave>) {
			loads++;
		};
		OpenFileArgument(directory / "missing.cps", load);
		ASSERT_TRUE(engine.activeWindow);
		EXPECT_EQ(LabelTexts(engine.activeWindow), (std::vector<String>{ "Error", "Could not open file" }));
		PutFile(directory / "bad.cps", "not a save");
		OpenFileArgument(directory / "bad.cps", load);
		auto texts = LabelTexts(engine.activeWindow);
		ASSERT_EQ(texts.size(), 2u);
		String prefix = "Could not open save file:\n";
		EXPECT_EQ(texts[1].substr(0, prefix.size()), prefix);
		// The parser's reason follows.
		EXPECT_GT(texts[1].size(), prefix.size());
		// A file larger than any save is refused before it is read: a sparse one could
		// claim gigabytes.
		PutFile(directory / "huge.cps", "");
		// Growing an empty file with truncate takes hardly any disk space, yet its size is one
		// byte over the limit.
		ASSERT_EQ(truncate((directory / "huge.cps").c_str(), off_t(maxSaveFileBytes + 1)), 0);
		testing::internal::CaptureStderr();
		OpenFileArgument(directory / "huge.cps", load);
		// The slash binds tighter than the plus, so the path is joined first and then set into the
		// message.
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "ReadFile: " + directory / "huge.cps" + ": larger than " + std::to_string(maxSaveFileBytes) + " bytes\n");
		EXPECT_EQ(LabelTexts(engine.activeWindow), (std::vector<String>{ "Error", "Could not read file" }));
		EXPECT_EQ(loads, 0);
	}

	TEST_F(OpenArgumentTest, GoodFileIsHandedOn)
	{
		GameSave save(Vec2<int>(2, 2));
		auto bytes = save.Serialise().second;
		ASSERT_FALSE(bytes.empty());
		// The file holds real serialised bytes, so the size checked below has been through the
		// parser.
		PutFile(directory / "good.cps", std::string(bytes.begin(), bytes.end()));
		ByteString loadedPath;
		std::unique_ptr<GameSave> loaded;
		OpenFileArgument(directory / "good.cps", [&](const ByteString &path, std::unique_ptr<GameSave> save) {
			loadedPath = path;
			loaded = std::move(save);
		});
		EXPECT_EQ(loadedPath, directory / "good.cps");
		ASSERT_TRUE(loaded);
		EXPECT_EQ(loaded->blockSize, Vec2<int>(2, 2));
		EXPECT_EQ(engine.activeWindow, nullptr);
	}

	// The program has entered its data folder by the time it opens the file: a relative path
	// still names the file where the program was started.
	TEST_F(OpenArgumentTest, RelativePathIsTakenFromTheStartDirectory)
	{
		GameSave save(Vec2<int>(2, 2));
		auto bytes = save.Serialise().second;
		PutFile(directory / "mine.cps", std::string(bytes.begin(), bytes.end()));
		TestDirectory elsewhere;
		ByteString before = Platform::GetCwd();
		ByteString savedStart = startDirectory;
		// Stands for a program started in the test folder that has since moved to its data folder.
		// Both the start folder and the current folder are process-wide and are put back below.
		startDirectory = directory.Path();
		ASSERT_TRUE(Platform::ChangeDir(elsewhere.Path()));
		ByteString loadedPath;
		OpenFileArgument("mine.cps", [&](const ByteString &path, std::unique_ptr<GameSave>) {
			loadedPath = path;
		});
		Platform::ChangeDir(before);
		startDirectory = savedStart;
		EXPECT_EQ(loadedPath, directory / "mine.cps");
		EXPECT_EQ(engine.activeWindow, nullptr);
		// An absolute path comes back unchanged.
		EXPECT_EQ(FromStartDirectory("/abs/mine.cps"), "/abs/mine.cps");
	}

	TEST_F(OpenArgumentTest, LinkDrawsTheLoadingBoxAndOpensThePreview)
	{
		std::vector<std::pair<int, int>> opened;
		// The number before the @ is the id, the one after it the date, and the part from the # on
		// is ignored.
		OpenLinkArgument("vlxsave:1234@5#frag", [&](int id, int date) {
			opened.emplace_back(id, date);
		});
		EXPECT_EQ(opened, (std::vector<std::pair<int, int>>{ { 1234, 5 } }));
		auto *pixels = engine.graphics->Data();
		// The two pixels are opposite corners of a box of 200 by 50 in the middle of the picture:
		// (629 - 200) / 2 is 214 and (424 - 50) / 2 is 187, and the last pixel lies at 413, 236.
		// The mask drops the top byte, which is not part of the colour.
		EXPECT_EQ(pixels[187 * Graphics::Width + 214] & 0xFFFFFF, 0xB4B4B4u);
		EXPECT_EQ(pixels[236 * Graphics::Width + 413] & 0xFFFFFF, 0xB4B4B4u);
		EXPECT_EQ(pixels[0] & 0xFFFFFF, 0u);
		// Without an id nothing is opened, so the count stays at 1 and an error is shown.
		OpenLinkArgument("vlxsave:#frag", [&](int id, int date) {
			opened.emplace_back(id, date);
		});
		EXPECT_EQ(opened.size(), 1u);
		ASSERT_TRUE(engine.activeWindow);
		EXPECT_EQ(LabelTexts(engine.activeWindow), (std::vector<String>{ "Error", "No Save ID" }));
	}

	// The cases fit a margin of 30 pixels in each direction: scale 2 needs a width of 629 * 2 + 30
	// = 1288, so 1287 gives only 1. The smaller direction decides: at 3840 by 2130 a scale of 5
	// would need a height of 2150, which leaves 4. A display too small even for scale 1 still gets
	// 1, and so does the huge one of 20000 by 20000.
	TEST(PickDefaultScaleTest, FitsTheUsableDisplay)
	{
		EXPECT_EQ(PickDefaultScale({ 1280, 1024 }), 1);
		EXPECT_EQ(PickDefaultScale({ 1024, 768 }), 1);
		EXPECT_EQ(PickDefaultScale({ 1920, 1050 }), 2);
		EXPECT_EQ(PickDefaultScale({ 3840, 2130 }), 4);
		EXPECT_EQ(PickDefaultScale({ 1288, 2000 }), 2);
		EXPECT_EQ(PickDefaultScale({ 1287, 2000 }), 1);
		EXPECT_EQ(PickDefaultScale({ 100, 100 }), 1);
		EXPECT_EQ(PickDefaultScale({ 20000, 20000 }), 1);
		EXPECT_EQ(PickDefaultScale({ 629 * 10 + 30, 424 * 10 + 30 }), 10);
	}

	class LargeScreenDialogTest : public SdlSessionTest
	{
	};

	TEST_F(LargeScreenDialogTest, CancelGoesBackToScaleOne)
	{
		MakePrefs();
		// The dialog speaks of a switch already made, so the test sets the scale in both places
		// before opening it.
		prefs->SetInt("Scale", 2);
		engine.scale = 2;
		LargeScreenDialog({ 1920, 1050 });
		ASSERT_TRUE(dynamic_cast<ConfirmPrompt *>(engine.activeWindow));
		auto texts = LabelTexts(engine.activeWindow);
		ASSERT_EQ(texts.size(), 2u);
		EXPECT_EQ(texts[0], String("Large screen detected"));
		EXPECT_EQ(texts[1], String("Switching to 2x size mode since your screen was determined to be large enough: 1920x1050 detected, 1258x848 required"
		                           "\nTo undo this, hit Cancel. You can change this in settings at any time."));
		engine.Tick();
		// 27 and 41 are SDL's key code and scancode for Escape. The tick before it lets the dialog
		// settle as the active window, so the key reaches it.
		engine.KeyPress(27, 41, false, false, false, false);
		EXPECT_EQ(engine.activeWindow, nullptr);
		EXPECT_EQ(engine.scale, 1);
		// Cancelling also changes the stored preference; otherwise the next start would come up at
		// scale 2 again.
		EXPECT_EQ(prefs->GetInt("Scale", 0), 1);
	}

	TEST_F(LargeScreenDialogTest, ConfirmKeepsTheScale)
	{
		MakePrefs();
		prefs->SetInt("Scale", 2);
		engine.scale = 2;
		LargeScreenDialog({ 1920, 1050 });
		engine.Tick();
		// 13 and 40 are the key code and scancode for Return, which confirms.
		engine.KeyPress(13, 40, false, false, false, false);
		EXPECT_EQ(engine.activeWindow, nullptr);
		EXPECT_EQ(engine.scale, 2);
		EXPECT_EQ(prefs->GetInt("Scale", 0), 2);
	}

	TEST(FlushDenormalsTest, SetsBothModes)
	{
		auto saved = _mm_getcsr();
		// 0x8000 flushes denormal results to zero and 0x0040 treats denormal inputs as zero. Both
		// are cleared first, so the test does not depend on the mode it starts in.
		_mm_setcsr(saved & ~0x8040u);
		// Volatile makes the multiplication happen at run time, under the mode in force. 1e-30 *
		// 1e-10 is 1e-40, below the smallest normal float of about 1.2e-38 but still representable
		// as a denormal.
		volatile float tiny = 1e-30f;
		volatile float factor = 1e-10f;
		EXPECT_NE(tiny * factor, 0.0f);
		FlushDenormals();
		EXPECT_EQ(_mm_getcsr() & 0x8040u, 0x8040u);
		// The other control bits stay; the low six are status flags.
		EXPECT_EQ(_mm_getcsr() & ~0x807Fu, saved & ~0x807Fu);
		EXPECT_EQ(tiny * factor, 0.0f);
		// The register keeps its value for the rest of the thread, so later tests would otherwise
		// run with denormals flushed.
		_mm_setcsr(saved);
	}
}
