// Save encode and decode: an empty save, a full world of minimal records and a full world
// with every particle field and map set. Counters: document and compressed sizes in bytes.
// bzip2 alone on the same documents shows how much of each time is the codec's own, and the
// library's own one-call functions on them what one plain pass of the codec costs. Saves
// of the older layout are read from the same two kinds of full world. The full worlds run
// with 1, 2, 4 and 8 workers (the argument "workers").
#include "BenchWorkers.h"
#include "client/save/Bson.h"
#include "client/codec/Bzip2.h"
#include "client/save/GameSave.h"
#include "client/save/LegacySaveWriter.h"
#include "client/save/SaveFormat.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationConfig.h"
#include <benchmark/benchmark.h>
#include <bzlib.h>
#include <cstdint>
#include <memory>

namespace
{
	// Builds worlds in memory, turns them into save bytes and times the stages of writing and
	// reading them apart from each other. MakeWorld feeds Serialise, whose bytes go to Parse or,
	// unpacked by Document, to the runs of the codec alone; LegacyWorld does the same for the
	// older layout through its own writer. Worlds and input bytes are made before the timed loops,
	// so only the stage itself is measured. Timings of two stages can be subtracted only when
	// world and worker count are the same.
	enum class World
	{
		Empty,
		Minimal,
		Full,
	};

	std::unique_ptr<GameSave> MakeWorld(World world)
	{
		if (world == World::Empty)
		{
			// A save of no cells at all, returned before any particle, map or sign is set.
			return std::make_unique<GameSave>(Vec2<int>(0, 0));
		}
		auto save = std::make_unique<GameSave>(Vec2<int>(XCELLS, YCELLS));
		save->pmapbits = 9;
		bool full = world == World::Full;
		const int types[] = { PT_DUST, PT_WATR, PT_SAND, PT_STNE, PT_OIL, PT_METL, PT_CLNE, PT_GLAS };
		for (int y = 0; y < YRES; y++)
		{
			for (int x = 0; x < XRES; x++)
			{
				// The count is also the next free index, so particles lie row by row, pixel (x, y)
				// at y * XRES + x, and the count ends at XRES * YRES. The save must have room for
				// one particle per pixel.
				auto &part = save->particles[size_t(save->particleCount++)];
				part = Particle{};
				// The type changes with every step along a row or column, so equal types never lie
				// side by side: (3, 6) gives 9 % 8 = 1, PT_WATR.
				part.type = types[(x + y) % 8];
				part.x = float(x);
				part.y = float(y);
				part.temp = 294.15f;
				if (full)
				{
					part.temp = 300.0f + float(x % 700);
					// Values from 70000 up do not fit in 16 bits, here and in tmp3, so these
					// fields need more than two bytes in each particle.
					part.life = 70000 + x;
					part.ctype = part.type == PT_CLNE ? PT_DUST : 0x1000 + y;
					part.tmp = 0x12345678 + x;
					part.tmp2 = 0x1234;
					part.tmp3 = 70000 + y;
					// Zero in the first column and negative in all others, which covers the sign.
					part.tmp4 = -x;
					// The top byte is all ones and the product fills the lower bits, so no
					// particle has a zero colour, not even in row or column 0.
					part.dcolour = 0xFF000000u | uint32_t(x * y);
					// Runs from -3 to 3 and vy from -2 to 2, so both signs and zero occur: x = 3
					// gives 0.
					part.vx = float(x % 7) - 3.0f;
					part.vy = float(y % 5) - 2.0f;
				}
			}
		}
		if (full)
		{
			save->hasPressure = save->hasAmbientHeat = save->hasBlockAirMaps = save->hasGravity = true;
			save->aheatEnable = save->gravityEnable = save->ensureDeterminism = true;
			for (int x = 0; x < XCELLS; x++)
			{
				for (int y = 0; y < YCELLS; y++)
				{
					// Gives 0 to 18. A step right adds 7 and a step down adds 1, so neighbours
					// differ: (3, 2) gives 23 % 19 = 4.
					save->wallMap(x, y) = static_cast<unsigned char>((x * 7 + y) % 19);
					save->fanVelocityX(x, y) = 0.5f;
					save->pressure(x, y) = float(x - y);
					save->velocityX(x, y) = float(x) * 0.1f;
					save->velocityY(x, y) = float(y) * -0.1f;
					save->ambientHeat(x, y) = 273.0f + float(x);
					save->blockAir(x, y) = (x + y) & 1;
					save->gravityMass(x, y) = float(y);
				}
			}
			for (int i = 0; i < 16; i++)
			{
				// The last of the 16 signs stands at (460, 310); the last argument cycles through
				// 0 to 3.
				save->signs.emplace_back(String("Sign {t}"), 10 + i * 30, 10 + i * 20, i % 4);
			}
			save->authors["type"] = "save";
			save->authors["username"] = "bench";
		}
		return save;
	}

