// The references that keep script components alive while a script window or the game
// screen shows them, ordered by the component's address.
#pragma once
#include "lua/LuaRegistryRef.h"
#include <map>

class LuaComponent;

class ComponentRefMap
{
public:
	using Map = std::map<LuaComponent *, LuaRegistryRef>;
	using iterator = Map::iterator;

	// A component without an entry gets one that takes the reference over (the argument is
	// left empty) and the result is true; with an entry nothing changes, the reference
	// stays with the caller and the result is false.
	bool InsertIfAbsent(LuaComponent *component, LuaRegistryRef &ref)
	{
		auto [it, inserted] = entries.try_emplace(component);
		if (inserted)
		{
			it->second = std::move(ref);
		}
		return inserted;
	}

	// Releases the entry's reference and frees the entry; the next entry is returned.
	iterator Erase(iterator it)
	{
		return entries.erase(it);
	}

	iterator Find(LuaComponent *component)
	{
		return entries.find(component);
	}

	iterator begin()
	{
		return entries.begin();
	}
	iterator end()
	{
		return entries.end();
	}
	bool Empty() const
	{
		return entries.empty();
	}
	std::size_t Size() const
	{
		return entries.size();
	}
	// Releases every reference.
	void Clear()
	{
		entries.clear();
	}

private:
	Map entries;
};
