// Portals: channels, the store, sparks through a portal and figures that travel.
#include "../ElementTestSupport.h"
#include "simulation/elements/PortalStore.h"

class PortalTest : public ElementTest
{
};

// The channels fit the whole part of (temp - 73.15) / 100 + 1. For 295.15 that is 3.22, so channel
// 3, and just below 73.15 it is still 0. The portal's update and PortalChannel are checked against
// the same table, since both have to agree for a portal to find its store.
TEST_F(PortalTest, ChannelFromTemperature)
{
	struct Case
	{
		float temp;
		int channel;
	};
	for (Case c : { Case{ 0.0f, 0 }, Case{ 50.0f, 0 }, Case{ 73.0f, 0 }, Case{ 73.15f, 1 }, Case{ 295.15f, 3 },
			 Case{ 174.0f, 2 }, Case{ 9973.15f, 100 }, Case{ MAX_TEMP, 100 } })
	{
		SCOPED_TRACE(c.temp);
		sim->ClearAll();
		int portal = Add(PT_PRTI, 100, 100);
		sim->parts[portal].temp = c.temp;
		Update(portal);
		EXPECT_EQ(sim->parts[portal].tmp, c.channel);
		EXPECT_EQ(PortalChannel(c.temp), c.channel);
	}
}

// The store is indexed by channel, side and place. The portal's starting temperature gives channel
// 3, the neighbour on its right is side 3, and an empty row is filled from place 0.
TEST_F(PortalTest, EntranceStoresNeighboursBySide)
{
	int portal = Add(PT_PRTI, 100, 100);
	int dust = Add(PT_DUST, 101, 100);
	sim->parts[dust].life = 42;
	Update(portal);
	EXPECT_EQ(sim->parts[dust].type, 0);
	const Particle &stored = sim->portalParticles[3][3][0];
	EXPECT_EQ(stored.type, PT_DUST);
	EXPECT_EQ(stored.life, 42);
	EXPECT_NE(sim->parts[portal].life, 0) << "an active portal animates";
}

TEST_F(PortalTest, FullRowLeavesTheParticleInPlace)
{
	// Only the type is set, because that alone marks a place as taken.
	for (Particle &place : sim->portalParticles[3][3])
	{
		place.type = PT_WATR;
	}
	int portal = Add(PT_PRTI, 100, 100);
	int dust = Add(PT_DUST, 101, 100);
	Update(portal);
	EXPECT_EQ(sim->parts[dust].type, PT_DUST);
	EXPECT_EQ(TypeAt(101, 100), PT_DUST);
}

// The spark occupies the metal's own slot, so taking it must turn that particle back into metal
// instead of removing it.
TEST_F(PortalTest, SparkIsStoredAndItsConductorKept)
{
	int portal = Add(PT_PRTI, 100, 100);
	int metal = Add(PT_METL, 101, 100);
	sim->CreateParticle(-1, 101, 100, PT_SPRK, -1);
	Update(portal);
	EXPECT_EQ(sim->parts[metal].type, PT_METL);
	EXPECT_EQ(sim->portalParticles[3][3][0].type, PT_SPRK);
}

TEST_F(PortalTest, StoredSparkSparksTheCellsAroundTheExit)
{
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			// Leaves out the exit's own cell and the one directly above it, which makes seven
			// pieces of metal.
			if ((dx || dy) && !(dx == 0 && dy == -1))
			{
				Add(PT_METL, 200 + dx, 200 + dy);
			}
		}
	}
	int exit = Add(PT_PRTO, 200, 200);
	// Three stored sparks have to light seven cells, so one spark must reach more than one of
	// them.
	for (int slot : { 4, 5, 6 })
	{
		sim->portalParticles[3][slot][0].type = PT_SPRK;
		sim->portalParticles[3][slot][0].ctype = PT_METL;
	}
	Update(exit);
	EXPECT_EQ(Count(PT_SPRK), 7);
	EXPECT_EQ(Count(PT_METL), 0);
	EXPECT_EQ(TypeAt(200, 199), 0) << "an empty cell is not sparked";
}

