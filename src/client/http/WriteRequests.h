// The requests that change things on the save server or the account: logging in and out,
// votes, uploads, publishing, deleting, reports, favourites, comments, tags and the
// profile. Every text placed in a URI is percent-encoded.
#pragma once
#include "client/ServerNotification.h"
#include "client/User.h"
#include "client/UserInfo.h"
#include "client/http/ApiRequest.h"
#include <list>
#include <vector>

class SaveInfo;

struct LoginInfo
{
	User user{ 0, "" };
	std::vector<ServerNotification> notifications;
};

class LoginRequest : public Request
{
public:
	LoginRequest(ByteString username, ByteString password);

	// Storing the user as the session user is the caller's business.
	LoginInfo Finish();
};

class LogoutRequest : public ApiRequest
{
public:
	LogoutRequest();
};

// The caller finishes it with Request::Finish and http::HandleResponse (responseOk).
class VoteRequest : public ApiRequest
{
public:
	// direction: 1 up, 0 reset, anything else down.
	VoteRequest(int saveID, int direction);

	int Direction() const
	{
		return direction;
	}

private:
	int direction;
};

class UploadSaveRequest : public Request
{
public:
	// The SaveInfo must own a GameSave.
	explicit UploadSaveRequest(const SaveInfo &saveInfo);

	// The new save's id.
	int Finish();
};

class PublishSaveRequest : public ApiRequest
{
public:
	explicit PublishSaveRequest(int saveID);
	// The word the server expects in "ActionPublish".
	static constexpr const char *publishMarker = "public";
};

class UnpublishSaveRequest : public ApiRequest
{
public:
	explicit UnpublishSaveRequest(int saveID);
	static ByteString Uri(int saveID);
};

class DeleteSaveRequest : public ApiRequest
{
public:
	explicit DeleteSaveRequest(int saveID);
	static ByteString Uri(int saveID);
};

class ReportSaveRequest : public ApiRequest
{
public:
	ReportSaveRequest(int saveID, String reason);
};

class FavouriteSaveRequest : public ApiRequest
{
public:
	FavouriteSaveRequest(int saveID, bool favourite);
	static ByteString Uri(int saveID, bool favourite);

	bool Favourite() const
	{
		return favourite;
	}

private:
	bool favourite;
};

class AddCommentRequest : public ApiRequest
{
public:
	AddCommentRequest(int saveID, String comment);
};

class EditTagRequest : public ApiRequest
{
public:
	// add: adds the tag, else removes it.
	EditTagRequest(bool add, int saveID, ByteString tag);
	static ByteString AddUri(int saveID, const ByteString &tag, const ByteString &key);
	static ByteString RemoveUri(int saveID, const ByteString &tag, const ByteString &key);

	// The save's tags after the change.
	std::list<ByteString> Finish();
};

class UpdateProfileRequest : public ApiRequest
{
public:
	explicit UpdateProfileRequest(const UserInfo &info);
};

class UserInfoRequest : public ApiRequest
{
public:
	explicit UserInfoRequest(ByteString username);

	UserInfo Finish();
};
