// How the owner of a self-contained screen shows, hides or ends it.
#pragma once

class Activity
{
public:
	virtual ~Activity() = default;
	virtual void Exit()
	{
	}
	virtual void Show()
	{
	}
	virtual void Hide()
	{
	}
};
