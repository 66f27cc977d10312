/*
 * Checks that saves can be read and written in parallel without changing a result or sending an
 * error to the wrong operation. In the first test, two reading and two writing threads work on
 * shared saves and count wrong outcomes in an atomic, which the test thread checks after joining
 * them. The pool tests build a world of several bzip2 blocks and compare bytes, particles and
 * errors under different worker counts. That count outlives a test, so their fixture sets it back.
 */
#include "SaveTestSupport.h"
#include "common/WorkerPool.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationConfig.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace savetest;

// Reads and writes on several threads at once: each codec error reaches the operation that
// met it, as a ParseException in a read and a BuildException in a write.
TEST(SaveThreadsTest, CodecErrorsReachTheirOwnOperation)
{
	// Length 8 in little-endian order, element type 0xFF, the key "k" with its terminator, and the
	// closing zero: the frame is well formed, so the type is what the reader must reject.
	std::vector<unsigned char> badDocument = { 8, 0, 0, 0, 0xFF, 'k', 0, 0 };
	auto corrupt = WrapDocument(reinterpret_cast<const char *>(badDocument.data()), badDocument.size());
	GameSave good(Vec2<int>(4, 4));
	Add(good, MakeParticle(PT_DUST, 1, 1));
	auto goodBytes = good.Serialise().second;
	GameSave unwritable(Vec2<int>(1, 1));
	// C0 80 is an overlong form of the zero character and not valid UTF-8, so writing this key has
	// to fail.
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
				// Catches the rest because an exception that leaves a thread's function ends the
				// whole program.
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
	// The capture is process-wide, so it starts before the first thread and ends after the last
	// join.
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

namespace
{
	// A full world whose document takes several bzip2 blocks: varied particles on every
	// pixel and every map set.
	std::unique_ptr<GameSave> SeveralBlockWorld()
	{
		auto save = std::make_unique<GameSave>(Vec2<int>(XCELLS, YCELLS));
		const int types[] = { PT_DUST, PT_WATR, PT_SAND, PT_STNE, PT_OIL, PT_METL };
		for (int y = 0; y < YRES; y++)
		{
			for (int x = 0; x < XRES; x++)
			{
				auto part = MakeParticle(types[(x * 7 + y) % 6], float(x), float(y));
				part.temp = 500.0f + float((x * y) % 900);
				// Values vary from pixel to pixel so that particles mixed up between blocks would
				// show; tmp starts at 0x10000 and so needs more than 16 bits.
				part.life = x * 31 + y;
				part.tmp = 0x10000 + x * y;
				part.dcolour = 0xFF000000u | uint32_t(x * 2654435761u ^ uint32_t(y));
				Add(*save, part);
			}
		}
		save->hasPressure = true;
		for (int x = 0; x < XCELLS; x++)
		{
			for (int y = 0; y < YCELLS; y++)
			{
				save->pressure(x, y) = float(x - y);
			}
		}
		return save;
	}

	class SavePoolTest : public ::testing::Test
	{
	protected:
		~SavePoolTest() override
		{
			// Runs even when a failed ASSERT leaves the test body early.
			WorkerPool::SetWorkers(0);
		}
	};
}

TEST_F(SavePoolTest, SaveBytesDoNotDependOnTheWorkersAndReadBack)
{
	auto save = SeveralBlockWorld();
	WorkerPool::SetWorkers(1);
	auto bytes = save->Serialise().second;
	auto document = Document(bytes);
	// Several blocks of 900,000 bytes.
	ASSERT_GT(document.size(), 3u * 900000u);
	for (int workers : { 2, 8 })
	{
		WorkerPool::SetWorkers(workers);
		EXPECT_EQ(save->Serialise().second, bytes) << workers << " workers";
		// Reads the file written with one worker, so reading is checked apart from this round's
		// writing.
		GameSave read(bytes);
		ASSERT_EQ(read.particleCount, save->particleCount);
		int differing = 0;
		for (int i = 0; i < read.particleCount; i++)
		{
			auto &a = read.particles[size_t(i)];
			auto &b = save->particles[size_t(i)];
			// Adds at most one per particle, which gives one failure line instead of one per
			// pixel. Matching by index relies on the row order in which the world was filled.
			differing += a.type != b.type || a.x != b.x || a.y != b.y || a.temp != b.temp || a.life != b.life || a.tmp != b.tmp || a.dcolour != b.dcolour;
		}
		EXPECT_EQ(differing, 0) << workers << " workers";
		EXPECT_EQ(read.pressure.items, save->pressure.items);
	}
}

TEST_F(SavePoolTest, ACorruptStreamOfSeveralBlocksKeepsItsErrors)
{
	auto bytes = SeveralBlockWorld()->Serialise().second;
	auto flipped = bytes;
	// Changes one bit halfway through the file, far behind the 12-byte header, so the header still
	// reads and decompression meets the damage.
	flipped[bytes.size() / 2] ^= 0x40;
	auto cut = bytes;
	cut.resize(bytes.size() * 2 / 3);
	for (int workers : { 1, 8 })
	{
		WorkerPool::SetWorkers(workers);
		SCOPED_TRACE(std::to_string(workers) + " workers");
		auto corrupt = ParseError(flipped);
		EXPECT_EQ(corrupt.code, ParseException::CorruptData);
		EXPECT_EQ(corrupt.message, "Cannot decompress: status 4");
		EXPECT_EQ(ParseError(cut).message, "Cannot decompress: status 5");
	}
}
