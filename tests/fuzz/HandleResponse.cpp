// Arbitrary reply bodies under every status class and response type: the check and the
// JSON request's result either accept or throw http::RequestError, never anything else.
#include "../client/http/RequestTestSupport.h"
#include "HandleResponseInput.h"
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 1)
	{
		return 0;
	}
	auto [status, type, checkStatus] = fuzz_input::ReadHandleResponseInput(data[0]);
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
		http_test::FinishedApiRequest(status, body, checkStatus).Finish();
	}
	catch (const http::RequestError &)
	{
	}
	return 0;
}
