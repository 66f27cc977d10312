#include "../ElementTestSupport.h"

namespace
{
	using LegacyFireTest = ElementTest;
}

// The legacy quenching step runs for every burner but the spark, and only reaches neighbours
// in blocks without a wall or with the stream wall. The burner sits at the right edge of one
// block and the water at the left edge of the next, so the water's wall can be set alone.
TEST_F(LegacyFireTest, QuenchingSkipsSparksAndWalledNeighbours)
{
	struct Case
	{
		const char *name;
		int burner;
		int waterWall;
		bool quenched;
	};
	const Case cases[] = {
		{ "fire in the open", PT_FIRE, 0, true },
		{ "fire through the stream wall", PT_FIRE, WL_STREAM, true },
		{ "fire beside a fan block", PT_FIRE, WL_FAN, false },
		{ "a spark never quenches", PT_SPRK, 0, false },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		sim->ClearAll();
		sim->legacyEnable = 1;
		int burner = Add(c.burner, 103, 100);
		if (c.burner == PT_SPRK)
		{
			// Life 3 passes nothing on to water, which waits for a spark below 3.
			sim->parts[burner].ctype = PT_METL;
			sim->parts[burner].life = 3;
		}
		else
		{
			sim->parts[burner].life = 100;
		}
		int water = Add(PT_WATR, 104, 100);
		sim->wallMap[100 / CELL][104 / CELL] = static_cast<unsigned char>(c.waterWall);
		EXPECT_EQ(Update(burner), 0) << "the combustion step reports no removal";
		EXPECT_EQ(sim->parts[water].type, c.quenched ? 0 : PT_WATR);
		EXPECT_EQ(sim->parts[burner].type, c.quenched ? 0 : c.burner);
	}
}
