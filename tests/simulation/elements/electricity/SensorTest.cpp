/*
 * Checks the sensors: what each one detects, when it sparks a conductor next to it, and which
 * numbers it exchanges with filters. A sensor's tmp chooses between comparing, writing its reading
 * to filters and, for some, applying a filter's number to its neighbours. Such numbers are stored
 * in the filter's ctype with 0x10000000 added, and pumps and heat switches read them back from
 * there. The linear detector differs: it looks along a line on the side facing away from its
 * conductor, and its tmp2 holds flags. Most tests clear the world for each case, update the sensor
 * by hand and look at its neighbours.
 */
#include "../ElementTestSupport.h"
#include <climits>

namespace
{
	using SensorTest = ElementTest;

	// The sensors that keep the radius of their scan in tmp2. The pressure sensor and the linear
	// detector are tested separately.
	const int radiusSensors[] = { PT_DTEC, PT_TSNS, PT_LSNS, PT_VSNS };
}

TEST_F(SensorTest, RadiusAboveTwentyFiveIsWrittenBackAndANegativeOneScansNothing)
{
	for (int type : radiusSensors)
	{
		sim->ClearAll();
		int sensor = Add(type, 100, 100);
		sim->parts[sensor].tmp2 = 40;
		Update(sensor);
		EXPECT_EQ(sim->parts[sensor].tmp2, 25) << type;
		sim->parts[sensor].tmp2 = 10;
		Update(sensor);
		EXPECT_EQ(sim->parts[sensor].tmp2, 10) << type;
	}

	int detector = Add(PT_DTEC, 200, 200);
	sim->parts[detector].ctype = PT_DUST;
	sim->parts[detector].tmp2 = -1;
	Add(PT_DUST, 201, 200);
	Update(detector);
	EXPECT_EQ(sim->parts[detector].life, 0);
	// The same dust is found at radius 1, so the earlier miss came from the negative radius and
	// not from the arrangement.
	sim->parts[detector].tmp2 = 1;
	Update(detector);
	EXPECT_EQ(sim->parts[detector].life, 1);
}

TEST_F(SensorTest, SensorsSparkAFrameAfterDetectingButPressureAtOnce)
{
	struct Case
	{
		int type;
		// Changes only the property that the sensor under test looks at. It runs after both
		// particles exist, as it may set either of them.
		std::function<void(Particle &sensor, Particle &target)> arrange;
		bool atOnce;
	};
	const Case cases[] = {
		{ PT_DTEC, [](Particle &sensor, Particle &) { sensor.ctype = PT_DUST; }, false },
		{ PT_TSNS, [](Particle &, Particle &target) { target.temp = 400.0f; }, false },
		{ PT_LSNS, [](Particle &, Particle &target) { target.life = 50; }, false },
		{ PT_VSNS, [](Particle &, Particle &target) { target.vx = 30.0f; }, false },
		{ PT_PSNS, [](Particle &, Particle &) {}, true },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int sensor = Add(c.type, 100, 100);
		int metal = Add(PT_METL, 101, 100);
		int dust = Add(PT_DUST, 100, 102);
		c.arrange(sim->parts[sensor], sim->parts[dust]);
		// Set for all the sensors, but only the pressure sensor reacts to it.
		Pressure(100, 100) = 12.0f;
		Update(sensor);
		EXPECT_EQ(sim->parts[metal].type, c.atOnce ? PT_SPRK : PT_METL) << c.type;
		if (!c.atOnce)
		{
			// The first update only notes the detection in life; the second finds it there and
			// sparks the metal. The pressure sensor has no such step in between.
			EXPECT_EQ(sim->parts[sensor].life, 1) << c.type;
			Update(sensor);
			EXPECT_EQ(sim->parts[metal].type, PT_SPRK) << c.type;
			EXPECT_EQ(sim->parts[metal].ctype, PT_METL);
			EXPECT_EQ(sim->parts[metal].life, 4);
		}
	}
}

