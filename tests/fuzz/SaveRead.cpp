// The whole save reader on untrusted bytes, then the writer on whatever it accepted: any
// outcome but a ParseException or a record that writes back must not happen.
#include "client/save/GameSave.h"
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
	std::vector<char> bytes(data, data + size);
	try
	{
		GameSave save(bytes);
		save.Serialise();
	}
	catch (const ParseException &)
	{
	}
	return 0;
}
