/*
 * Runs the save clipboard against a fake backend whose answers the test chooses, and checks the
 * table of console commands. The fixture puts the process-wide clipboard state in a known
 * condition, ClipboardInit makes the fake through a one-row table, and pushes and pulls then go
 * through it. The fake keeps no state: what it was asked and what it answers both live in a log
 * owned by the fixture.
 */
#include "client/save/GameSave.h"
#include "platform/SaveClipboard.h"
#include "platform/system/StaticData.h"
#include <gtest/gtest.h>

namespace
{
	// Kept apart from the backend because ClipboardInit may replace one backend with another, and
	// the counts must outlast both.
	struct BackendLog
	{
		int made = 0;
		int announced = 0;
		int deleted = 0;
		// Get hands out a copy, so the same answer repeats until the test sets another.
		ClipboardPullResult next{ ClipboardPullResult::Kind::noData, {} };
	};

	// The factory in the table is a plain function pointer and carries no data, so the fake finds
	// its log here. It must point to a log for as long as a fake exists, since even the destructor
	// writes through it.
	BackendLog *backendLog = nullptr;

	class FakeBackend : public ClipboardBackend
	{
	public:
		~FakeBackend() override
		{
			backendLog->deleted++;
		}

		void Announce() override
		{
			backendLog->announced++;
		}

		ClipboardPullResult Get() override
		{
			return backendLog->next;
		}

		std::optional<String> Explanation() override
		{
			return std::nullopt;
		}
	};

	std::unique_ptr<ClipboardBackend> MakeFake(SDL_Window *)
	{
		backendLog->made++;
		return std::make_unique<FakeBackend>();
	}

	// Without a window SDL reports no window system (SDL_SYSWM_UNKNOWN), which this
	// table serves.
	constexpr int noWindowSystem = 0;
	const ClipboardBackendRow fakeTable[] = { { noWindowSystem, &MakeFake } };

	// The size of 3 by 2 differs from the 1 by 1 save the tests hold, so a pulled save can be told
	// from the old one.
	std::vector<char> SaveBytes()
	{
		return GameSave(Vec2<int>(3, 2)).Serialise().second;
	}

