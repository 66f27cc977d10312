/*
 * Checks what an electromagnetic pulse does to sparked electronics and their surroundings, and how
 * EMP particles cause one. Most tests skip the particle and call the pulse through its global
 * function pointer with a chosen number of triggers. In a real frame the triggers add up in the
 * simulation while particles update, and one pulse is fired with the total at the end. Exact
 * outcomes depend on seeds whose uniform draws fall in given ranges, in the order in which the
 * pulse makes them.
 */
#include "../ElementTestSupport.h"
#include "simulation/elements/EMP.h"

namespace
{
	class EmpTest : public ElementTest
	{
	protected:
		// Stands in for the end of a frame in which that many EMPs went off. A failed ASSERT
		// leaves only this helper, not the calling test.
		void Pulse(int triggers)
		{
			ASSERT_NE(Element_EMP_Trigger, nullptr);
			Element_EMP_Trigger(sim.get(), triggers);
		}
	};

	// Counts the pulses and passes them on to the pulse that was installed.
	int pulses = 0;
	int pulseTriggers = 0;
	void (*installedPulse)(Simulation *, int) = nullptr;
	// The hook is a plain function pointer and cannot carry state, so the counters live at
	// namespace scope. installedPulse has to be set before this is installed.
	void CountingPulse(Simulation *sim, int triggers)
	{
		pulses++;
		pulseTriggers = triggers;
		installedPulse(sim, triggers);
	}
}

// The table has one entry for each number of hits, zero included, whose heat is at most 9999. A
// step of 3000 allows 0 to 3 hits and gives 4; a step of 9999 allows 0 or 1 and gives 2. As a
// float 999.9 is slightly larger, so ten hits just miss and the count is 10.
TEST_F(EmpTest, HeatingTablesHoldTheHitsThatStayInRange)
{
	struct Case
	{
		int n;
		float p;
		float step;
		std::uint32_t count;
	};
	const Case cases[] = {
		{ 1, 0.01f, 3000.0f, 4 },
		{ 1, 1.0f / 280.0f, 3000.0f, 4 },
		{ 1, 0.01f, 2000.0f, 5 },
		{ 7, 0.5f, 1000.0f, 10 },
		{ 1, 0.5f, 999.9f, 10 },
		{ 1, 0.5f, 9999.0f, 2 },
	};
	for (const Case &c : cases)
	{
		EXPECT_EQ(Element_EMP_DeltaTempGenerator(c.n, c.p, c.step).Count(), c.count) << c.step;
	}
}

TEST_F(EmpTest, HeatingTakesOneUniformDrawPerParticle)
{
	// One trial of chance one half: no hit below 0.5, one hit above.
	Element_EMP_DeltaTempGenerator generator(1, 0.5f, 100.0f);
	for (bool hit : { false, true })
	{
		int i = Add(PT_METL, 100, 100);
		sim->parts[i].temp = 300.0f;
		SeedSpread([hit](RNG &rng) { return (rng.Uniform01() >= 0.5f) == hit; });
		RNG replay = Replay();
		generator.Apply(sim.get(), sim->parts[i]);
		// Equal states after one replayed draw prove that Apply used exactly one, however many
		// trials the generator stands for.
		replay.Uniform01();
		EXPECT_EQ(sim->rng.GetState(), replay.GetState());
		EXPECT_FLOAT_EQ(sim->parts[i].temp, hit ? 400.0f : 300.0f);
		sim->RemoveParticle(i);
	}
	// Many pulses at once hit every time; the heat stays within range.
	int hot = Add(PT_METL, 100, 100);
	sim->parts[hot].temp = 9000.0f;
	// The chance of no hit in 1000 trials is 0.99^1000, about 0.00004. A single hit would already
	// give 12000, which is cut to 9999.
	Element_EMP_DeltaTempGenerator(1000, 0.01f, 3000.0f).Apply(sim.get(), sim->parts[hot]);
	EXPECT_FLOAT_EQ(sim->parts[hot].temp, 9999.0f);
}

TEST_F(EmpTest, OnePulseBreaksASparkedPscnOneTimeInFortyEight)
{
	struct Case
	{
		const char *name;
		bool heated;
		bool breaks;
		bool toBroken;
	};
	const Case cases[] = {
		{ "intact", false, false, false },
		{ "heated", true, false, false },
		{ "broken electronics", false, true, true },
		{ "n-type", true, true, false },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int spark = Spark(PT_PSCN, 100, 100, 4);
		sim->parts[spark].temp = 300.0f;
		// One trial of 0.01: a hit when the draw reaches 0.99; the break at 1 - 47/48.
		SeedSpread([&c](RNG &rng) {
			bool heated = rng.Uniform01() >= 0.99f;
			bool breaks = rng.Uniform01() < 1.0f / 48.0f;
			// The third draw is examined only after a break, where remainders 0 and 1 out of 5
			// give broken electronics and the other three n-type.
			return heated == c.heated && breaks == c.breaks && (!breaks || (rng.Next() % 5 < 2) == c.toBroken);
		});
		Pulse(1);
		int expected = !c.breaks ? PT_SPRK : (c.toBroken ? PT_BREC : PT_NTCT);
		EXPECT_EQ(sim->parts[spark].type, expected) << c.name;
		EXPECT_EQ(TypeAt(100, 100), expected) << c.name;
		EXPECT_FLOAT_EQ(sim->parts[spark].temp, c.heated ? 3300.0f : 300.0f) << c.name;
	}
}

