/*
 * Two readers and two writers run together, each alternating an operation that must fail with one
 * that must succeed. The saves and byte buffers are built beforehand and shared by all four
 * threads. The threads only count mismatches in an atomic, which is checked once they have joined.
 */
#include "SaveTestSupport.h"
#include "simulation/ElementNumbers.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace savetest;

// Reads and writes on several threads at once: each codec error reaches the operation that
// met it, as a ParseException in a read and a BuildException in a write.
TEST(SaveThreadsTest, CodecErrorsReachTheirOwnOperation)
{
	// Little-endian length 8, type byte 0xFF, key "k" with its terminator, then the document's
	// closing zero: the length is right, so the reader gets as far as the type and reports 255.
	std::vector<unsigned char> badDocument = { 8, 0, 0, 0, 0xFF, 'k', 0, 0 };
	auto corrupt = WrapDocument(reinterpret_cast<const char *>(badDocument.data()), badDocument.size());
	GameSave good(Vec2<int>(4, 4));
	Add(good, MakeParticle(PT_DUST, 1, 1));
	auto goodBytes = good.Serialise().second;
	GameSave unwritable(Vec2<int>(1, 1));
	// An overlong encoding of NUL, which is not valid UTF-8, so this key makes the write fail.
	unwritable.authors["\xC0\x80"] = 1;

	constexpr int rounds = 40;
	std::atomic<int> failures = 0;
	auto reader = [&] {
		for (int i = 0; i < rounds; i++)
		{
			try
			{
				GameSave save(corrupt);
				failures++;
			}
			catch (const ParseException &e)
			{
				if (std::string(e.what()) != "BSON error when parsing save: unknown type: 255")
				{
					failures++;
				}
			}
			catch (...)
			{
				failures++;
			}
			try
			{
				GameSave save(goodBytes);
				if (save.particleCount != 1)
				{
					failures++;
				}
			}
			catch (...)
			{
				failures++;
			}
		}
	};
	auto writer = [&] {
		for (int i = 0; i < rounds; i++)
		{
			try
			{
				unwritable.WriteCurrentFormat();
				failures++;
			}
			catch (const BuildException &e)
			{
				if (std::string(e.what()) != "BSON error when parsing save: BSON error.")
				{
					failures++;
				}
			}
			catch (...)
			{
				failures++;
			}
			if (good.WriteCurrentFormat().second != goodBytes)
			{
				failures++;
			}
		}
	};
	// Stdout capture is process-wide, so it brackets the threads' whole lifetime.
	testing::internal::CaptureStdout();
	std::vector<std::thread> threads;
	for (int i = 0; i < 2; i++)
	{
		threads.emplace_back(reader);
		threads.emplace_back(writer);
	}
	for (auto &thread : threads)
	{
		thread.join();
	}
	testing::internal::GetCapturedStdout();
	EXPECT_EQ(failures, 0);
	EXPECT_EQ(SetBsonErrorHandler(nullptr), nullptr) << "no handler is left behind on the test thread";
}
