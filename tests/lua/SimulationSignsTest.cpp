/*
 * Covers the sim table's signs and stamps, and the calls that deal with online saves. Signs are
 * reached through proxies that remember a position counted from 1, not the sign itself, so a
 * deletion makes the same proxy show the next sign. Stamp tests first save one particle to a stamp
 * and clear the world, so whatever appears afterwards came from the paste. Failures take two forms
 * that scripts must tell apart: wrong arguments raise an error, while a name that isn't found
 * comes back as a return value.
 */
#include "SimulationTableTestSupport.h"
#include "client/Client.h"
#include "client/SaveInfo.h"
#include "interface/Window.h"
#include "platform/system/Platform.h"
#include "simulation/ElementNumbers.h"

using namespace script_test;
using ::testing::HasSubstr;

namespace
{
	using SimulationSignsTest = SimulationTableTest;

	TEST_F(SimulationSignsTest, ProxiesReadAndWriteTheSignAtTheirPosition)
	{
		// Reading a position with no sign gives nil, but writing to it is an error.
		EXPECT_EQ(Eval("sim.signs[1].text"), "nil");
		EXPECT_THAT(Run("sim.signs[1].text = 'hello'"), HasSubstr("Sign doesn't exist"));
		// The result is the new sign's position counted from 1, so sign 1 is signs[0] in the
		// engine.
		EXPECT_EQ(Eval("sim.signs.new('first', 10, 20), sim.signs.new('second', 30, 40, 0)"), "1,2");
		EXPECT_EQ(Eval("sim.signs[2].text, sim.signs[2].x, sim.signs[2].y, sim.signs[2].justification, sim.signs[2].nothing"),
		    "second,30,40,0,nil");
		// 611 and 383 are the last accepted coordinates. The unknown property is dropped without
		// an error, and rawget below confirms that it isn't left on the proxy either.
		EXPECT_EQ(Run("sim.signs[1].x = 611 sim.signs[1].y = 383 sim.signs[1].justification = 3 sim.signs[1].other = 5"), "");
		EXPECT_EQ(sim->signs[0].x, 611);
		EXPECT_EQ(sim->signs[0].y, 383);
		EXPECT_EQ(sim->signs[0].ju, 3);
		EXPECT_EQ(Eval("rawget(sim.signs[1], 'other')"), "nil");
		EXPECT_THAT(Run("sim.signs[1].x = 612"), HasSubstr("Invalid X coordinate"));
		EXPECT_THAT(Run("sim.signs[1].y = -1"), HasSubstr("Invalid Y coordinate"));
		EXPECT_THAT(Run("sim.signs[1].justification = 4"), HasSubstr("Invalid justification"));
		// The width can be read, as the check after this shows, but not assigned.
		EXPECT_THAT(Run("sim.signs[1].width = 4"), HasSubstr("That property can't be directly set"));
		EXPECT_EQ(Eval("sim.signs[1].displayText, sim.signs[1].width > 0"), "first,true");
		EXPECT_EQ(Run("sim.signs.delete(1)"), "");
		// Deleting the first sign moves the second into position 1 and leaves position 2 empty.
		EXPECT_EQ(Eval("sim.signs[1].text, sim.signs[2].text"), "second,nil");
		EXPECT_THAT(Run("sim.signs.delete(2)"), HasSubstr("Sign doesn't exist"));
		EXPECT_THAT(Run("sim.signs[1].text = 'x'", ScriptContext::simulationEvent),
		    HasSubstr("this functionality is restricted to interface events"));
		EXPECT_THAT(Run("sim.signs.new('x', 1, 1)", ScriptContext::simulationGraphics | ScriptContext::interfaceEvent |
		                                                 ScriptContext::immutableSimulation),
		    HasSubstr("this functionality is restricted to mutable simulation events"));
	}

