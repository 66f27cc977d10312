/*
 * Pins down the lookup tables and name functions that the simulation reads from its catalog.
 * Selected wall and menu rows are compared by value, while the movement table is read as
 * canMove[mover][destination] and rebuilt after a weight is edited. Names are tested in both
 * directions, from text to type number and from a type or particle to its label. The last tests
 * cover the shared and exclusive render locks and the rule that a second catalog may not be built.
 */
#include "SimulationTestSupport.h"
#include "graphics/renderer/Renderer.h"

namespace
{
	using CatalogTest = WorldTest;
}

TEST_F(CatalogTest, WallAndMenuTables)
{
	// The size is asserted, not merely expected, because the rows are indexed right after it and a
	// short table would be read past its end.
	ASSERT_EQ(catalog.wallTypes.size(), size_t(UI_WALLCOUNT));
	EXPECT_EQ(catalog.wallTypes[WL_ERASE].identifier, "DEFAULT_WL_ERASE");
	EXPECT_EQ(catalog.wallTypes[WL_DETECT].colour, RGB(0xFF, 0x80, 0x80));
	EXPECT_EQ(catalog.wallTypes[WL_DETECT].eColour, RGB(0xFF, 0x20, 0x08));
	EXPECT_EQ(catalog.wallTypes[WL_GRAV].drawStyle, 4);
	EXPECT_EQ(catalog.wallTypes[WL_STASIS].name, String("STASIS WALL"));
	EXPECT_EQ(catalog.wallTypes[WL_ERASEALL].description, String("Erases walls, particles, and signs."));
	ASSERT_EQ(catalog.menuSections.size(), size_t(SC_TOTAL));
	EXPECT_EQ(catalog.menuSections[SC_WALL].icon, U'\xE041');
	EXPECT_EQ(catalog.menuSections[SC_FAVORITES].name, String("Favorites"));
	EXPECT_EQ(catalog.menuSections[SC_DECO].name, String("Decoration tools"));
	for (const MenuSection &section : catalog.menuSections)
	{
		EXPECT_EQ(section.visible, 1);
	}
}

// Menus ask each wall row for its icon; a row without the painter shows a blank button.
TEST_F(CatalogTest, EveryWallRowPaintsItsIconWithTheRenderer)
{
	for (const WallType &wall : catalog.wallTypes)
	{
		EXPECT_EQ(wall.textureGen, &Renderer::WallIcon) << wall.identifier;
	}
}

