// The session user: who is logged in to the save server, and the two credentials that
// requests carry. Copied by value.
#pragma once
#include "common/String.h"
#include "common/UserElevation.h"
#include <cstdint>

class User
{
public:
	// 0 means nobody is logged in.
	int32_t UserID;
	ByteString Username;
	// Credentials: never shown, never logged. SessionID goes into the "X-Auth-Session-Key"
	// header, SessionKey into the "Key" field of the requests that change data.
	ByteString SessionID;
	ByteString SessionKey;
	::UserElevation UserElevation;

	User(int32_t id, ByteString name) :
		UserID(id), Username(std::move(name)), UserElevation(UserElevation::None)
	{
	}

	bool LoggedIn() const
	{
		return UserID != 0;
	}

	bool operator==(const User &) const = default;
};
