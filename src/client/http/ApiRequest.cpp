/*
 * Settles the reply bound and the session headers in the constructor, then turns the finished
 * transfer into parsed JSON or an exception.
 */
#include "client/http/ApiRequest.h"
#include "client/http/ReplyBounds.h"
#include "client/http/ServerAccess.h"

ApiRequest::ApiRequest(ByteString uri, AuthMode authMode, bool newCheckStatus) : Request(std::move(uri)), checkStatus(newCheckStatus)
{
	LimitResponseSize(http::maxJsonReplyBytes);
	if (authMode == authOmit)
	{
		return;
	}
	auto user = http::SessionUser();
	if (!user.LoggedIn())
	{
		if (authMode == authRequire)
		{
			FailEarly("Not authenticated");
		}
		// With authUse and no session the request still goes out, just without authentication
		// headers.
		return;
	}
	AddAuthHeaders(std::to_string(user.UserID), user.SessionID);
}

Json::Value ApiRequest::Finish()
{
	auto [status, body] = Request::Finish();
	return http::HandleJsonResponse(body, status, checkStatus ? http::responseJson : http::responseNone);
}

void ApiRequest::FinishNoResult()
{
	// The parsed value is dropped, but failures still throw.
	Finish();
}
