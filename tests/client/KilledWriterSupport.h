// Writers of saves and stamps killed in the middle: a world large enough for a kill to land
// inside its write, a child that writes until it is killed, and a check of what it left.
#pragma once
#include "client/Client.h"
#include "client/save/GameSave.h"
#include "client/save/SaveFile.h"
#include "common/ChildProcess.h"
#include "common/RNG.h"
#include "platform/system/Platform.h"
#include "simulation/ElementNumbers.h"
#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace killed_writer
{
	constexpr int fullWorldParticles = 612 * 384;

	// A world full of dust with random decorations: its file stays large after compression,
	// so that writing it takes long enough for a kill to land inside.
	inline std::unique_ptr<GameSave> FullDustSave()
	{
		auto save = std::make_unique<GameSave>(Vec2<int>{ 153, 96 });
		RNG random(RNG::State{ 1, 2 });
		save->particleCount = fullWorldParticles;
		for (int i = 0; i < save->particleCount; i++)
		{
			auto &dust = save->particles[size_t(i)];
			dust.type = PT_DUST;
			dust.x = float(i % 612);
			dust.y = float(i / 612);
			dust.dcolour = random();
		}
		return save;
	}

	// A temporary file of a name ending with suffix is in folder.
	inline bool HasTemporaryIn(const ByteString &folder, const ByteString &suffix)
	{
		auto names = Platform::DirectoryList(folder + "/");
		return std::any_of(names.begin(), names.end(), [&suffix](const ByteString &entry) {
			return entry.find(suffix + ".temp.") != ByteString::npos;
		});
	}

	// The number of particles of the save at path, or -1 when it does not load whole.
	inline int ParticlesOf(const ByteString &path)
	{
		auto file = Client::LoadSaveFile(path);
		if (!file || !file->GetGameSave() || !file->GetError().empty())
		{
			return -1;
		}
		return file->GetGameSave()->particleCount;
	}

	// Forks a child that runs write again and again, and kills it once a temporary file of
	// a name ending with suffix shows in folder, or after a few seconds. True when such a
	// file is still there after the kill: the kill landed inside a write.
	inline bool KillOnceATemporaryAppears(const ByteString &folder, const ByteString &suffix, const std::function<void()> &write)
	{
		auto child = ForkWithChannel([&](int channel) {
			if (::write(channel, "w", 1) != 1)
			{
				return 1;
			}
			while (true)
			{
				write();
			}
		});
		if (child.pid <= 0)
		{
			return false;
		}
		char token;
		bool started = read(child.channel, &token, 1) == 1;
		auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		while (started && !HasTemporaryIn(folder, suffix) && std::chrono::steady_clock::now() < giveUp)
		{
		}
		kill(child.pid, SIGKILL);
		waitpid(child.pid, nullptr, 0);
		close(child.channel);
		return HasTemporaryIn(folder, suffix);
	}
}