	void SetSizes(benchmark::State &state, const std::vector<char> &bytes)
	{
		// The document size is read from bytes 8 to 11, lowest byte first: 00 10 00 00 is 4096.
		// Going through uint8_t keeps a negative char from spreading ones over the higher bytes.
		// The vector must hold at least 12 bytes.
		uint32_t document = uint32_t(uint8_t(bytes[8])) | uint32_t(uint8_t(bytes[9])) << 8 |
			uint32_t(uint8_t(bytes[10])) << 16 | uint32_t(uint8_t(bytes[11])) << 24;
		state.counters["document_bytes"] = double(document);
		// This counts the whole file with its header, while the codec-only runs report the
		// compressed stream alone under the same name.
		state.counters["compressed_bytes"] = double(bytes.size());
	}

	void Serialise(benchmark::State &state, World world)
	{
		// A named local, so it lives until the function returns and covers the whole timed loop.
		UseWorkers workers(state);
		auto save = MakeWorld(world);
		std::vector<char> bytes;
		for (auto _ : state)
		{
			// The bytes of the last pass outlive the loop, since SetSizes reads their header.
			bytes = save->Serialise().second;
			benchmark::DoNotOptimize(bytes.data());
		}
		SetSizes(state, bytes);
	}

	void Parse(benchmark::State &state, World world)
	{
		UseWorkers workers(state);
		auto bytes = MakeWorld(world)->Serialise().second;
		for (auto _ : state)
		{
			// The save is built and destroyed within each pass, so freeing its memory is timed
			// along with the reading.
			GameSave save(bytes);
			benchmark::DoNotOptimize(save.particleCount);
		}
		SetSizes(state, bytes);
	}

	// The binary fields of the document alone: block maps and particle records.
	void EncodeFields(benchmark::State &state, World world)
	{
		auto save = MakeWorld(world);
		for (auto _ : state)
		{
			// Declared inside the loop, so every pass starts from 90, 2 whatever the encoders do
			// with it.
			SaveVersion minimumVersion{ 90, 2 };
			auto maps = EncodeBlockMaps(*save, minimumVersion);
			auto particles = EncodeParticles(*save, minimumVersion);
			benchmark::DoNotOptimize(maps.walls.data());
			benchmark::DoNotOptimize(particles.parts.data());
		}
	}

	// The world's document as the writer builds it, before compression.
	std::vector<char> Document(World world)
	{
		auto bytes = MakeWorld(world)->Serialise().second;
		std::vector<char> document;
		// The file header is not part of the bzip2 stream, so both the start and the length leave
		// it out.
		Bz2Decompress(document, bytes.data() + saveHeaderSize, bytes.size() - saveHeaderSize);
		return document;
	}

	// bzip2 alone on the same document, so that the writer's and reader's own share is the
	// Serialise or Parse time minus these.
	void CompressOnly(benchmark::State &state, World world)
	{
		UseWorkers workers(state);
		auto document = Document(world);
		std::vector<char> compressed;
		for (auto _ : state)
		{
			// The output vector is declared outside the loop, so its memory can be used again from
			// one pass to the next.
			Bz2Compress(compressed, document.data(), document.size());
			benchmark::DoNotOptimize(compressed.data());
		}
		state.counters["document_bytes"] = double(document.size());
		state.counters["compressed_bytes"] = double(compressed.size());
	}

