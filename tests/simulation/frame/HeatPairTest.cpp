// Heat exchange pairs that the conduction step leaves out, one particle's step at a time.
#include "FrameTestSupport.h"

namespace
{
	// One ordered pair: the first particle is stepped and the second only stands beside it, so a
	// pair whose two directions both matter is listed twice, as electron and deuterium are.
	struct HeatPair
	{
		const char *name;
		int stepped;
		int neighbour;
		// Written over the stepped particle after its creation. Only the heat switch rows use
		// values other than 0, and between those two rows tmp alone (1 or 0) decides whether the
		// filter takes heat.
		int steppedTmp;
		int steppedLife;
		bool exchanges;
	};

	void PrintTo(const HeatPair &c, std::ostream *os)
	{
		*os << c.name;
	}

	class HeatPairTest : public FrameTest, public ::testing::WithParamInterface<HeatPair>
	{
	};
}

// The stepped particle always conducts and runs no element code, so only the engine's
// heat step can change the neighbour's temperature.
TEST_P(HeatPairTest, NeighbourTakesPartOnlyWhenThePairExchanges)
{
	const HeatPair &pair = GetParam();
	Element &element = catalog.elements[pair.stepped];
	element.HeatConduct = 255;
	element.Update = nullptr;
	MakeInert(pair.stepped);
	int stepped = Add(pair.stepped, 100, 100);
	int neighbour = Add(pair.neighbour, 101, 100);
	ASSERT_GE(stepped, 0);
	ASSERT_GE(neighbour, 0);
	// Without speed and with an inert record, the particle stays beside its neighbour.
	sim->parts[stepped].vx = 0.0f;
	sim->parts[stepped].vy = 0.0f;
	sim->parts[stepped].tmp = pair.steppedTmp;
	sim->parts[stepped].life = pair.steppedLife;
	sim->parts[stepped].temp = 500.0f;
	sim->parts[neighbour].temp = 300.0f;
	sim->StepParticles(stepped, stepped + 1);
	if (pair.exchanges)
	{
		// The mean of 500 and 300: the two particles share the heat equally and nothing else takes
		// a part of it.
		EXPECT_FLOAT_EQ(sim->parts[neighbour].temp, 400.0f);
		EXPECT_FLOAT_EQ(sim->parts[stepped].temp, 400.0f);
	}
	else
	{
		EXPECT_FLOAT_EQ(sim->parts[neighbour].temp, 300.0f);
		EXPECT_FLOAT_EQ(sim->parts[stepped].temp, 500.0f);
	}
}

// Googletest builds test names from the case names, so these must be unique and purely
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Pairs, HeatPairTest,
	::testing::Values(HeatPair{ "PhotonNextToFilter", PT_PHOT, PT_FILT, 0, 0, false },
		HeatPair{ "PhotonNextToMetal", PT_PHOT, PT_METL, 0, 0, true },
		HeatPair{ "ElectronNextToDeuterium", PT_ELEC, PT_DEUT, 0, 0, false },
		HeatPair{ "DeuteriumNextToElectron", PT_DEUT, PT_ELEC, 0, 0, false },
		HeatPair{ "DeuteriumNextToMetal", PT_DEUT, PT_METL, 0, 0, true },
		HeatPair{ "FilterNextToGasBizarre", PT_FILT, PT_BIZRG, 0, 0, false },
		HeatPair{ "SwitchingHeatSwitchNextToFilter", PT_HSWC, PT_FILT, 1, 10, false },
		HeatPair{ "ConductingHeatSwitchNextToFilter", PT_HSWC, PT_FILT, 0, 10, true }),
	[](const ::testing::TestParamInfo<HeatPair> &info) { return info.param.name; });
