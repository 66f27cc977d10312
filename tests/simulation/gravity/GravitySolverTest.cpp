// Field values are compared with the exact sums within the transforms' rounding. Zeros
// that come from the mask or from an all-zero input are exact.
#include "simulation/GravitySolver.h"
#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
constexpr float tolerance = 2e-5f;

// The field of one unit mass at (mx, my), block (x, y), as the inverse-square law gives it.
float ExpectedForceX(int x, int y, int mx, int my)
{
	float dx = float(x - mx), dy = float(y - my);
	float r = std::sqrt(dx * dx + dy * dy);
	return GravitySolver::strength * dx / (r * r * r);
}

class GravitySolverTest : public ::testing::Test
{
protected:
	GravitySolver solver;
	GravityInput input;
	GravityOutput output;

	// The world rewrites its mass grid every frame: the exchange leaves it an old buffer.
	void Exchange(const std::vector<std::pair<int, int>> &masses, bool force)
	{
		input.mass.Fill(0.0f);
		for (auto [x, y] : masses)
		{
			input.mass[y][x] = 1.0f;
		}
		solver.Exchange(output, input, force);
	}
};

TEST_F(GravitySolverTest, SingleMassPullsEveryBlockTowardsIt)
{
	Exchange({ { 60, 40 } }, true);
	Exchange({ { 60, 40 } }, false);
	EXPECT_NEAR(output.forceX[40][63], -0.0741444f, tolerance);
	EXPECT_NEAR(output.forceY[40][63], 0.0f, tolerance);
	EXPECT_NEAR(output.forceX[40][57], 0.0741444f, tolerance);
	EXPECT_NEAR(output.forceY[43][60], -0.0741444f, tolerance);
	EXPECT_NEAR(output.forceX[43][60], 0.0f, tolerance);
	for (auto [x, y] : { std::pair{ 0, 0 }, { 152, 95 }, { 61, 41 }, { 100, 10 } })
	{
		EXPECT_NEAR(output.forceX[y][x], ExpectedForceX(x, y, 60, 40), tolerance) << x << "," << y;
	}
	EXPECT_NEAR(output.forceX[40][60], 0.0f, tolerance);
}

TEST_F(GravitySolverTest, FieldLagsTheMassesByOneExchange)
{
	Exchange({ { 20, 20 } }, true);
	EXPECT_EQ(output.forceX[20][23], 0.0f);
	Exchange({ { 120, 70 } }, false);
	EXPECT_NEAR(output.forceX[20][23], ExpectedForceX(23, 20, 20, 20), tolerance);
	EXPECT_NEAR(output.forceX[70][123], 0.0f, 1e-4f);
	Exchange({ { 120, 70 } }, false);
	EXPECT_NEAR(output.forceX[70][123], ExpectedForceX(123, 70, 120, 70), tolerance);
}

TEST_F(GravitySolverTest, MaskedBlocksFeelAndGiveNothing)
{
	// A ring of shielded blocks around (60, 40) with a mass inside and one outside.
	for (int y = 35; y <= 45; y++)
	{
		for (int x = 55; x <= 65; x++)
		{
			input.mask[y][x] = 0;
		}
	}
	Exchange({ { 60, 40 }, { 90, 40 } }, true);
	Exchange({ { 60, 40 }, { 90, 40 } }, false);
	for (int y = 35; y <= 45; y++)
	{
		for (int x = 55; x <= 65; x++)
		{
			ASSERT_EQ(output.forceX[y][x], 0.0f) << x << "," << y;
			ASSERT_EQ(output.forceY[y][x], 0.0f) << x << "," << y;
		}
	}
	// Outside, only the unshielded mass pulls.
	EXPECT_NEAR(output.forceX[40][93], ExpectedForceX(93, 40, 90, 40), tolerance);
	EXPECT_NEAR(output.forceX[40][50], ExpectedForceX(50, 40, 90, 40), tolerance);
}

