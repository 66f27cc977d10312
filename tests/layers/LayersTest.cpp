// Reads the layers as the build made them (layers.txt, written when the build is
// configured: each library bottom to top with the targets it links and the files it owns)
// and every source file of the libraries, and checks that each library links only the
// libraries below it, that the links form no cycle, and that no file includes a header of
// a library its own library does not link.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	namespace fs = std::filesystem;

	struct Library
	{
		std::string name;
		std::vector<std::string> links; // the libraries of the program it links, in order
		std::vector<std::string> outside; // the outside libraries it links itself
		std::vector<fs::path> files;
	};

	std::vector<std::string> SplitList(const std::string &text)
	{
		std::vector<std::string> items;
		std::stringstream stream(text);
		std::string item;
		while (std::getline(stream, item, ';'))
		{
			if (!item.empty())
			{
				items.push_back(item);
			}
		}
		return items;
	}

	// The name in a line `#include "name"`, spaces allowed around the '#'.
	std::optional<std::string> QuotedInclude(const std::string &line)
	{
		auto hash = line.find_first_not_of(" \t");
		if (hash == std::string::npos || line[hash] != '#')
		{
			return std::nullopt;
		}
		auto word = line.find_first_not_of(" \t", hash + 1);
		if (word == std::string::npos || line.compare(word, 7, "include") != 0)
		{
			return std::nullopt;
		}
		auto open = line.find_first_not_of(" \t", word + 7);
		if (open == std::string::npos || line[open] != '"')
		{
			return std::nullopt;
		}
		auto close = line.find('"', open + 1);
		if (close == std::string::npos)
		{
			return std::nullopt;
		}
		return line.substr(open + 1, close - open - 1);
	}

	class LayersTest : public testing::Test
	{
	protected:
		static inline std::vector<Library> libraries;
		static inline std::map<std::string, std::size_t> layerOf;
		static inline std::map<fs::path, std::size_t> ownerOf;
		static inline std::vector<std::string> readErrors;

		static void SetUpTestSuite()
		{
			std::ifstream in(fs::path(VORLIX_BINARY_DIR) / "layers.txt");
			ASSERT_TRUE(in) << "layers.txt is missing from the build directory: configure the build again";
			std::map<std::string, std::vector<std::string>> rawLinks;
			std::string line;
			while (std::getline(in, line))
			{
				auto tab1 = line.find('\t');
				auto tab2 = line.find('\t', tab1 + 1);
				ASSERT_NE(tab2, std::string::npos) << "malformed line in layers.txt: " << line;
				std::string name = line.substr(0, tab1);
				std::string kind = line.substr(tab1 + 1, tab2 - tab1 - 1);
				std::string list = line.substr(tab2 + 1);
				if (!layerOf.count(name))
				{
					layerOf[name] = libraries.size();
					libraries.push_back({ name, {}, {}, {} });
				}
				auto &library = libraries[layerOf[name]];
				if (kind == "links")
				{
					rawLinks[name] = SplitList(list);
				}
				else
				{
					for (auto &file : SplitList(list))
					{
						library.files.push_back(fs::weakly_canonical(file));
					}
				}
			}
			// Outside libraries (SDL2, libcurl, ...) are not layers of the program.
			for (auto &library : libraries)
			{
				for (auto &link : rawLinks[library.name])
				{
					auto &into = layerOf.count(link) ? library.links : library.outside;
					if (std::find(into.begin(), into.end(), link) == into.end())
					{
						into.push_back(link);
					}
				}
			}
			for (std::size_t i = 0; i < libraries.size(); i++)
			{
				for (auto &file : libraries[i].files)
				{
					auto [it, inserted] = ownerOf.emplace(file, i);
					if (!inserted && it->second != i)
					{
						readErrors.push_back(file.string() + " is a file of both " + libraries[it->second].name + " and " + libraries[i].name);
					}
				}
			}
		}

		static std::set<std::size_t> Reachable(std::size_t from)
		{
			std::set<std::size_t> seen;
			std::vector<std::size_t> pending = { from };
			while (!pending.empty())
			{
				auto current = pending.back();
				pending.pop_back();
				for (auto &link : libraries[current].links)
				{
					if (seen.insert(layerOf[link]).second)
					{
						pending.push_back(layerOf[link]);
					}
				}
			}
			return seen;
		}

		// The file a quoted include names: beside the including file first, then under src/
		// and the generated headers, as the compiler looks for it.
		static std::optional<fs::path> Resolve(const fs::path &includer, const std::string &name)
		{
			for (auto &base : { includer.parent_path(), fs::path(VORLIX_SOURCE_DIR) / "src", fs::path(VORLIX_BINARY_DIR) / "generated" })
			{
				auto candidate = base / name;
				if (fs::exists(candidate))
				{
					return fs::weakly_canonical(candidate);
				}
			}
			return std::nullopt;
		}
	};

	TEST_F(LayersTest, TheBuildDescribesTheLibrariesOnce)
	{
		EXPECT_GE(libraries.size(), 2u);
		for (auto &error : readErrors)
		{
			ADD_FAILURE() << error;
		}
	}

	TEST_F(LayersTest, EachLibraryLinksOnlyLibrariesBelowIt)
	{
		for (std::size_t i = 0; i < libraries.size(); i++)
		{
			for (auto &link : libraries[i].links)
			{
				EXPECT_LT(layerOf[link], i) << libraries[i].name << " links " << link << ", which is not below it";
			}
		}
	}

	TEST_F(LayersTest, TheLinksFormNoCycle)
	{
		// Depth-first search; a link back to a library on the current path closes a cycle.
		enum class Mark { unseen, onPath, done };
		std::vector<Mark> marks(libraries.size(), Mark::unseen);
		std::vector<std::size_t> path;
		std::set<std::string> cycles;
		auto visit = [&](auto &self, std::size_t library) -> void {
			marks[library] = Mark::onPath;
			path.push_back(library);
			for (auto &link : libraries[library].links)
			{
				auto next = layerOf[link];
				if (marks[next] == Mark::onPath)
				{
					std::string cycle;
					for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
					{
						cycle += libraries[*it].name + " -> ";
					}
					cycles.insert(cycle + libraries[next].name);
				}
				else if (marks[next] == Mark::unseen)
				{
					self(self, next);
				}
			}
			path.pop_back();
			marks[library] = Mark::done;
		};
		for (std::size_t i = 0; i < libraries.size(); i++)
		{
			if (marks[i] == Mark::unseen)
			{
				visit(visit, i);
			}
		}
		for (auto &cycle : cycles)
		{
			ADD_FAILURE() << "the libraries link in a cycle: " << cycle;
		}
	}

	TEST_F(LayersTest, TheEngineAndTheOnlineClientBuildWithoutAWindowSystem)
	{
		// The simulation (with the renderer and the save format) and the online client run
		// headless, in tests and tools: nothing they link may bring SDL or X11 along.
		for (const char *name : { "vorlix_simulation", "vorlix_client" })
		{
			ASSERT_TRUE(layerOf.count(name)) << name << " is not a library of the build";
			auto below = Reachable(layerOf[name]);
			below.insert(layerOf[name]);
			for (auto library : below)
			{
				for (auto &outside : libraries[library].outside)
				{
					EXPECT_TRUE(outside.find("SDL2") == std::string::npos && outside.find("X11") == std::string::npos)
						<< name << " links " << outside << " through " << libraries[library].name;
				}
			}
		}
	}

	TEST_F(LayersTest, EverySourceFileBelongsToALibrary)
	{
		auto src = fs::path(VORLIX_SOURCE_DIR) / "src";
		for (auto &entry : fs::recursive_directory_iterator(src))
		{
			auto extension = entry.path().extension();
			if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
			{
				continue;
			}
			auto file = fs::weakly_canonical(entry.path());
			// The executable's own entry point.
			if (file == fs::weakly_canonical(src / "platform" / "Main.cpp"))
			{
				continue;
			}
			EXPECT_TRUE(ownerOf.count(file)) << file.string() << " belongs to no library";
		}
	}

	TEST_F(LayersTest, NoFileIncludesAHeaderOfALibraryItDoesNotLink)
	{
		for (std::size_t i = 0; i < libraries.size(); i++)
		{
			auto reachable = Reachable(i);
			for (auto &file : libraries[i].files)
			{
				std::ifstream in(file);
				if (!in)
				{
					// A generated file the build has not written yet.
					continue;
				}
				std::string line;
				int number = 0;
				while (std::getline(in, line))
				{
					number++;
					auto name = QuotedInclude(line);
					if (!name)
					{
						continue;
					}
					auto target = Resolve(file, *name);
					if (!target)
					{
						continue;
					}
					auto owner = ownerOf.find(*target);
					if (owner == ownerOf.end())
					{
						ADD_FAILURE() << file.string() << ":" << number << " includes " << *name << ", which belongs to no library";
						continue;
					}
					if (owner->second != i && !reachable.count(owner->second))
					{
						ADD_FAILURE() << file.string() << ":" << number << " (" << libraries[i].name << ") includes " << *name
							<< " of " << libraries[owner->second].name << ", which " << libraries[i].name << " does not link";
					}
				}
			}
		}
	}
}
