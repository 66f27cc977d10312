/*
 * Checks the table of render presets against a list written out by hand, entry by entry and in
 * order. The expected rows are plain numbers, so a changed flag or a reordered preset shows up as
 * a mismatch at its index.
 */
#include "graphics/renderer/RenderPresets.h"
#include <gtest/gtest.h>
#include <optional>

namespace
{
	TEST(StaticDataTest, RenderPresets)
	{
		struct Row
		{
			const char *name;
			std::uint32_t render;
			std::uint32_t display;
			std::uint32_t colour;
			bool automatic;
		};
		const Row rows[] = {
			{ "Alternative Velocity Display", 0xFF00F3F1, 0x1, 0, false },
			{ "Velocity Display", 0xFF00F3F1, 0x4, 0, false },
			{ "Pressure Display", 0xFF00F3F1, 0x2, 0, false },
			{ "Persistent Display", 0xFF00F3F1, 0x20, 0, false },
			{ "Fire Display", 0xFF07F3F1, 0, 0, false },
			{ "Blob Display", 0xFF07F3F2, 0, 0, false },
			{ "Heat Display", 0x0400F381, 0x8, 1, false },
			{ "Fancy Display", 0xFF07F3FD, 0x10, 0, false },
			{ "Nothing Display", 0x0400F381, 0, 0, false },
			{ "Heat Gradient Display", 0x0400F381, 0, 4, false },
			{ "Life Gradient Display", 0x0400F381, 0, 2, false },
			{ "Dynamic Heat Display", 0x0400F381, 0x8, 1, true },
		};
		auto &presets = RenderPresets();
		// This must stop the test when it fails: the loop runs to the size of the table and would
		// otherwise index past the 12 rows.
		ASSERT_EQ(presets.size(), 12u);
		for (size_t i = 0; i < presets.size(); i++)
		{
			auto &preset = presets[i];
			auto &row = rows[i];
			EXPECT_EQ(preset.name, StringFromUtf8(row.name)) << i;
			EXPECT_EQ(preset.renderMode, row.render) << i;
			EXPECT_EQ(preset.displayMode, row.display) << i;
			EXPECT_EQ(preset.colourMode, row.colour) << i;
			// Rows that are not automatic expect the limits of a value-initialised
			// HeatDisplayLimits; an automatic row expects both limits empty.
			HeatDisplayLimits expected{};
			if (row.automatic)
			{
				expected = HeatDisplayLimits{ std::nullopt, std::nullopt };
			}
			EXPECT_EQ(preset.heatDisplayLimits, expected) << i;
		}
	}
}
