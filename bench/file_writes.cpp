// What a file write costs beside what its folder already holds, and a frame recording.
//
// NewFileInto/N: one Platform::WriteFile of a new 100 KiB file (a script's copy) into a folder
// of N other files; the file is removed again outside the timing, so every write meets the
// same folder. CPU time is the process's own work; the real time also holds the syncs.
//
// Recording: 3,000 drawn game-screen frames with a recording on (each writes one new
// picture into the recording's folder) on SDL's dummy video driver; first_ms and last_ms
// are the mean frame of the first and the last 300, so a cost that grows with the folder
// shows as their difference; files counts the pictures written.
#include "BenchScreen.h"
#include "platform/system/Platform.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
	ByteString FreshFolder()
	{
		char folder[] = "/tmp/vorlix-bench-writes-XXXXXX";
		return mkdtemp(folder) ? ByteString(folder) : ByteString();
	}

	void NewFileInto(benchmark::State &state)
	{
		auto folder = FreshFolder();
		auto others = int(state.range(0));
		for (int i = 0; i < others; i++)
		{
			char name[32];
			std::snprintf(name, sizeof(name), "/save-%05d.cps", i);
			std::FILE *file = std::fopen((folder + name).c_str(), "wb");
			if (file)
			{
				std::fclose(file);
			}
		}
		const std::vector<char> bytes(100 << 10, 'c');
		ByteString target = folder + "/copy.cps";
		for (auto _ : state)
		{
			if (!Platform::WriteFile(bytes, target))
			{
				state.SkipWithError("the write failed");
				break;
			}
			state.PauseTiming();
			Platform::RemoveFile(target);
			state.ResumeTiming();
		}
		std::filesystem::remove_all(static_cast<const std::string &>(folder));
	}
	BENCHMARK(NewFileInto)->Arg(0)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

	void Recording(benchmark::State &state)
	{
		constexpr int frames = 3000;
		constexpr int window = 300;
		BenchScreen screen;
		auto *view = screen.controller->GetView();
		// The first frame may ask something over the game screen (the desktop install):
		// the frames below are the game screen's.
		screen.engine.Tick();
		screen.engine.Draw();
		while (screen.engine.activeWindow && screen.engine.activeWindow != view)
		{
			screen.engine.CloseWindow(screen.engine.activeWindow);
		}
		using Clock = std::chrono::steady_clock;
		double first = 0, last = 0, written = 0;
		for (auto _ : state)
		{
			int number = view->SetRecording(true);
			for (int frame = 0; frame < frames; frame++)
			{
				auto start = Clock::now();
				screen.engine.Tick();
				screen.engine.Draw();
				double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
				if (frame < window)
				{
					first += ms;
				}
				else if (frame >= frames - window)
				{
					last += ms;
				}
			}
			view->SetRecording(false);
			state.PauseTiming();
			written = double(Platform::DirectoryList(RecordingDirectory(number) + "/").size() - 2);
			std::filesystem::remove_all(static_cast<const std::string &>(RecordingDirectory(number)));
			state.ResumeTiming();
		}
		state.counters["first_ms"] = benchmark::Counter(first / window, benchmark::Counter::kAvgIterations);
		state.counters["last_ms"] = benchmark::Counter(last / window, benchmark::Counter::kAvgIterations);
		state.counters["files"] = written;
	}
	BENCHMARK(Recording)->Iterations(1)->Unit(benchmark::kMillisecond);
}
