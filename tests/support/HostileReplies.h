// Replies of a hostile server that several tests send through the loopback server.
#pragma once
#include "common/String.h"
#include <json/json.h>
#include <string>

namespace hostile
{
	// A start-up reply with count notifications, each text of length characters that begins
	// with its index, each link naming its index.
	inline ByteString FloodedStartupReply(int count, int length)
	{
		Json::Value reply(Json::objectValue);
		reply["Session"] = true;
		reply["MessageOfTheDay"] = "flooded";
		reply["Notifications"] = Json::Value(Json::arrayValue);
		for (int i = 0; i < count; i++)
		{
			auto index = std::to_string(i);
			Json::Value notification(Json::objectValue);
			notification["Text"] = index + std::string(size_t(length) - index.size(), 'n');
			notification["Link"] = "https://127.0.0.1/" + index;
			reply["Notifications"].append(notification);
		}
		return Json::FastWriter().write(reply);
	}

	// A start-up reply of the update server that adds nothing to the screen.
	inline constexpr const char *quietStartupReply = R"({"Session": false, "MessageOfTheDay": "quiet"})";
}
