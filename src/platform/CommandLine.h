// The command line as an option map, the truthiness of flag values and the save links that
// the desktop hands over.
#pragma once
#include "common/String.h"
#include <map>
#include <optional>
#include <span>

// Key -> value, every value present (possibly empty); the first occurrence of a key wins.
using CommandLineArguments = std::map<ByteString, ByteString>;

// Reads the arguments after the program name. A "vlxsave:" link and a "file://" path are
// each one argument that only ever becomes the "vlxsave" or "open" entry, whatever they
// hold, so a link cannot smuggle in options that change stored settings.
CommandLineArguments ParseCommandLine(std::span<const ByteString> arguments);

// The option's value, or none when the command line did not give it.
std::optional<ByteString> GetArgument(const CommandLineArguments &arguments, const ByteString &key);

// "true", "t", "on", "yes", "y", "1" and the empty text, ASCII case ignored.
bool IsTruthy(const ByteString &value);
// False without a value.
bool GetOptionalTruthy(const std::optional<ByteString> &value);

struct SaveLink
{
	int id;
	// 0 for the newest version.
	int date;
};

// "vlxsave:" id, optionally "@" date, optionally "#" fragment. Throws std::runtime_error
// "Invalid save link", "Not a vlxsave link", "No Save ID" or "Not a number".
SaveLink ParseSaveLink(const ByteString &link);
