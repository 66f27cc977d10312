// Entry point of the program. The standard streams carry bytes unchanged here, so only the
// text encoding of the terminal is checked before start-up.
#include "platform/MemoryAllocator.h"
#include "platform/StartUp.h"
#include <clocale>
#include <cstdio>
#include <cstring>
#include <langinfo.h>

namespace
{
	bool LocaleIsUtf8()
	{
		locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t(0));
		if (!locale)
		{
			return false;
		}
		bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
		freelocale(locale);
		return utf8;
	}
}

int main(int argc, char *argv[])
{
	// Before the first thread: the settings shape the arenas that threads are given.
	MemoryAllocator::KeepLargeBlocksApart();
	if (!LocaleIsUtf8())
	{
		std::fputs("failed to set codepage to utf-8, expect breakage\n", stderr);
	}
	return RunProgram(argc, argv);
}
