// The two text types: String (32-bit code units, shown to the user) and ByteString
// (8-bit units: UTF-8 text at every boundary, identifiers, keys, raw bytes).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

class ByteString : public std::string
{
public:
	using std::string::basic_string;
	ByteString() = default;
	ByteString(const std::string &other) : std::string(other) {}
	ByteString(std::string &&other) : std::string(std::move(other)) {}
};

class String : public std::u32string
{
public:
	using std::u32string::basic_string;
	String() = default;
	String(const std::u32string &other) : std::u32string(other) {}
	String(std::u32string &&other) : std::u32string(std::move(other)) {}

	// Widens an ASCII literal: every byte becomes one unit, zero-extended.
	template<size_t N>
	String(const char (&literal)[N])
	{
		reserve(N - 1);
		for (size_t i = 0; i + 1 < N; i++)
		{
			push_back(char32_t(static_cast<unsigned char>(literal[i])));
		}
	}
};
