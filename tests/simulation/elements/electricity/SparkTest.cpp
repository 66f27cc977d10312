/*
 * Checks what one update of a PT_SPRK particle does: turning back into its conductor, sparking or
 * heating neighbours, and the extra effects of certain conductors, such as arcs, plasma and
 * lightning. Tests place a spark at (100, 100), call Update on it and read the outcome from
 * sim->parts. The spark's ctype names the conductor it stands in, and its life counts down, so one
 * scene gives different results at life 4, 3 and 2. Where chance decides, the generator is seeded
 * or copied after the scene is built and before Update. The last test runs whole frames instead.
 */
#include "../ElementTestSupport.h"
#include "simulation/elements/PipeAndSoapHooks.h"
#include <cmath>
#include <vector>

namespace
{
	class SparkTest : public ElementTest
	{
	protected:
		// A spark standing in a conductor of type ctype at (100, 100).
		int Spark(int ctype, int life, float temp = 295.15f)
		{
			// These fields are written after Add, so they override whatever the particle was
			// created with. tmp is left as it is; tests that need a marked or strong spark set it
			// themselves.
			int i = Add(PT_SPRK, 100, 100);
			sim->parts[i].ctype = ctype;
			sim->parts[i].life = life;
			sim->parts[i].temp = temp;
			return i;
		}
	};

	// Marks a row whose temperature is not compared. Temperatures here are in kelvin, so -1 cannot
	// clash with a real expectation, and the exact != test works because the constant is copied
	// unchanged.
	constexpr float Unchecked = -1.0f;

	struct ConductionCase
	{
		const char *name;
		int sparkType;
		int sparkLife;
		float sparkTemp;
		int neighbour;
		float neighbourTemp;
		int dx;
		int dy;
		int becomes;
		int life;
		float temp;
		// The fields from here on have defaults so that ordinary rows can stop at temp. A row that
		// needs a later one, such as sparkTmp, must also spell out those before it.
		float pressure = 0.0f;
		bool legacy = false;
		int neighbourLife = 0;
		int sparkTmp = 0;
	};
}

TEST_F(SparkTest, EndedSparkReturnsToItsConductorWithItsRestTime)
{
	struct Case
	{
		const char *name;
		int ctype;
		// 0 means the particle is gone: Update must then return 1, and life, ctype and temp are
		// not compared.
		int becomes;
		int life;
		float temp;
	};
	const Case cases[] = {
		{ "metal", PT_METL, PT_METL, 4, 400.0f },
		{ "no conductor is metal", 0, PT_METL, 4, 400.0f },
		{ "a disabled conductor is metal", 146, PT_METL, 4, 400.0f },
		{ "water rests longest and cools", PT_WATR, PT_WATR, 64, 295.15f },
		{ "salt water", PT_SLTW, PT_SLTW, 54, 295.15f },
		{ "switch", PT_SWCH, PT_SWCH, 14, 400.0f },
		{ "silicon cools", PT_PSCN, PT_PSCN, 4, 295.15f },
		{ "electrode cools", PT_ETRD, PT_ETRD, 4, 295.15f },
		{ "resist is used up", PT_RSST, 0, 0, 0.0f },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		sim->ClearAll();
		// Life 0 ends the spark in this update. Starting at 400 K separates conductors that keep
		// the heat, like metal, from those put back to 295.15 K, like water and PSCN.
		int i = Spark(c.ctype, 0, 400.0f);
		EXPECT_EQ(Update(i), c.becomes ? 0 : 1);
		const Particle &part = sim->parts[i];
		EXPECT_EQ(part.type, c.becomes);
		if (c.becomes)
		{
			EXPECT_EQ(part.life, c.life);
			EXPECT_EQ(part.ctype, 0);
			EXPECT_FLOAT_EQ(part.temp, c.temp);
		}
	}
}

TEST_F(SparkTest, ASparkNeverStandsInASpark)
{
	// Life 2 has not run out, so the removal must come from the ctype: a spark has no conductor to
	// return to if that is itself PT_SPRK.
	int i = Spark(PT_SPRK, 2);
	EXPECT_EQ(Update(i), 1);
	EXPECT_EQ(sim->parts[i].type, 0);
}

