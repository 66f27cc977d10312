/*
 * Keeps one fixed-size, last-in-first-out stack of cell coordinates per thread, handed out by Get.
 */
#include "simulation/CoordStack.h"

const char *CoordStackOverflowException::what() const noexcept
{
	return "Maximum number of entries in the coordinate stack was exceeded";
}

CoordStack::CoordStack() : stack(std::make_unique<Entry[]>(capacity))
{
}

CoordStack &CoordStack::Get()
{
	thread_local CoordStack instance;
	return instance;
}

void CoordStack::Push(int x, int y)
{
	// Checked before the write, so a refused push leaves the stack unchanged.
	if (size >= capacity)
	{
		throw CoordStackOverflowException();
	}
	stack[size++] = { std::uint16_t(x), std::uint16_t(y) };
}

void CoordStack::Pop(int &x, int &y)
{
	size--;
	x = stack[size].x;
	y = stack[size].y;
}
