/*
 * Tests two ways of passing signals: PT_WIFI, which sends sparks between distant places by
 * channel, and PT_WIRE, a cellular automaton of heads and tails. Both work in two stages, so that
 * the order in which particles are updated does not matter. Wireless signals are written to slot 1
 * of a channel, and PrepareStep moves them to slot 0, where receivers read them. A wire shows its
 * present state in tmp and writes the next one to ctype, which takes effect a frame later.
 */
#include "../ElementTestSupport.h"

namespace
{
	using WirelessTest = ElementTest;

	class WireTest : public ElementTest
	{
	protected:
		int Wire(int x, int y, int state)
		{
			int i = Add(PT_WIRE, x, y);
			// Both fields get the state, so the wire starts settled whether a test looks at the
			// present state or the next.
			sim->parts[i].tmp = state;
			sim->parts[i].ctype = state;
			return i;
		}
	};
}

TEST_F(WirelessTest, ChannelIsOneForEveryHundredDegrees)
{
	struct Case
	{
		float temp;
		int channel;
	};
	// The values fit (temp - 73.15) / 100 rounded down, plus 1: 273.15 gives 2 + 1 = 3. Results
	// are held between 0 and 100, so 20000 K, which would give 200, ends at 100, and a temperature
	// that is not a number gives channel 0.
	const Case cases[] = { { 273.15f, 3 }, { 373.15f, 4 }, { 73.15f, 1 }, { 0.0f, 0 }, { 9999.0f, 100 },
		{ 10000.0f, 100 }, { 20000.0f, 100 }, { std::nanf(""), 0 } };
	for (const Case &c : cases)
	{
		int wifi = Add(PT_WIFI, 100, 100);
		sim->parts[wifi].temp = c.temp;
		EXPECT_EQ(Update(wifi), 0);
		EXPECT_EQ(sim->parts[wifi].tmp, c.channel) << c.temp;
		sim->RemoveParticle(wifi);
	}
}

TEST_F(WirelessTest, OnlyFreshSparksNotFromNscnTransmit)
{
	struct Case
	{
		int conductor;
		int life;
		bool sends;
	};
	const Case cases[] = { { PT_PSCN, 2, false }, { PT_PSCN, 3, true }, { PT_NSCN, 3, false }, { PT_METL, 4, true } };
	for (const Case &c : cases)
	{
		sim->ClearAll();
		// Both are cleared by hand for each row, so that a signal sent in an earlier row cannot be
		// taken for one sent in this row.
		sim->wireless[3][1] = 0;
		sim->wirelessActive = 0;
		int wifi = Add(PT_WIFI, 100, 100);
		sim->parts[wifi].temp = 273.15f;
		Spark(c.conductor, 99, 101, c.life);
		Update(wifi);
		EXPECT_EQ(sim->wireless[3][1], c.sends ? 1 : 0) << c.conductor << " " << c.life;
		EXPECT_EQ(sim->wirelessActive, c.sends ? 2 : 0);
	}
}

TEST_F(WirelessTest, SignalSparksIdleSemiconductorsAndInsulatedWireOnItsChannelOnly)
{
	sim->wireless[3][0] = 1;
	int wifi = Add(PT_WIFI, 100, 100);
	sim->parts[wifi].temp = 273.15f;
	int pscn = Add(PT_PSCN, 99, 100);
	int nscn = Add(PT_NSCN, 101, 100);
	int inwr = Add(PT_INWR, 100, 99);
	int resting = Add(PT_PSCN, 100, 101);
	sim->parts[resting].life = 2;
	int metal = Add(PT_METL, 99, 99);
	Update(wifi);
	for (int i : { pscn, nscn, inwr })
	{
		EXPECT_EQ(sim->parts[i].type, PT_SPRK);
		EXPECT_EQ(sim->parts[i].life, 4);
	}
	EXPECT_EQ(sim->parts[pscn].ctype, PT_PSCN);
	EXPECT_EQ(sim->parts[inwr].ctype, PT_INWR);
	EXPECT_EQ(sim->parts[resting].type, PT_PSCN);
	EXPECT_EQ(sim->parts[metal].type, PT_METL);
	EXPECT_EQ(sim->wireless[3][1], 0) << "the sparks it made are too young to send back";

	// The channel follows the temperature within the same update, so this one already listens on
	// channel 4, where slot 0 is empty, although channel 3 still carries its signal.
	sim->parts[wifi].temp = 373.15f;
	int other = Add(PT_PSCN, 101, 101);
	Update(wifi);
	EXPECT_EQ(sim->parts[other].type, PT_PSCN) << "channel 4 carries nothing";
}