TEST_F(SparkTest, ConductionTable)
{
	// Neighbouring rows often differ in one value to pin a boundary. Metal at life 4 sparks
	// nothing and at life 3 sparks metal, while water waits for life 2. Warming by a spark adds 10
	// K (295.15 to 305.15) but leaves metal at 670 K alone; thermistors and INWR beside a metal
	// spark go to 473 K instead.
	const std::vector<ConductionCase> cases = {
		{ "metal sparks metal and warms it", PT_METL, 3, 295.15f, PT_METL, 295.15f, 1, 0, PT_SPRK, 4, 305.15f },
		{ "legacy mode does not warm", PT_METL, 3, 295.15f, PT_METL, 295.15f, 1, 0, PT_SPRK, 4, 295.15f, 0.0f, true },
		{ "hot metal is not warmed", PT_METL, 3, 295.15f, PT_METL, 670.0f, 1, 0, PT_SPRK, 4, 670.0f },
		{ "two cells away", PT_METL, 3, 295.15f, PT_METL, 295.15f, -2, 1, PT_SPRK, 4, Unchecked },
		{ "not through a far corner", PT_METL, 3, 295.15f, PT_METL, 295.15f, 2, 2, PT_METL, 0, Unchecked },
		{ "a switch spark reaches a far corner", PT_SWCH, 3, 295.15f, PT_METL, 295.15f, 2, -2, PT_SPRK, 4, Unchecked },
		{ "a new spark sparks nobody", PT_METL, 4, 295.15f, PT_METL, 295.15f, 1, 0, PT_METL, 0, Unchecked },
		{ "a resting conductor is not sparked", PT_METL, 3, 295.15f, PT_METL, 295.15f, 1, 0, PT_METL, 2, Unchecked, 0.0f, false, 2 },
		{ "PSCN sparks NSCN", PT_PSCN, 3, 295.15f, PT_NSCN, 295.15f, 0, 1, PT_SPRK, 4, 305.15f },
		{ "NSCN never sparks PSCN", PT_NSCN, 3, 295.15f, PT_PSCN, 295.15f, 0, 1, PT_PSCN, 0, 295.15f },
		{ "metal sparks PSCN", PT_METL, 3, 295.15f, PT_PSCN, 295.15f, 0, 1, PT_SPRK, 4, Unchecked },
		{ "metal sparks NSCN", PT_METL, 3, 295.15f, PT_NSCN, 295.15f, 0, 1, PT_SPRK, 4, Unchecked },
		{ "NSCN sparks a cold NTCT", PT_NSCN, 3, 295.15f, PT_NTCT, 300.0f, 1, 0, PT_SPRK, 4, 300.0f },
		{ "NSCN sparks a hot PTCT", PT_NSCN, 3, 295.15f, PT_PTCT, 400.0f, 1, 0, PT_SPRK, 4, 400.0f },
		{ "PSCN leaves a cold NTCT", PT_PSCN, 3, 295.15f, PT_NTCT, 300.0f, 1, 0, PT_NTCT, 0, 300.0f },
		{ "PSCN sparks a hot NTCT", PT_PSCN, 3, 295.15f, PT_NTCT, 400.0f, 1, 0, PT_SPRK, 4, 400.0f },
		{ "PSCN sparks a cold PTCT", PT_PSCN, 3, 295.15f, PT_PTCT, 300.0f, 1, 0, PT_SPRK, 4, 300.0f },
		{ "PSCN leaves a hot PTCT", PT_PSCN, 3, 295.15f, PT_PTCT, 400.0f, 1, 0, PT_PTCT, 0, 400.0f },
		{ "metal heats a thermistor without sparking it", PT_METL, 3, 295.15f, PT_NTCT, 300.0f, 1, 0, PT_NTCT, 0, 473.0f },
		{ "a new metal spark neither heats nor sparks it", PT_METL, 4, 295.15f, PT_PTCT, 300.0f, 1, 0, PT_PTCT, 0, 300.0f },
		{ "gold sparks no thermistor", PT_GOLD, 3, 295.15f, PT_NTCT, 400.0f, 1, 0, PT_NTCT, 0, 400.0f },
		{ "an NTCT spark reaches PSCN", PT_NTCT, 3, 300.0f, PT_PSCN, 295.15f, 1, 0, PT_SPRK, 4, Unchecked },
		{ "a cool NTCT spark does not reach NSCN", PT_NTCT, 3, 300.0f, PT_NSCN, 295.15f, 1, 0, PT_NSCN, 0, Unchecked },
		{ "a hot NTCT spark reaches NSCN", PT_NTCT, 3, 400.0f, PT_NSCN, 295.15f, 1, 0, PT_SPRK, 4, Unchecked },
		{ "a cool PTCT spark reaches NSCN", PT_PTCT, 3, 300.0f, PT_NSCN, 295.15f, 1, 0, PT_SPRK, 4, Unchecked },
		{ "a hot PTCT spark does not reach NSCN", PT_PTCT, 3, 400.0f, PT_NSCN, 295.15f, 1, 0, PT_NSCN, 0, Unchecked },
		{ "a thermistor spark reaches its own kind", PT_NTCT, 3, 300.0f, PT_NTCT, 295.15f, 1, 0, PT_SPRK, 4, Unchecked },
		{ "a thermistor spark does not reach metal", PT_NTCT, 3, 300.0f, PT_METL, 295.15f, 1, 0, PT_METL, 0, Unchecked },
		{ "an electrode spark reaches metal", PT_ETRD, 3, 295.15f, PT_METL, 295.15f, 1, 0, PT_SPRK, 4, Unchecked },
		{ "an electrode spark does not reach water", PT_ETRD, 2, 295.15f, PT_WATR, 295.15f, 1, 0, PT_WATR, 0, Unchecked },
		{ "metal heats INWR but cannot spark it", PT_METL, 3, 295.15f, PT_INWR, 300.0f, 1, 0, PT_INWR, 0, 473.0f },
		{ "PSCN sparks INWR", PT_PSCN, 3, 295.15f, PT_INWR, 300.0f, 1, 0, PT_SPRK, 4, 300.0f },
		{ "cold quartz conducts", PT_METL, 3, 295.15f, PT_QRTZ, 100.0f, 1, 0, PT_SPRK, 4, 100.0f },
		{ "warm quartz does not", PT_METL, 3, 295.15f, PT_QRTZ, 300.0f, 1, 0, PT_QRTZ, 0, Unchecked },
		{ "squeezed quartz does", PT_METL, 3, 295.15f, PT_QRTZ, 300.0f, -1, 0, PT_SPRK, 4, Unchecked, 9.0f },
		{ "breakable metal cannot spark quartz", PT_BMTL, 3, 295.15f, PT_QRTZ, 100.0f, 1, 0, PT_QRTZ, 0, Unchecked },
		{ "water waits for life 2", PT_METL, 3, 295.15f, PT_WATR, 295.15f, 1, 0, PT_WATR, 0, Unchecked },
		{ "water sparks with life 6", PT_METL, 2, 295.15f, PT_WATR, 295.15f, 1, 0, PT_SPRK, 6, 295.15f },
		{ "salt water sparks with life 5", PT_METL, 2, 295.15f, PT_SLTW, 295.15f, 1, 0, PT_SPRK, 5, Unchecked },
		{ "resist sparks with life 5 and no heat", PT_METL, 3, 295.15f, PT_RSST, 295.15f, 1, 0, PT_SPRK, 5, 295.15f },
		{ "noble gas is sparked", PT_METL, 3, 295.15f, PT_NBLE, 295.15f, 1, 0, PT_SPRK, 4, 305.15f },
		{ "a marked spark does not reach noble gas", PT_METL, 3, 295.15f, PT_NBLE, 295.15f, 1, 0, PT_NBLE, 0, Unchecked, 0.0f, false, 0, 1 },
		{ "PSCN turns a switch on", PT_PSCN, 3, 295.15f, PT_SWCH, 295.15f, 1, 0, PT_SWCH, 10, Unchecked },
		{ "NSCN turns a switch off", PT_NSCN, 3, 295.15f, PT_SWCH, 295.15f, 1, 0, PT_SWCH, 9, Unchecked, 0.0f, false, 12 },
		{ "metal does not spark a switch that is on", PT_METL, 3, 295.15f, PT_SWCH, 295.15f, 1, 0, PT_SWCH, 10, Unchecked, 0.0f, false, 10 },
		{ "a switch spark does not reach water", PT_SWCH, 2, 295.15f, PT_WATR, 295.15f, 1, 0, PT_WATR, 0, Unchecked },
		{ "a switch spark reaches metal", PT_SWCH, 3, 295.15f, PT_METL, 295.15f, 1, 0, PT_SPRK, 4, Unchecked },
		{ "insulator is no conductor", PT_METL, 3, 295.15f, PT_INSL, 295.15f, 1, 0, PT_INSL, 0, Unchecked },
	};
	for (const ConductionCase &c : cases)
	{
		SCOPED_TRACE(c.name);
		sim->ClearAll();
		sim->legacyEnable = c.legacy;
		int spark = Spark(c.sparkType, c.sparkLife, c.sparkTemp);
		sim->parts[spark].tmp = c.sparkTmp;
		int n = Add(c.neighbour, 100 + c.dx, 100 + c.dy);
		sim->parts[n].temp = c.neighbourTemp;
		sim->parts[n].life = c.neighbourLife;
		Pressure(100 + c.dx, 100 + c.dy) = c.pressure;
		// Pressure is stored per block of CELL cells, so pressure meant for the neighbour would
		// also act on the spark if both shared a block. The squeezed quartz row therefore uses dx
		// -1: 99 / CELL has to differ from 100 / CELL. A row that breaks this stops the whole
		// test, since ASSERT returns from it.
		if ((100 + c.dx) / CELL == 100 / CELL && (100 + c.dy) / CELL == 100 / CELL)
		{
			ASSERT_EQ(c.pressure, 0.0f) << "the case needs the neighbour in its own block";
		}
		EXPECT_EQ(Update(spark), 0);
		const Particle &part = sim->parts[n];
		EXPECT_EQ(part.type, c.becomes);
		EXPECT_EQ(part.life, c.life);
		// A sparked neighbour must keep its old type in ctype, because that is what it turns back
		// into when its spark ends.
		if (c.becomes == PT_SPRK)
		{
			EXPECT_EQ(part.ctype, c.neighbour);
		}
		if (c.temp != Unchecked)
		{
			EXPECT_FLOAT_EQ(part.temp, c.temp);
		}
	}
}

