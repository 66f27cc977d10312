// Saves of the older layout for every version where the layout changes, each with walls,
// fans, particles that use every section, and signs: the fuzzing seeds and their frozen
// samples.
#pragma once
#include "LegacySaveWriter.h"
#include <string>
#include <vector>

namespace legacytest
{
	struct Seed
	{
		std::string name;
		LegacySaveWriter writer;
	};

	inline LegacySaveWriter SeedWriter(int version, bool psv, bool withSigns)
	{
		LegacySaveWriter writer;
		writer.version = version;
		writer.psv = psv;
		writer.width = 2;
		writer.height = 2;
		writer.options = version >= 44 ? 0b1010'0111 : 1;
		writer.walls = { { { 0, 0 }, 4 }, { { 1, 0 }, 127 }, { { 0, 1 }, 1 }, { { 1, 1 }, 131 } };
		writer.fanX = { { { 0, 0 }, 150 }, { { 1, 0 }, 100 } };
		writer.fanY = { { { 0, 0 }, 90 }, { { 1, 0 }, 200 } };
		int temperature = psv && version >= 42 ? 300 : 20;
		writer.particles = {
			{ .x = 0, .y = 0, .type = 1, .life = 3, .temperature = temperature },
			{ .x = 1, .y = 0, .type = 153, .tmp = 2, .tmp2 = 4, .temperature = temperature, .ctype = 2 },
			{ .x = 2, .y = 0, .type = 143, .tmp2 = 7, .temperature = temperature },
			{ .x = 3, .y = 0, .type = 9, .temperature = temperature, .ctype = 80 },
			{ .x = 4, .y = 1, .type = 80, .decoration = 0xFF204060, .temperature = temperature },
			{ .x = 5, .y = 1, .type = 54, .life = 12, .temperature = temperature },
			{ .x = 6, .y = 2, .type = 97, .temperature = temperature },
			{ .x = 7, .y = 3, .type = 31, .vx = 200, .vy = 60 },
			{ .x = 0, .y = 4, .type = 69, .tmp = 5 },
			{ .x = 1, .y = 5, .type = 129, .tmp = 1 },
			{ .x = 2, .y = 6, .type = 99, .ctype = 1 },
			{ .x = 3, .y = 7, .type = 85, .tmp = 2, .ctype = 1 },
			{ .x = 4, .y = 7, .type = 90, .vx = 130 },
			{ .x = 5, .y = 7, .type = 147 },
			{ .x = 6, .y = 7, .type = 78, .ctype = 3 },
		};
		if (withSigns)
		{
			writer.signs = { { 3, 4, 1, "{t}" }, { 600, 380, 2, std::string(70, 'w') } };
		}
		return writer;
	}

	// One seed per version where the layout changes, the magics and the sign section
	// alternating, and one without stored temperatures.
	inline std::vector<Seed> LegacySeeds()
	{
		const int versions[] = { 20, 21, 33, 34, 40, 42, 43, 44, 46, 48, 49, 50, 51, 52, 53, 55, 59, 60, 67, 70, 71, 77, 79, 81, 89, 90, 91, 93, 97 };
		std::vector<Seed> seeds;
		int index = 0;
		for (int version : versions)
		{
			bool psv = index % 2 == 0;
			bool withSigns = index % 4 < 2;
			seeds.push_back({ std::string(psv ? "psv" : "fuc") + "-v" + std::to_string(version) + (withSigns ? "-signs" : ""),
				SeedWriter(version, psv, withSigns) });
			index++;
		}
		auto noTemperatures = SeedWriter(40, true, true);
		noTemperatures.options = 2;
		seeds.push_back({ "psv-v40-no-temperatures", noTemperatures });
		return seeds;
	}

	// The input of the body fuzzing target: four header bytes, then the body.
	inline std::vector<char> BodyTargetInput(const LegacySaveWriter &writer)
	{
		auto body = writer.Body();
		std::vector<char> input(4 + body.size());
		input[0] = char(writer.version);
		input[1] = char((writer.psv ? 1 : 0) | (writer.StoresTemperatures() ? 0 : 2));
		input[2] = char(writer.width);
		input[3] = char(writer.height);
		std::copy(body.begin(), body.end(), input.begin() + 4);
		return input;
	}
}
