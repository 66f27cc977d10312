// How an input of the HandleResponse fuzz target is read: the first byte picks the status
// (low three bits), the response type (the next bits, modulo 3) and whether the JSON
// request checks the status (top bit); the rest is the reply body. The seed tests write
// their replies in the same form.
#pragma once
#include "client/http/ApiRequest.h"
#include <cstdint>
#include <optional>
#include <vector>

namespace fuzz_input
{
	inline constexpr int handleResponseStatuses[] = { 200, 200, 200, 302, 404, 0, 603, 610 };

	struct HandleResponseInput
	{
		int status;
		http::ResponseType type;
		bool checkStatus;
	};

	inline HandleResponseInput ReadHandleResponseInput(std::uint8_t first)
	{
		return { handleResponseStatuses[first & 7], http::ResponseType((first >> 3) % 3), (first & 0x80) != 0 };
	}

	// The input that reaches status, type and check with body; none when the target never
	// picks that status.
	inline std::optional<std::vector<char>> MakeHandleResponseInput(int status, http::ResponseType type, bool checkStatus, const ByteString &body)
	{
		for (int index = 0; index < 8; index++)
		{
			if (handleResponseStatuses[index] == status)
			{
				std::vector<char> input{ char(index | (int(type) << 3) | (checkStatus ? 0x80 : 0)) };
				input.insert(input.end(), body.begin(), body.end());
				return input;
			}
		}
		return std::nullopt;
	}
}