	void DecompressOnly(benchmark::State &state, World world)
	{
		UseWorkers workers(state);
		auto document = Document(world);
		std::vector<char> compressed;
		Bz2Compress(compressed, document.data(), document.size());
		std::vector<char> output;
		for (auto _ : state)
		{
			// The last argument is the exact unpacked size, known here because the stream was just
			// made from this document. Document and DecompressLegacyOnly call without it.
			Bz2Decompress(output, compressed.data(), compressed.size(), document.size());
			benchmark::DoNotOptimize(output.data());
		}
		state.counters["document_bytes"] = double(document.size());
		state.counters["compressed_bytes"] = double(compressed.size());
	}

	// The library's one-call compression and decompression at the save format's level, for
	// comparison with the one-worker figures above.
	void LibraryCompressOnly(benchmark::State &state, World world)
	{
		auto document = Document(world);
		// bzip2 output can be larger than its input; the library asks for 1% more plus 600 bytes
		// as the worst case. A document of 1,000,000 bytes gets 1,010,600.
		std::vector<char> compressed(document.size() + document.size() / 100 + 600);
		unsigned int size = 0;
		for (auto _ : state)
		{
			// The library takes the buffer's room in size and leaves the compressed length there.
			// Without setting it again, the second pass would offer only the length of the first
			// result as room.
			size = unsigned(compressed.size());
			// 9 selects blocks of 900 kB, the first 0 silences the library's messages and the
			// second picks its default work factor.
			BZ2_bzBuffToBuffCompress(compressed.data(), &size, document.data(), unsigned(document.size()), 9, 0, 0);
			benchmark::DoNotOptimize(compressed.data());
		}
		state.counters["compressed_bytes"] = double(size);
	}

	void LibraryDecompressOnly(benchmark::State &state, World world)
	{
		auto document = Document(world);
		std::vector<char> compressed;
		Bz2Compress(compressed, document.data(), document.size());
		std::vector<char> output(document.size());
		for (auto _ : state)
		{
			// Room on the way in, unpacked length on the way out, so it is set anew for each pass.
			// The buffer has exactly the document's size.
			unsigned int size = unsigned(output.size());
			BZ2_bzBuffToBuffDecompress(output.data(), &size, compressed.data(), unsigned(compressed.size()), 0, 0);
			benchmark::DoNotOptimize(output.data());
		}
		state.counters["document_bytes"] = double(document.size());
	}
}

namespace
{
	// A full world in the older layout (the last version of it): every pixel holds a
	// particle; Minimal leaves every field at its plainest, Full varies every section.
	legacytest::LegacySaveWriter LegacyWorld(World world)
	{
		legacytest::LegacySaveWriter writer;
		writer.version = 97;
		writer.width = XCELLS;
		writer.height = YCELLS;
		bool full = world == World::Full;
		const int types[] = { PT_DUST, PT_WATR, PT_CLNE, PT_PBCN, PT_TRON, PT_LIFE, PT_STNE, PT_METL };
		// Room for all particles at once, so the push_back calls below never move the vector.
		writer.particles.reserve(size_t(XRES) * YRES);
		for (int y = 0; y < YRES; y++)
		{
			for (int x = 0; x < XRES; x++)
			{
				legacytest::StoredParticle part;
				part.x = x;
				part.y = y;
				// Minimal is all PT_DUST here, while MakeWorld's Minimal mixes eight types, so the
				// two minimal worlds do not hold the same particles.
				part.type = full ? types[(x + y) % 8] : PT_DUST;
				part.temperature = 295;
				if (full)
				{
					// The masks keep each value within one byte, or two for life and tmp, by
					// wrapping: x = 40 gives 280 & 0xFF = 24.
					part.vx = (x * 7) & 0xFF;
					part.vy = (y * 5) & 0xFF;
					part.life = (x * y) & 0xFFFF;
					part.tmp = (x + 3 * y) & 0xFFFF;
					part.tmp2 = x & 0xFF;
					// The unsigned product wraps at 32 bits, and the shift, done before the OR,
					// leaves 24 bits, so the top byte stays FF. At (1, 1) the product is
					// 0x9E3779B1 and the result 0xFF9E3779.
					part.decoration = 0xFF000000u | uint32_t(x * y * 2654435761u) >> 8;
					// Replaces the 295 set above with 273 to 2272: (200, 10) gives 273 + 610 =
					// 883.
					part.temperature = 273 + (x * 13 + y) % 2000;
					part.ctype = PT_DUST + (x % 3);
				}
				writer.particles.push_back(part);
			}
		}
		if (full)
		{
			for (int x = 0; x < XCELLS; x++)
			{
				for (int y = 0; y < YCELLS; y++)
				{
					const int walls[] = { 0, 4, 127, 1, 131, 145, 9 };
					// Neighbouring cells get different entries of the list: (2, 3) gives 9 % 7 =
					// 2, which picks 127.
					writer.walls[{ x, y }] = walls[(x * 3 + y) % 7];
					writer.fanX[{ x, y }] = (x * 11) & 0xFF;
					writer.fanY[{ x, y }] = (y * 17) & 0xFF;
				}
			}
			for (int i = 0; i < 16; i++)
			{
				writer.signs.push_back({ 10 + i * 30, 10 + i * 20, i % 4, "Sign {t}" });
			}
		}
		return writer;
	}

