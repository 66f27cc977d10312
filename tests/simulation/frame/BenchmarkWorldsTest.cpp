// The states of the benchmark worlds after 600 frames, run as the benchmarks run them
// (with the processor's denormal modes the program sets). The hashes were recorded before
// the particle pass was made cheaper: a change of cost that moves a random draw, reorders
// a visit or rounds one float differently changes a hash.
#include "BenchmarkWorlds.h"
#include "../SimulationTestSupport.h"
#include "simulation/Snapshot.h"
#include <cstdint>
#include <ostream>
#include <xmmintrin.h>

namespace
{
	constexpr int frames = 600;

	// Sets flush-to-zero and denormals-are-zero as the program does at start, and puts the
	// caller's modes back.
	class ProgramFloatModes
	{
	public:
		ProgramFloatModes() : kept(_mm_getcsr())
		{
			_mm_setcsr(kept | 0x8040);
		}
		~ProgramFloatModes()
		{
			_mm_setcsr(kept);
		}
		ProgramFloatModes(const ProgramFloatModes &) = delete;
		ProgramFloatModes &operator=(const ProgramFloatModes &) = delete;

	private:
		unsigned kept;
	};

	struct WorldCase
	{
		const char *name;
		void (*build)(Simulation &);
		std::uint32_t expected;
	};

	void PrintTo(const WorldCase &world, std::ostream *out)
	{
		*out << world.name;
	}

	const WorldCase worldCases[] = {
		{ "FullDust", &FullDust, 0x3B0DB73AU },
		{ "FullWater", &WaterWorld, 0x41984143U },
		{ "MixedWithAmbientHeat", &MixedWorld, 0x49D9F97DU },
		{ "NewtonianGravity", &GravityWorld, 0x54573E7AU },
		{ "FullDiamond", &DiamondWorld, 0x4A9DF05BU },
		{ "FullMetal", &MetalWorld, 0x3C6535E1U },
	};

	class BenchmarkWorldsTest : public ::testing::TestWithParam<WorldCase>
	{
	protected:
		SimulationCatalog &catalog = TestCatalog();
	};

	TEST_P(BenchmarkWorldsTest, KeepTheirStateAfter600Frames)
	{
		const WorldCase &world = GetParam();
		ProgramFloatModes modes;
		auto sim = std::make_unique<Simulation>();
		SeedWorld(*sim);
		world.build(*sim);
		for (int k = 0; k < frames; k++)
		{
			sim->UpdateUpTo(MAX_PARTS);
		}
		EXPECT_EQ(sim->CreateSnapshot()->Hash(), world.expected) << std::hex << "0x" << sim->CreateSnapshot()->Hash();
	}

	INSTANTIATE_TEST_SUITE_P(Worlds, BenchmarkWorldsTest, ::testing::ValuesIn(worldCases),
		[](const ::testing::TestParamInfo<WorldCase> &info) { return std::string(info.param.name); });
}
