/*
 * Pins the bytes EncodePPM writes and the pixels DecodePNG returns. The decoder is fed with
 * EncodePNG output, with pictures MakePNG writes through libpng in the colour type asked for, and
 * with files put together byte by byte. MakePNG gathers its output through the AppendBytes
 * callback, while PNGStart, AppendChunk and AppendWord build files whose chunk lengths can
 * disagree with their data. Expected failures are decoded between CaptureStderr and
 * GetCapturedStderr, and that pair must be closed before the next capture starts.
 */
#include "graphics/ImageFiles.h"
#include "graphics/VideoBuffer.h"
#include "common/ChildProcess.h"
#include "fuzz/SeedFolder.h"
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <zlib.h>

namespace
{
	// Called by libpng for each piece of output; the io pointer is the vector that MakePNG passed
	// to png_set_write_fn.
	void AppendBytes(png_structp png, png_bytep data, png_size_t length)
	{
		auto *output = static_cast<std::vector<char> *>(png_get_io_ptr(png));
		output->insert(output->end(), data, data + length);
	}

	// Writes a PNG of the given colour type from raw rows (channels as the type wants them),
	// optionally with a tRNS chunk for one grey value.
	std::vector<char> MakePNG(int width, int height, int colourType, int bitDepth, const std::vector<unsigned char> &raw, int transparentGrey = -1)
	{
		std::vector<char> output;
		png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
		png_infop info = png_create_info_struct(png);
		// libpng reports write errors by jumping back here, so this must come before the calls
		// that can fail. The caller then gets an empty vector along with the recorded failure.
		if (setjmp(png_jmpbuf(png)))
		{
			png_destroy_write_struct(&png, &info);
			ADD_FAILURE() << "could not make a test PNG";
			return {};
		}
		png_set_write_fn(png, &output, AppendBytes, nullptr);
		png_set_IHDR(png, info, width, height, bitDepth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
		// Grey 0 can be a transparent value too, so "none" is -1. The chunk has to be set before
		// png_write_info, which writes the chunks that precede the image data.
		if (transparentGrey >= 0)
		{
			png_color_16 grey{};
			grey.gray = png_uint_16(transparentGrey);
			png_set_tRNS(png, info, nullptr, 0, &grey);
		}
		png_write_info(png, info);
		// Rows are taken as equal shares of raw, which must hold height whole rows: one 16-bit RGB
		// pixel gives 6 bytes, four 2-bit grey pixels give 1.
		size_t rowBytes = raw.size() / height;
		for (int y = 0; y < height; y++)
		{
			png_write_row(png, raw.data() + y * rowBytes);
		}
		png_write_end(png, nullptr);
		png_destroy_write_struct(&png, &info);
		return output;
	}

	void AppendWord(std::vector<char> &bytes, std::uint32_t word)
	{
		// PNG stores integers with the high byte first: 13 becomes 00 00 00 0D.
		for (int shift = 24; shift >= 0; shift -= 8)
		{
			bytes.push_back(char(word >> shift));
		}
	}

	// One chunk whose length word says statedLength, followed by the data actually given
	// and, when the data is all there, its checksum.
	void AppendChunk(std::vector<char> &bytes, const char *type, const std::string &data, std::uint32_t statedLength)
	{
		AppendWord(bytes, statedLength);
		// The checksum covers the type and the data but not the length word, hence the joined
		// string. The type needs four characters.
		std::string typed = std::string(type, 4) + data;
		bytes.insert(bytes.end(), typed.begin(), typed.end());
		if (statedLength == data.size())
		{
			AppendWord(bytes, std::uint32_t(crc32(0, reinterpret_cast<const Bytef *>(typed.data()), uInt(typed.size()))));
		}
	}

	// The signature and the header of a 1 by 1 RGB image.
	std::vector<char> PNGStart()
	{
		std::vector<char> bytes = { '\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n' };
		std::string header;
		// Width 1 and height 1 as four-byte integers, then depth 8, colour type 2 (RGB) and zeros
		// for compression, filter and interlacing. These are 13 bytes, matching the stated length,
		// so AppendChunk adds the checksum.
		for (char ch : { 0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0 })
		{
			header.push_back(ch);
		}
		AppendChunk(bytes, "IHDR", header, 13);
		return bytes;
	}

	VideoBuffer Pattern(int width, int height)
	{
		VideoBuffer image(width, height);
		for (int i = 0; i < width * height; i++)
		{
			// The product wraps modulo 2^32, which scatters the colours: pixel 0 is 0 and pixel 1
			// is 0x3779B1. The mask leaves the top byte clear.
			image.Data()[i] = Pixel(i * 2654435761u) & 0x00FFFFFF;
		}
		return image;
	}
}

TEST(ImageFilesTest, PPMHeaderAndByteOrder)
{
	VideoBuffer image(2, 1);
	// One top byte is set and the other clear; neither may show up among the three bytes written
	// per pixel.
	image.Data()[0] = 0xFF112233;
	image.Data()[1] = 0x00445566;
	auto ppm = EncodePPM(image);
	std::string expected = "P6\n2 1\n255\n\x11\x22\x33\x44\x55\x66";
	EXPECT_EQ(std::string(ppm.begin(), ppm.end()), expected);

	auto empty = EncodePPM(VideoBuffer(0, 0));
	EXPECT_EQ(std::string(empty.begin(), empty.end()), "P6\n0 0\n255\n");
}

TEST(ImageFilesTest, PNGRoundTripKeepsColoursWithOpaqueTopByte)
{
	VideoBuffer image = Pattern(7, 5);
	// Pixel 3 alone has a top byte that is neither 0 nor 0xFF, and it must still decode as 0xFF
	// like the rest.
	image.Data()[3] |= 0x12000000;
	auto png = EncodePNG(image);
	ASSERT_TRUE(png);
	auto decoded = DecodePNG(*png);
	ASSERT_TRUE(decoded);
	ASSERT_EQ(decoded->Size(), Vec2<int>(7, 5));
	for (int i = 0; i < 35; i++)
	{
		EXPECT_EQ(decoded->Data()[i], 0xFF000000 | (image.Data()[i] & 0xFFFFFF)) << i;
	}
}

TEST(ImageFilesTest, PNGSizeLimit)
{
	auto largest = EncodePNG(VideoBuffer(612, 384));
	ASSERT_TRUE(largest);
	EXPECT_TRUE(DecodePNG(*largest));
	// One side is over by one in each case. The limit holds per side and not for the area, as 613
	// by 10 has far fewer pixels than 612 by 384.
	for (Vec2<int> size : { Vec2<int>(613, 10), Vec2<int>(10, 385) })
	{
		auto tooLarge = EncodePNG(VideoBuffer(size));
		ASSERT_TRUE(tooLarge);
		testing::internal::CaptureStderr();
		EXPECT_FALSE(DecodePNG(*tooLarge)) << size.x << " by " << size.y;
		EXPECT_NE(testing::internal::GetCapturedStderr().find("PNG error: "), std::string::npos);
	}
}

TEST(ImageFilesTest, TruncatedPNGReportsReadingBeyondTheBuffer)
{
	auto png = EncodePNG(Pattern(40, 30));
	ASSERT_TRUE(png);
	// The first half keeps the signature and the header, so decoding fails because data runs out
	// and not because the start is wrong.
	std::vector<char> cut(png->begin(), png->begin() + png->size() / 2);
	testing::internal::CaptureStderr();
	EXPECT_FALSE(DecodePNG(cut));
	EXPECT_NE(testing::internal::GetCapturedStderr().find("PNG error: Tried to read beyond the buffer\n"), std::string::npos);
}

TEST(ImageFilesTest, GarbageIsRefused)
{
	// No bytes at all, fewer bytes than a signature, and a run of which just the first byte agrees
	// with the signature.
	const std::vector<char> inputs[] = { {}, { 'G', 'I', 'F', '8' }, std::vector<char>(100, '\x89') };
	for (const auto &input : inputs)
	{
		testing::internal::CaptureStderr();
		EXPECT_FALSE(DecodePNG(input));
		testing::internal::GetCapturedStderr();
	}
}

TEST(ImageFilesTest, ColourTypesDecodeToOnePixelLayout)
{
	auto grey = DecodePNG(MakePNG(2, 1, PNG_COLOR_TYPE_GRAY, 8, { 0x10, 0xF0 }));
	ASSERT_TRUE(grey);
	EXPECT_EQ(grey->Data()[0], 0xFF101010u);
	EXPECT_EQ(grey->Data()[1], 0xFFF0F0F0u);

	// Samples are packed from the high bits down, so this byte holds 0, 1, 2 and 3. Scaling to 8
	// bits takes 0 to 0x00 and 3 to 0xFF.
	auto twoBit = DecodePNG(MakePNG(4, 1, PNG_COLOR_TYPE_GRAY, 2, { 0b00011011 }));
	ASSERT_TRUE(twoBit);
	EXPECT_EQ(twoBit->Data()[0], 0xFF000000u);
	EXPECT_EQ(twoBit->Data()[3], 0xFFFFFFFFu);

	// Each 16-bit sample is high byte first: FFFF, 8000 and 0000 come out as FF, 80 and 00.
	auto deep = DecodePNG(MakePNG(1, 1, PNG_COLOR_TYPE_RGB, 16, { 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00 }));
	ASSERT_TRUE(deep);
	EXPECT_EQ(deep->Data()[0], 0xFFFF8000u);

	auto keyed = DecodePNG(MakePNG(2, 1, PNG_COLOR_TYPE_GRAY, 8, { 0x10, 0x20 }, 0x20));
	ASSERT_TRUE(keyed);
	EXPECT_EQ(keyed->Data()[0], 0xFF101010u);
	EXPECT_EQ(keyed->Data()[1] >> 24, 0u) << "transparency chunk becomes alpha";
}

TEST(ImageFilesTest, AlphaIsKeptOrCompositedOnTheBackground)
{
	auto rgba = MakePNG(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, { 0xFF, 0x00, 0x00, 0x80, 0x00, 0xFF, 0x00, 0xFF });
	auto kept = DecodePNG(rgba);
	ASSERT_TRUE(kept);
	// Without a background the colour is not multiplied by its alpha: red stays 0xFF at alpha
	// 0x80.
	EXPECT_EQ(kept->Data()[0], 0x80FF0000u);
	EXPECT_EQ(kept->Data()[1], 0xFF00FF00u);

	auto composited = DecodePNG(rgba, 0x0000FF);
	ASSERT_TRUE(composited);
	Pixel first = composited->Data()[0];
	EXPECT_EQ(first >> 24, 0u);
	// Red is 255 x 128 / 255 = 128 and the blue of the background gives 255 x 127 / 255 = 127; the
	// tolerance of 1 allows for rounding.
	EXPECT_NEAR(int((first >> 16) & 0xFF), 128, 1);
	EXPECT_EQ(int((first >> 8) & 0xFF), 0);
	EXPECT_NEAR(int(first & 0xFF), 127, 1);
	EXPECT_EQ(composited->Data()[1], 0x0000FF00u);

	// With a background even a picture without alpha gets a zero top byte, where decoding without
	// one gives 0xFF.
	auto opaque = DecodePNG(MakePNG(1, 1, PNG_COLOR_TYPE_RGB, 8, { 1, 2, 3 }), 0xFFFFFF);
	ASSERT_TRUE(opaque);
	EXPECT_EQ(opaque->Data()[0], 0x00010203u);
}

// Chunks that claim far more than the file holds, or come in great numbers, are refused
// or dropped without the decoder paying for the claim. Each decode runs in a child whose
// peak memory is watched.
TEST(ImageFilesTest, LyingChunksCostNoMoreThanTheirBytes)
{
	std::vector<char> textClaim = PNGStart();
	AppendChunk(textClaim, "tEXt", "Comment\0" + std::string(20, 'x'), 0x7FFFFFF0U);
	std::vector<char> compressedClaim = PNGStart();
	// The explicit length of 9 keeps both zero bytes, the end of the keyword and the compression
	// method, which a plain C string would lose.
	AppendChunk(compressedClaim, "zTXt", std::string("Comment\0\0", 9) + std::string(20, 'x'), 0x7FFFFFF0U);
	std::vector<char> paletteListClaim = PNGStart();
	AppendChunk(paletteListClaim, "sPLT", std::string("name\0\x08", 6) + std::string(20, 'x'), 0x7FFFFFF0U);
	std::vector<char> profileClaim = PNGStart();
	AppendChunk(profileClaim, "iCCP", std::string("name\0\0", 6) + std::string(20, 'x'), 0x7FFFFFF0U);
	std::vector<char> unknownClaim = PNGStart();
	// The lower-case first letter marks the chunk as ancillary, so a decoder may skip a type it
	// does not know.
	AppendChunk(unknownClaim, "vrLx", std::string(20, 'x'), 0x7FFFFFF0U);
	// Many small text chunks before the image data: each would be kept.
	std::vector<char> manyTexts = PNGStart();
	for (int i = 0; i < 1200; i++)
	{
		AppendChunk(manyTexts, "tEXt", "Comment\0" + std::to_string(i), std::uint32_t(8 + std::to_string(i).size()));
	}
	struct Case
	{
		const char *name;
		// A reference, so the vectors above must outlive the table.
		const std::vector<char> &png;
	} cases[] = {
		{ "text_claim.png", textClaim },
		{ "compressed_text_claim.png", compressedClaim },
		{ "palette_list_claim.png", paletteListClaim },
		{ "profile_claim.png", profileClaim },
		{ "unknown_chunk_claim.png", unknownClaim },
		{ "many_texts.png", manyTexts },
	};
	for (auto &item : cases)
	{
		SCOPED_TRACE(item.name);
		ExpectFuzzSeed("DecodePNG", item.name, item.png);
		// The capture is opened and closed inside the child, and the returned word comes back as
		// cost.outcome.
		auto cost = CostInChild([&item] {
			testing::internal::CaptureStderr();
			bool decoded = bool(DecodePNG(item.png));
			testing::internal::GetCapturedStderr();
			return std::string(decoded ? "decoded" : "refused");
		});
		ASSERT_TRUE(cost.finished);
		EXPECT_EQ(cost.outcome, "refused");
		// The bound is 16384 KiB before the factor. Filling memory for a claim of 0x7FFFFFF0 bytes
		// would take about 2097152 KiB.
		EXPECT_LT(cost.peakGrowthKiB, 16 * 1024 * residentAllowanceFactor);
	}
}