TEST_F(SparkTest, InsulatorExactlyMidwayBlocksTheTwoCellPath)
{
	struct Case
	{
		const char *name;
		int blockerX;
		int blockerY;
		int blocker;
		bool sparked;
	};
	// Spark and metal stand at x 100 and 102, so the cell checked between them is (101, 100). INSL
	// one row lower does not count, and DMND in that very cell does not block either.
	const Case cases[] = {
		{ "INSL midway", 101, 100, PT_INSL, false },
		{ "RSSS midway", 101, 100, PT_RSSS, false },
		{ "INSL off the midpoint", 101, 101, PT_INSL, true },
		{ "DMND midway", 101, 100, PT_DMND, true },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		sim->ClearAll();
		int spark = Spark(PT_METL, 3);
		Add(c.blocker, c.blockerX, c.blockerY);
		int metal = Add(PT_METL, 102, 100);
		Update(spark);
		EXPECT_EQ(sim->parts[metal].type, c.sparked ? PT_SPRK : PT_METL);
	}
}

TEST_F(SparkTest, ArcTargetHandsItsSparkOnOnceAtLifeFive)
{
	// At life 5 an electrode's spark sparks a neighbour and in the same update becomes a resting
	// PT_ETRD with life 20. The cell at x 99 is visited before x 101, so it gets the spark
	// although it was added later. At life 6, below, nothing happens yet.
	int spark = Spark(PT_ETRD, 5);
	int metal = Add(PT_METL, 101, 100);
	int other = Add(PT_METL, 99, 100);
	Update(spark);
	EXPECT_EQ(sim->parts[spark].type, PT_ETRD);
	EXPECT_EQ(sim->parts[spark].life, 20);
	EXPECT_EQ(sim->parts[spark].ctype, 0);
	EXPECT_EQ(sim->parts[other].type, PT_SPRK) << "the first conductor in visit order";
	EXPECT_EQ(sim->parts[metal].type, PT_METL) << "after that the electrode rests";

	sim->ClearAll();
	spark = Spark(PT_ETRD, 6);
	metal = Add(PT_METL, 101, 100);
	Update(spark);
	EXPECT_EQ(sim->parts[metal].type, PT_METL);
	EXPECT_EQ(sim->parts[spark].type, PT_SPRK);
}

