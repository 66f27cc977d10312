// The crafted inputs of the tests are also the seeds of the fuzz targets, kept in
// tests/fuzz/seeds/<target>/. With VORLIX_REGENERATE_SEEDS=1 a test writes its inputs
// there; otherwise the committed seeds must be exactly what the test builds.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

inline void ExpectFuzzSeed(const std::string &target, const std::string &name, const std::vector<char> &bytes)
{
	std::string path = std::string(VORLIX_SOURCE_DIR) + "/tests/fuzz/seeds/" + target + "/" + name;
	const char *regenerate = std::getenv("VORLIX_REGENERATE_SEEDS");
	if (regenerate && std::string(regenerate) == "1")
	{
		std::filesystem::create_directories(std::filesystem::path(path).parent_path());
		std::ofstream out(path, std::ios::binary | std::ios::trunc);
		out.write(bytes.data(), std::streamsize(bytes.size()));
		EXPECT_TRUE(out.good()) << "cannot write " << path;
		return;
	}
	std::ifstream in(path, std::ios::binary);
	std::vector<char> committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	EXPECT_TRUE(in.good() || in.eof()) << path << " is missing; VORLIX_REGENERATE_SEEDS=1 writes it";
	EXPECT_TRUE(committed == bytes) << path << " differs from the test's input; VORLIX_REGENERATE_SEEDS=1 rewrites it";
}
