// Saves and stamps replaced while their writer is killed: the file stays whole, and the
// next write of it removes the temporary file the killed writer left.
#include "ClientTestSupport.h"
#include "client/GameSave.h"
#include "client/SaveFile.h"
#include "common/ChildProcess.h"
#include "common/RNG.h"
#include "simulation/ElementNumbers.h"
#include <algorithm>
#include <chrono>
#include <csignal>

namespace
{
	// A world of dust; with random decorations its file stays large after compression, so
	// that writing it takes long enough for a kill to land inside.
	std::vector<char> DustWorld(int particles)
	{
		GameSave save(Vec2<int>{ 153, 96 });
		RNG random(RNG::State{ 1, 2 });
		for (int i = 0; i < particles; i++)
		{
			auto &dust = save.particles[size_t(i)];
			dust.type = PT_DUST;
			dust.x = float(i % 612);
			dust.y = float(i / 612);
			dust.dcolour = particles > 1 ? random() : 0;
		}
		save.particleCount = particles;
		return save.Serialise().second;
	}

	bool HasTemporaryOf(const ByteString &folder, const ByteString &name)
	{
		auto names = Platform::DirectoryList(folder + "/");
		return std::any_of(names.begin(), names.end(), [&name](const ByteString &entry) {
			return entry.starts_with(name + ".temp.");
		});
	}

	// The number of particles of the save at path, or -1 when it does not load whole.
	int ParticlesOf(const ByteString &path)
	{
		auto file = Client::LoadSaveFile(path);
		if (!file || !file->GetGameSave() || !file->GetError().empty())
		{
			return -1;
		}
		return file->GetGameSave()->particleCount;
	}
}

TEST_F(ClientTest, KilledSaveAndStampWritersLeaveNothingAfterTheNextWrite)
{
	struct Case
	{
		const char *folder;
		const char *file;
	} cases[] = {
		{ "Saves", "castle.cps" },
		{ "stamps", "5f5e100000.stm" },
	};
	constexpr int bigCount = 612 * 384;
	const auto small = DustWorld(1);
	const auto big = DustWorld(bigCount);
	for (auto &item : cases)
	{
		SCOPED_TRACE(item.file);
		ASSERT_TRUE(Platform::MakeDirectory(item.folder));
		ByteString path = ByteString(item.folder) + "/" + item.file;
		ASSERT_TRUE(Platform::WriteFile(small, path));
		int leftBehind = 0;
		for (int round = 0; round < 12 && leftBehind < 2; round++)
		{
			auto child = ForkWithChannel([&](int channel) {
				if (write(channel, "w", 1) != 1)
				{
					return 1;
				}
				while (true)
				{
					Platform::WriteFile(big, path);
				}
			});
			ASSERT_GT(child.pid, 0);
			char token;
			ASSERT_EQ(read(child.channel, &token, 1), 1);
			// Kill once a write has made its temporary file (or give up on this round).
			auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
			while (!HasTemporaryOf(item.folder, item.file) && std::chrono::steady_clock::now() < giveUp)
			{
			}
			kill(child.pid, SIGKILL);
			waitpid(child.pid, nullptr, 0);
			close(child.channel);
			if (!HasTemporaryOf(item.folder, item.file))
			{
				continue;
			}
			leftBehind++;
			int particles = ParticlesOf(path);
			EXPECT_TRUE(particles == 1 || particles == bigCount) << "round " << round << ": " << particles;

			// The user's next save of the same name.
			ASSERT_TRUE(Platform::WriteFile(small, path));
			EXPECT_EQ(Platform::DirectoryList(ByteString(item.folder) + "/").size(), 3U) << "round " << round;
			EXPECT_FALSE(HasTemporaryOf(item.folder, item.file)) << "round " << round;
			EXPECT_EQ(ParticlesOf(path), 1);
		}
		EXPECT_GT(leftBehind, 0) << "no kill landed inside a write";
	}
}
