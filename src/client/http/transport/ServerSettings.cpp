/*
 * Works out the base addresses that request URIs are built on, from the build's constants and the
 * user's preferences. FromPreferences starts from Defaults and lets ReadBase replace each base
 * whose preference passes IsValidServerBase. That check splits the text into host, port and path
 * and holds each to its own character rules, refusing what does not fit instead of repairing it.
 * Trailing slashes are cut from both sources, so appending a path does not double them.
 */
#include "client/http/transport/ServerSettings.h"
#include "preferences/PreferencesStore.h"
#include <cctype>
#include <cstdio>
#include <optional>
#include <string_view>

namespace
{
	bool IsAlnum(char c)
	{
		// The cast is needed because passing a negative char to the cctype functions is undefined.
		return std::isalnum(static_cast<unsigned char>(c));
	}

	bool IsHex(char c)
	{
		return std::isxdigit(static_cast<unsigned char>(c));
	}

	bool IsValidHostName(std::string_view host)
	{
		if (host.empty())
		{
			return false;
		}
		size_t labelStart = 0;
		while (true)
		{
			auto dot = host.find('.', labelStart);
			auto label = host.substr(labelStart, dot == host.npos ? host.npos : dot - labelStart);
			// An empty label refuses "a..b" as well as a leading or trailing dot.
			if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
			{
				return false;
			}
			for (auto c : label)
			{
				if (!IsAlnum(c) && c != '-')
				{
					return false;
				}
			}
			if (dot == host.npos)
			{
				return true;
			}
			labelStart = dot + 1;
		}
	}

	bool IsValidIpv6Literal(std::string_view host)
	{
		if (host.size() < 4 || host.front() != '[' || host.back() != ']')
		{
			return false;
		}
		for (auto c : host.substr(1, host.size() - 2))
		{
			if (!IsHex(c) && c != ':' && c != '.')
			{
				return false;
			}
		}
		return true;
	}

	bool IsValidPort(std::string_view port)
	{
		// Five digits at most keep value below 100000, so the sum cannot overflow. Leading zeros
		// pass: "00443" counts as 443.
		if (port.empty() || port.size() > 5)
		{
			return false;
		}
		int value = 0;
		for (auto c : port)
		{
			if (!std::isdigit(static_cast<unsigned char>(c)))
			{
				return false;
			}
			value = value * 10 + (c - '0');
		}
		return value >= 1 && value <= 65535;
	}

	bool IsValidPath(std::string_view path)
	{
		for (size_t i = 0; i < path.size(); i++)
		{
			auto c = path[i];
			if (c == '%')
			{
				// Both digits must lie inside the text: "/a%2" has size 4 and its '%' at 2, so 4
				// >= 4 refuses it, while "/a%2F" passes.
				if (i + 2 >= path.size() || !IsHex(path[i + 1]) || !IsHex(path[i + 2]))
				{
					return false;
				}
				i += 2;
			}
			else if (!IsAlnum(c) && c != '-' && c != '.' && c != '_' && c != '~' && c != '/')
			{
				return false;
			}
		}
		return true;
	}

	ByteString WithoutTrailingSlashes(ByteString base)
	{
		while (base.ends_with('/'))
		{
			base.pop_back();
		}
		return base;
	}

	ByteString ReadBase(const PreferencesStore &prefs, const char *key, ByteString defaultBase)
	{
		auto value = prefs.GetValue(key);
		// A null value falls back silently; the message is for a value that is present but
		// unusable.
		if (value.isNull())
		{
			return defaultBase;
		}
		if (!value.isString() || !IsValidServerBase(value.asString()))
		{
			// The value is not repeated: a rejected address may hold a user and password.
			std::fprintf(stderr, "ignoring the preference %s: it must be https://host[:port][/path]\n", key);
			std::fflush(stderr);
			return defaultBase;
		}
		return WithoutTrailingSlashes(value.asString());
	}
}

bool IsValidServerBase(const ByteString &base)
{
	constexpr std::string_view scheme = "https://";
	if (!base.starts_with(scheme))
	{
		return false;
	}
	std::string_view rest(base);
	rest.remove_prefix(scheme.size());
	auto pathStart = rest.find('/');
	auto authority = rest.substr(0, pathStart);
	auto path = pathStart == rest.npos ? std::string_view() : rest.substr(pathStart);
	std::string_view host = authority;
	std::optional<std::string_view> port;
	auto colon = authority.rfind(':');
	// A ']' after the last colon means that the colon belongs to the IPv6 address. "[::1]"
	// therefore has no port, while "[::1]:8443" splits into "[::1]" and "8443".
	if (colon != authority.npos && authority.find(']', colon) == authority.npos)
	{
		host = authority.substr(0, colon);
		port = authority.substr(colon + 1);
	}
	if (!(IsValidHostName(host) || IsValidIpv6Literal(host)))
	{
		return false;
	}
	if (port && !IsValidPort(*port))
	{
		return false;
	}
	return IsValidPath(path);
}

ServerSettings ServerSettings::Defaults()
{
	// The initialisers follow the member order of ServerSettings; reordering the members would
	// silently swap servers.
	return { WithoutTrailingSlashes(VORLIX_SERVER_MAIN), WithoutTrailingSlashes(VORLIX_SERVER_STATIC), WithoutTrailingSlashes(VORLIX_SERVER_UPDATE),
		WithoutTrailingSlashes(VORLIX_SERVER_SCRIPTS) };
}

ServerSettings ServerSettings::FromPreferences(const PreferencesStore &prefs)
{
	auto defaults = Defaults();
	return { ReadBase(prefs, "Server.Main", defaults.main), ReadBase(prefs, "Server.Static", defaults.staticContent),
		ReadBase(prefs, "Server.Update", defaults.update), ReadBase(prefs, "Server.Scripts", defaults.scripts) };
}