	TEST_F(SimulationSignsTest, AReassignedIdNamesAnotherPosition)
	{
		// The proxy's id can be assigned, and every later access goes through it. Reads name the
		// position counted from 0 in their error, so 20 is reported as 19; writes give no number.
		ASSERT_EQ(Run("sim.signs.new('a', 1, 1) sim.signs[1].id = 20"), "");
		EXPECT_THAT(Eval("sim.signs[1].text"), HasSubstr("Invalid sign ID (stop messing with things): 19"));
		std::string error = Run("sim.signs[1].text = 'b'");
		EXPECT_THAT(error, HasSubstr("Invalid sign ID (stop messing with things)"));
		EXPECT_THAT(error, ::testing::Not(HasSubstr(": 19")));
		// The id itself can still be written while it points nowhere, which is how the proxy
		// recovers its sign.
		EXPECT_EQ(Run("sim.signs[1].id = 1"), "");
		EXPECT_EQ(Eval("sim.signs[1].text"), "a");
	}

	TEST_F(SimulationSignsTest, TextsAreCleanedAndTheListHoldsSixteen)
	{
		ASSERT_EQ(Run("sim.signs.new('x', 1, 1)"), "");
		// Newline and carriage return each become a space, so this text isn't empty. Control
		// character 14 is removed altogether, which leaves nothing.
		EXPECT_EQ(Run("sim.signs[1].text = '\\n\\r'"), "");
		EXPECT_EQ(sim->signs[0].text, String("  "));
		EXPECT_THAT(Run("sim.signs[1].text = '\\14'"), HasSubstr("Text is empty"));
		// Creating a sign accepts a text that ends up empty, although assigning one to an existing
		// sign is refused.
		EXPECT_EQ(Eval("sim.signs.new('\\14', 2, 2)"), "2");
		EXPECT_TRUE(sim->signs[1].text.empty());
		// Text beyond 45 characters is cut off without an error.
		EXPECT_EQ(Run("sim.signs[1].text = string.rep('a', 60)"), "");
		EXPECT_EQ(sim->signs[0].text.size(), 45u);
		EXPECT_EQ(Eval("sim.signs.new('x', 611, 383, 3)"), "3");
		EXPECT_THAT(Run("sim.signs.new('x', 612, 0)"), HasSubstr("Invalid X coordinate"));
		// With both arguments wrong the justification is reported, so it is checked before the
		// coordinates.
		EXPECT_THAT(Run("sim.signs.new('x', 612, 0, 4)"), HasSubstr("Invalid justification"));
		// Three signs exist already, so this brings the list to exactly sixteen; the next one gets
		// nil instead of a position.
		EXPECT_EQ(Run("for i = 4, 16 do sim.signs.new('s' .. i, i, i) end"), "");
		EXPECT_EQ(Eval("sim.signs.new('seventeenth', 1, 1)"), "nil");
		EXPECT_EQ(sim->signs.size(), 16u);
	}

	// Shared setup for the stamp tests, which need a saved stamp and an empty world to paste it
	// into.
	class SimulationStampsTest : public SimulationTableTest
	{
	protected:
		// A stamp of the world's top left 16 by 16 cells holding one DUST at (10, 10).
		std::string MakeStamp()
		{
			Make(PT_DUST, 10, 10);
			std::string name = Eval("sim.saveStamp(0, 0, 16, 16)");
			EXPECT_FALSE(name.empty());
			sim->ClearAll();
			return name;
		}
	};

	TEST_F(SimulationStampsTest, LoadStampSplitsThePositionIntoBlocksAndANudge)
	{
		std::string name = MakeStamp();
		EXPECT_EQ(Eval("sim.listStamps()[1], #sim.listStamps()"), name + ",1");
		EXPECT_EQ(Eval("sim.loadStamp('" + name + "', 8, 8)"), "1");
		// The particle was saved at 10 and is pasted at 8, which puts it at 18 on both axes.
		EXPECT_EQ(sim->pmap[18][18] & PMAPMASK, PT_DUST);
		sim->ClearAll();
		// 5 is block 1 and a cell; -1 is block -1 and three cells.
		EXPECT_EQ(Eval("sim.loadStamp('" + name + "', 5, -1)"), "1");
		EXPECT_EQ(sim->partCount, 1);
		// In x, 10 + 4 + 1 = 15 and in y, 10 - 4 + 3 = 9: the same as adding 5 and -1 directly, so
		// no offset is lost to the block size.
		EXPECT_EQ(sim->pmap[10 + 3 - 4][10 + 1 + 4] & PMAPMASK, PT_DUST);
		sim->ClearAll();
		// Stamps can also be named by number, counted from 0, while the table from listStamps
		// counts from 1.
		EXPECT_EQ(Eval("sim.loadStamp(0, 8, 8)"), "1");
		EXPECT_EQ(sim->partCount, 1);
		sim->ClearAll();
		// Positions at the ends of the integer range paste nothing into the world.
		EXPECT_EQ(Eval("sim.loadStamp(0, 2147483647, -2147483648), sim.loadStamp(0, -2147483648, 2147483647)"), "1,1");
		EXPECT_EQ(sim->partCount, 0);
		// A bad number raises an error; an unknown name returns nil and a reason.
		EXPECT_THAT(Run("sim.loadStamp(-1)"), HasSubstr("Invalid stamp ID: -1"));
		EXPECT_THAT(Run("sim.loadStamp(1)"), HasSubstr("Invalid stamp ID: 1"));
		EXPECT_EQ(Eval("sim.loadStamp('unknown')"), "nil,does not exist");
	}

