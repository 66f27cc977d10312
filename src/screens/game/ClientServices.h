// What the game model uses of the online client: the author record of the world on
// screen. The online client implements it; without one the model keeps no record.
#pragma once

namespace Json
{
class Value;
}

class ClientServices
{
public:
	virtual ~ClientServices() = default;

	// Replaces the author record of the current world.
	virtual void SetAuthorInfo(const Json::Value &record) = 0;
};
