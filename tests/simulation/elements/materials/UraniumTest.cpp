#include "../ElementTestSupport.h"
#include <cmath>

namespace
{
	using UraniumTest = ElementTest;
}

TEST_F(UraniumTest, UraniumHeatsItselfUnderPressure)
{
	struct Case
	{
		const char *name;
		float temp;
		float pressure;
		bool legacy;
		float after;
	};
	const Case cases[] = {
		{ "pressure 10 adds half a percent", 300.0f, 10.0f, false, 301.5f },
		{ "no pressure, no heat", 300.0f, 0.0f, false, 300.0f },
		{ "suction does nothing", 300.0f, -5.0f, false, 300.0f },
		{ "absolute zero is nudged up", 0.0f, 5.0f, false, 0.01f },
		{ "clamped at the top", 9990.0f, 100.0f, false, 9999.0f },
		{ "legacy mode never self-heats", 300.0f, 10.0f, true, 300.0f },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		sim->ClearAll();
		sim->legacyEnable = c.legacy;
		int uranium = Add(PT_URAN, 100, 100);
		sim->parts[uranium].temp = c.temp;
		Pressure(100, 100) = c.pressure;
		EXPECT_EQ(Update(uranium), 0);
		EXPECT_FLOAT_EQ(sim->parts[uranium].temp, c.after);
	}
	sim->legacyEnable = 0;
	int uranium = Add(PT_URAN, 110, 110);
	sim->parts[uranium].temp = 0.0f;
	Pressure(110, 110) = 5.0f;
	Update(uranium);
	Update(uranium);
	EXPECT_FLOAT_EQ(sim->parts[uranium].temp, 0.01f * (1.0f + 0.0005f * 5.0f)) << "and grows from there";
}

// A floating block of uranium in air held at pressure 10: every frame its temperature
// grows by about half a percent, through the real frame step. The air step moves the
// held pressure a little before the particles see it, so each particle's rate lies
// between those of pressures 8 and 12.
TEST_F(UraniumTest, CompressedUraniumWarmsFrameByFrame)
{
	MakeInert(PT_URAN);
	Fill(PT_URAN, 300, 200, 304, 204);
	const float start = catalog.elements[PT_URAN].DefaultProperties.temp;
	float atLeast = start * std::pow(1.004f, 40.0f);
	float atMost = start * std::pow(1.006f, 40.0f);
	for (int frame = 0; frame < 40; frame++)
	{
		for (int by = 35; by <= 65; by++)
		{
			for (int bx = 60; bx <= 90; bx++)
			{
				sim->pressure[by][bx] = 10.0f;
			}
		}
		Frames(1);
	}
	for (int y = 200; y <= 204; y++)
	{
		for (int x = 300; x <= 304; x++)
		{
			ASSERT_EQ(TypeAt(x, y), PT_URAN);
			float t = sim->parts[ID(sim->pmap[y][x])].temp;
			EXPECT_LT(t, atMost) << x << ", " << y;
			EXPECT_GT(t, atLeast) << x << ", " << y;
		}
	}
}

TEST_F(UraniumTest, WarmLiquidNitrogenVanishes)
{
	int cold = Add(PT_LNTG, 200, 200);
	int warm = Add(PT_LNTG, 300, 200);
	sim->parts[warm].temp = 80.0f;
	// Transitions are tested in the frames whose heat exchange draw passes.
	Frames(20);
	EXPECT_EQ(sim->parts[warm].type, 0);
	EXPECT_EQ(sim->parts[cold].type, PT_LNTG);
}
