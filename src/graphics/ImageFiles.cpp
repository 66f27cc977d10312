#include "graphics/ImageFiles.h"
#include "graphics/VideoBuffer.h"
#include <png.h>
#include <cstdio>
#include <cstring>
#include <string>

std::vector<char> EncodePPM(const VideoBuffer &image)
{
	Vec2<int> size = image.Size();
	std::string header = "P6\n" + std::to_string(size.x) + " " + std::to_string(size.y) + "\n255\n";
	std::vector<char> output(header.begin(), header.end());
	size_t count = size_t(size.x) * size_t(size.y);
	output.reserve(output.size() + count * 3);
	const Pixel *data = image.Data();
	for (size_t i = 0; i < count; i++)
	{
		output.push_back(char((data[i] >> 16) & 0xFF));
		output.push_back(char((data[i] >> 8) & 0xFF));
		output.push_back(char(data[i] & 0xFF));
	}
	return output;
}

namespace
{
	void OnPNGError(png_structp png, png_const_charp message)
	{
		std::fprintf(stderr, "PNG error: %s\n", message);
		png_longjmp(png, 1);
	}

	void OnPNGWarning(png_structp, png_const_charp message)
	{
		std::fprintf(stderr, "PNG warning: %s\n", message);
	}

	// Room for any chunk an image of the decoded size needs besides its image data (whose
	// chunks libpng bounds by the image size itself), and for a profile or a comment.
	constexpr png_alloc_size_t maxPNGChunkBytes = 1 << 20;
	// Text and unknown chunks kept per image.
	constexpr png_uint_32 maxPNGCachedChunks = 128;
	// Chunks that say nothing about the pixels, five bytes each: name and terminator.
	constexpr png_byte chunksNotRead[] = "tEXt\0zTXt\0iTXt\0sPLT\0eXIf\0pCAL\0sCAL\0hIST\0tIME\0pHYs\0oFFs\0sTER";

	struct ReadState
	{
		const char *cursor;
		const char *end;
	};

	void ReadFromMemory(png_structp png, png_bytep target, png_size_t length)
	{
		auto *state = static_cast<ReadState *>(png_get_io_ptr(png));
		if (size_t(state->end - state->cursor) < length)
		{
			png_error(png, "Tried to read beyond the buffer");
		}
		std::memcpy(target, state->cursor, length);
		state->cursor += length;
	}

	void WriteToMemory(png_structp png, png_bytep data, png_size_t length)
	{
		auto *output = static_cast<std::vector<char> *>(png_get_io_ptr(png));
		output->insert(output->end(), reinterpret_cast<const char *>(data), reinterpret_cast<const char *>(data) + length);
	}

	std::vector<png_bytep> RowTable(Pixel *data, Vec2<int> size)
	{
		std::vector<png_bytep> rows(size.y);
		for (int y = 0; y < size.y; y++)
		{
			rows[y] = reinterpret_cast<png_bytep>(data + size_t(y) * size.x);
		}
		return rows;
	}

	// Everything that must outlive a longjmp out of libpng is kept here, outside the frame of
	// the function that calls setjmp, so no local needs to be volatile.
	struct DecodeJob
	{
		std::span<const char> data;
		std::optional<std::uint32_t> background;
		ReadState state{};
		std::unique_ptr<VideoBuffer> image;
		std::vector<png_bytep> rows;
	};

	bool Decode(png_structp png, png_infop info, DecodeJob &job)
	{
		if (setjmp(png_jmpbuf(png)))
		{
			return false;
		}
		job.state = { job.data.data(), job.data.data() + job.data.size() };
		png_set_read_fn(png, &job.state, ReadFromMemory);
		png_set_user_limits(png, MaxDecodedPNGWidth, MaxDecodedPNGHeight);
		// A chunk's length word is only a claim. libpng reads some chunks whole into a buffer
		// of the claimed size and only warns when the claim passes the bound below, so those
		// that play no part in the pixels are skipped unread; the bounds cover the rest and
		// the number of chunks kept.
		png_set_chunk_malloc_max(png, maxPNGChunkBytes);
		png_set_chunk_cache_max(png, maxPNGCachedChunks);
		png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, chunksNotRead, int(sizeof(chunksNotRead) / 5));
		png_read_info(png, info);
		int width = int(png_get_image_width(png, info));
		int height = int(png_get_image_height(png, info));
		job.image = std::make_unique<VideoBuffer>(width, height);
		job.rows = RowTable(job.image->Data(), job.image->Size());