TEST_F(SparkTest, ElectrodeArcsToTheNearestIdleElectrode)
{
	// At life 1 the spark jumps ten cells, fills x 101 to 109 with plasma and goes to rest. The
	// target starts at life 9, so it has time to count down to the 5 at which the previous test
	// shows a spark being handed on.
	int spark = Spark(PT_ETRD, 1);
	int target = Add(PT_ETRD, 110, 100);
	Update(spark);
	EXPECT_EQ(sim->parts[spark].type, PT_ETRD);
	EXPECT_EQ(sim->parts[spark].life, 20);
	EXPECT_EQ(sim->parts[target].type, PT_SPRK);
	EXPECT_EQ(sim->parts[target].life, 9);
	EXPECT_EQ(sim->parts[target].ctype, PT_ETRD);
	for (int x = 101; x <= 109; x++)
	{
		EXPECT_EQ(TypeAt(x, 100), PT_PLSM) << x;
	}

	sim->ClearAll();
	spark = Spark(PT_ETRD, 1);
	target = Add(PT_ETRD, 110, 100);
	Add(PT_INSL, 105, 100);
	Update(spark);
	EXPECT_EQ(sim->parts[spark].type, PT_SPRK) << "an insulator midway stops the arc";
	EXPECT_EQ(sim->parts[target].type, PT_ETRD);
	EXPECT_EQ(Count(PT_PLSM), 0);
}

