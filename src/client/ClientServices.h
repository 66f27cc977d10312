// What the game screen's model uses of the online client: the session user and the author
// record of the world on screen. Client implements it; the model's tests give their own.
#pragma once
#include "client/User.h"

namespace Json
{
class Value;
}

class ClientServices
{
public:
	virtual ~ClientServices() = default;

	// A copy of the session user; id 0 while nobody is logged in.
	virtual User GetAuthUser() const = 0;
	// Replaces the author record of the current world.
	virtual void SetAuthorInfo(const Json::Value &record) = 0;
};
