// The per-thread stack of cell coordinates that the particle floods use.
#pragma once
#include "simulation/SimulationConfig.h"
#include <cstdint>
#include <exception>
#include <memory>

class CoordStackOverflowException : public std::exception
{
public:
	const char *what() const noexcept override;
};

class CoordStack
{
	struct Entry
	{
		std::uint16_t x;
		std::uint16_t y;
	};
	std::unique_ptr<Entry[]> stack;
	int size = 0;

	CoordStack();

public:
	static constexpr int capacity = MAX_PARTS;

	// The calling thread's stack, allocated on first use and freed when the thread ends.
	static CoordStack &Get();

	// Throws CoordStackOverflowException when the stack already holds `capacity` entries.
	void Push(int x, int y);
	// Callers check that the stack is not empty.
	void Pop(int &x, int &y);
	int Size() const
	{
		return size;
	}
	void Clear()
	{
		size = 0;
	}
};
