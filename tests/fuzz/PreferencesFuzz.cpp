// Arbitrary bytes as a preferences file: reading, typed reads and a write must neither crash
// nor lose a value that was just set.
#include "preferences/PreferencesStore.h"
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace
{
	const ByteString &Directory()
	{
		static const ByteString directory = []() {
			char pattern[] = "/tmp/vorlix-fuzz-XXXXXX";
			return ByteString(mkdtemp(pattern));
		}();
		return directory;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	ByteString path = Directory() + "/fuzz.pref";
	{
		std::ofstream out(path, std::ios::binary | std::ios::trunc);
		out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
	}
	unlink((path + ".bad").c_str());
	{
		PreferencesStore store(path);
		store.GetInt("Renderer.RenderMode", 0);
		store.GetFloat("Simulation.AmbientAirTemp", 0.0f);
		store.GetBool("Fullscreen", false);
		store.GetString("User.Username", String());
		store.GetByteStringList("Favorites", {});
		store.GetStringList("Names", {});
		store.GetUIntList("Numbers", {});
		store.GetValue("a..b");
		store.SetInt("Renderer.RenderMode", 7);
	}
	if (PreferencesStore(path).GetInt("Renderer.RenderMode", 0) != 7)
	{
		std::abort();
	}
	return 0;
}
