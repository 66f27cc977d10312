// Helpers of the save tests: building save files from hand-made documents, opening the
// document of a written save, and capturing standard error.
#pragma once
#include "client/save/Bson.h"
#include "client/codec/Bzip2.h"
#include "client/save/GameSave.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace savetest
{
	struct Header
	{
		int major = 99;
		int cellSize = 4;
		int width = 1;
		int height = 1;
		// 0: the real document size.
		uint32_t statedSize = 0;
	};

	inline std::vector<char> WrapDocument(const char *document, size_t size, Header header = {})
	{
		std::vector<char> compressed;
		EXPECT_EQ(Bz2Compress(compressed, document, size), Bz2CompressResult::COMPRESS_OK);
		uint32_t stated = header.statedSize ? header.statedSize : uint32_t(size);
		const char head[12] = {
			'O', 'P', 'S', '1', char(header.major), char(header.cellSize), char(header.width), char(header.height),
			char(stated), char(stated >> 8), char(stated >> 16), char(stated >> 24),
		};
		std::vector<char> save(12 + compressed.size());
		std::copy(head, head + 12, save.begin());
		std::copy(compressed.begin(), compressed.end(), save.begin() + 12);
		return save;
	}

	// A finished builder's document as a save file.
	inline std::vector<char> WrapBuilder(BsonBuilder &builder, Header header = {})
	{
		EXPECT_EQ(builder.Finish(), 0);
		return WrapDocument(builder.data, size_t(BsonSize(&builder)), header);
	}

	// The decompressed document of a save file.
	inline std::vector<char> Document(const std::vector<char> &save)
	{
		std::vector<char> document;
		EXPECT_GE(save.size(), 12u);
		EXPECT_EQ(Bz2Decompress(document, save.data() + 12, save.size() - 12), Bz2DecompressResult::DECOMPRESS_OK);
		return document;
	}

	inline void ThrowingHandler(const char *message)
	{
		throw std::runtime_error(message);
	}

	// Installs a handler that throws std::runtime_error while the test runs.
	struct ScopedThrowingHandler
	{
		BsonErrorHandler previous = SetBsonErrorHandler(ThrowingHandler);
		~ScopedThrowingHandler()
		{
			SetBsonErrorHandler(previous);
		}
	};

	// Top-level element of a document, found by key; the iterator stays positioned on it.
	inline bool Find(const std::vector<char> &document, const char *key, BsonIterator &found)
	{
		ScopedThrowingHandler handler;
		BsonIterator iterator(document.data(), document.size());
		while (iterator.Next())
		{
			if (!std::strcmp(iterator.Key(), key))
			{
				found = iterator;
				return true;
			}
		}
		return false;
	}

	inline bool Has(const std::vector<char> &document, const char *key)
	{
		BsonIterator found;
		return Find(document, key, found);
	}

	inline std::vector<unsigned char> Binary(const std::vector<char> &document, const char *key)
	{
		BsonIterator found;
		if (!Find(document, key, found) || found.Type() != BSON_BINDATA)
		{
			return {};
		}
		auto data = reinterpret_cast<const unsigned char *>(found.BinaryData());
		return std::vector<unsigned char>(data, data + found.BinaryLength());
	}

	// "major" and "minor" of the written "minimumVersion".
	inline SaveVersion MinimumVersion(const std::vector<char> &document)
	{
		BsonIterator found;
		EXPECT_TRUE(Find(document, "minimumVersion", found));
		SaveVersion version;
		auto members = found.Subiterator();
		while (members.Next())
		{
			if (!std::strcmp(members.Key(), "major"))
			{
				version.major = uint64_t(members.IntValue());
			}
			if (!std::strcmp(members.Key(), "minor"))
			{
				version.minor = uint64_t(members.IntValue());
			}
		}
		return version;
	}

	inline std::unique_ptr<GameSave> Parse(const std::vector<char> &data)
	{
		return std::make_unique<GameSave>(data);
	}

	inline Particle MakeParticle(int type, float x, float y)
	{
		Particle part{};
		part.type = type;
		part.x = x;
		part.y = y;
		part.temp = 294.15f;
		return part;
	}

	inline void Add(GameSave &save, const Particle &part)
	{
		save.particles[size_t(save.particleCount++)] = part;
	}

	// The code and message of the ParseException that parsing throws.
	struct ParseOutcome
	{
		int code = 0;
		std::string message;
	};

	inline ParseOutcome ParseError(const std::vector<char> &data)
	{
		testing::internal::CaptureStdout();
		ParseOutcome outcome;
		try
		{
			GameSave save(data);
			outcome.message = "no error";
		}
		catch (const ParseException &e)
		{
			outcome.code = e.code;
			outcome.message = e.what();
		}
		testing::internal::GetCapturedStdout();
		return outcome;
	}
}

namespace savetest
{
	// A save document written key by key, for files that our writer would never produce.
	class DocumentWriter
	{
	public:
		BsonBuilder builder;

		DocumentWriter()
		{
			builder.Init();
		}
		DocumentWriter &Int(const char *key, int value)
		{
			builder.AppendInt(key, value);
			return *this;
		}
		DocumentWriter &Binary(const char *key, const std::vector<unsigned char> &bytes)
		{
			builder.AppendBinary(key, reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
			return *this;
		}
		DocumentWriter &MinimumVersion(int major, int minor)
		{
			builder.StartObject("minimumVersion");
			builder.AppendInt("major", major);
			builder.AppendInt("minor", minor);
			builder.FinishObject();
			return *this;
		}
		DocumentWriter &OriginMinor(int minor)
		{
			builder.StartObject("origin");
			builder.AppendInt("minorVersion", minor);
			builder.FinishObject();
			return *this;
		}
		// One particle record per pixel listed in order; every other pixel is empty.
		DocumentWriter &Particles(int width, int height, const std::vector<std::pair<int, std::vector<unsigned char>>> &records)
		{
			std::vector<unsigned char> positions(size_t(width) * size_t(height) * 16 * 3, 0);
			std::vector<unsigned char> parts;
			for (auto &[pixel, record] : records)
			{
				positions[size_t(pixel) * 3 + 2]++;
				parts.insert(parts.end(), record.begin(), record.end());
			}
			Binary("parts", parts);
			Binary("partsPos", positions);
			return *this;
		}
		std::vector<char> Save(Header header = {})
		{
			return WrapBuilder(builder, header);
		}
	};
}