TEST_F(EmpTest, PulseBendsAndBreaksMetalBesideSparkedElectronics)
{
	int spark = Spark(PT_NSCN, 100, 100, 4);
	int metal = Add(PT_METL, 102, 101);
	sim->parts[metal].temp = 9500.0f;
	int far = Add(PT_METL, 103, 100);
	// Three pulses: the spark neither heats (0.99^3) nor breaks (1 - (47/48)^3); the metal
	// does not heat, bends (1 - (299/300)^3) and breaks straight away with the exponent
	// 3 / 2 = 1 (1 - 159/160).
	SeedSpread([](RNG &rng) {
		// The bounds sit just inside the real limits, so rounding cannot change the outcome:
		// 0.99^3 is 0.9703, 1 - (47/48)^3 is 0.0612, 1 - (299/300)^3 is 0.00997 and 1/160 is
		// 0.00625.
		return rng.Uniform01() < 0.97f && rng.Uniform01() >= 0.062f && rng.Uniform01() < 0.989f &&
			rng.Uniform01() < 0.0099f && rng.Uniform01() < 0.0062f;
	});
	Pulse(3);
	EXPECT_EQ(sim->parts[spark].type, PT_SPRK);
	EXPECT_EQ(sim->parts[metal].type, PT_BRMT);
	EXPECT_FLOAT_EQ(sim->parts[metal].temp, 9999.0f) << "the thousand degrees stop at the limit";
	EXPECT_EQ(sim->parts[far].type, PT_METL) << "three cells away is out of reach";
}

TEST_F(EmpTest, OnlySparksUnsteadySwitchesAndLiveWireTakePart)
{
	struct Case
	{
		int type;
		int life;
		int ctype;
		bool takesPart;
	};
	const Case cases[] = {
		{ PT_SWCH, 10, 0, false },
		{ PT_SWCH, 0, 0, false },
		{ PT_SWCH, 5, 0, true },
		{ PT_WIRE, 0, 0, false },
		{ PT_WIRE, 0, 1, true },
		{ PT_METL, 0, 0, false },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int i = Add(c.type, 100, 100);
		sim->parts[i].life = c.life;
		sim->parts[i].ctype = c.ctype;
		Add(PT_DLAY, 101, 101);
		// The generator serves as the probe: a particle that takes part makes the pulse draw at
		// least one number, so a changed state is enough to show it.
		RNG before = Replay();
		Pulse(1);
		EXPECT_EQ(sim->rng.GetState() != before.GetState(), c.takesPart) << c.type << " life " << c.life;
	}
}

TEST_F(EmpTest, SwitchesDelaysEmittersAndWirelessAroundAPulse)
{
	int spark = Spark(PT_PSCN, 100, 100, 4);
	int swch = Add(PT_SWCH, 99, 100);
	int delay = Add(PT_DLAY, 100, 101);
	int emitter = Add(PT_ARAY, 101, 100);
	int wifi = Add(PT_WIFI, 101, 101);
	// Three cells from the spark and so out of its reach. The emitter is nearer, but it is not
	// sparked and passes nothing on.
	int remote = Add(PT_DLAY, 103, 100);
	// Two thousand pulses at once make every effect all but certain.
	Pulse(2000);
	EXPECT_NE(sim->parts[spark].type, PT_SPRK);
	EXPECT_EQ(sim->parts[swch].type, PT_BREC);
	EXPECT_FLOAT_EQ(sim->parts[swch].temp, 9999.0f) << "heated after it broke";
	EXPECT_GE(sim->parts[delay].temp, 273.15f);
	// The delay ends between 0 and 255 degrees Celsius, whatever the number of pulses.
	EXPECT_LE(sim->parts[delay].temp, 528.15f);
	EXPECT_EQ(sim->parts[emitter].type, PT_BREC);
	// Breaking the emitter resets it to the default temperature of its new type and adds a single
	// thousand degrees, not one per pulse.
	EXPECT_FLOAT_EQ(sim->parts[emitter].temp, catalog.elements[PT_BREC].DefaultProperties.temp + 1000.0f);
	EXPECT_EQ(sim->parts[wifi].type, PT_BREC);
	EXPECT_FLOAT_EQ(sim->parts[remote].temp, catalog.elements[PT_DLAY].DefaultProperties.temp);
}

