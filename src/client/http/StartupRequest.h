// The start-up information of one server: whether the session is still good, the message
// of the day, notifications and an update on offer.
#pragma once
#include "client/ServerNotification.h"
#include "client/http/transport/Request.h"
#include <optional>
#include <vector>

struct StartupInfo
{
	bool sessionGood = false;
	String messageOfTheDay;
	std::vector<ServerNotification> notifications;
	std::optional<UpdateInfo> updateInfo;
};

class StartupRequest : public Request
{
public:
	// alternate: the update server of this build, else the main server.
	explicit StartupRequest(bool alternate);

	StartupInfo Finish();

	// The snapshot number of this build: only a higher one is offered.
	static constexpr unsigned int buildSnapshot = 8;
	// An update package path that may follow the server's base unchanged: "/" and then
	// letters, digits and "-._~/", without "..". No escapes: "%2e%2e" would climb too.
	static bool IsSafeUpdatePath(const ByteString &path);

private:
	bool alternate;
	ByteString base;
};
