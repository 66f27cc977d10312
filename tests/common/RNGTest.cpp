/*
 * Checks the generator's exact outputs and states, since a sequence must repeat from a given
 * state. Known two-word states are compared with values worked out by hand or with a second
 * generator stepped by Next. SharedRNG is then held to the same sequence, also when several
 * threads draw from it at once.
 */
#include "common/RNG.h"
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{
	std::uint64_t Rotl(std::uint64_t x, int k)
	{
		// k must be 1 to 63: 0 would shift right by 64, which is undefined.
		return (x << k) | (x >> (64 - k));
	}

	TEST(RNGTest, FirstOutputsFromAKnownState)
	{
		RNG rng({ 1, 2 });
		EXPECT_EQ(rng.Next(), 3u);
		RNG::State expected = { Rotl(1, 55) ^ 3 ^ (3u << 14), Rotl(3, 36) };
		EXPECT_EQ(rng.GetState(), expected);
		EXPECT_EQ(rng.Next(), expected[0] + expected[1]);
	}

	TEST(RNGTest, CallLowBitsAndUniform)
	{
		RNG reference({ 0x123456789ABCDEF0u, 0x0FEDCBA987654321u });
		RNG rng = reference;
		EXPECT_EQ(rng(), std::uint32_t(reference.Next()));
		EXPECT_EQ(rng.Uniform01(), float(std::uint32_t(reference.Next())) * 2.3283064e-10f);
		EXPECT_EQ(rng.GetState(), reference.GetState());
	}

	TEST(RNGTest, UniformReachesOne)
	{
		// Low word 0xFFFFFF80 rounds to 2^32 as a float.
		RNG rng({ 0xFFFFFF80u, 0 });
		// Floats just below 2^32 are 256 apart, and this tie rounds up. The range therefore
		// includes 1, which callers must allow for.
		EXPECT_EQ(rng.Uniform01(), 1.0f);
	}

	TEST(RNGTest, SkippedChanceDoesNotAdvance)
	{
		RNG rng({ 5, 9 });
		auto before = rng.GetState();
		EXPECT_FALSE(rng.Chance(-1, 10));
		EXPECT_EQ(rng.GetState(), before);
		// A zero numerator also gives false but does take a step, unlike a negative one.
		EXPECT_FALSE(rng.Chance(0, 10));
		EXPECT_NE(rng.GetState(), before);
		auto afterOne = rng.GetState();
		EXPECT_TRUE(rng.Chance(10, 10));
		EXPECT_NE(rng.GetState(), afterOne);
	}

	TEST(RNGTest, ChanceUsesTheWhole64BitOutput)
	{
		// Output 0x1'0000'0003: mod 5 (64-bit) is 4, while the low word mod 5 would be 3.
		RNG rng({ 0x100000001u, 2 });
		EXPECT_FALSE(rng.Chance(4, 5));
		RNG again({ 0x100000001u, 2 });
		EXPECT_TRUE(again.Chance(5, 5));
	}

	TEST(RNGTest, BetweenTakesOneStepAndStaysInRange)
	{
		RNG rng({ 7, 11 });
		RNG reference = rng;
		EXPECT_EQ(rng.Between(5, 5), 5);
		reference.Next();
		EXPECT_EQ(rng.GetState(), reference.GetState());
		for (int i = 0; i < 1000; i++)
		{
			int value = rng.Between(-1, 1);
			EXPECT_GE(value, -1);
			EXPECT_LE(value, 1);
		}
		RNG low({ 1, 2 });
		EXPECT_EQ(low.Between(-1, 1), -1 + int(3u % 3u));
	}

	TEST(RNGTest, BetweenWholeIntRange)
	{
		RNG rng({ 0xFFFFFFFEu, 1 });
		// The span is 2^32 values, which wraps to 0 in 32 bits and cannot serve as a divisor. The
		// offset 0xFFFFFFFF added to INT32_MIN lands on INT32_MAX.
		EXPECT_EQ(rng.Between(INT32_MIN, INT32_MAX), int(std::uint32_t(INT32_MIN) + 0xFFFFFFFFu));
	}

	TEST(RNGTest, ScriptSeedSetsBothWords)
	{
		RNG rng({ 1, 1 });
		rng.Seed(0xDEADBEEFu);
		RNG::State expected = { 0xDEADBEEFu, 0xDEADBEEFu };
		EXPECT_EQ(rng.GetState(), expected);
	}

	TEST(RNGTest, DefaultSeedIsTimeAnd614)
	{
		RNG rng;
		EXPECT_EQ(rng.GetState()[1], 614u);
	}

	TEST(SharedRNGTest, ConcurrentDrawsLoseNoStep)
	{
		SharedRNG shared;
		RNG::State start = { 0x9E3779B97F4A7C15u, 614 };
		shared.SetState(start);
		constexpr int threads = 8;
		constexpr int draws = 20000;
		std::vector<std::thread> workers;
		for (int t = 0; t < threads; t++)
		{
			workers.emplace_back([&shared, t] {
				for (int i = 0; i < draws; i++)
				{
					// Each of these calls takes exactly one step, so the final state depends on
					// the number of draws and not on their order. A negative chance would take
					// none and break the count.
					switch ((i + t) % 5)
					{
					case 0: shared.Next(); break;
					case 1: shared(); break;
					case 2: shared.Between(0, 9); break;
					case 3: shared.Chance(1, 2); break;
					default: shared.Uniform01(); break;
					}
				}
			});
		}
		for (auto &worker : workers)
		{
			worker.join();
		}
		RNG reference(start);
		for (int i = 0; i < threads * draws; i++)
		{
			reference.Next();
		}
		EXPECT_EQ(shared.GetState(), reference.GetState());
	}

	TEST(SharedRNGTest, SameSequenceAsAPlainGenerator)
	{
		SharedRNG shared;
		shared.Seed(42);
		RNG plain({ 42, 42 });
		EXPECT_EQ(shared.Next(), plain.Next());
		EXPECT_EQ(shared.Between(3, 30), plain.Between(3, 30));
		EXPECT_EQ(shared.Chance(-1, 3), plain.Chance(-1, 3));
		EXPECT_EQ(shared.GetState(), plain.GetState());
	}
}
