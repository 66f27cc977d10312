// A request to the main server's JSON interface: authentication from the session user and
// a check of the reply.
#pragma once
#include "client/http/transport/Request.h"
#include <json/json.h>

class ApiRequest : public Request
{
public:
	enum class AuthMode
	{
		// Fails early with "Not authenticated" when nobody is logged in.
		authRequire,
		// Sends the session when there is one.
		authUse,
		authOmit,
	};
	using enum AuthMode;

	// checkStatus: the reply's "Status" is checked, else only its HTTP status.
	ApiRequest(ByteString uri, AuthMode authMode, bool checkStatus);

	// The reply parsed as JSON; every failure is an http::RequestError.
	Json::Value Finish();
	void FinishNoResult();

private:
	bool checkStatus;
};
