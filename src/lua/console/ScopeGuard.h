// Guards that put state back when a scope ends, also when a script error or an exception
// unwinds through it: the call-context flags, the current particle, saved positions.
#pragma once
#include <utility>

// Sets target to value for the scope and restores what it held before.
template<class Type>
class RestoreOnExit
{
public:
	RestoreOnExit(Type &target, Type value) : target(target), saved(std::exchange(target, std::move(value)))
	{
	}
	// Only remembers the present value.
	explicit RestoreOnExit(Type &target) : target(target), saved(target)
	{
	}
	RestoreOnExit(const RestoreOnExit &) = delete;
	RestoreOnExit &operator=(const RestoreOnExit &) = delete;
	~RestoreOnExit()
	{
		target = std::move(saved);
	}

private:
	Type &target;
	Type saved;
};

// Runs the action when the scope ends. The action must not throw.
template<class Action>
class ScopeExit
{
public:
	explicit ScopeExit(Action action) : action(std::move(action))
	{
	}
	ScopeExit(const ScopeExit &) = delete;
	ScopeExit &operator=(const ScopeExit &) = delete;
	~ScopeExit()
	{
		action();
	}

private:
	Action action;
};
