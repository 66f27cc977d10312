/*
 * Describes the data folder as a tree of rules and has a background thread clear leftovers by it.
 * Each WriteFolder pairs a test for file names with a function that picks the rules for a
 * sub-folder by its name, or null where no rules apply.
 */
#include "platform/WriteLeftovers.h"
#include <algorithm>
#include <array>

namespace
{
	bool AllDigits(const ByteString &text, size_t from)
	{
		// The size test is needed because all_of accepts an empty range: "autorun.lua.bak."
		// without a number must not pass.
		return text.size() > from && std::all_of(text.begin() + std::ptrdiff_t(from), text.end(), [](char ch) {
			return ch >= '0' && ch <= '9';
		});
	}

	bool IsDataFolderFile(const ByteString &name)
	{
		static constexpr std::array<const char *, 5> fixed = { "vorlix.pref", "vorlix.credentials", "autorun.lua", "autorun.lua.bak", "crash.log" };
		if (std::find(fixed.begin(), fixed.end(), name) != fixed.end())
		{
			return true;
		}
		constexpr char backup[] = "autorun.lua.bak.";
		if (name.starts_with(backup))
		{
			return AllDigits(name, sizeof(backup) - 1);
		}
		return name.starts_with("screenshot ") && (name.ends_with(".png") || name.ends_with(".ppm"));
	}

	// "frame_", at least six digits, ".ppm".
	bool IsFrame(const ByteString &name)
	{
		constexpr char prefix[] = "frame_";
		constexpr char extension[] = ".ppm";
		if (!name.starts_with(prefix) || !name.ends_with(extension))
		{
			return false;
		}
		// Prefix and extension cannot overlap, so the length never goes below zero:
		// "frame_000123.ppm" has 16 characters, less 6 and 4 leaves 6 digits.
		ByteString digits(name.substr(sizeof(prefix) - 1, name.size() - (sizeof(prefix) - 1) - (sizeof(extension) - 1)));
		return digits.size() >= 6 && AllDigits(digits, 0);
	}

	// A recording's number as its folder is named: an int in decimal.
	bool IsRecordingNumber(const ByteString &name)
	{
		// A lone "-" fails, as no digit follows it.
		return AllDigits(name, name.starts_with("-") ? 1 : 0);
	}
}

const Platform::WriteFolder &DataFolderWrites()
{
	static const Platform::WriteFolder frames{ IsFrame, nullptr };
	static const Platform::WriteFolder recordings{ nullptr, [](const ByteString &name) {
		return IsRecordingNumber(name) ? &frames : nullptr;
	} };
	static const Platform::WriteFolder saves{ [](const ByteString &name) {
		return name.ends_with(".cps");
	}, [](const ByteString &) {
		// Returns its own rules, so sub-folders of any depth are treated alike.
		return &saves;
	} };
	static const Platform::WriteFolder stamps{ [](const ByteString &name) {
		return name.ends_with(".stm") || name == "stamps.json";
	}, nullptr };
	static const Platform::WriteFolder dataFolder{ IsDataFolderFile, [](const ByteString &name) -> const Platform::WriteFolder * {
		if (name == "Saves")
		{
			return &saves;
		}
		if (name == "stamps")
		{
			return &stamps;
		}
		return name == "recordings" ? &recordings : nullptr;
	} };
	return dataFolder;
}

// The thread's function owns the path, so it does not depend on the caller's string; the stop
// token comes from the jthread itself.
WriteLeftoverClearing::WriteLeftoverClearing(ByteString dataFolder) :
	thread([dataFolder = std::move(dataFolder)](std::stop_token stop) {
		Platform::RemoveWriteLeftoversUnder(dataFolder, DataFolderWrites(), stop);
	})
{
}