TEST_F(WirelessTest, SceneSparkCrossesAWirelessLinkOnItsChannelOnly)
{
	// Transmitter and receivers on channels 3 and 4, each with a PSCN beside it; the
	// transmitter's PSCN is sparked.
	struct Station
	{
		int x;
		float temp;
		int pscn = -1;
	};
	Station stations[] = { { 100, 273.15f }, { 300, 273.15f }, { 500, 373.15f } };
	// Taken by reference, since the particle index of the PSCN is stored in the station for the
	// checks below.
	for (Station &station : stations)
	{
		int wifi = Add(PT_WIFI, station.x, 200);
		sim->parts[wifi].temp = station.temp;
		station.pscn = Add(PT_PSCN, station.x + 1, 200);
	}
	sim->CreateParticle(-1, 101, 200, PT_SPRK, -1);
	bool received = false;
	for (int k = 0; k < 6; k++)
	{
		Frames(1);
		// Accumulated over the frames because a spark soon turns back into PSCN and may be gone by
		// the last frame.
		received = received || sim->parts[stations[1].pscn].type == PT_SPRK;
		EXPECT_NE(sim->parts[stations[2].pscn].type, PT_SPRK) << "frame " << k;
	}
	EXPECT_TRUE(received);
	Renderer::BuildColourTables();
	Renderer renderer;
	RenderSettings settings;
	settings.renderMode = RENDER_DEFAULT;
	DrawSimulationFrame(renderer, settings, *sim);
	Look look = LookOf(ID(sim->pmap[200][100]));
	EXPECT_EQ(look.pixelMode & int(EFFECT_DBGLINES), int(EFFECT_DBGLINES));
	// For channel 3 this is sin(0.1884) * 127 + 128, about 151.8, cut to 151.
	EXPECT_EQ(look.red, int(std::sin(3 * 0.0628f) * 127.0f + 128.0f));
}

TEST_F(WirelessTest, ChannelsShiftForTwoFramesAfterTheLastSpark)
{
	sim->wireless[7][1] = 1;
	// Two shifts are needed for one signal: the first brings it to slot 0, the second overwrites
	// slot 0 with the emptied slot 1. Each shift lowers the counter, so at 0 the signal set
	// further down stays in slot 1.
	sim->wirelessActive = 2;
	sim->PrepareStep();
	EXPECT_EQ(sim->wireless[7][0], 1);
	EXPECT_EQ(sim->wireless[7][1], 0);
	sim->PrepareStep();
	EXPECT_EQ(sim->wireless[7][0], 0);
	EXPECT_EQ(sim->wirelessActive, 0);
	sim->wireless[7][1] = 1;
	sim->PrepareStep();
	EXPECT_EQ(sim->wireless[7][0], 0) << "no shift once the counter ran out";
}

TEST_F(WireTest, ConductorBecomesAHeadBesideOneOrTwoHeads)
{
	for (int heads = 0; heads <= 4; heads++)
	{
		sim->ClearAll();
		int wire = Wire(100, 100, 0);
		const int spots[4][2] = { { 99, 99 }, { 101, 101 }, { 99, 101 }, { 101, 99 } };
		for (int k = 0; k < heads; k++)
		{
			Wire(spots[k][0], spots[k][1], 1);
		}
		// A tail beside the wire in each round, to show that it is not counted as a head.
		Wire(100, 99, 2);
		Update(wire);
		EXPECT_EQ(sim->parts[wire].ctype, heads == 1 || heads == 2 ? 1 : 0) << heads;
		EXPECT_EQ(sim->parts[wire].tmp, 0) << "the state changes with the next frame";
	}
}

