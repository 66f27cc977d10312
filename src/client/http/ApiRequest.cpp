#include "client/http/ApiRequest.h"
#include "client/Client.h"
#include <sstream>

namespace
{
	// Nobody is logged in while there is no online client.
	User SessionUser()
	{
		return Client::Exists() ? Client::Ref().GetAuthUser() : User(0, "");
	}
}

ApiRequest::ApiRequest(ByteString uri, AuthMode authMode, bool newCheckStatus) : Request(std::move(uri)), checkStatus(newCheckStatus)
{
	if (authMode == authOmit)
	{
		return;
	}
	auto user = SessionUser();
	if (!user.LoggedIn())
	{
		if (authMode == authRequire)
		{
			FailEarly("Not authenticated");
		}
		return;
	}
	AddAuthHeaders(std::to_string(user.UserID), user.SessionID);
}

Json::Value ApiRequest::Finish()
{
	auto [status, body] = Request::Finish();
	http::HandleResponse(body, status, checkStatus ? http::responseJson : http::responseNone);
	Json::Value result;
	try
	{
		std::istringstream stream(body);
		stream >> result;
	}
	catch (const std::exception &e)
	{
		throw http::RequestError(ByteString("Could not read response: ") + e.what());
	}
	return result;
}

void ApiRequest::FinishNoResult()
{
	Finish();
}
