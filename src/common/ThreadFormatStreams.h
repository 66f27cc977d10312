// The per-thread number streams in the classic locale, and the character sets that
// bound what a number parser is ever shown. Used by the builders and String parsing.
#pragma once
#include "common/String.h"
#include <ios>
#include <sstream>

class StringBuilder;
class ByteStringBuilder;

// "-.+0123456789ABCDEFXabcdefx", built before main and only read afterwards.
extern const String numberCharacters;
extern const ByteString numberCharactersNarrow;

class ThreadFormatStreams
{
public:
	std::ostringstream narrowFormat;
	std::istringstream narrowParse;
	std::wostringstream wideFormat;
	std::wistringstream wideParse;

	ThreadFormatStreams();

	// This thread's streams, made on the first call on the thread.
	static ThreadFormatStreams &Get();

	void BeginWideFormat(const StringBuilder &builder);
	void EndWideFormat(StringBuilder &builder);
	void BeginNarrowFormat(const ByteStringBuilder &builder);
	void EndNarrowFormat(ByteStringBuilder &builder);

	// Loads the leading units of `text` that may belong to a number (see numberCharacters);
	// the decimal base is added to `flags` unless `mask` holds the decimal flag.
	void BeginWideParse(const String &text, std::ios_base::fmtflags flags, std::ios_base::fmtflags mask);
	void EndWideParse();
	void BeginNarrowParse(const ByteString &text);
	void EndNarrowParse();
};
