// A fresh directory for one test, removed with everything in it afterwards, and small
// helpers to put bytes into files and take them out again without the code under test.
#pragma once
#include "common/String.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

class TestDirectory
{
public:
	TestDirectory()
	{
		char pattern[] = "/tmp/vorlix-test-XXXXXX";
		path = mkdtemp(pattern);
	}

	~TestDirectory()
	{
		std::error_code error;
		std::filesystem::remove_all(static_cast<const std::string &>(path), error);
	}

	TestDirectory(const TestDirectory &) = delete;
	TestDirectory &operator=(const TestDirectory &) = delete;

	const ByteString &Path() const
	{
		return path;
	}

	ByteString operator/(const ByteString &name) const
	{
		return path + "/" + name;
	}

	// The entry names other than "." and "..", sorted.
	std::vector<ByteString> Names() const
	{
		std::vector<ByteString> names;
		for (auto &entry : std::filesystem::directory_iterator(static_cast<const std::string &>(path)))
		{
			names.push_back(entry.path().filename().string());
		}
		std::sort(names.begin(), names.end());
		return names;
	}

private:
	ByteString path;
};

inline void PutFile(const ByteString &path, const std::string &bytes)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string TakeFile(const ByteString &path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream bytes;
	bytes << in.rdbuf();
	return bytes.str();
}

inline bool Exists(const ByteString &path)
{
	std::error_code error;
	return std::filesystem::symlink_status(static_cast<const std::string &>(path), error).type() != std::filesystem::file_type::not_found;
}