	TEST_F(SimulationStampsTest, NamesOutsideTheStampStoreFindNothing)
	{
		std::string name = MakeStamp();
		ByteString file = Client::StampPath(name);
		ByteString absolute = Platform::GetCwd() + "/" + file;
		// The file must exist first, or the refusals below would prove nothing.
		ASSERT_TRUE(Platform::Stat(absolute));
		// Puts the bytes of a real stamp in x.stm, which is not among the listed stamps, so '../x'
		// isn't refused merely for unreadable contents.
		PutFile(directory / "x.stm", TakeFile(file));
		// Paths, absolute or relative, are not names, even those that lead to the real stamp. The
		// backslashes are escaped once for C++ and once for Lua, which sees a\b.
		for (std::string bad : { std::string("../x"), std::string(absolute), std::string("a\\\\b"), std::string(""),
		         std::string(file), std::string("./") + std::string(file) })
		{
			EXPECT_EQ(Eval("sim.loadStamp('" + bad + "')"), "nil,does not exist") << bad;
			EXPECT_EQ(Eval("sim.deleteStamp('" + bad + "')"), "-1") << bad;
		}
		// None of the refused deletions may have removed the stamp that two of the names point to.
		EXPECT_TRUE(Platform::Stat(absolute));
		EXPECT_EQ(Eval("#sim.listStamps()"), "1");
		EXPECT_EQ(sim->partCount, 0);
		EXPECT_EQ(Eval("sim.deleteStamp({})"), "-1");
		EXPECT_THAT(Run("sim.deleteStamp(1)"), HasSubstr("Invalid stamp ID: 1"));
		// A successful deletion returns nothing, unlike the -1 for a name not found.
		EXPECT_EQ(Eval("sim.deleteStamp('" + name + "')"), "");
		EXPECT_FALSE(Platform::Stat(absolute));
		EXPECT_EQ(Eval("#sim.listStamps()"), "0");
	}

	TEST_F(SimulationSignsTest, LoadSaveOpensThePreview)
	{
		std::vector<std::tuple<int, int, SavePreviewType>> opened;
		// Replaces the preview screen with a blank one and records what it was asked to open, so
		// the arguments can be compared without showing a save.
		controller->screens.preview = [&](int id, int date, SavePreviewType type, ScreenMakers::Done) {
			opened.emplace_back(id, date, type);
			return std::make_unique<game_test::BlankPreview>();
		};
		// The second argument picks opening at once over a preview and the third is the date; left
		// out, they count as preview and 0.
		EXPECT_EQ(Run("sim.loadSave(123, 1, 456) sim.loadSave(7)"), "");
		EXPECT_EQ(opened, (std::vector<std::tuple<int, int, SavePreviewType>>{
			{ 123, 456, SavePreviewType::openAtOnce }, { 7, 0, SavePreviewType::preview } }));
		controller->previewController.reset();
		EXPECT_EQ(Eval("sim.getSaveID()"), "");
		auto save = std::make_unique<SaveInfo>(42, 0, 0, 0, 0, "someone", String("A save"));
		save->version = 3;
		Model().SetSave(std::move(save), false);
		EXPECT_EQ(Eval("sim.getSaveID()"), "42,3");
		// Coordinates are moved to the nearest cell of the world: -5 to 0 and 1000 to 383.
		EXPECT_EQ(Eval("sim.adjustCoords(-5, 1000)"), "0,383");
	}
}