TEST_F(SensorTest, InsulationAtTheMidpointBlocksTheSpark)
{
	struct Case
	{
		int between;
		bool sparks;
	};
	// The metal is two cells away, which puts x = 101 exactly halfway. Brick there does not block
	// the spark, and 0 leaves the cell empty.
	const Case cases[] = { { PT_INSL, false }, { PT_RSSS, false }, { PT_BRCK, true }, { 0, true } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int sensor = Add(PT_PSNS, 100, 100);
		int metal = Add(PT_METL, 102, 100);
		if (c.between)
		{
			Add(c.between, 101, 100);
		}
		Pressure(100, 100) = 12.0f;
		Update(sensor);
		EXPECT_EQ(sim->parts[metal].type, c.sparks ? PT_SPRK : PT_METL) << c.between;
	}
}

TEST_F(SensorTest, ConductorsThatTakeOnlyParticularSparksAreNeverSparked)
{
	struct Case
	{
		int conductor;
		bool sparks;
	};
	const Case cases[] = {
		{ PT_WATR, false }, { PT_SLTW, false }, { PT_NTCT, false }, { PT_PTCT, false }, { PT_INWR, false },
		{ PT_METL, true }, { PT_PSCN, true }, { PT_BRCK, false },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int sensor = Add(PT_PSNS, 100, 100);
		// At offset (-2, -1) the target is still within reach, as the rows with METL and PSCN
		// confirm.
		int target = Add(c.conductor, 98, 99);
		Pressure(100, 100) = 12.0f;
		Update(sensor);
		EXPECT_EQ(sim->parts[target].type, c.sparks ? PT_SPRK : c.conductor) << c.conductor;
	}
	sim->ClearAll();
	int sensor = Add(PT_PSNS, 100, 100);
	int busy = Add(PT_METL, 101, 100);
	// A life above zero marks a metal that has just carried a spark and cannot take another yet.
	sim->parts[busy].life = 2;
	Pressure(100, 100) = 12.0f;
	Update(sensor);
	EXPECT_EQ(sim->parts[busy].type, PT_METL) << "a conductor that is still recovering";
}

TEST_F(SensorTest, ThresholdModesCompareAgainstTheSensor)
{
	struct Case
	{
		int type;
		// Mode 0 detects values above the threshold and mode 2 those that are not: a life of 4
		// against a threshold of 4 counts in mode 2 but not in mode 0.
		int mode;
		int target;
		std::function<void(Particle &)> arrange;
		bool detects;
	};
	// The velocity rows compare the length of the vector: (3, 3) has a speed of 4.24 and passes 4,
	// while (2, 3) has 3.61 and does not. Metal is ignored by the temperature and life sensors in
	// both modes, however extreme its value.
	const Case cases[] = {
		{ PT_TSNS, 0, PT_DUST, [](Particle &p) { p.temp = 296.0f; }, true },
		{ PT_TSNS, 0, PT_DUST, [](Particle &p) { p.temp = 295.15f; }, false },
		{ PT_TSNS, 0, PT_METL, [](Particle &p) { p.temp = 900.0f; }, false },
		{ PT_TSNS, 2, PT_DUST, [](Particle &p) { p.temp = 290.0f; }, true },
		{ PT_TSNS, 2, PT_METL, [](Particle &p) { p.temp = 100.0f; }, false },
		// LSNS at 277.15 K: the threshold is a life of 4.
		{ PT_LSNS, 0, PT_DUST, [](Particle &p) { p.life = 5; }, true },
		{ PT_LSNS, 0, PT_DUST, [](Particle &p) { p.life = 4; }, false },
		{ PT_LSNS, 0, PT_METL, [](Particle &p) { p.life = 50; }, false },
		{ PT_LSNS, 2, PT_DUST, [](Particle &p) { p.life = 4; }, true },
		{ PT_LSNS, 2, PT_METL, [](Particle &p) { p.life = 0; }, false },
		// VSNS at 277.15 K: the threshold is a speed of 4; solids never count.
		{ PT_VSNS, 0, PT_DUST, [](Particle &p) { p.vx = 3.0f, p.vy = 3.0f; }, true },
		{ PT_VSNS, 0, PT_DUST, [](Particle &p) { p.vx = 2.0f, p.vy = 3.0f; }, false },
		{ PT_VSNS, 0, PT_BRCK, [](Particle &p) { p.vx = 30.0f; }, false },
		{ PT_VSNS, 2, PT_DUST, [](Particle &) {}, true },
		{ PT_VSNS, 2, PT_BRCK, [](Particle &) {}, false },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int sensor = Add(c.type, 100, 100);
		sim->parts[sensor].tmp = c.mode;
		// The sensor's own temperature is the threshold. The other sensors keep the one they were
		// created with.
		if (c.type == PT_TSNS)
		{
			sim->parts[sensor].temp = 295.15f;
		}
		int target = Add(c.target, 102, 98);
		c.arrange(sim->parts[target]);
		Update(sensor);
		// c refers to an element of the array, so the pointer difference is the row number.
		EXPECT_EQ(sim->parts[sensor].life, c.detects ? 1 : 0) << c.type << " mode " << c.mode << " row " << (&c - cases);
	}
}