TEST_F(CatalogTest, MovementTableByWeightAndSpecialRows)
{
	auto &canMove = catalog.canMove;
	// A heavier powder swaps with a lighter liquid; the lighter one bounces.
	EXPECT_EQ(canMove[PT_SAND][PT_WATR], CANMOVE_SWAP);
	EXPECT_EQ(canMove[PT_WATR][PT_SAND], CANMOVE_BOUNCE);
	EXPECT_EQ(canMove[PT_STNE][PT_GEL], CANMOVE_BOUNCE);
	// However heavy the mover, weight never lets it into GEL; only the neutron's own
	// rules could.
	for (int m = 1; m < PT_NUM; m++)
	{
		if (m != PT_NEUT)
		{
			// Only a swap is ruled out, so rows with rules of their own may still give a result
			// other than a bounce.
			EXPECT_NE(canMove[m][PT_GEL], CANMOVE_SWAP) << "type " << m;
		}
	}
	// Row 0 and the empty destination.
	EXPECT_EQ(canMove[0][PT_WATR], 0);
	EXPECT_EQ(canMove[PT_SAND][0], CANMOVE_SWAP);
	EXPECT_EQ(canMove[PT_PHOT][0], CANMOVE_SWAP);
	// Photons: pass what lets them through, special rules, share with energy, bounce
	// off the rest.
	EXPECT_EQ(canMove[PT_PHOT][PT_WATR], CANMOVE_ENTER);
	EXPECT_EQ(canMove[PT_PHOT][PT_LCRY], CANMOVE_BUILTIN);
	EXPECT_EQ(canMove[PT_PHOT][PT_GPMP], CANMOVE_BUILTIN);
	EXPECT_EQ(canMove[PT_PHOT][PT_NEUT], CANMOVE_ENTER);
	EXPECT_EQ(canMove[PT_PHOT][PT_STNE], CANMOVE_BOUNCE);
	EXPECT_EQ(canMove[PT_PHOT][PT_VIBR], CANMOVE_SWAP);
	// Stick figures enter empty cells, liquids, gases and spawn points only.
	EXPECT_EQ(canMove[PT_STKM][0], CANMOVE_ENTER);
	EXPECT_EQ(canMove[PT_STKM2][PT_WATR], CANMOVE_ENTER);
	EXPECT_EQ(canMove[PT_FIGH][PT_SPAWN], CANMOVE_ENTER);
	EXPECT_EQ(canMove[PT_STKM][PT_SAND], CANMOVE_BOUNCE);
	EXPECT_EQ(canMove[PT_SAND][PT_STKM], CANMOVE_BOUNCE);
	// A spark bounces even off an empty cell, so this row departs from the swap that sand and
	// photons get there.
	EXPECT_EQ(canMove[PT_SPRK][0], CANMOVE_BOUNCE);
	EXPECT_EQ(canMove[PT_SAND][PT_SAWD], CANMOVE_BOUNCE);
	EXPECT_EQ(canMove[PT_STNE][PT_BHOL], CANMOVE_SWAP);
	EXPECT_EQ(canMove[PT_STNE][PT_VOID], CANMOVE_BUILTIN);
	EXPECT_EQ(canMove[PT_PROT][PT_STNE], CANMOVE_ENTER);
	EXPECT_EQ(canMove[PT_PROT][PT_DMND], 0);
}

TEST_F(CatalogTest, MovementTableStepOrderDecides)
{
	// Bound by reference, so the checks after InitCanMove read the rebuilt table and not a copy of
	// the old one.
	auto &canMove = catalog.canMove;
	// The single entries come last and override the per-type steps.
	EXPECT_EQ(canMove[PT_EMBR][PT_EMBR], CANMOVE_ENTER);
	EXPECT_EQ(canMove[PT_EMBR][PT_STNE], CANMOVE_BOUNCE);
	// Both checks share one destination: the neutron's own entry wins over the built-in rule that
	// stone gets.
	EXPECT_EQ(canMove[PT_NEUT][PT_INVIS], CANMOVE_ENTER);
	EXPECT_EQ(canMove[PT_STNE][PT_INVIS], CANMOVE_BUILTIN);
	EXPECT_EQ(canMove[PT_TRON][PT_SWCH], CANMOVE_BUILTIN);
	EXPECT_EQ(canMove[PT_DEST][PT_DMND], 0);
	EXPECT_EQ(canMove[PT_ELEC][PT_DEUT], CANMOVE_SWAP);
	EXPECT_EQ(canMove[PT_THDR][PT_THDR], CANMOVE_ENTER);
	EXPECT_EQ(canMove[PT_ANAR][PT_WHOL], CANMOVE_SWAP);
	// The photon row: 2 by step 2, 0 by weight, 2 again for photon-passing types.
	EXPECT_EQ(canMove[PT_PHOT][PT_GLAS], CANMOVE_ENTER);

	// Rebuilding follows the current records.
	catalog.elements[PT_SAND].Weight = 10;
	// The new weight reaches the table through this rebuild. At 10, sand is lighter than water, so
	// the pair flips: sand now bounces and water swaps.
	catalog.InitCanMove();
	EXPECT_EQ(canMove[PT_SAND][PT_WATR], CANMOVE_BOUNCE);
	EXPECT_EQ(canMove[PT_WATR][PT_SAND], CANMOVE_SWAP);
}

