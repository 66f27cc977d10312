// The self-update against the loopback HTTPS server: every refused package or download
// ends in the "Autoupdate failed" prompt with nothing installed; a good one is installed
// on a copied helper program (never this test binary) and ends the program.
#include "../game/GameScreenTestSupport.h"
#include "interface/ConfirmPrompt.h"
#include "screens/update/UpdateActivity.h"
#include "screens/update/UpdatePackage.h"
#include "support/LoopbackServer.h"
#include "support/UpdatePackageSupport.h"
#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace
{
	using game_test::GameScreenTest;

	using loopback::Hex;
	using update_test::Package;

	// A whole response of the raw route: the body with a Content-Length, which may lie.
	ByteString RawPath(const ByteString &body, std::int64_t contentLength = -1)
	{
		// A negative length means the true size of the body. Any other value is sent as given,
		// which lets a test announce 100000000 bytes and deliver far fewer.
		ByteString head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\nContent-Length: " +
			std::to_string(contentLength < 0 ? std::int64_t(body.size()) : contentLength) + "\r\n\r\n";
		return "/raw?hex=" + Hex(head + body);
	}

	class UpdateTest : public GameScreenTest
	{
	protected:
		void SetUp() override
		{
			GameScreenTest::SetUp();
			server = loopback::RequireServer();
			if (!server)
			{
				// Returning from here does not by itself keep the test body from running, so every
				// test of this fixture checks the server again before using it.
				return;
			}
			manager = RequestManager::Create("", server->caFile, "", false);
			PutFile(directory / "vorlix.pref", "{}");
			prefs = std::make_unique<GlobalPrefs>();
			// The update is pointed at this stand-alone script in the test directory, so the real
			// file swap can be carried out on it.
			executable = directory / "program";
			PutFile(executable, "#!/bin/sh\n# the program before the update\n");
			chmod(executable.c_str(), 0755);
			settings.maxSize = defaultMaxUpdateSize;
			settings.executable = executable;
			// The hooks count the calls and then pass them on to the platform, so files are really
			// replaced and the tests can look at the result on disk.
			settings.install = [this](std::span<const char> data, const ByteString &path) {
				installs++;
				return Platform::UpdateStart(data, path);
			};
			settings.cleanUp = [this](const ByteString &path) {
				cleanUps++;
				Platform::UpdateFinish(path);
			};
			// Run() loops only while this is set, and an ended update clears it.
			engine.running = true;
		}

		void TearDown() override
		{
			// The base class is torn down first, so whatever it still has to close does so while
			// the request manager exists.
			GameScreenTest::TearDown();
			manager.reset();
		}

		// Starts the update from the address and ticks the interface until the program is
		// ending or the failure prompt is up.
		void Run(const ByteString &file)
		{
			UpdateInfo info;
			info.file = file;
			new UpdateActivity(info, *prefs, settings);
			auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
			// The download runs in real time, hence the short sleeps between ticks. After 20
			// seconds the loop gives up without a failure of its own; the checks that follow then
			// miss the prompt or the end of the program.
			while (engine.running && !Prompt() && std::chrono::steady_clock::now() < end)
			{
				engine.Tick();
				std::this_thread::sleep_for(std::chrono::milliseconds(2));
			}
		}

		ConfirmPrompt *Prompt() const
		{
			// Gives null for any other kind of window, so it also serves as the test for whether
			// the prompt is up.
			return dynamic_cast<ConfirmPrompt *>(engine.activeWindow);
		}

		// The prompt's message; answering it ends the program on the next frame.
		String FailureAndAnswer()
		{
			auto *prompt = Prompt();
			if (!prompt)
			{
				ADD_FAILURE() << "no prompt";
				return String();
			}
			// The texts are copied before the prompt is answered, because the window may not
			// outlive the key press.
			auto texts = game_test::LabelTexts(prompt);
			EXPECT_EQ(texts.at(0), String("Autoupdate failed"));
			engine.Tick();
			prompt->DoKeyPress(ui::KeyReturn, 0, false, false, false, false);
			// The answer alone does not end the program; the next tick does. A caller that wants
			// another Run() has to set the flag again.
			EXPECT_TRUE(engine.running);
			engine.Tick();
			EXPECT_FALSE(engine.running);
			return texts.at(1);
		}

		// Nothing was written: the old program in place, no flag.
		void ExpectNothingInstalled()
		{
			EXPECT_EQ(installs, 0);
			EXPECT_EQ(TakeFile(executable), "#!/bin/sh\n# the program before the update\n");
			EXPECT_FALSE(Exists(executable + "_upd"));
			// A missing entry reads as false too, so this holds both when the flag was never
			// written and when it was cleared.
			EXPECT_FALSE(prefs->GetBool("version.update", false));
		}

		static String Expected(const std::string &error)
		{
			return "Please go online to manually download a newer version.\nError: " + StringFromUtf8(error);
		}

		const loopback::Server *server = nullptr;
		std::unique_ptr<RequestManager> manager;
		ByteString executable;
		UpdateSettings settings;
		int installs = 0;
		int cleanUps = 0;
	};

	TEST_F(UpdateTest, RefusedPackages)
	{
		if (!server)
		{
			return;
		}
		std::string program(100, 'p');
		struct Case
		{
			const char *name;
			ByteString path;
			std::uint64_t maxSize;
			std::string error;
		};
		// The rows sit close to their limits. Magic plus 11 bytes is 15, one short of the 16 that
		// the last test gets through; 100 bytes overflow a declared 50 and fall one short of a
		// declared 101. Declaring 5000 against a cap of 1000 is refused although the contents are
		// only 100 bytes.
		std::vector<Case> cases = {
			{ "fifteen bytes", RawPath(ByteString("BuTT") + ByteString(11, 'x')), defaultMaxUpdateSize, "Downloaded update is corrupted\nUnsufficient data, got 15 bytes" },
			{ "other magic", RawPath(Package(program, -1, "BZh9")), defaultMaxUpdateSize, "Downloaded update is corrupted\nInvalid update format" },
			{ "declared too short", RawPath(Package(program, 50)), defaultMaxUpdateSize, "Downloaded update is corrupted\nUnable to decompress update: -8" },
			{ "declared too long", RawPath(Package(program, 101)), defaultMaxUpdateSize, "Downloaded update is corrupted\nUpdate shorter than declared" },
			{ "declared over the cap", RawPath(Package(program, 5000)), 1000, "Downloaded update is corrupted\nUpdate too large" },
			{ "body over the cap", RawPath(Package(std::string(4000, 'p') + std::string(2000, 'q'))) , 20, "Downloaded update is corrupted\nUpdate too large" },
			{ "announced over the cap", RawPath(Package(program), 100000000), 100000, "Downloaded update is corrupted\nUpdate too large" },
			{ "not found", "/reply?status=404&body=gone", defaultMaxUpdateSize, "Downloaded update is corrupted\nCould not download update: Server responded with Status 404" },
			{ "empty", "/reply?status=200&body=", defaultMaxUpdateSize, "Downloaded update is corrupted\nServer did not return any data" },
		};
		for (auto &row : cases)
		{
			SCOPED_TRACE(row.name);
			settings.maxSize = row.maxSize;
			Run(server->Url(row.path));
			EXPECT_EQ(FailureAndAnswer(), Expected(row.error));
			ExpectNothingInstalled();
			// Answering the prompt ended the program, and without this the next row's loop would
			// stop at once.
			engine.running = true;
		}
	}

	TEST_F(UpdateTest, RefusedAndStalledServersEndInThePrompt)
	{
		if (!server)
		{
			return;
		}
		// One second cuts off the server's ten second stall well within the 20 seconds that Run()
		// waits.
		settings.stallLimit = std::chrono::seconds(1);
		for (auto &file : { ByteString("https://127.0.0.1:" + std::to_string(loopback::ClosedPort()) + "/update"), server->Url("/stall?seconds=10") })
		{
			SCOPED_TRACE(file);
			Run(file);
			auto message = FailureAndAnswer();
			// Only the start is compared, because the status at the end may differ between a
			// refused connection and a stalled one.
			EXPECT_TRUE(message.starts_with(Expected("Downloaded update is corrupted\nCould not download update: Server responded with Status "))) << StringToUtf8(message);
			ExpectNothingInstalled();
			engine.running = true;
		}
	}

	TEST_F(UpdateTest, FailedInstallationKeepsTheProgramAndClearsTheFlag)
	{
		if (!server)
		{
			return;
		}
		// A leftover under the backup name makes the swap fail before anything moves.
		PutFile(executable + "_upd", "left from an earlier run");
		Run(server->Url(RawPath(Package("#!/bin/sh\nexit 0\n"))));
		EXPECT_EQ(FailureAndAnswer(), Expected("Update failed - try downloading a new version."));
		// The installation was tried once and cleaned up once, unlike the refused packages, which
		// never get this far.
		EXPECT_EQ(installs, 1);
		EXPECT_EQ(cleanUps, 1);
		EXPECT_EQ(TakeFile(executable), "#!/bin/sh\n# the program before the update\n");
		// The default is true here, so a false result proves that the flag was really stored. The
		// file is then read to show that it reached the disk.
		EXPECT_FALSE(prefs->GetBool("version.update", true));
		Json::Value stored;
		std::ifstream("vorlix.pref") >> stored;
		EXPECT_EQ(stored["version"]["update"], false);
	}

	TEST_F(UpdateTest, GoodPackageIsInstalledAndEndsTheProgramWithoutAPrompt)
	{
		if (!server)
		{
			return;
		}
		ByteString marker = directory / "started";
		std::string helper = update_test::MarkerProgram(marker);
		Run(server->Url(RawPath(Package(helper))));
		EXPECT_FALSE(engine.running);
		EXPECT_EQ(Prompt(), nullptr);
		EXPECT_EQ(installs, 1);
		auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		// The helper runs as a process of its own, so its marker file can appear some time after
		// the update has ended.
		while (!Exists(marker) && std::chrono::steady_clock::now() < end)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		EXPECT_TRUE(Exists(marker));
		EXPECT_EQ(TakeFile(executable), helper);
		// The old program is kept under the backup name while the new one takes its path.
		EXPECT_EQ(TakeFile(executable + "_upd"), "#!/bin/sh\n# the program before the update\n");
		// Until the new program starts and finishes the update.
		Json::Value stored;
		std::ifstream("vorlix.pref") >> stored;
		EXPECT_EQ(stored["version"]["update"], true);
	}

	TEST(UpdatePackage, SixteenBytesWithTheMagicReachTheDecompressor)
	{
		// 4 + 4 + 8 makes 16 bytes. The explicit length is needed because the text would otherwise
		// end at its first zero byte. The error comes from decompression, so the length and magic
		// checks have been passed.
		ByteString package = ByteString("BuTT") + ByteString("\x04\x00\x00\x00", 4) + ByteString(8, 'z');
		EXPECT_EQ(UnpackUpdatePackage(package).error, String("Downloaded update is corrupted\nUnable to decompress update: -5"));
	}
}