TEST_F(SparkTest, NobleGasSparkIonises)
{
	int spark = Spark(PT_NBLE, 1, 6000.0f);
	// The copy must be taken after the particle is added and before Update, so that its next draw
	// is the one that decides the plasma's life.
	RNG expected = Replay();
	int life = expected.Between(50, 199);
	Update(spark);
	const Particle &part = sim->parts[spark];
	EXPECT_EQ(part.type, PT_PLSM);
	EXPECT_EQ(part.life, life);
	EXPECT_EQ(part.ctype, PT_NBLE);
	EXPECT_EQ(part.tmp, 4) << "hotter than 5273.15 K";
	EXPECT_FLOAT_EQ(part.temp, 3500.0f);
	EXPECT_FLOAT_EQ(Pressure(100, 100), 1.0f);

	sim->ClearAll();
	spark = Spark(PT_NBLE, 1);
	// With tmp set to 1 the same ending spark must not turn into plasma.
	sim->parts[spark].tmp = 1;
	Update(spark);
	EXPECT_EQ(sim->parts[spark].type, PT_SPRK);
}

TEST_F(SparkTest, IronSplitsWaterByItsDraws)
{
	struct Case
	{
		int draw;
		int becomes;
	};
	for (Case c : { Case{ 0, PT_O2 }, Case{ 1, PT_H2 }, Case{ 2, PT_H2 }, Case{ 3, PT_WATR } })
	{
		SCOPED_TRACE(c.draw);
		sim->ClearAll();
		int spark = Spark(PT_IRON, 4);
		int water = Add(PT_WATR, 99, 99);
		// Looks for a seed whose first draw, cut to 31 bits and taken modulo 100, equals the
		// wanted number: 0 gives oxygen, 1 and 2 give hydrogen, 3 leaves the water. Seeding comes
		// after both Add calls so that they cannot use up that draw.
		SeedWhere([&c](RNG &r) { return int((r.Next() & 0x7FFFFFFFULL) % 100) == c.draw; });
		Update(spark);
		EXPECT_EQ(sim->parts[water].type, c.becomes);
	}
}