TEST_F(EmpTest, FrameRunInPiecesPulsesOnceAtItsEnd)
{
	installedPulse = Element_EMP_Trigger;
	Element_EMP_Trigger = &CountingPulse;
	pulses = 0;
	Add(PT_PSCN, 100, 100);
	int spark = Spark(PT_PSCN, 101, 100, 3);
	int emp = Add(PT_EMP, 102, 100);
	Add(PT_EMP, 101, 101);
	// Stops right after the spark's slot. Both EMPs touch the spark, so two triggers are waiting,
	// but the frame is not finished.
	sim->UpdateUpTo(spark + 1);
	EXPECT_EQ(sim->parts[emp].life, 220) << "the spark set it off";
	EXPECT_EQ(sim->empTriggerCount, 2);
	sim->UpdateUpTo(spark + 10);
	EXPECT_EQ(pulses, 0);
	// Finishing the frame fires one pulse for both triggers and clears the count, so the next
	// frame starts from zero.
	sim->UpdateUpTo(MAX_PARTS);
	EXPECT_EQ(pulses, 1);
	EXPECT_EQ(pulseTriggers, 2);
	EXPECT_EQ(sim->empTriggerCount, 0);
	Frames(1);
	EXPECT_EQ(pulses, 1) << "an EMP goes off once until its life has run out";
	// The pointer is global and would keep counting in later tests. The checks above are EXPECT,
	// not ASSERT, so this line is reached even when one fails.
	Element_EMP_Trigger = installedPulse;
}

TEST_F(EmpTest, TemperaturesStayInRange)
{
	int spark = Spark(PT_PSCN, 100, 100, 4);
	sim->parts[spark].temp = 9000.0f;
	int swch = Add(PT_SWCH, 101, 100);
	sim->parts[swch].temp = 9500.0f;
	for (int k = 0; k < 20; k++)
	{
		Pulse(500);
		for (int i : { spark, swch })
		{
			EXPECT_GE(sim->parts[i].temp, 0.0f);
			EXPECT_LE(sim->parts[i].temp, 9999.0f);
		}
	}
}

TEST_F(EmpTest, EmpLooksWhiteWhileSetOff)
{
	int emp = Add(PT_EMP, 100, 100);
	Look idle = LookOf(emp);
	EXPECT_EQ(idle.red, 0x66);
	EXPECT_EQ(idle.blue, 0xFF);
	sim->parts[emp].life = 100;
	Look set = LookOf(emp);
	EXPECT_EQ(set.red, 150);
	EXPECT_EQ(set.green, 150);
	EXPECT_EQ(set.blue, 100);
}

TEST_F(EmpTest, BrokenElectronicsHeatOnlyWhenSparkedUnderPressure)
{
	struct Case
	{
		int life;
		float pressure;
		float temp;
		float expected;
	};
	// Heating needs both a life and a pressure above 10: exactly 10 adds nothing, while 20 adds
	// 2.5 degrees. Only the last row is hot enough for the extra random draw.
	const Case cases[] = {
		{ 0, 20.0f, 300.0f, 300.0f },
		{ 4, 10.0f, 300.0f, 300.0f },
		{ 4, 20.0f, 300.0f, 302.5f },
		{ 4, 40.0f, 9995.0f, 9999.0f },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int brec = Add(PT_BREC, 100, 100);
		sim->parts[brec].life = c.life;
		sim->parts[brec].temp = c.temp;
		Pressure(100, 100) = c.pressure;
		RNG before = Replay();
		EXPECT_EQ(Update(brec), 0);
		EXPECT_FLOAT_EQ(sim->parts[brec].temp, c.expected) << c.life << " " << c.pressure;
		EXPECT_EQ(sim->rng.GetState() != before.GetState(), c.temp > 9000.0f) << "the exotic chance";
	}
	for (bool exotic : { false, true })
	{
		sim->ClearAll();
		int brec = Add(PT_BREC, 100, 100);
		sim->parts[brec].life = 4;
		sim->parts[brec].temp = 9500.0f;
		Pressure(100, 100) = 40.0f;
		// The chance is the first draw of the update, since heating itself uses none.
		SeedWhere([exotic](RNG &rng) { return rng.Chance(1, 200) == exotic; });
		Update(brec);
		EXPECT_EQ(sim->parts[brec].type, exotic ? PT_EXOT : PT_BREC);
		EXPECT_EQ(sim->parts[brec].life, exotic ? 1000 : 4);
	}
}