TEST_F(SensorTest, DetectorSeeksItsTypeAndLifeKindAndPassesOnLight)
{
	struct Case
	{
		int ctype;
		int tmp;
		int lifeKind;
		bool detects;
	};
	// With a tmp of 0 any kind of LIFE matches; otherwise tmp has to equal the kind in the
	// particle's ctype.
	const Case cases[] = {
		{ PT_LIFE, 0, 3, true }, { PT_LIFE, 3, 3, true }, { PT_LIFE, 4, 3, false }, { PT_DUST, 0, 0, false },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int detector = Add(PT_DTEC, 100, 100);
		sim->parts[detector].ctype = c.ctype;
		sim->parts[detector].tmp = c.tmp;
		int life = Add(PT_LIFE, 101, 101);
		sim->parts[life].ctype = c.lifeKind;
		Update(detector);
		EXPECT_EQ(sim->parts[detector].life, c.detects ? 1 : 0) << c.ctype << " " << c.tmp;
	}

	sim->ClearAll();
	int detector = Add(PT_DTEC, 100, 100);
	Fill(PT_FILT, 101, 100, 103, 100);
	Add(PT_FILT, 99, 99);
	Photon(98.0f, 101.0f, 0.0f, 0.0f, 0x0000FF00);
	// Further down and further right than the first photon, so it comes later whether the scan
	// goes by rows or by columns, and its light replaces the first.
	Photon(102.0f, 102.0f, 0.0f, 0.0f, 0x00FF0000);
	Update(detector);
	for (int x = 101; x <= 103; x++)
	{
		EXPECT_EQ(sim->parts[ID(sim->pmap[100][x])].ctype, 0x00FF0000) << "the last light in scan order";
	}
	EXPECT_EQ(sim->parts[ID(sim->pmap[99][99])].ctype, 0x00FF0000);
}

TEST_F(SensorTest, PressureSensorWritesTheRoundedPressureOffsetBy256)
{
	struct Case
	{
		float pressure;
		int written;
	};
	// The pressure is rounded with halves going away from zero, then 256 is added so that the
	// lowest pressure becomes 0: 2.5 gives 3 + 256 = 259 and -2.5 gives -3 + 256 = 253.
	const Case cases[] = { { -256.0f, 0x10000000 }, { 12.0f, 0x10000000 + 268 }, { 2.5f, 0x10000000 + 259 },
		{ -2.5f, 0x10000000 + 253 }, { 256.0f, 0x10000000 + 512 } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int sensor = Add(PT_PSNS, 100, 100);
		sim->parts[sensor].tmp = 1;
		int filter = Add(PT_FILT, 99, 99);
		Pressure(100, 100) = c.pressure;
		Update(sensor);
		EXPECT_EQ(sim->parts[filter].ctype, c.written) << c.pressure;
	}
}