TEST_F(SparkTest, TeslaCoilThrowsLightningOnlyAboveStrengthFour)
{
	int spark = Spark(PT_TESC, 100);
	sim->parts[spark].tmp = 4;
	RNG expected = Replay();
	Update(spark);
	EXPECT_EQ(sim->rng.GetState(), expected.GetState()) << "no draw at strength 4";
	EXPECT_EQ(Count(PT_LIGH), 0);

	sim->ClearAll();
	spark = Spark(PT_TESC, 100, 1000.0f);
	sim->parts[spark].tmp = 500;
	Pressure(100, 100) = 2.0f;
	// The odds use the strength after clamping from 500 to 300: 300 * 300 / 20 + 6 = 4506. A seed
	// that passes this 1 in 4506 chance has to be searched for, and Replay must follow the search
	// because seeding changes the state.
	SeedWhere([](RNG &r) { return r.Chance(1, 300 * 300 / 20 + 6); });
	expected = Replay();
	expected.Chance(1, 4506);
	// The new bolt's own Create draws a direction where the world has no gravity.
	expected.Between(0, 6283);
	// The draws must be repeated in the order of the update: chance, direction, then life. Here
	// life is 0 to 22 plus 42, so 42 to 64.
	int life = expected.Between(0, 300 / 15 + 2) + 300 / 7;
	Update(spark);
	EXPECT_EQ(sim->parts[spark].tmp, 300) << "the strength is clamped";
	EXPECT_EQ(sim->parts[spark].life, 60);
	int bolt = ID(sim->pmap[98][98]);
	// Checked with ASSERT because bolt is a valid index for the lines below only if a bolt stands
	// in that cell.
	ASSERT_EQ(TypeAt(98, 98), PT_LIGH) << "two cells out along the first free offset";
	EXPECT_EQ(sim->parts[bolt].life, life);
	EXPECT_EQ(sim->parts[bolt].tmp2, 1);
	// The bolt lies up and to the left, and y is negated, hence atan2(1, -1), or 135 degrees. The
	// factor doubles the degrees and falls just short of 270, so the cast cuts it to 269;
	// repeating the expression keeps the rounding equal.
	EXPECT_EQ(sim->parts[bolt].tmp, int(std::atan2(1.0, -1.0) * 114.59155583736408));
	EXPECT_FLOAT_EQ(sim->parts[bolt].temp, float(double(life) * 300.0 * 0.4));
	EXPECT_FLOAT_EQ(sim->parts[spark].temp, 1000.0f - (600.0f + 200.0f));
	EXPECT_FLOAT_EQ(Pressure(100, 100), 1.5f);
}

TEST_F(SparkTest, EmpSwitchesPumpsAndCrystals)
{
	int spark = Spark(PT_PSCN, 2);
	int emp = Add(PT_EMP, 101, 100);
	int heater = Add(PT_HSWC, 99, 100);
	int crystal = Add(PT_LCRY, 100, 101);
	int farCrystal = Add(PT_LCRY, 100, 98);
	Update(spark);
	EXPECT_EQ(sim->empTriggerCount, 1);
	EXPECT_EQ(sim->empFlash, 3);
	EXPECT_EQ(sim->parts[emp].life, 220);
	EXPECT_EQ(sim->parts[heater].life, 10);
	EXPECT_EQ(sim->parts[crystal].tmp, 2);
	EXPECT_EQ(sim->parts[farCrystal].tmp, 0) << "crystals react only next to the spark";
	Update(spark);
	EXPECT_EQ(sim->empTriggerCount, 1) << "a used EMP rests";

	// Switching the same spark to NSCN reverses the effects: the heater goes from 10 to 9 and a
	// lit crystal (3) to fading (1). The crystal is set to 3 by hand because it was left at 2
	// above.
	sim->parts[spark].ctype = PT_NSCN;
	sim->parts[crystal].tmp = 3;
	Update(spark);
	EXPECT_EQ(sim->parts[heater].life, 9);
	EXPECT_EQ(sim->parts[crystal].tmp, 1);
}

namespace
{
	struct PipeTrigger
	{
		int x;
		int y;
		int kind;
	};
	// Shared with the tests because RecordPipeTrigger is a free function with no object to store
	// into; clear it before recording.
	std::vector<PipeTrigger> pipeTriggers;

	void RecordPipeTrigger(Simulation *, int x, int y, int kind)
	{
		pipeTriggers.push_back({ x, y, kind });
	}
}

