#include "client/http/ServerAccess.h"
#include "client/Client.h"
#include <sstream>

namespace http
{
	User SessionUser()
	{
		return Client::Exists() ? Client::Ref().GetAuthUser() : User(0, "");
	}

	ServerSettings Servers()
	{
		return Client::Exists() ? Client::Ref().GetServers() : ServerSettings::Defaults();
	}

	Json::Value ParseJson(const ByteString &body)
	{
		Json::Value result;
		std::istringstream stream(body);
		stream >> result;
		return result;
	}
}
