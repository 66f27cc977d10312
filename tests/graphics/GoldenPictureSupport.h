// Comparison of a drawn picture with a stored golden PNG. With VORLIX_REGENERATE_GOLDENS=1
// the picture is written to the file instead of compared, for a change that is intended.
#pragma once
#include "graphics/ImageFiles.h"
#include "graphics/VideoBuffer.h"
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

inline bool RegeneratingGoldens()
{
	const char *flag = std::getenv("VORLIX_REGENERATE_GOLDENS");
	return flag && std::string(flag) == "1";
}

// The part rect of a picture of rows of stride pixels, made opaque.
inline VideoBuffer OpaqueCutOut(const Pixel *data, int stride, Rect rect)
{
	VideoBuffer picture(rect.w, rect.h);
	for (int y = 0; y < rect.h; y++)
	{
		for (int x = 0; x < rect.w; x++)
		{
			picture.Data()[y * rect.w + x] = data[(rect.y + y) * stride + rect.x + x] | 0xFF000000;
		}
	}
	return picture;
}

// Expects the colour (alpha aside) of every pixel of picture to match the PNG at path, or
// stores picture there when regenerating; name labels the failures.
inline void CheckGoldenPicture(const VideoBuffer &picture, const std::string &path, const std::string &name)
{
	if (RegeneratingGoldens())
	{
		auto encoded = EncodePNG(picture);
		ASSERT_TRUE(encoded);
		std::ofstream out(path, std::ios::binary);
		out.write(encoded->data(), std::streamsize(encoded->size()));
		ASSERT_TRUE(out.good()) << path;
		return;
	}
	std::ifstream in(path, std::ios::binary);
	ASSERT_TRUE(in.good()) << "missing " << path;
	std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	auto golden = DecodePNG(bytes);
	ASSERT_TRUE(golden) << path;
	ASSERT_EQ(golden->Size(), picture.Size()) << name;
	int width = picture.Size().x;
	int differing = 0;
	int first = -1;
	for (int k = 0; k < width * picture.Size().y; k++)
	{
		if ((golden->Data()[k] & 0xFFFFFF) != (picture.Data()[k] & 0xFFFFFF) && !differing++)
		{
			first = k;
		}
	}
	EXPECT_EQ(differing, 0) << name << ": first difference at " << (first < 0 ? -1 : first % width) << "," << (first < 0 ? -1 : first / width);
}