TEST_F(SparkTest, PoweredPipeIsTriggeredOnlyAtLifeThree)
{
	auto installed = Element_PPIP_FloodTrigger;
	Element_PPIP_FloodTrigger = nullptr;
	int spark = Spark(PT_PSCN, 2);
	Add(PT_PPIP, 102, 100);
	Update(spark);
	EXPECT_EQ(sim->parts[spark].type, PT_SPRK) << "without the pipe's trigger the call is left out";

	// Of the updates made with the recorder in place, one may call it: the PSCN spark at life 3
	// with a clear path. Life 2, an insulator in the cell between and a metal spark must each add
	// nothing.
	Element_PPIP_FloodTrigger = &RecordPipeTrigger;
	pipeTriggers.clear();
	Update(spark);
	sim->parts[spark].life = 3;
	Update(spark);
	int insulator = Add(PT_INSL, 101, 100);
	Update(spark);
	sim->RemoveParticle(insulator);
	sim->parts[spark].ctype = PT_METL;
	Update(spark);
	// Restored before the ASSERT, which could otherwise leave the test early with the recorder
	// still installed for later tests.
	Element_PPIP_FloodTrigger = installed;
	ASSERT_EQ(pipeTriggers.size(), 1u);
	EXPECT_EQ(pipeTriggers[0].x, 102);
	EXPECT_EQ(pipeTriggers[0].y, 100);
	EXPECT_EQ(pipeTriggers[0].kind, PT_PSCN);
}

TEST_F(SparkTest, ThermistorAndTungstenEffects)
{
	int spark = Spark(PT_PTCT, 3, 300.0f);
	Update(spark);
	EXPECT_FLOAT_EQ(sim->parts[spark].temp, 297.5f);

	sim->ClearAll();
	spark = Spark(PT_TUNG, 3, 1000.0f);
	RNG expected = Replay();
	// Between includes both ends, so the tungsten ends between 996 and 1015 K.
	int jitter = expected.Between(-4, 15);
	Update(spark);
	EXPECT_FLOAT_EQ(sim->parts[spark].temp, 1000.0f + float(jitter));
}

TEST_F(SparkTest, EndingSparkStillIgnites)
{
	// Life 0 makes this the spark's last update, yet it must still reach gunpowder two cells away
	// before it turns back into metal.
	int spark = Spark(PT_METL, 0);
	int gunpowder = Add(PT_GUNP, 102, 100);
	Pressure(102, 100) = 40.0f;
	Update(spark);
	EXPECT_EQ(sim->parts[gunpowder].type, PT_FIRE);
	EXPECT_EQ(sim->parts[spark].type, PT_METL);
}

TEST_F(SparkTest, SparkLookIsCachedPerType)
{
	int spark = Spark(PT_METL, 3);
	Look look = Graphics(spark);
	EXPECT_EQ(look.result, 1);
	EXPECT_EQ(look.pixelMode, PMODE_FLAT | FIRE_SPARK);
	EXPECT_EQ(look.fireAlpha, 60);
	EXPECT_EQ(look.fireRed, 0xFF / 2);
	EXPECT_EQ(look.fireGreen, 0xFF / 2);
	EXPECT_EQ(look.fireBlue, 0x80 / 2);
}

// A spark made at the left end of a metal wire: every frame it passes two cells on; each
// cell stays a spark for four frames (life 4 to 1) and then rests for four (life 4 to 1).
TEST_F(SparkTest, SparkRunsAlongAMetalWire)
{
	Fill(PT_METL, 100, 200, 139, 200);
	ASSERT_GE(sim->CreateParticle(-2, 100, 200, PT_SPRK, -1), 0);
	for (int frame = 0; frame <= 30; frame++)
	{
		for (int k = 0; k < 40; k++)
		{
			const Particle &part = sim->parts[ID(sim->pmap[200][100 + k])];
			// Cell k is sparked at frame (k + 1) / 2: k 0 at frame 0, k 1 and 2 at frame 1, k 39
			// at frame 20. For k 3, sparked at frame 2, frame 5 gives age 3 and a spark with life
			// 1, frame 6 gives age 4 and metal with life 4, and from frame 10 on it is idle with
			// life 0.
			int age = frame - (k + 1) / 2;
			int type = age >= 0 && age <= 3 ? PT_SPRK : PT_METL;
			int life = age < 0 || age >= 8 ? 0 : (age <= 3 ? 4 - age : 8 - age);
			ASSERT_EQ(part.type, type) << "frame " << frame << ", cell " << 100 + k;
			ASSERT_EQ(part.life, life) << "frame " << frame << ", cell " << 100 + k;
		}
		Frames(1);
	}
}