TEST_F(GravitySolverTest, OnlyShieldedMassGivesAnExactlyZeroField)
{
	input.mask[40][60] = 0;
	Exchange({ { 60, 40 } }, true);
	Exchange({ { 60, 40 } }, false);
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			ASSERT_EQ(output.forceX[y][x], 0.0f) << x << "," << y;
			ASSERT_EQ(output.forceY[y][x], 0.0f) << x << "," << y;
		}
	}
}

TEST_F(GravitySolverTest, UnchangedInputStartsNoWork)
{
	// Zero masses: the forced first exchange still hands the input over.
	Exchange({}, true);
	output.forceX.Fill(7.0f);
	Exchange({}, false);
	EXPECT_EQ(output.forceX[10][10], 0.0f);

	// Nothing changed, so no job ran and nothing is handed back.
	output.forceX.Fill(7.0f);
	Exchange({}, false);
	EXPECT_EQ(output.forceX[10][10], 7.0f);

	// A mask change alone is new input.
	input.mask[5][5] = 0;
	Exchange({}, false);
	Exchange({}, false);
	EXPECT_EQ(output.forceX[10][10], 0.0f);
}

int ThreadsOfProcess()
{
	int count = 0;
	for ([[maybe_unused]] auto &entry : std::filesystem::directory_iterator("/proc/self/task"))
	{
		count++;
	}
	return count;
}

// The process's threads before a solver is made. A sanitizer runtime starts a helper thread
// of its own at the process's first thread creation, so one thread is made and joined first,
// and the count then changes by the solver's worker alone.
int ThreadsOfProcessBeforeASolver()
{
	pid_t first = 0;
	std::thread([&first] { first = gettid(); }).join();
	auto path = "/proc/self/task/" + std::to_string(first);
	auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (std::filesystem::exists(path) && std::chrono::steady_clock::now() < end)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return ThreadsOfProcess();
}

// A joined thread leaves /proc a moment after the join returns. (That the destructor joins
// rather than leaves the worker running on freed state is the sanitizer builds' to see.)
int ThreadsOfProcessSettledAt(int expected)
{
	auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	int count = ThreadsOfProcess();
	while (count != expected && std::chrono::steady_clock::now() < end)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
		count = ThreadsOfProcess();
	}
	return count;
}

TEST(GravitySolverLifecycleTest, NeverExchangedSolverStartsNoThread)
{
	int before = ThreadsOfProcessBeforeASolver();
	auto solver = std::make_unique<GravitySolver>();
	EXPECT_EQ(ThreadsOfProcess(), before);
	solver.reset();
	EXPECT_EQ(ThreadsOfProcess(), before);
}

TEST(GravitySolverLifecycleTest, DestroyingWhileWorkingWaitsForTheJob)
{
	GravityInput input;
	GravityOutput output;
	int before = ThreadsOfProcessBeforeASolver();
	auto solver = std::make_unique<GravitySolver>();
	input.mass[10][10] = 1.0f;
	solver->Exchange(output, input, true);
	EXPECT_EQ(ThreadsOfProcess(), before + 1);
	solver.reset();
	EXPECT_EQ(ThreadsOfProcessSettledAt(before), before);
}

TEST(GravitySolverLifecycleTest, SolversOnSeveralThreadsPlanSafely)
{
	std::vector<std::thread> threads;
	std::vector<float> results(4, 0.0f);
	for (int t = 0; t < 4; t++)
	{
		threads.emplace_back([t, &results] {
			for (int round = 0; round < 3; round++)
			{
				GravitySolver solver;
				GravityInput input;
				GravityOutput output;
				input.mass[50][50] = 1.0f;
				solver.Exchange(output, input, true);
				input.mass.Fill(0.0f);
				input.mass[50][50] = 1.0f;
				solver.Exchange(output, input, false);
				results[t] = output.forceX[50][53];
			}
		});
	}
	for (std::thread &thread : threads)
	{
		thread.join();
	}
	for (float result : results)
	{
		EXPECT_NEAR(result, -0.0741444f, tolerance);
	}
}
}