// The figure enters by its own update, not by the portal's. Its record stays marked as spawned
// although no particle exists, which blocks both a new figure and a respawn until it comes out.
// The portal lies to its right, so seen from the portal it is stored on side 1.
TEST_F(PortalTest, StickmanKeepsItsRecordThroughThePortal)
{
	int head = Add(PT_STKM, 100, 100);
	sim->pmap[100][100] = PMAP(head, PT_STKM);
	sim->parts[head].life = 77;
	Add(PT_PRTI, 101, 100);
	Update(head);
	EXPECT_EQ(Count(PT_STKM), 0);
	EXPECT_TRUE(sim->stickman1.spawned) << "reserved while it travels";
	ASSERT_EQ(sim->portalParticles[3][1][0].type, PT_STKM);
	EXPECT_EQ(sim->CreateParticle(-1, 300, 300, PT_STKM, -1), -1) << "no second figure meanwhile";
	Frames(1);
	EXPECT_EQ(Count(PT_STKM), 0) << "no respawn while it travels";

	int exit = Add(PT_PRTO, 200, 200);
	// A release may not succeed at the first try, so the exit gets up to 50 updates.
	for (int k = 0; k < 50 && !Count(PT_STKM); k++)
	{
		Update(exit);
	}
	ASSERT_EQ(Count(PT_STKM), 1);
	EXPECT_TRUE(sim->stickman1.spawned);
	EXPECT_EQ(sim->portalParticles[3][1][0].type, 0);
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		if (sim->parts[i].type == PT_STKM)
		{
			EXPECT_EQ(sim->parts[i].life, 77);
			// The figure may appear in any cell next to the exit, so one pixel of difference is
			// allowed.
			EXPECT_LE(std::abs(CellCoordinate(sim->parts[i].x) - 200), 1);
		}
	}
}

// A stored fighter names its entry in tmp, and neither -1 nor 356 is a usable index. The fighter
// must still come out and the count drop from 1 to 0, without an entry being cleared through the
// bad index.
TEST_F(PortalTest, FighterOutsideTheTableIsReleasedWithoutTouchingIt)
{
	for (int tmp : { -1, 356 })
	{
		SCOPED_TRACE(tmp);
		sim->ClearAll();
		for (Stickman &fighter : sim->fighters)
		{
			// Marks every entry as taken, so one cleared by mistake shows up in the check at the
			// end.
			fighter.spawned = 1;
		}
		sim->fighterCount = 1;
		Particle &stored = sim->portalParticles[3][5][0];
		stored.type = PT_FIGH;
		stored.tmp = tmp;
		stored.life = 100;
		int exit = Add(PT_PRTO, 200, 200);
		for (int k = 0; k < 50 && !Count(PT_FIGH); k++)
		{
			Update(exit);
		}
		EXPECT_EQ(Count(PT_FIGH), 1);
		EXPECT_EQ(sim->fighterCount, 0);
		for (int k = 1; k < MAX_FIGHTERS; k++)
		{
			EXPECT_TRUE(sim->fighters[k].spawned) << k;
		}
	}
}

TEST_F(PortalTest, EnergyParticlesOnlyWhereNothingMovableLies)
{
	int portal = Add(PT_PRTI, 100, 100);
	Add(PT_DMND, 101, 100);
	// The photon shares its cell with the diamond, and the map still names the diamond there. The
	// portal has to look for energy particles separately once it finds that the solid cannot be
	// taken.
	int photon = Add(PT_PHOT, 101, 100);
	Update(portal);
	EXPECT_EQ(sim->parts[photon].type, 0) << "under a solid the photon is taken";
	EXPECT_EQ(sim->portalParticles[3][3][0].type, PT_PHOT);
	EXPECT_EQ(TypeAt(101, 100), PT_DMND);
}
