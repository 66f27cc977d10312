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

	// prefix, then copies of item separated by commas, then suffix: as many items as keep
	// the whole within bytes.
	inline ByteString RepeatedItems(const std::string &prefix, const std::string &item, const std::string &suffix, size_t bytes)
	{
		size_t count = (bytes - prefix.size() - suffix.size() + 1) / (item.size() + 1);
		ByteString reply;
		reply.reserve(prefix.size() + count * (item.size() + 1) + suffix.size());
		reply += prefix;
		for (size_t i = 0; i < count; i++)
		{
			if (i)
			{
				reply += ",";
			}
			reply += item;
		}
		reply += suffix;
		return reply;
	}

	// A comments page of count comments, by authors "u0", "u1", ..., each text of length
	// characters (at least the digits of count) that begins with its index and holds no
	// space.
	inline ByteString CommentsReply(int count, size_t length)
	{
		ByteString reply = "[";
		for (int i = 0; i < count; i++)
		{
			auto index = std::to_string(i);
			if (i)
			{
				reply += ",";
			}
			reply += R"({"Username":"u)" + index + R"(","Text":")" + index + std::string(length - index.size(), 'c') + "\"}";
		}
		return reply + "]";
	}
}
