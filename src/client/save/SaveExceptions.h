// The exceptions of save reading and writing; what() gives the UTF-8 message.
#pragma once
#include "common/String.h"
#include <exception>

struct ParseException : public std::exception
{
	enum ParseResult
	{
		OK = 0,
		// Damaged or unreadable data, also out of memory while reading.
		CorruptData = 1,
		// A format or version this program does not understand.
		NewerVersion = 2,
		// Block size or cell size out of range.
		BadSize = 3,
	};

	ByteString message;
	int code;

	ParseException(int code, const String &text);
	const char *what() const noexcept override
	{
		return message.c_str();
	}
};

struct BuildException : public std::exception
{
	ByteString message;

	explicit BuildException(const String &text);
	const char *what() const noexcept override
	{
		return message.c_str();
	}
};