TEST_F(WireTest, HeadsTurnToTailsAndTailsToConductors)
{
	for (int state : { 1, 2 })
	{
		sim->ClearAll();
		int wire = Wire(100, 100, state);
		// One head alongside would turn a conductor into a head, so this shows that heads and
		// tails ignore their neighbours.
		Wire(99, 100, 1);
		Update(wire);
		EXPECT_EQ(sim->parts[wire].ctype, state == 1 ? 2 : 0);
	}
}

TEST_F(WireTest, FreshPscnSparkStartsAHeadAndAHeadSparksNscn)
{
	// Starts as a tail, which would otherwise become a conductor (0), so the 1 shows that the
	// spark takes precedence.
	int wire = Wire(100, 100, 2);
	Spark(PT_PSCN, 99, 100, 3);
	Update(wire);
	EXPECT_EQ(sim->parts[wire].ctype, 1);

	sim->ClearAll();
	int head = Wire(100, 100, 1);
	int nscn = Add(PT_NSCN, 101, 100);
	Update(head);
	EXPECT_EQ(sim->parts[nscn].type, PT_SPRK);
	EXPECT_EQ(sim->parts[head].ctype, 2);
}

TEST_F(WireTest, ColourShowsTheNextState)
{
	struct Case
	{
		int ctype;
		int red;
		int green;
		int blue;
	};
	const Case cases[] = { { 0, 255, 204, 0 }, { 1, 50, 100, 255 }, { 2, 255, 100, 50 }, { 5, 0xFF, 0xCC, 0x00 } };
	for (const Case &c : cases)
	{
		int wire = Wire(100, 100, 0);
		// tmp stays 0, so the colour can only come from ctype. An unknown state such as 5 gets the
		// conductor's colour.
		sim->parts[wire].ctype = c.ctype;
		Look look = LookOf(wire);
		EXPECT_EQ(look.red, c.red) << c.ctype;
		EXPECT_EQ(look.green, c.green);
		EXPECT_EQ(look.blue, c.blue);
		sim->RemoveParticle(wire);
	}
}

TEST_F(WireTest, SceneElectronRunsRoundAWireWorldLoop)
{
	// A ring of 16 cells with its corners cut, so that only cells next in the ring touch;
	// one electron, the head behind its tail.
	std::vector<std::pair<int, int>> ring;
	for (int x = 201; x <= 204; x++)
	{
		ring.emplace_back(x, 200);
	}
	for (int y = 201; y <= 204; y++)
	{
		ring.emplace_back(205, y);
	}
	for (int x = 204; x >= 201; x--)
	{
		ring.emplace_back(x, 205);
	}
	for (int y = 204; y >= 201; y--)
	{
		ring.emplace_back(200, y);
	}
	for (std::size_t k = 0; k < ring.size(); k++)
	{
		Wire(ring[k].first, ring[k].second, k == 1 ? 1 : (k == 0 ? 2 : 0));
	}
	auto headAt = [&]() {
		std::vector<std::size_t> heads;
		for (std::size_t k = 0; k < ring.size(); k++)
		{
			if (sim->parts[ID(sim->pmap[ring[k].second][ring[k].first])].tmp == 1)
			{
				heads.push_back(k);
			}
		}
		return heads;
	};
	for (int frame = 1; frame <= 16; frame++)
	{
		Frames(1);
		// After frame f the head is at f % 16. Frame 1 still finds it at cell 1, because that
		// frame works out the next states and they appear in tmp one frame later. Comparing the
		// whole list also rules out a second head.
		EXPECT_EQ(headAt(), std::vector<std::size_t>{ (1 + std::size_t(frame - 1)) % ring.size() }) << frame;
	}
	Renderer::BuildColourTables();
	Renderer renderer;
	RenderSettings settings;
	settings.renderMode = PMODE_FLAT;
	DrawSimulationFrame(renderer, settings, *sim);
	// After 16 frames the head stands at cell 0 and cell 1 already has ctype 1. The renderer draws
	// ctype, so cell 1 is blue: 50, 100, 255 is 0x3264FF. The mask drops the top byte.
	std::pair<int, int> next = ring[1];
	EXPECT_EQ(renderer.frame(next.first, next.second) & 0xFFFFFF, 0x3264FFU) << "the coming head shows blue";
}
