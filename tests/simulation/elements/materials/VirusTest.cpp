// The three states of the virus: infection with its generations, the cure by soap, the
// protection of protons and what it never takes.
#include "../ElementTestSupport.h"

class VirusTest : public ElementTest
{
protected:
	// Updates particle i until it is gone, at most limit times; the updates it took.
	int UpdatesUntilGone(int i, int limit)
	{
		for (int k = 1; k <= limit; k++)
		{
			if (Update(i) || !sim->parts[i].type)
			{
				return k;
			}
		}
		return limit + 1;
	}
};

TEST_F(VirusTest, ADrawnVirusDiesAfterAboutTwoThousandUpdates)
{
	long total = 0;
	const int viruses = 20;
	for (int k = 0; k < viruses; k++)
	{
		int i = Add(PT_VIRS, 100, 100);
		EXPECT_EQ(sim->parts[i].tmp4, 250);
		int updates = UpdatesUntilGone(i, 10000);
		EXPECT_LE(updates, 10000);
		total += updates;
	}
	double mean = double(total) / viruses;
	EXPECT_GT(mean, 1700.0);
	EXPECT_LT(mean, 2300.0);
}

TEST_F(VirusTest, VictimsRememberTheirTypeAndTakeTheStateOfTheirTemperature)
{
	struct Case
	{
		float temp;
		int state;
	};
	for (const Case &c : { Case{ 290.0f, PT_VRSS }, Case{ 400.0f, PT_VIRS }, Case{ 700.0f, PT_VRSG } })
	{
		SCOPED_TRACE(c.temp);
		sim->ClearAll();
		int virus = Add(PT_VIRS, 100, 100);
		int dust = Add(PT_DUST, 101, 100);
		sim->parts[dust].temp = c.temp;
		for (int k = 0; k < 200 && sim->parts[dust].type == PT_DUST && sim->parts[virus].type; k++)
		{
			Update(virus);
		}
		ASSERT_EQ(sim->parts[dust].type, c.state);
		EXPECT_EQ(sim->parts[dust].tmp2, PT_DUST);
		EXPECT_EQ(sim->parts[dust].tmp3, 0);
		EXPECT_EQ(sim->parts[dust].tmp4, sim->parts[virus].tmp4 + 1);
	}
}

TEST_F(VirusTest, TheFirstVictimOfADrawnVirusHasTwoHundredAndFiftyOneGenerations)
{
	int virus = Add(PT_VIRS, 100, 100);
	int metal = Add(PT_METL, 100, 101);
	// The first update that infects: the generations are counted down only one update in
	// eight, so most first infections find the drawn virus at 250.
	SeedWhere([](RNG &rng) {
		// No generation lost; the empty cells before the own cell spend no bits, and the
		// own cell's fresh draw decides for the metal below it.
		bool keepsGenerations = (rng() & 7) != 0;
		return keepsGenerations && (rng() & 7) == 0;
	});
	Update(virus);
	EXPECT_EQ(sim->parts[metal].type, PT_VRSS) << "solids are infected like any other";
	EXPECT_EQ(sim->parts[metal].tmp4, 251);
	EXPECT_EQ(sim->parts[metal].tmp2, PT_METL);
}

TEST_F(VirusTest, DiamondIsNeverInfected)
{
	int virus = Add(PT_VIRS, 100, 100);
	sim->parts[virus].tmp4 = 0;
	Fill(PT_DMND, 99, 99, 101, 99);
	Fill(PT_DMND, 99, 101, 101, 101);
	Add(PT_DMND, 99, 100);
	Add(PT_DMND, 101, 100);
	for (int k = 0; k < 500; k++)
	{
		Update(virus);
	}
	EXPECT_EQ(Count(PT_DMND), 8);
	EXPECT_EQ(Count(PT_VIRS), 1);
}

TEST_F(VirusTest, AProtonOverANeighbouringVirusOrDiamondMakesItImmortal)
{
	for (int neighbour : { PT_VIRS, PT_VRSS, PT_DMND })
	{
		SCOPED_TRACE(neighbour);
		sim->ClearAll();
		int virus = Add(PT_VIRS, 100, 100);
		Add(neighbour, 101, 100);
		Add(PT_PROT, 101, 100);
		Update(virus);
		EXPECT_EQ(sim->parts[virus].tmp4, 0);
	}
	// Without the proton the generations run on.
	sim->ClearAll();
	int virus = Add(PT_VIRS, 100, 100);
	Add(PT_DMND, 101, 100);
	Update(virus);
	EXPECT_NE(sim->parts[virus].tmp4, 0);
}

TEST_F(VirusTest, SoapStartsACureThatSpreadsAndEndsInTheFormerType)
{
	int virus = Add(PT_VIRS, 100, 100);
	Add(PT_SOAP, 101, 100);
	Update(virus);
	EXPECT_EQ(sim->parts[virus].tmp3, 10);

	// A cured victim becomes what it was; a cured drawn virus disappears.
	sim->ClearAll();
	int victim = Add(PT_VIRS, 100, 100);
	sim->parts[victim].tmp2 = PT_WOOD;
	sim->parts[victim].tmp3 = 3;
	int drawn = Add(PT_VIRS, 120, 100);
	sim->parts[drawn].tmp3 = 3;
	int updates = 0;
	while (sim->parts[victim].type == PT_VIRS && updates < 100)
	{
		Update(victim);
		updates++;
	}
	EXPECT_EQ(sim->parts[victim].type, PT_WOOD);
	EXPECT_EQ(sim->parts[victim].tmp2, 0);
	EXPECT_EQ(sim->parts[victim].tmp3, 0);
	EXPECT_EQ(sim->parts[victim].tmp4, 0);
	EXPECT_LE(UpdatesUntilGone(drawn, 100), 100);

	// The cure spreads to a healthy neighbour, one or two counts longer.
	sim->ClearAll();
	int curing = Add(PT_VIRS, 100, 100);
	sim->parts[curing].tmp3 = 5;
	int healthy = Add(PT_VRSS, 101, 100);
	Update(healthy);
	EXPECT_GE(sim->parts[healthy].tmp3, 6);
	EXPECT_LE(sim->parts[healthy].tmp3, 7);
}

TEST_F(VirusTest, LooksOfTheThreeStates)
{
	Look liquid = Graphics(Add(PT_VIRS, 100, 100));
	EXPECT_EQ(liquid.pixelMode, PMODE_FLAT | PMODE_BLUR | NO_DECO);
	EXPECT_EQ(liquid.result, 1);
	Look solid = Graphics(Add(PT_VRSS, 110, 100));
	EXPECT_EQ(solid.pixelMode, PMODE_FLAT | NO_DECO);
	Look gas = Graphics(Add(PT_VRSG, 120, 100));
	EXPECT_EQ(gas.pixelMode, FIRE_BLEND | NO_DECO);
	EXPECT_EQ(gas.fireAlpha, 125);
	EXPECT_EQ(gas.fireRed, 0xFE / 2);
	EXPECT_EQ(gas.fireGreen, 0x68 / 2);
	EXPECT_EQ(gas.fireBlue, 0xFE / 2);
}