TEST_F(SensorTest, PressureSensorThroughAFilterSetsThePressureOfAPump)
{
	int sensor = Add(PT_PSNS, 103, 100);
	sim->parts[sensor].tmp = 1;
	Add(PT_FILT, 104, 100);
	int pump = Add(PT_PUMP, 105, 100);
	sim->parts[pump].tmp = 1;
	sim->parts[pump].life = 10;
	Pressure(103, 100) = 12.0f;
	// This position must belong to a different pressure block than the sensor, or it would
	// overwrite the 12 just set. The sensor writes 12 + 256 = 268 to the filter, and the pump
	// subtracts 256 again.
	Pressure(104, 100) = -3.0f;
	Update(sensor);
	Update(pump);
	EXPECT_FLOAT_EQ(Pressure(104, 100), 12.0f);
}

TEST_F(SensorTest, TemperatureSensorThroughAFilterSetsAHeatSwitch)
{
	int sensor = Add(PT_TSNS, 100, 100);
	sim->parts[sensor].tmp = 1;
	Add(PT_FILT, 99, 100);
	int heatSwitch = Add(PT_HSWC, 98, 100);
	sim->parts[heatSwitch].tmp = 1;
	sim->parts[heatSwitch].life = 10;
	int warm = Add(PT_DUST, 102, 100);
	// The fraction is lost on the way through the filter, so the heat switch ends at exactly 300.
	sim->parts[warm].temp = 300.7f;
	Update(sensor);
	Update(heatSwitch);
	EXPECT_FLOAT_EQ(sim->parts[heatSwitch].temp, 300.0f);
}

TEST_F(SensorTest, LifeSensorWritesLivesAndSetsThemFromAFilterWrapping)
{
	struct Case
	{
		int life;
		int written;
	};
	// A life near INT_MAX wraps instead of overflowing.
	const Case cases[] = { { 7, 0x10000007 }, { INT_MAX, int(0x8FFFFFFFU) } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int sensor = Add(PT_LSNS, 100, 100);
		sim->parts[sensor].tmp = 1;
		Fill(PT_FILT, 101, 100, 102, 100);
		int source = Add(PT_DUST, 98, 98);
		sim->parts[source].life = c.life;
		Update(sensor);
		// Reads the second filter of the row, which shows that the number travels along connected
		// filters.
		EXPECT_EQ(sim->parts[ID(sim->pmap[100][102])].ctype, c.written) << c.life;
	}

	const int ctypes[] = { 0x10000020, INT_MIN };
	for (int ctype : ctypes)
	{
		sim->ClearAll();
		int sensor = Add(PT_LSNS, 100, 100);
		sim->parts[sensor].tmp = 3;
		int filter = Add(PT_FILT, 102, 102);
		sim->parts[filter].ctype = ctype;
		int neighbour = Add(PT_DUST, 99, 101);
		int far = Add(PT_DUST, 98, 100);
		Update(sensor);
		// The subtraction is done unsigned because INT_MIN - 0x10000000 does not fit in an int; it
		// wraps to 0x70000000. The ordinary value gives 0x20 = 32.
		EXPECT_EQ(sim->parts[neighbour].life, int(std::uint32_t(ctype) - 0x10000000U)) << ctype;
		EXPECT_EQ(sim->parts[far].life, 0) << "only neighbours";
	}
}

