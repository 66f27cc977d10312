// Arbitrary bytes as a preferences file: reading, typed reads and a write must neither crash
// nor lose a value that was just set.
#include "preferences/PreferencesStore.h"
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
	// One input's scratch folder, removed with what is in it once the input is done, so that
	// a run that ends (or is stopped) between inputs leaves nothing behind.
	class ScratchFolder
	{
	public:
		ScratchFolder()
		{
			char pattern[] = "/tmp/vorlix-fuzz-XXXXXX";
			if (!mkdtemp(pattern))
			{
				std::abort();
			}
			path = pattern;
		}

		~ScratchFolder()
		{
			std::error_code error;
			std::filesystem::remove_all(static_cast<const std::string &>(path), error);
		}

		ScratchFolder(const ScratchFolder &) = delete;
		ScratchFolder &operator=(const ScratchFolder &) = delete;

		ByteString path;
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	ScratchFolder folder;
	ByteString path = folder.path + "/fuzz.pref";
	{
		std::ofstream out(path, std::ios::binary | std::ios::trunc);
		out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
	}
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
