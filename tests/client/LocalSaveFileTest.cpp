/*
 * Saves a small world in two steps, first to bytes and then to a file, and checks the outcome of
 * each step, the error text for the user and the folder. A written file is loaded again to check
 * its particle count and the author record stored with it.
 */
#include "ClientTestSupport.h"
#include "client/LocalSaveFile.h"
#include "client/save/GameSave.h"
#include "client/save/SaveAuthors.h"
#include "client/save/SaveFile.h"
#include "simulation/ElementNumbers.h"

namespace
{
	class LocalSaveFileTest : public ClientTest
	{
	protected:
		void SetUp() override
		{
			// The base moves into the temporary directory, which must come before Start writes the
			// preferences file there.
			ClientTest::SetUp();
			Start("{}");
			InitializeOffline();
		}

		// The world to save: one particle, so that the file says which save it is.
		static std::unique_ptr<GameSave> World()
		{
			auto save = std::make_unique<GameSave>(Vec2<int>(4, 4));
			// Takes slot 0 and raises the count to 1 in one step.
			auto &dust = save->particles[size_t(save->particleCount++)];
			dust.type = PT_DUST;
			dust.x = 3;
			dust.y = 3;
			return save;
		}
	};

	TEST_F(LocalSaveFileTest, SerialisingThenWritingReportsEachStepsOutcome)
	{
		struct Case
		{
			const char *name;
			bool withSave;
			ByteString path;
			LocalSaveOutcome serialised;
			LocalSaveOutcome written;
			const char *error;
		};
		// A failed first step is handed through: its outcome comes back from the write too. A
		// missing folder shows only in the second step, since the first one writes no file.
		const Case cases[] = {
			{ "written", true, "Saves/w.cps", LocalSaveOutcome::ok, LocalSaveOutcome::ok, "" },
			{ "nothing to serialise", false, "Saves/n.cps", LocalSaveOutcome::notSerialised, LocalSaveOutcome::notSerialised, "Unable to serialize game data." },
			{ "unwritable", true, "no-such-folder/u.cps", LocalSaveOutcome::ok, LocalSaveOutcome::notWritten, "Unable to write save file." },
		};
		for (auto &c : cases)
		{
			auto save = World();
			auto serialised = SerialiseLocalSave(*client, c.withSave ? save.get() : nullptr, c.path, std::int64_t(1700000000));
			EXPECT_EQ(serialised.outcome, c.serialised) << c.name;
			// Bytes are there exactly when serialising succeeded.
			EXPECT_EQ(serialised.bytes.empty(), c.serialised != LocalSaveOutcome::ok) << c.name;
			EXPECT_FALSE(Exists(directory / c.path)) << c.name;
			// The caller may take the save away between the steps: the write no longer reads it.
			save.reset();
			auto outcome = WriteLocalSave("Saves", c.path, serialised);
			EXPECT_EQ(outcome, c.written) << c.name;
			EXPECT_EQ(LocalSaveErrorText(outcome), StringFromUtf8(c.error)) << c.name;
			EXPECT_TRUE(Exists(directory / "Saves")) << c.name;
			if (outcome != LocalSaveOutcome::ok)
			{
				EXPECT_FALSE(Exists(directory / c.path)) << c.name;
				continue;
			}
			auto read = Client::LoadSaveFile(c.path);
			ASSERT_TRUE(read && read->GetGameSave()) << c.name;
			EXPECT_EQ(read->GetGameSave()->particleCount, 1) << c.name;
			auto &authors = read->GetGameSave()->authors;
			EXPECT_EQ(authors["type"].asString(), "localsave");
			EXPECT_EQ(authors["title"].asString(), c.path);
			// A signed date is stored as an int and reads back signed.
			EXPECT_EQ(authors["date"].type(), Json::intValue);
			EXPECT_EQ(authors["date"].asInt64(), 1700000000);
		}
	}
}