		png_set_filler(png, job.background ? 0x00 : 0xFF, PNG_FILLER_AFTER);
		png_set_bgr(png);
		int colourType = png_get_color_type(png, info);
		int bitDepth = png_get_bit_depth(png, info);
		if (colourType == PNG_COLOR_TYPE_PALETTE)
		{
			png_set_palette_to_rgb(png);
		}
		if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
		{
			png_set_expand_gray_1_2_4_to_8(png);
		}
		if (bitDepth == 16)
		{
			png_set_scale_16(png);
		}
		if (png_get_valid(png, info, PNG_INFO_tRNS))
		{
			png_set_tRNS_to_alpha(png);
		}
		if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
		{
			png_set_gray_to_rgb(png);
		}
		if (job.background)
		{
			png_color_16 colour{};
			colour.red = png_uint_16((*job.background >> 16) & 0xFF);
			colour.green = png_uint_16((*job.background >> 8) & 0xFF);
			colour.blue = png_uint_16(*job.background & 0xFF);
			png_set_background(png, &colour, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
		}
		png_set_interlace_handling(png);
		png_read_update_info(png, info);
		// Every layout above comes out as 4 bytes a pixel; refuse anything that would not fit.
		if (png_get_rowbytes(png, info) != size_t(width) * 4)
		{
			png_error(png, "Unexpected row layout");
		}
		png_read_image(png, job.rows.data());
		return true;
	}

	struct EncodeJob
	{
		const VideoBuffer &image;
		std::unique_ptr<std::vector<char>> output;
		std::vector<png_bytep> rows;
	};

	bool Encode(png_structp png, png_infop info, EncodeJob &job)
	{
		if (setjmp(png_jmpbuf(png)))
		{
			return false;
		}
		Vec2<int> size = job.image.Size();
		// libpng only reads the rows when writing; the table type wants them non-const.
		job.rows = RowTable(const_cast<Pixel *>(job.image.Data()), size);
		job.output = std::make_unique<std::vector<char>>();
		png_set_write_fn(png, job.output.get(), WriteToMemory, nullptr);
		png_set_IHDR(png, info, png_uint_32(size.x), png_uint_32(size.y), 8, PNG_COLOR_TYPE_RGB,
			PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
		png_write_info(png, info);
		png_set_filler(png, 0, PNG_FILLER_AFTER);
		png_set_bgr(png);
		png_write_image(png, job.rows.data());
		png_write_end(png, nullptr);
		return true;
	}
}

std::unique_ptr<VideoBuffer> DecodePNG(std::span<const char> data, std::optional<std::uint32_t> background)
{
	png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPNGError, OnPNGWarning);
	if (!png)
	{
		return nullptr;
	}
	png_infop info = png_create_info_struct(png);
	if (!info)
	{
		png_destroy_read_struct(&png, nullptr, nullptr);
		return nullptr;
	}
	DecodeJob job{ data, background, {}, nullptr, {} };
	bool ok = Decode(png, info, job);
	png_destroy_read_struct(&png, &info, nullptr);
	return ok ? std::move(job.image) : nullptr;
}

std::unique_ptr<std::vector<char>> EncodePNG(const VideoBuffer &image)
{
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPNGError, OnPNGWarning);
	if (!png)
	{
		return nullptr;
	}
	png_infop info = png_create_info_struct(png);
	if (!info)
	{
		png_destroy_write_struct(&png, nullptr);
		return nullptr;
	}
	EncodeJob job{ image, nullptr, {} };
	bool ok = Encode(png, info, job);
	png_destroy_write_struct(&png, &info);
	return ok ? std::move(job.output) : nullptr;
}
