// Per-frame cost of the renderer on fixed worlds, for the whole frame and for each layer.
// The whole frames run with 1, 2, 4 and 8 workers (the argument "workers"), the layers
// with the machine's number.
// Run: build/bench/bench_render (add --benchmark_filter=Frame for the whole frames only).
#include "BenchWorkers.h"
#include "MemoryFloor.h"
#include "graphics/renderer/ElementGraphicsContext.h"
#include "graphics/renderer/RenderPresets.h"
#include "graphics/renderer/Renderer.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

namespace
{
	// A look that depends on the particle, so it is asked for every particle in every frame;
	// it draws nothing from the generator, so it is marked order-free as the built-in looks
	// of its kind are.
	int TemperatureLook(ElementGraphicsContext &, const Particle *part, int, int, int &, int &, int &colr, int &colg, int &colb, int &, int &, int &, int &)
	{
		colr = int(part->temp) & 0xFF;
		colg = 128;
		colb = 255 - colr;
		return 0;
	}

	int GlowAndBlur(ElementGraphicsContext &, const Particle *, int, int, int &pixelMode, int &, int &, int &, int &, int &, int &, int &, int &)
	{
		pixelMode = PMODE_GLOW | PMODE_BLUR;
		return 1;
	}

	enum class World
	{
		// No particles.
		Empty,
		// Every cell holds DUST, whose look is cached per type.
		CachedFull,
		// Every cell holds DUST with a look asked per particle.
		PerParticleFull,
		// No particles, every fire cell lit at the start of each frame.
		FireLit,
		// Every cell holds DUST drawn with glow and blur.
		GlowBlurFull,
		// CachedFull in the persistent display.
		PersistentFull,
		// CachedFull in the heat display with warm air.
		HeatFull,
	};

	const char *WorldName(World world)
	{
		switch (world)
		{
		case World::Empty: return "Empty";
		case World::CachedFull: return "CachedFull";
		case World::PerParticleFull: return "PerParticleFull";
		case World::FireLit: return "FireLit";
		case World::GlowBlurFull: return "GlowBlurFull";
		case World::PersistentFull: return "PersistentFull";
		case World::HeatFull: return "HeatFull";
		}
		return "";
	}

	struct Bench
	{
		SimulationCatalog catalog;
		std::unique_ptr<SimulationState> state = std::make_unique<SimulationState>();
		std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>();
		RenderSettings settings;

		void Setup(World world)
		{
			const ElementTable &table = GetElements();
			std::copy(table.begin(), table.end(), catalog.elements.begin());
			catalog.graphicsCache = {};
			renderer->ClearAccumulation();
			state->useScriptCallbacks = true;
			state->aheat_enable = 0;
			state->lastActiveIndex = -1;
			std::memset(state->pmap, 0, sizeof(state->pmap));
			settings = RenderSettings{};
			bool full = world != World::Empty && world != World::FireLit;
			if (full)
			{
				int i = 0;
				for (int y = 0; y < YRES; y++)
				{
					for (int x = 0; x < XRES; x++, i++)
					{
						Particle &part = state->parts[i];
						part = catalog.elements[PT_DUST].DefaultProperties;
						part.type = PT_DUST;
						part.x = float(x);
						part.y = float(y);
						part.temp = float(x + y);
						state->pmap[y][x] = PMAP(i, PT_DUST);
					}
				}
				state->lastActiveIndex = i - 1;
			}
			if (world == World::PerParticleFull)
			{
				catalog.elements[PT_DUST].Graphics = TemperatureLook;
				catalog.elements[PT_DUST].OrderFreeGraphics = TemperatureLook;
			}
			if (world == World::GlowBlurFull)
			{
				catalog.elements[PT_DUST].Graphics = GlowAndBlur;
				settings.renderMode = 0xFF07F3FD;
			}
			if (world == World::PersistentFull)
			{
				ApplyRenderPreset(RenderPresets()[3], settings);
			}
			if (world == World::HeatFull)
			{
				ApplyRenderPreset(RenderPresets()[6], settings);
				state->aheat_enable = 1;
				for (auto &row : state->ambientHeat)
				{
					for (float &cell : row)
					{
						cell = 400.0f;
					}
				}
			}
			renderer->ApplySettings(settings);
			renderer->sim = state.get();
		}

		void PrepareFrame(World world)
		{
			if (world == World::FireLit)
			{
				std::memset(renderer->fireR, 255, sizeof(renderer->fireR));
				std::memset(renderer->fireG, 128, sizeof(renderer->fireG));
				std::memset(renderer->fireB, 32, sizeof(renderer->fireB));
			}
		}
	};

	Bench &Instance()
	{
		static Bench bench;
		return bench;
	}

	void BM_Frame(benchmark::State &run, World world)
	{
		UseWorkers workers(run);
		Bench &bench = Instance();
		bench.Setup(world);
		for (auto _ : run)
		{
			bench.PrepareFrame(world);
			DrawSimulationFrame(*bench.renderer, bench.settings, *bench.state);
			benchmark::DoNotOptimize(bench.renderer->frame.Data());
		}
		bench.renderer->sim = bench.state.get();
	}

	// One layer alone, after one whole frame has filled the cache.
	template<void (Renderer::*Layer)()>
	void BM_Layer(benchmark::State &run, World world)
	{
		Bench &bench = Instance();
		bench.Setup(world);
		DrawSimulationFrame(*bench.renderer, bench.settings, *bench.state);
		bench.renderer->sim = bench.state.get();
		auto lock = bench.catalog.LockRenderExclusive();
		for (auto _ : run)
		{
			bench.PrepareFrame(world);
			(bench.renderer.get()->*Layer)();
			benchmark::DoNotOptimize(bench.renderer->frame.Data());
		}
	}

	const World allWorlds[] = { World::Empty, World::CachedFull, World::PerParticleFull, World::FireLit, World::GlowBlurFull, World::PersistentFull, World::HeatFull };

	struct Registration
	{
		Registration()
		{
			using LayerFunction = void (*)(benchmark::State &, World);
			const std::pair<const char *, LayerFunction> layers[] = {
				{ "Clear", BM_Layer<&Renderer::Clear> },
				{ "DrawAir", BM_Layer<&Renderer::DrawAir> },
				{ "DrawWalls", BM_Layer<&Renderer::DrawWalls> },
				{ "RenderParticles", BM_Layer<&Renderer::RenderParticles> },
				{ "RenderFire", BM_Layer<&Renderer::RenderFire> },
				{ "DrawSigns", BM_Layer<&Renderer::DrawSigns> },
			};
			for (World world : allWorlds)
			{
				benchmark::RegisterBenchmark((std::string("Frame/") + WorldName(world)).c_str(), BM_Frame, world)->Apply(ForWorkerCounts)->Unit(benchmark::kMicrosecond);
				for (const auto &[name, function] : layers)
				{
					benchmark::RegisterBenchmark((std::string("Layer/") + name + "/" + WorldName(world)).c_str(), function, world)->Unit(benchmark::kMicrosecond);
				}
			}
		}
	} registration;
}
