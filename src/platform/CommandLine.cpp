/*
 * Turns the argument list into an option map and reads single values and save links out of text.
 * ParseCommandLine tests each argument's shape in a fixed order (file link, save link, colon,
 * equals sign, option with a separate value, bare name), and the first match decides how it is
 * stored. GetArgument then looks a key up, and GetOptionalTruthy can take its result directly.
 */
#include "platform/CommandLine.h"
#include "common/Format.h"
#include <cstdio>
#include <stdexcept>

namespace
{
	bool BeginsWith(const ByteString &text, const char *prefix)
	{
		return text.rfind(prefix, 0) == 0;
	}

	// Link schemes are case-insensitive, so a link the desktop passes as "VLXSAVE:..." is
	// still only a link and never read as a key and value.
	bool IsSaveLink(const ByteString &text)
	{
		return BeginsWith(text.ToLower(), "vlxsave:");
	}
}

CommandLineArguments ParseCommandLine(std::span<const ByteString> arguments)
{
	CommandLineArguments result;
	for (size_t i = 0; i < arguments.size(); i++)
	{
		auto &argument = arguments[i];
		if (BeginsWith(argument, "file://"))
		{
			result.emplace("open", URLDecode(argument.substr(7)));
			continue;
		}
		if (IsSaveLink(argument))
		{
			result.emplace("vlxsave", argument);
			continue;
		}
		// The colon is tried before the equals sign, so "a:b=c" becomes key "a" with value "b=c".
		auto colon = argument.find(':');
		if (colon != ByteString::npos)
		{
			result.emplace(argument.substr(0, colon), argument.substr(colon + 1));
			continue;
		}
		auto equals = argument.find('=');
		if (equals != ByteString::npos)
		{
			result.emplace(argument.substr(0, equals), argument.substr(equals + 1));
			continue;
		}
		if (argument == "open" || argument == "vlxsave" || argument == "ddir")
		{
			// The next argument is taken as the value whatever its shape, and skipped so that it
			// is not parsed as an option itself.
			if (i + 1 < arguments.size())
			{
				result.emplace(argument, arguments[i + 1]);
				i++;
			}
			else
			{
				std::fprintf(stderr, "no value provided for command line parameter %s\n", argument.c_str());
			}
			continue;
		}
		result.emplace(argument, ByteString());
	}
	return result;
}

std::optional<ByteString> GetArgument(const CommandLineArguments &arguments, const ByteString &key)
{
	auto it = arguments.find(key);
	if (it == arguments.end())
	{
		return std::nullopt;
	}
	return it->second;
}

bool IsTruthy(const ByteString &value)
{
	auto lower = value.ToLower();
	// A bare option is stored with an empty value, so counting the empty text as true makes naming
	// it enough.
	return lower == "true" || lower == "t" || lower == "on" || lower == "yes" || lower == "y" || lower == "1" || lower.empty();
}

bool GetOptionalTruthy(const std::optional<ByteString> &value)
{
	return value && IsTruthy(*value);
}

SaveLink ParseSaveLink(const ByteString &link)
{
	auto colon = link.find(':');
	if (colon == ByteString::npos)
	{
		throw std::runtime_error("Invalid save link");
	}
	if (link.substr(0, colon) != "vlxsave")
	{
		throw std::runtime_error("Not a vlxsave link");
	}
	ByteString rest = link.substr(colon + 1);
	// Without a "#", find gives npos and substr keeps everything. "vlxsave:12@34#x" leaves "12@34"
	// here, then id 12 and date 34.
	rest = rest.substr(0, rest.find('#'));
	if (rest.empty())
	{
		throw std::runtime_error("No Save ID");
	}
	ByteString id = rest;
	ByteString date = "0";
	auto at = rest.find('@');
	if (at != ByteString::npos)
	{
		id = rest.substr(0, at);
		date = rest.substr(at + 1);
	}
	return SaveLink{ id.ToNumber<int>(), date.ToNumber<int>() };
}
