// What the servers tell the user: notifications and update offers.
#pragma once
#include "common/String.h"
#include <cstdint>

struct ServerNotification
{
	String text;
	// Opened when the notification is clicked.
	ByteString link;
};

struct UpdateInfo
{
	enum Channel
	{
		channelStable = 0,
		channelBeta = 1,
		channelSnapshot = 2,
	};
	int channel = channelStable;
	// The full address of the update package.
	ByteString file;
	String changelog;
	int major = 0;
	int minor = 0;
	// As the server sent it: an unsigned 32-bit number.
	std::uint32_t build = 0;
};
