// The undo history of the game model on a full world: a push per simulated frame at the
// default history length, and the memory the whole history holds (counter history_MB,
// goal under 200 MB; measured as the heap bytes it keeps, so vector slack counts too).
// step_peak_MB is the most resident memory one push added for a moment over what the
// process held before it; run_peak_MB the most a whole run of undos and redos added.
#include "preferences/PreferencesStore.h"
#include "screens/game/Favorites.h"
#include "screens/game/GameModel.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/Snapshot.h"
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
	SimulationCatalog &Catalog()
	{
		static SimulationCatalog catalog;
		return catalog;
	}

	std::size_t HeapInUse()
	{
		struct mallinfo2 info = mallinfo2();
		return info.uordblks + info.hblkhd;
	}

	// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
	double StatusKilobytes(const std::string &key)
	{
		std::ifstream status("/proc/self/status");
		std::string word;
		while (status >> word)
		{
			if (word == key + ":")
			{
				double kilobytes = 0;
				status >> kilobytes;
				return kilobytes;
			}
		}
		return 0;
	}

	// The resident peak of the process from a start on, over what it held then; the
	// system's peak mark is reset to the present for that.
	class StepPeak
	{
	public:
		void Start()
		{
			std::ofstream("/proc/self/clear_refs") << "5";
			before = StatusKilobytes("VmRSS");
		}

		void Stop()
		{
			most = std::max(most, StatusKilobytes("VmHWM") - before);
		}

		double MostMegabytes() const
		{
			return most / 1000;
		}

	private:
		double before = 0;
		double most = 0;
	};

	// A model on preferences of its own, in a folder removed afterwards.
	class ModelFixture
	{
	public:
		ModelFixture()
		{
			Catalog();
			char pattern[] = "/tmp/vorlix-bench-XXXXXX";
			folder = mkdtemp(pattern);
			prefs = std::make_unique<PreferencesStore>((folder / "vorlix.pref").string());
			favorites = std::make_unique<Favorites>(*prefs);
			model = std::make_unique<GameModel>(nullptr, *prefs, *favorites);
		}

		~ModelFixture()
		{
			model.reset();
			favorites.reset();
			prefs.reset();
			std::error_code error;
			std::filesystem::remove_all(folder, error);
		}

		// Every cell of the live area: bands of powders and liquids that trade places as
		// the frames run.
		void FillWorld()
		{
			Simulation &sim = model->GetSimulation();
			sim.rng.SetState({ 0x5EED, 614 });
			const int types[] = { PT_DUST, PT_WATR, PT_SAND, PT_OIL };
			for (int y = CELL; y < YRES - CELL; y++)
			{
				for (int x = CELL; x < XRES - CELL; x++)
				{
					sim.CreateParticle(-1, x, y, types[(y / 24) % 4], 0);
				}
			}
		}

		void StepAndPush()
		{
			model->UpdateUpTo(MAX_PARTS);
			model->HistoryPush(model->GetSimulation().CreateSnapshot());
		}

		std::filesystem::path folder;
		std::unique_ptr<PreferencesStore> prefs;
		std::unique_ptr<Favorites> favorites;
		std::unique_ptr<GameModel> model;
	};

	void BM_HistoryPushFullWorld(benchmark::State &state)
	{
		ModelFixture fixture;
		fixture.FillWorld();
		std::size_t baseline = HeapInUse();
		unsigned int limit = fixture.model->GetUndoHistoryLimit();
		for (unsigned int i = 0; i < limit; i++)
		{
			fixture.StepAndPush();
		}
		StepPeak peak;
		for (auto _ : state)
		{
			state.PauseTiming();
			fixture.model->UpdateUpTo(MAX_PARTS);
			auto snapshot = fixture.model->GetSimulation().CreateSnapshot();
			peak.Start();
			state.ResumeTiming();
			fixture.model->HistoryPush(std::move(snapshot));
			state.PauseTiming();
			peak.Stop();
			state.ResumeTiming();
		}
		state.counters["entries"] = double(fixture.model->GetHistory().size());
		state.counters["history_MB"] = double(HeapInUse() - baseline) / 1e6;
		state.counters["step_peak_MB"] = peak.MostMegabytes();
	}
	BENCHMARK(BM_HistoryPushFullWorld)->Unit(benchmark::kMillisecond)->Iterations(20);

	// Undo through the whole history and redo back to its end.
	void BM_HistoryUndoRedoFullWorld(benchmark::State &state)
	{
		ModelFixture fixture;
		fixture.FillWorld();
		unsigned int limit = fixture.model->GetUndoHistoryLimit();
		for (unsigned int i = 0; i < limit; i++)
		{
			fixture.StepAndPush();
		}
		StepPeak peak;
		for (auto _ : state)
		{
			state.PauseTiming();
			peak.Start();
			state.ResumeTiming();
			for (unsigned int i = 0; i < limit; i++)
			{
				fixture.model->HistoryRestore();
			}
			for (unsigned int i = 0; i < limit; i++)
			{
				fixture.model->HistoryForward();
			}
			state.PauseTiming();
			peak.Stop();
			state.ResumeTiming();
		}
		state.counters["steps"] = double(2 * limit);
		state.counters["run_peak_MB"] = peak.MostMegabytes();
	}
	BENCHMARK(BM_HistoryUndoRedoFullWorld)->Unit(benchmark::kMillisecond)->Iterations(5);
}