TEST_F(CatalogTest, ParticleTypeByName)
{
	struct Case
	{
		const char *name;
		int type;
	};
	// The lookup ignores case and goes by the displayed name, not by the constant or the
	// identifier: PT_PLEX answers to C-4 but not to PLEX. PT_NONE is a real match, distinct from
	// the -1 for no match.
	const Case cases[] = {
		{ "c4", PT_PLEX },
		{ "C-4", PT_PLEX },
		{ "PLEX", -1 },
		{ "gun", PT_GUNP },
		{ "c5", PT_C5 },
		{ "none", PT_NONE },
		{ "watr", PT_WATR },
		{ "DEFAULT_PT_WATR", -1 },
		{ "", -1 },
		{ "nothing", -1 },
	};
	for (const Case &c : cases)
	{
		EXPECT_EQ(catalog.GetParticleType(c.name), c.type) << c.name;
	}
	// A disabled element can no longer be found, even by its exact name.
	catalog.elements[PT_WATR].Enabled = 0;
	EXPECT_EQ(catalog.GetParticleType("WATR"), -1);
}

TEST_F(CatalogTest, NamesOfTypesAndParticles)
{
	EXPECT_EQ(catalog.ElementResolve(PT_LIFE, 5), builtinGol[5].name);
	// A rule without a built-in or custom name is shown as its serialised rule text.
	EXPECT_EQ(catalog.ElementResolve(PT_LIFE, 2060 | 1 << 20), SerialiseLifeRule(2060 | 1 << 20));
	EXPECT_EQ(catalog.ElementResolve(600, 0), String("Empty"));
	EXPECT_EQ(catalog.ElementResolve(-1, 0), String("Empty"));
	EXPECT_EQ(catalog.ElementResolve(PT_WATR, 0), String("WATR"));

	// The rules go in with the larger first, so finding 2061 at the front shows that the list is
	// sorted by rule.
	catalog.SetCustomGol({ { 14000, 0, 0, "ZED" }, { 2061, 0, 0, "ALPHA" } });
	EXPECT_EQ(catalog.ElementResolve(PT_LIFE, 14000), String("ZED"));
	EXPECT_EQ(catalog.GetCustomGolList().front().rule, 2061);
	EXPECT_EQ(catalog.GetCustomGol(2061)->name, String("ALPHA"));
	EXPECT_FALSE(catalog.GetCustomGol(2062).has_value());
	catalog.SetCustomGol({});

	Particle pipe{};
	pipe.type = PT_PIPE;
	pipe.ctype = PT_LAVA;
	pipe.tmp4 = PT_STNE;
	EXPECT_EQ(catalog.BasicParticleInfo(pipe), String("PIPE with molten STNE"));
	// tmp4 still holds PT_STNE here, yet the label leaves it out: it counts only while the pipe
	// carries lava.
	pipe.ctype = PT_WATR;
	EXPECT_EQ(catalog.BasicParticleInfo(pipe), String("PIPE with WATR"));
	pipe.ctype = 0;
	EXPECT_EQ(catalog.BasicParticleInfo(pipe), String("PIPE"));
	Particle lava{};
	lava.type = PT_LAVA;
	lava.ctype = PT_METL;
	EXPECT_EQ(catalog.BasicParticleInfo(lava), String("Molten METL"));
	// Type 146 has no enabled element, so the label falls back to the plain name.
	lava.ctype = 146;
	EXPECT_EQ(catalog.BasicParticleInfo(lava), String("LAVA"));
}

TEST_F(CatalogTest, RenderLockIsAReaderWriterLock)
{
	{
		auto first = catalog.LockRenderShared();
		auto second = catalog.LockRenderShared();
		EXPECT_TRUE(first.owns_lock());
		EXPECT_TRUE(second.owns_lock());
		EXPECT_FALSE(first.mutex()->try_lock());
	}
	// The shared locks live in an inner scope so that they are released by now; with either still
	// held, this request would wait forever on its own thread.
	auto exclusive = catalog.LockRenderExclusive();
	EXPECT_TRUE(exclusive.owns_lock());
	EXPECT_FALSE(exclusive.mutex()->try_lock_shared());
}

TEST(CatalogDeathTest, ASecondCatalogFailsItsAssertion)
{
	// Makes sure one instance exists before the second is tried. The threadsafe style runs the
	// test again in a new process, so this call has to be in the test body.
	TestCatalog();
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(std::make_unique<SimulationCatalog>(), "!instance");
}
