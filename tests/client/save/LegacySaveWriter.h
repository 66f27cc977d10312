// A writer of saves in the older layout ("fuC" and "PSv"), which the program only reads:
// the tests, the fuzzing seeds and the benchmarks build their files with it, section by
// section and version by version. Values are given as stored, before any conversion.
#pragma once
#include "client/codec/Bzip2.h"
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace legacytest
{
	struct StoredParticle
	{
		int x = 0;
		int y = 0;
		int type = 0;
		int vx = 127;
		int vy = 127;
		// A word from version 44, else a byte (the reader multiplies it by 4).
		int life = 0;
		int tmp = 0;
		int tmp2 = 0;
		uint32_t decoration = 0;
		// A word for "PSv" from version 42, else a byte.
		int temperature = 0;
		int ctype = 0;
	};

	struct StoredSign
	{
		int x = 0;
		int y = 0;
		int justification = 0;
		std::string text;
	};

	// Section names in body order, for the offsets the writer notes.
	enum class Section
	{
		walls,
		fanX,
		fanY,
		types,
		velocity,
		life,
		tmp,
		tmp2,
		decoAlpha,
		decoRed,
		decoGreen,
		decoBlue,
		temperature,
		ctype,
		signs,
		end,
	};

	class LegacySaveWriter
	{
	public:
		bool psv = true;
		int version = 50;
		int options = 0;
		int cellSize = 4;
		int width = 1;
		int height = 1;
		// Stored wall bytes by block (x, y); absent blocks are 0.
		std::map<std::pair<int, int>, int> walls;
		// Stored fan bytes of fan blocks; absent ones are 127 (still air).
		std::map<std::pair<int, int>, int> fanX;
		std::map<std::pair<int, int>, int> fanY;
		std::vector<StoredParticle> particles;
		// Written when there are signs or when forced.
		std::vector<StoredSign> signs;
		bool writeSignCount = false;

		// Where each section starts in the last body written.
		mutable std::map<Section, size_t> offsets;

		bool StoresTemperatures() const
		{
			return version >= 34 && !(version < 44 && options >= 2);
		}

		bool IsFanBlock(int stored) const
		{
			return stored == 4 || (stored == 127 && version >= 44);
		}

		bool CarriesCtype(int type) const
		{
			const std::pair<int, int> carriers[] = {
				{ 9, 0 }, { 15, 21 }, { 6, 34 }, { 74, 43 }, { 99, 43 }, { 93, 44 },
				{ 78, 51 }, { 153, 52 }, { 156, 55 }, { 83, 59 }, { 85, 60 },
			};
			return std::any_of(std::begin(carriers), std::end(carriers), [this, type](auto carrier) {
				return carrier.first == type && version >= carrier.second;
			});
		}

		std::vector<unsigned char> Body() const
		{
			std::vector<unsigned char> body;
			auto mark = [&](Section section) {
				offsets[section] = body.size();
			};
			auto word = [&](int value) {
				body.push_back(static_cast<unsigned char>(value >> 8));
				body.push_back(static_cast<unsigned char>(value));
			};
			auto wallAt = [&](int x, int y) {
				auto it = walls.find({ x, y });
				return it == walls.end() ? 0 : it->second;
			};
			mark(Section::walls);
			for (int y = 0; y < height; y++)
			{
				for (int x = 0; x < width; x++)
				{
					body.push_back(static_cast<unsigned char>(wallAt(x, y)));
				}
			}
			for (auto [section, fans] : { std::pair{ Section::fanX, &fanX }, std::pair{ Section::fanY, &fanY } })
			{
				mark(section);
				for (int y = 0; y < height; y++)
				{
					for (int x = 0; x < width; x++)
					{
						if (IsFanBlock(wallAt(x, y)))
						{
							auto it = fans->find({ x, y });
							body.push_back(static_cast<unsigned char>(it == fans->end() ? 127 : it->second));
						}
					}
				}
			}
			auto sorted = particles;
			std::stable_sort(sorted.begin(), sorted.end(), [](const StoredParticle &a, const StoredParticle &b) {
				return std::tie(a.y, a.x) < std::tie(b.y, b.x);
			});
			mark(Section::types);
			std::vector<unsigned char> types(size_t(width) * 4 * size_t(height) * 4, 0);
			for (auto &part : sorted)
			{
				types[size_t(part.y) * size_t(width) * 4 + size_t(part.x)] = static_cast<unsigned char>(part.type);
			}
			body.insert(body.end(), types.begin(), types.end());
			mark(Section::velocity);
			for (auto &part : sorted)
			{
				body.push_back(static_cast<unsigned char>(part.vx));
				body.push_back(static_cast<unsigned char>(part.vy));
			}
			mark(Section::life);
			for (auto &part : sorted)
			{
				if (version >= 44)
				{
					word(part.life);
				}
				else
				{
					body.push_back(static_cast<unsigned char>(part.life));
				}
			}
			mark(Section::tmp);
			if (version >= 44)
			{
				for (auto &part : sorted)
				{
					word(part.tmp);
				}
			}
			mark(Section::tmp2);
			if (version >= 53)
			{
				for (auto &part : sorted)
				{
					if (part.type == 153 || (part.type == 143 && version >= 77))
					{
						body.push_back(static_cast<unsigned char>(part.tmp2));
					}
				}
			}
			const std::pair<Section, int> passes[] = {
				{ Section::decoAlpha, 24 }, { Section::decoRed, 16 }, { Section::decoGreen, 8 }, { Section::decoBlue, 0 }
			};
			for (auto [section, shift] : passes)
			{
				mark(section);
				if (version >= 49)
				{
					for (auto &part : sorted)
					{
						body.push_back(static_cast<unsigned char>(part.decoration >> shift));
					}
				}
			}
			mark(Section::temperature);
			if (StoresTemperatures())
			{
				for (auto &part : sorted)
				{
					if (psv && version >= 42)
					{
						word(part.temperature);
					}
					else
					{
						body.push_back(static_cast<unsigned char>(part.temperature));
					}
				}
			}
			mark(Section::ctype);
			for (auto &part : sorted)
			{
				if (CarriesCtype(part.type))
				{
					body.push_back(static_cast<unsigned char>(part.ctype));
				}
			}
			mark(Section::signs);
			if (!signs.empty() || writeSignCount)
			{
				body.push_back(static_cast<unsigned char>(signs.size()));
				for (auto &sign : signs)
				{
					const int head[] = { sign.x, sign.x >> 8, sign.y, sign.y >> 8, sign.justification, int(sign.text.size()) };
					for (int value : head)
					{
						body.push_back(static_cast<unsigned char>(value));
					}
					body.insert(body.end(), sign.text.begin(), sign.text.end());
				}
			}
			mark(Section::end);
			return body;
		}

		// The whole file; statedSize 0 states the body's real size.
		std::vector<char> File(uint32_t statedSize = 0) const
		{
			return Wrap(Body(), statedSize);
		}

		std::vector<char> Wrap(const std::vector<unsigned char> &body, uint32_t statedSize = 0) const
		{
			std::vector<char> compressed;
			Bz2Compress(compressed, reinterpret_cast<const char *>(body.data()), body.size());
			uint32_t stated = statedSize ? statedSize : uint32_t(body.size());
			const char head[12] = {
				psv ? 'P' : 'f', psv ? 'S' : 'u', psv ? 'v' : 'C', char(options), char(version), char(cellSize), char(width), char(height),
				char(stated), char(stated >> 8), char(stated >> 16), char(stated >> 24),
			};
			std::vector<char> file(12 + compressed.size());
			std::copy(head, head + 12, file.begin());
			std::copy(compressed.begin(), compressed.end(), file.begin() + 12);
			return file;
		}
	};
}
