/*
 * Fetches a picture and gives back a scaled buffer, or a small drawn glyph when the bytes cannot
 * be decoded.
 */
#include "client/http/ImageRequest.h"
#include "client/http/ReplyBounds.h"
#include "graphics/ImageFiles.h"
#include "graphics/VideoBuffer.h"

ImageRequest::ImageRequest(ByteString uri, Vec2<int> newSize) : Request(std::move(uri)), size(newSize)
{
	LimitResponseSize(http::maxPictureReplyBytes);
}

std::unique_ptr<VideoBuffer> ImageRequest::Finish()
{
	auto [status, body] = Request::Finish();
	// Checked before decoding, so that a failed status throws instead of turning into a
	// placeholder.
	http::HandleResponse(body, status, http::responseNone);
	auto picture = DecodePNG(std::span<const char>(body.data(), body.size()), 0x000000);
	if (!picture)
	{
		constexpr std::uint32_t brokenPictureGlyph = 0xE06E;
		auto placeholder = std::make_unique<VideoBuffer>(Vec2<int>(15, 16));
		placeholder->BlendChar({ 2, 4 }, brokenPictureGlyph, 0xFFFFFFFF);
		return placeholder;
	}
	picture->Resize(size);
	return picture;
}
