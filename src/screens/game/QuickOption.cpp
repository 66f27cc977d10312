/*
 * Runs an option's action and only then passes the option to its listeners, so they can read the
 * state the action left, while the base class supplies an empty action and fixed defaults for the
 * state.
 */
#include "screens/game/QuickOption.h"

QuickOption::QuickOption(String icon, String description, GameModel *model, Kind kind) :
	model(model), kind(kind), icon(std::move(icon)), description(std::move(description))
{
}

QuickOption::~QuickOption() = default;

void QuickOption::Perform()
{
	DoPerform();
	Update();
}

void QuickOption::DoPerform()
{
}

bool QuickOption::GetToggle()
{
	return true;
}

int QuickOption::GetMulti()
{
	return 0;
}

int QuickOption::GetMultiCount()
{
	return 0;
}

void QuickOption::AddListener(std::unique_ptr<QuickOptionListener> listener)
{
	listeners.push_back(std::move(listener));
}

void QuickOption::ClearListeners()
{
	listeners.clear();
}

void QuickOption::Update()
{
	for (auto &listener : listeners)
	{
		listener->OnValueChanged(this);
	}
}