TEST_F(SensorTest, VelocitySensorWritesSpeedsAndSetsOneNeighbourPerColumn)
{
	struct Case
	{
		float vx;
		float vy;
		int written;
	};
	// A speed that has no int writes 0.
	const Case cases[] = { { 3.0f, 4.0f, 0x10000005 }, { 1.2f, 0.0f, 0x10000001 }, { 1e30f, 1e30f, 0x10000000 } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int sensor = Add(PT_VSNS, 100, 100);
		sim->parts[sensor].tmp = 1;
		int filter = Add(PT_FILT, 101, 101);
		int moving = Add(PT_DUST, 98, 98);
		sim->parts[moving].vx = c.vx;
		sim->parts[moving].vy = c.vy;
		Update(sensor);
		EXPECT_EQ(sim->parts[filter].ctype, c.written) << c.vx;
	}

	sim->ClearAll();
	int sensor = Add(PT_VSNS, 100, 100);
	sim->parts[sensor].tmp = 3;
	int filter = Add(PT_FILT, 102, 102);
	// Asks for a speed of 10. A particle moving at (3, 4) has speed 5, so both parts are doubled
	// to (6, 8) and the direction is kept.
	sim->parts[filter].ctype = 0x10000000 + 10;
	int first = Add(PT_DUST, 99, 99);
	int second = Add(PT_DUST, 99, 100);
	// Lies above the moving particle in the same column, so the scan meets it first.
	int resting = Add(PT_DUST, 101, 99);
	int next = Add(PT_DUST, 101, 100);
	for (int i : { first, second, next })
	{
		sim->parts[i].vx = 3.0f;
		sim->parts[i].vy = 4.0f;
	}
	Update(sensor);
	EXPECT_FLOAT_EQ(sim->parts[first].vx, 6.0f);
	EXPECT_FLOAT_EQ(sim->parts[first].vy, 8.0f);
	EXPECT_FLOAT_EQ(sim->parts[second].vx, 3.0f) << "one per column";
	EXPECT_EQ(sim->parts[resting].vx, 0.0f) << "a resting particle has no direction";
	EXPECT_FLOAT_EQ(sim->parts[next].vx, 6.0f) << "the resting one does not use up its column";

	sim->parts[filter].ctype = INT_MIN;
	// Put back to a speed of 5, so that any change made by the second update would show.
	sim->parts[next].vx = 3.0f;
	sim->parts[next].vy = 4.0f;
	Update(sensor);
	EXPECT_FLOAT_EQ(sim->parts[next].vx, 3.0f) << "no number in a filter far below the offset";
}

TEST_F(SensorTest, LinearDetectorLooksFromLifePlusOneForTmpCells)
{
	struct Case
	{
		int distance;
		bool sparks;
	};
	// A life of 2 skips distances 1 and 2, and a tmp of 3 then covers distances 3, 4 and 5.
	const Case cases[] = { { 2, false }, { 3, true }, { 5, true }, { 6, false } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int detector = Add(PT_LDTC, 100, 100);
		sim->parts[detector].ctype = PT_DUST;
		sim->parts[detector].life = 2;
		sim->parts[detector].tmp = 3;
		int metal = Add(PT_METL, 101, 100);
		Add(PT_DUST, 100 - c.distance, 100);
		Update(detector);
		EXPECT_EQ(sim->parts[metal].type, c.sparks ? PT_SPRK : PT_METL) << c.distance;
	}
}

