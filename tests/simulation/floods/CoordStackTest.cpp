/*
 * Checks a stack of cell coordinates that a thread obtains through Get(): last-in, first-out
 * order, the exact capacity with its exception, and a separate instance for another thread. The
 * fixture clears the stack before and after each test, because tests run on one thread share the
 * same object.
 */
#include "simulation/CoordStack.h"
#include <gtest/gtest.h>
#include <cstring>
#include <thread>

namespace
{
class CoordStackTest : public ::testing::Test
{
protected:
	CoordStack &stack = CoordStack::Get();

	void SetUp() override
	{
		stack.Clear();
	}

	void TearDown() override
	{
		stack.Clear();
	}
};

TEST_F(CoordStackTest, PopsInReverseOrderWithFullCoordinateRange)
{
	stack.Push(0, 0);
	stack.Push(XRES - 1, YRES - 1);
	stack.Push(300, 5);
	ASSERT_EQ(stack.Size(), 3);
	int x, y;
	stack.Pop(x, y);
	EXPECT_EQ(x, 300);
	EXPECT_EQ(y, 5);
	stack.Pop(x, y);
	EXPECT_EQ(x, XRES - 1);
	EXPECT_EQ(y, YRES - 1);
	stack.Pop(x, y);
	EXPECT_EQ(x, 0);
	EXPECT_EQ(y, 0);
	EXPECT_EQ(stack.Size(), 0);
}

TEST_F(CoordStackTest, OverflowsExactlyPastItsCapacity)
{
	ASSERT_EQ(CoordStack::capacity, MAX_PARTS);
	// Entry i is the cell (i % XRES, i / XRES), so the last one pushed can be recomputed after the
	// overflow.
	for (int i = 0; i < MAX_PARTS; i++)
	{
		stack.Push(i % XRES, i / XRES);
	}
	EXPECT_EQ(stack.Size(), MAX_PARTS);
	try
	{
		stack.Push(1, 1);
		FAIL() << "no exception at " << MAX_PARTS + 1 << " entries";
	}
	catch (const CoordStackOverflowException &e)
	{
		EXPECT_STREQ(e.what(), "Maximum number of entries in the coordinate stack was exceeded");
	}
	// The failed push left the stack as it was.
	EXPECT_EQ(stack.Size(), MAX_PARTS);
	int x, y;
	stack.Pop(x, y);
	EXPECT_EQ(x, (MAX_PARTS - 1) % XRES);
	EXPECT_EQ(y, (MAX_PARTS - 1) / XRES);
	// The pop freed one place, so this push must succeed and fill the stack again.
	stack.Push(2, 2);
	EXPECT_EQ(stack.Size(), MAX_PARTS);
}

TEST_F(CoordStackTest, EachThreadHasItsOwn)
{
	stack.Push(7, 8);
	CoordStack *other = nullptr;
	int otherSize = -1;
	std::thread thread([&] {
		other = &CoordStack::Get();
		otherSize = other->Size();
	});
	thread.join();
	// The size was read inside the thread; after the join only the address is used.
	EXPECT_NE(other, &stack);
	EXPECT_EQ(otherSize, 0);
	EXPECT_EQ(&CoordStack::Get(), &stack);
	EXPECT_EQ(stack.Size(), 1);
}
}
