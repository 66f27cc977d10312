// Save format versions, compared major first.
#pragma once
#include <compare>
#include <cstdint>

struct SaveVersion
{
	uint64_t major = 0;
	uint64_t minor = 0;

	constexpr SaveVersion() = default;
	constexpr SaveVersion(uint64_t major, uint64_t minor) : major(major), minor(minor)
	{
	}

	constexpr auto operator<=>(const SaveVersion &other) const = default;
};

// Replaces target by candidate when candidate is higher.
constexpr void RaiseMinimumVersion(SaveVersion &target, SaveVersion candidate)
{
	if (target < candidate)
	{
		target = candidate;
	}
}

// The version this program writes and understands.
constexpr SaveVersion currentVersion = { 99, 3 };
// Finished saves above this cannot be published.
constexpr SaveVersion latestReleaseVersion = { 99, 3 };
// The lowest minimum version the writer states.
constexpr SaveVersion lowestMinimumVersion = { 90, 2 };