	void ParseLegacy(benchmark::State &state, World world)
	{
		auto writer = LegacyWorld(world);
		auto bytes = writer.File();
		for (auto _ : state)
		{
			// The same constructor as in Parse, so the layout is told from the bytes alone.
			GameSave save(bytes);
			benchmark::DoNotOptimize(save.particleCount);
		}
		// SetSizes reads the same four header bytes here, so the older file must keep its document
		// size in that place too.
		SetSizes(state, bytes);
	}

	// bzip2 alone on the same body: the reader's own share is ParseLegacy minus this.
	void DecompressLegacyOnly(benchmark::State &state, World world)
	{
		auto writer = LegacyWorld(world);
		auto bytes = writer.File();
		std::vector<char> output;
		for (auto _ : state)
		{
			Bz2Decompress(output, bytes.data() + saveHeaderSize, bytes.size() - saveHeaderSize);
			benchmark::DoNotOptimize(output.data());
		}
		SetSizes(state, bytes);
	}
}

// The empty save runs once with a workers argument of 0, as Serialise makes its UseWorkers from
// the state for every world.
BENCHMARK_CAPTURE(Serialise, Empty, World::Empty)->Arg(0)->ArgName("workers")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Serialise, MinimalFullWorld, World::Minimal)->Apply(ForWorkerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Serialise, EveryFieldFullWorld, World::Full)->Apply(ForWorkerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Parse, Empty, World::Empty)->Arg(0)->ArgName("workers")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Parse, MinimalFullWorld, World::Minimal)->Apply(ForWorkerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Parse, EveryFieldFullWorld, World::Full)->Apply(ForWorkerCounts)->Unit(benchmark::kMillisecond);
// No workers argument from here on where the function makes no UseWorkers: this one, the library
// runs and the older layout.
BENCHMARK_CAPTURE(EncodeFields, EveryFieldFullWorld, World::Full)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompressOnly, MinimalFullWorld, World::Minimal)->Apply(ForWorkerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompressOnly, EveryFieldFullWorld, World::Full)->Apply(ForWorkerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecompressOnly, MinimalFullWorld, World::Minimal)->Apply(ForWorkerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecompressOnly, EveryFieldFullWorld, World::Full)->Apply(ForWorkerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibraryCompressOnly, MinimalFullWorld, World::Minimal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibraryCompressOnly, EveryFieldFullWorld, World::Full)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibraryDecompressOnly, MinimalFullWorld, World::Minimal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibraryDecompressOnly, EveryFieldFullWorld, World::Full)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseLegacy, MinimalFullWorld, World::Minimal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseLegacy, EveryFieldFullWorld, World::Full)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecompressLegacyOnly, MinimalFullWorld, World::Minimal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecompressLegacyOnly, EveryFieldFullWorld, World::Full)->Unit(benchmark::kMillisecond);
