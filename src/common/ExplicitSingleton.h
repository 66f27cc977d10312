// Base of the process-wide services: constructed explicitly in a fixed order, at most one
// at a time, reachable through Ref while it lives.
#pragma once
#include <cassert>

template<class Type>
class ExplicitSingleton
{
	// Kept as the base pointer: the derived object is still being built when it is stored.
	static inline ExplicitSingleton *instance = nullptr;

public:
	ExplicitSingleton()
	{
		assert(!instance);
		instance = this;
	}

	~ExplicitSingleton()
	{
		instance = nullptr;
	}

	ExplicitSingleton(const ExplicitSingleton &) = delete;
	ExplicitSingleton &operator=(const ExplicitSingleton &) = delete;

	static Type &Ref()
	{
		assert(instance);
		return *static_cast<Type *>(instance);
	}

	static bool Exists()
	{
		return instance != nullptr;
	}
};
