// A PNG picture fetched and scaled to the size its user asked for.
#pragma once
#include "client/http/transport/Request.h"
#include "common/Vec2.h"
#include <memory>

class VideoBuffer;

class ImageRequest : public Request
{
public:
	ImageRequest(ByteString uri, Vec2<int> size);

	// The picture composited over black and resampled to the size; a reply that is no PNG
	// gives a 15 by 16 placeholder glyph instead. Transport and status failures throw
	// http::RequestError.
	std::unique_ptr<VideoBuffer> Finish();

private:
	Vec2<int> size;
};
