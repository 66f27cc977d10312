// A quick option: one of the small toggle buttons on the right edge of the game screen.
// It reads its state from the model when asked and tells its listeners after it acted.
#pragma once
#include "common/String.h"
#include <memory>
#include <vector>

class GameModel;
class QuickOption;

class QuickOptionListener
{
public:
	virtual ~QuickOptionListener() = default;
	virtual void OnValueChanged(QuickOption *option) = 0;
};

class QuickOption
{
public:
	enum class Kind
	{
		toggle = 0,
		multi = 1,
	};

	QuickOption(String icon, String description, GameModel *model, Kind kind = Kind::toggle);
	virtual ~QuickOption();

	// Acts, then tells the option's own listeners.
	void Perform();
	virtual bool GetToggle();
	virtual int GetMulti();
	virtual int GetMultiCount();

	void AddListener(std::unique_ptr<QuickOptionListener> listener);
	void ClearListeners();
	// Every listener hears of the option.
	void Update();

	Kind GetKind() const
	{
		return kind;
	}
	const String &GetIcon() const
	{
		return icon;
	}
	const String &GetDescription() const
	{
		return description;
	}

protected:
	// The option's action; nothing in the base.
	virtual void DoPerform();

	GameModel *model;

private:
	std::vector<std::unique_ptr<QuickOptionListener>> listeners;
	Kind kind;
	String icon;
	String description;
};