	class SaveClipboardTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			backendLog = &log;
			clipboardSave.reset();
			clipboardBackend.reset();
			nativeClipboardEnabled = true;
		}

		void TearDown() override
		{
			// The backend goes before the log pointer is cleared, as its destructor counts itself
			// there.
			clipboardBackend.reset();
			clipboardSave.reset();
			nativeClipboardEnabled = false;
			backendLog = nullptr;
		}

		BackendLog log;
	};

	TEST_F(SaveClipboardTest, DisabledMeansNoBackendAndAnUntouchedSave)
	{
		nativeClipboardEnabled = false;
		clipboardSave = std::make_unique<GameSave>(Vec2<int>(1, 1));
		// The address is compared afterwards, so replacing the save by an equal one would count as
		// a change too.
		auto *held = clipboardSave.get();
		ClipboardInit(nullptr, fakeTable);
		EXPECT_FALSE(clipboardBackend);
		EXPECT_EQ(log.made, 0);
		ClipboardPush();
		ClipboardPull();
		EXPECT_EQ(clipboardSave.get(), held);
	}

	TEST_F(SaveClipboardTest, InitMakesTheBackendOfTheWindowSystemAndAnnounces)
	{
		ClipboardInit(nullptr, ClipboardBackends());
		// The built-in table serves X11 only.
		EXPECT_FALSE(clipboardBackend);
		::testing::internal::CaptureStderr();
		ClipboardInit(nullptr, fakeTable);
		// With no save held, the backend is still made but nothing is announced.
		EXPECT_EQ(::testing::internal::GetCapturedStderr(), "cannot put save on clipboard: no data to transfer\n");
		ASSERT_TRUE(clipboardBackend);
		EXPECT_EQ(log.announced, 0);
		clipboardSave = std::make_unique<GameSave>(Vec2<int>(1, 1));
		ClipboardInit(nullptr, fakeTable);
		// Two calls with the fake table made two backends, and the second replaced the first,
		// hence one deletion. Only the second call had a save to announce.
		EXPECT_EQ(log.made, 2);
		EXPECT_EQ(log.deleted, 1);
		EXPECT_EQ(log.announced, 1);
		ClipboardPush();
		EXPECT_EQ(log.announced, 2);
	}

	TEST_F(SaveClipboardTest, PullOutcomes)
	{
		ClipboardInit(nullptr, fakeTable);
		clipboardSave = std::make_unique<GameSave>(Vec2<int>(1, 1));
		auto *held = clipboardSave.get();

		log.next = { ClipboardPullResult::Kind::unchanged, {} };
		ClipboardPull();
		EXPECT_EQ(clipboardSave.get(), held);

		log.next = { ClipboardPullResult::Kind::failed, {} };
		ClipboardPull();
		EXPECT_EQ(clipboardSave.get(), held);

		log.next = { ClipboardPullResult::Kind::data, SaveBytes() };
		::testing::internal::CaptureStderr();
		ClipboardPull();
		EXPECT_EQ(::testing::internal::GetCapturedStderr(), "got save from clipboard\n");
		ASSERT_TRUE(clipboardSave);
		EXPECT_EQ(clipboardSave->blockSize, Vec2<int>(3, 2));

		// Having no data is an outcome of its own: unlike an unchanged or failed pull, it empties
		// the clipboard save.
		log.next = { ClipboardPullResult::Kind::noData, {} };
		ClipboardPull();
		EXPECT_FALSE(clipboardSave);
	}

	TEST_F(SaveClipboardTest, BytesThatAreNoSaveAreRefusedCleanly)
	{
		ClipboardInit(nullptr, fakeTable);
		auto good = SaveBytes();
		// No bytes at all, plain text, a valid save cut in half, and a long run of one byte value.
		std::vector<std::vector<char>> bad = {
			{},
			{ 'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e' },
			std::vector<char>(good.begin(), good.begin() + good.size() / 2),
			std::vector<char>(4096, '\xff'),
		};
		for (auto &bytes : bad)
		{
			// A new save in each round, so that the empty pointer below is the work of this pull
			// and not of the one before.
			clipboardSave = std::make_unique<GameSave>(Vec2<int>(1, 1));
			log.next = { ClipboardPullResult::Kind::data, bytes };
			::testing::internal::CaptureStderr();
			ClipboardPull();
			auto printed = ::testing::internal::GetCapturedStderr();
			// The parser may say more before it.
			EXPECT_NE(printed.find("got bad save from clipboard: "), std::string::npos) << printed;
			EXPECT_EQ(printed.find("got save from clipboard"), std::string::npos);
			EXPECT_FALSE(clipboardSave);
		}
	}

	TEST(StaticDataTest, SaveFormatName)
	{
		EXPECT_EQ(saveClipboardFormat, "application/vnd.vorlix.save");
	}

	TEST(StaticDataTest, ConsoleCommands)
	{
		const char *names[] = { "set", "get", "create", "delete", "kill", "load", "reset", "bubble", "quit" };
		for (size_t i = 0; i < consoleCommands.size(); i++)
		{
			EXPECT_EQ(consoleCommands[i].name, StringFromUtf8(names[i]));
			EXPECT_EQ(FindConsoleCommand(StringFromUtf8(names[i])), &consoleCommands[i]);
		}
		EXPECT_EQ(FindConsoleCommand("kill")->handler, FindConsoleCommand("delete")->handler);
		// Names are matched by exact case.
		EXPECT_EQ(FindConsoleCommand("Kill"), nullptr);
		EXPECT_EQ(FindConsoleCommand("exit"), nullptr);
		// Every other command has a handler of its own.
		for (auto &a : consoleCommands)
		{
			for (auto &b : consoleCommands)
			{
				// Pairs with kill are left out because it shares its handler with delete. Nothing
				// is lost: delete is still compared with the others, and its handler is the same
				// one.
				if (&a != &b && !(a.name == String("kill") || b.name == String("kill")))
				{
					EXPECT_NE(a.handler, b.handler);
				}
			}
		}
	}
}
