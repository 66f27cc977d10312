// The stack trace of the fault report, from glibc's backtrace with demangled names.
#include "platform/system/Platform.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <execinfo.h>
#include <mutex>

namespace Platform
{
	// "./app(_Z3foov+0x1a) [0x401136]" splits into the symbol "_Z3foov" and the offset "+0x1a",
	// and comes out as "./app(foo()+0x1a) [0x401136]". A line without this shape is returned as it
	// is.
	String FormatStackFrame(const char *symbolLine)
	{
		ByteString line = symbolLine;
		// No module: glibc writes "[0xADDRESS]".
		if (line.size() > 2 && line.front() == '[' && line.back() == ']')
		{
			return StringFromUtf8(line.substr(1, line.size() - 2));
		}
		// "module(symbol+0xOFFSET) [0xADDRESS]"; the module path may hold parentheses itself.
		size_t addressStart = line.rfind(" [");
		// Searching backwards from the address finds the last pair of parentheses, so those in the
		// module path are passed over.
		size_t close = addressStart == ByteString::npos ? ByteString::npos : line.rfind(')', addressStart);
		size_t open = close == ByteString::npos ? ByteString::npos : line.rfind('(', close);
		if (open == ByteString::npos)
		{
			return StringFromUtf8(line);
		}
		ByteString inside = line.substr(open + 1, close - open - 1);
		size_t sign = inside.find_last_of("+-");
		ByteString symbol = inside.substr(0, sign == ByteString::npos ? inside.size() : sign);
		ByteString offset = sign == ByteString::npos ? ByteString() : ByteString(inside.substr(sign));
		// A frame without a symbol, "module(+0x1a)", keeps just its offset.
		if (!symbol.empty())
		{
			int status = 0;
			// The result is allocated with malloc, hence std::free below, which also accepts null.
			// When demangling fails the raw symbol stays.
			char *demangled = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
			if (status == 0 && demangled)
			{
				symbol = demangled;
			}
			std::free(demangled);
		}
		return StringFromUtf8(line.substr(0, open + 1) + symbol + offset + line.substr(close));
	}

	std::optional<std::vector<String>> StackTrace()
	{
		// Traces from two failing threads come out one after the other.
		static std::mutex traceMutex;
		std::lock_guard lock(traceMutex);
		void *frames[100];
		// Deeper stacks are cut to the 100 innermost frames.
		int count = backtrace(frames, 100);
		// Gives one malloc block for all lines, so a single free is enough, or null when memory
		// runs out; then the bare addresses are listed.
		char **symbols = backtrace_symbols(frames, count);
		std::vector<String> lines;
		for (int i = 0; i < count; i++)
		{
			if (symbols)
			{
				lines.push_back(FormatStackFrame(symbols[i]));
			}
			else
			{
				char address[32];
				std::snprintf(address, sizeof(address), "%p", frames[i]);
				lines.push_back(StringFromUtf8(address));
			}
		}
		std::free(symbols);
		return lines;
	}
}
