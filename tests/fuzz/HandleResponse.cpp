// Arbitrary reply bodies under every status class and response type: the check and the
// JSON request's result either accept or throw http::RequestError, never anything else.
#include "client/http/ApiRequest.h"
#include "client/http/Request.h"
#include <cstdint>

namespace
{
	// A JSON request that the worker has finished with the given reply.
	class FinishedApiRequest : public ApiRequest
	{
	public:
		FinishedApiRequest(int status, ByteString body, bool checkStatus) : ApiRequest("https://127.0.0.1/", authOmit, checkStatus)
		{
			handle->state = RequestHandle::done;
			handle->statusCode = status;
			handle->responseBody = std::move(body);
		}
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 1)
	{
		return 0;
	}
	static constexpr int statuses[] = { 200, 200, 200, 302, 404, 0, 603, 610 };
	int status = statuses[data[0] & 7];
	auto type = http::ResponseType((data[0] >> 3) % 3);
	bool checkStatus = data[0] & 0x80;
	ByteString body(reinterpret_cast<const char *>(data + 1), size - 1);
	try
	{
		http::HandleResponse(body, status, type);
	}
	catch (const http::RequestError &)
	{
	}
	try
	{
		FinishedApiRequest(status, body, checkStatus).Finish();
	}
	catch (const http::RequestError &)
	{
	}
	return 0;
}