TEST_F(SensorTest, LinearDetectorFlags)
{
	struct Case
	{
		const char *name;
		int ctype;
		// Bits of tmp2: 1 inverts the match, 2 ignores energy particles and 8 goes on past a
		// mismatch. -1 has every bit set for this update, after which the stored value is no
		// longer negative.
		int flags;
		bool photonFirst;
		bool sparks;
	};
	// The line holds STNE at distance 1 (a photon over it when photonFirst) and DUST at 3.
	const Case cases[] = {
		{ "no ctype: the first particle", 0, 0, false, true },
		{ "no ctype, inverted: still the first", 0, 1, false, true },
		{ "a mismatch ends the line", PT_DUST, 0, false, false },
		{ "flag 8 scans past it", PT_DUST, 8, false, true },
		{ "inverted: the mismatch triggers", PT_DUST, 1, false, true },
		{ "inverted: the match does not", PT_STNE, 1, false, false },
		{ "a negative tmp2 keeps its bits this once", PT_DUST, -1, false, true },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int detector = Add(PT_LDTC, 100, 100);
		sim->parts[detector].ctype = c.ctype;
		sim->parts[detector].tmp2 = c.flags;
		int metal = Add(PT_METL, 101, 100);
		Add(PT_STNE, 99, 100);
		Add(PT_DUST, 97, 100);
		Update(detector);
		EXPECT_EQ(sim->parts[metal].type, c.sparks ? PT_SPRK : PT_METL) << c.name;
		EXPECT_GE(sim->parts[detector].tmp2, 0);
	}

	sim->ClearAll();
	int detector = Add(PT_LDTC, 100, 100);
	sim->parts[detector].ctype = PT_PHOT;
	sim->parts[detector].tmp2 = 2;
	int metal = Add(PT_METL, 101, 100);
	Photon(98.0f, 100.0f, 0.0f, 0.0f);
	Update(detector);
	EXPECT_EQ(sim->parts[metal].type, PT_METL) << "flag 2 ignores energy particles";
	// The photon is still in place, so the spark that follows shows that only the flag had hidden
	// it.
	sim->parts[detector].tmp2 = 0;
	Update(detector);
	EXPECT_EQ(sim->parts[metal].type, PT_SPRK);
}

TEST_F(SensorTest, LinearDetectorPaintsFilterLinesWithTheLightItFinds)
{
	struct Case
	{
		int source;
		int ctype;
		float temp;
		int colour;
	};
	// The last row expects five bits starting at bit 2, or 0x7C, for a filter at 80 degrees
	// Celsius.
	const Case cases[] = {
		{ PT_PHOT, 0x00000FF0, 295.15f, 0x00000FF0 },
		{ PT_FILT, 0x00F00000, 295.15f, 0x00F00000 },
		// A filter without a mask passes the band of its temperature.
		{ PT_FILT, 0, 353.15f, 0x1F << 2 },
	};
	for (const Case &c : cases)
	{
		sim->ClearAll();
		int detector = Add(PT_LDTC, 100, 100);
		// Flag 4 makes the detector pass the colour it finds to the filters on its other side,
		// along the whole row.
		sim->parts[detector].tmp2 = 4;
		Fill(PT_FILT, 101, 100, 103, 100);
		int source = c.source == PT_PHOT ? Photon(96.0f, 100.0f, 0.0f, 0.0f) : Add(c.source, 96, 100);
		sim->parts[source].ctype = c.ctype;
		sim->parts[source].temp = c.temp;
		Update(detector);
		for (int x = 101; x <= 103; x++)
		{
			EXPECT_EQ(sim->parts[ID(sim->pmap[100][x])].ctype, c.colour) << c.source << " at " << x;
		}
	}
}

TEST_F(SensorTest, LinearDetectorFieldsNearTheirLimitsDoNotOverflow)
{
	int detector = Add(PT_LDTC, 100, 100);
	sim->parts[detector].ctype = PT_DUST;
	// The line would start at life + 1 = INT_MAX, and adding tmp to that for its end would not fit
	// in an int.
	sim->parts[detector].life = INT_MAX - 1;
	sim->parts[detector].tmp = INT_MAX;
	int metal = Add(PT_METL, 101, 100);
	Add(PT_DUST, 99, 100);
	Update(detector);
	EXPECT_EQ(sim->parts[metal].type, PT_METL) << "the line starts beyond the world";

	sim->parts[detector].life = 0;
	// A negative tmp is stored back as 0, which means no limit to the line and not an empty one:
	// the dust at distance 1 is found.
	sim->parts[detector].tmp = -4;
	Update(detector);
	EXPECT_EQ(sim->parts[detector].tmp, 0);
	EXPECT_EQ(sim->parts[metal].type, PT_SPRK);
}
