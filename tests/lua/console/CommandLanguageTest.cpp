// The console command language on the game screen's world: word classes, evaluation of a
// line, every command and its errors.
#include "../ScriptHostTestSupport.h"
#include "lua/console/CommandInterface.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"
#include <cmath>
#include <set>

using namespace script_test;

namespace
{
	// Runs console lines against the model's own simulation, so that a test can set up particles
	// directly and read the effect of a line from the same world.
	class CommandLanguageTest : public ScriptHostTest
	{
	protected:
		Simulation &Sim() const
		{
			return Model().GetSimulation();
		}

		// A world with one DUST particle at (10, 10).
		int FreshWorld()
		{
			Sim().ClearAll();
			// Index -1 asks for a free slot. In a cleared world that is slot 0, on which the lines
			// that name particle 0 rely.
			return Sim().CreateParticle(-1, 10, 10, PT_DUST, -1);
		}

		// The status is 0 for a line that ran and -1 for an error or a line without words. The
		// output holds the result or the text of the error.
		struct Outcome
		{
			int status;
			std::string output;
		};

		Outcome RunLine(const std::string &line)
		{
			// The line has to run before the output is read, because the host keeps that text
			// until it is fetched below.
			int status = host->RunCommandLanguage(StringFromUtf8(line));
			return { status, StringToUtf8(host->outputText) };
		}

		// The soap particles of the world, and whether their tmp links make one closed
		// ring over all of them with matching back links and the ring's ctype.
		std::vector<int> Soap() const
		{
			std::vector<int> soap;
			for (int i = 0; i < MAX_PARTS; i++)
			{
				if (Sim().parts[i].type == PT_SOAP)
				{
					soap.push_back(i);
				}
			}
			return soap;
		}

		// Follows tmp for as many steps as there are particles. Ending at the start is not enough:
		// two rings of three would also be back there after six steps, but with three particles
		// visited instead of six.
		void ExpectClosedRing(const std::vector<int> &soap) const
		{
			// No soap counts as a closed ring; front() below needs at least one element.
			if (soap.empty())
			{
				return;
			}
			std::set<int> members(soap.begin(), soap.end());
			std::set<int> visited;
			int at = soap.front();
			for (size_t step = 0; step < soap.size(); step++)
			{
				auto &part = Sim().parts[at];
				EXPECT_EQ(part.ctype, 7);
				// Checked before the link is used as an index, since a wrong tmp could lie outside
				// the particle array.
				ASSERT_TRUE(members.count(part.tmp)) << "link out of the ring from " << at;
				// The next particle's tmp2 must point back to this one.
				EXPECT_EQ(Sim().parts[part.tmp].tmp2, at);
				visited.insert(at);
				at = part.tmp;
			}
			EXPECT_EQ(at, soap.front());
			EXPECT_EQ(visited.size(), soap.size());
		}
	};

	TEST_F(CommandLanguageTest, WordClasses)
	{
		struct Row
		{
			const char *word;
			ConsoleValue::Type type;
		};
		// The class follows from the shape of a word and does not promise a value: "12#34", "-"
		// and the empty word are numbers here but cannot be evaluated. A point may have a minus on
		// its first part alone, and a dot needs a digit after it. Command names count in small
		// letters, so "Set" is a string.
		const Row rows[] = {
			{ "12", ConsoleValue::number }, { "-7", ConsoleValue::number }, { "#FF", ConsoleValue::number },
			{ "0x1f", ConsoleValue::number }, { "12#34", ConsoleValue::number }, { "", ConsoleValue::number },
			{ "-", ConsoleValue::number }, { "10x5", ConsoleValue::number },
			{ "1.5", ConsoleValue::floating }, { "-.5", ConsoleValue::floating }, { ".5", ConsoleValue::floating },
			{ "3,4", ConsoleValue::point }, { "-3,4", ConsoleValue::point },
			{ "1.", ConsoleValue::string }, { "1.2.3", ConsoleValue::string }, { "3,-4", ConsoleValue::string },
			{ "1-2", ConsoleValue::string }, { "0x", ConsoleValue::string }, { "#", ConsoleValue::string },
			{ "abc", ConsoleValue::string }, { "x1", ConsoleValue::string }, { "#fg", ConsoleValue::string },
			{ "Set", ConsoleValue::string },
			{ "set", ConsoleValue::function }, { "kill", ConsoleValue::function }, { "quit", ConsoleValue::function },
		};
		for (auto &row : rows)
		{
			EXPECT_EQ(CommandInterface::ClassifyWord(StringFromUtf8(row.word)), row.type) << "word \"" << row.word << "\"";
		}
	}

	TEST_F(CommandLanguageTest, LinesGiveTheirOutputAndStatus)
	{
		struct Row
		{
			const char *line;
			const char *output;
			int status;
		};
		// A line gives the output of its first expression, so "1 2 3" prints 1. Hexadecimal input
		// wraps to 32 bits: #123456789 keeps 0x23456789, which is 591751049, and #FFFFFFFF reads
		// as -1. Positions end at 611,383, and 235008 is 612 * 384, the first index refused. A
		// selector that matches a single particle can be read, which is why "get ctype all" works
		// in this world.
		const Row rows[] = {
			{ "", "", -1 },
			{ "   ", "", -1 },
			{ "1 2 3", "1", 0 },
			{ "  7   8", "7", 0 },
			{ "set", "Invalid conversion from Null to String", -1 },
			{ "get type", "Invalid selector", -1 },
			{ "get type 1.5", "Invalid selector", -1 },
			{ "#ff", "255", 0 },
			{ "0xFF", "255", 0 },
			{ "#FFFFFFFF", "-1", 0 },
			{ "#123456789", "591751049", 0 },
			{ "99999999999", "Not a number", -1 },
			{ "12#34", "Not a number", -1 },
			{ "-", "Not a number", -1 },
			{ "1.5", "Invalid conversion from Float to String", -1 },
			{ "3,4", "3,4", 0 },
			{ "99999999999,4", "0,0", 0 },
			{ "Set", "Set", 0 },
			{ "create dust 3,-4", "Invalid position", -1 },
			{ "create dust 612,0", "Invalid position", -1 },
			{ "create dust abc", "Invalid conversion from String to Point", -1 },
			{ "create 1024 10,10", "-1", 0 },
			{ "create 1.5 20,20", "Invalid type", -1 },
			{ "create cake 20,20", "Invalid particle type", -1 },
			{ "create -1 20,20", "Invalid particle type", -1 },
			{ "delete -1", "Invalid particle index", -1 },
			{ "delete 235008", "Invalid particle index", -1 },
			{ "delete 612,0", "Invalid position", -1 },
			{ "kill all", "Invalid particle reference", -1 },
			{ "reset Pressure", "Unknown reset command", -1 },
			{ "load 0", "Invalid save ID", -1 },
			{ "load -0.5", "Invalid save ID", -1 },
			{ "set type all cake", "Cake is a lie, not an element", -1 },
			{ "set type all unobtainium", "invalid property value", -1 },
			{ "set type all 0X1FF", "invalid element", -1 },
			{ "set life all abc", "invalid property value", -1 },
			{ "set life all 3,4", "Invalid property value", -1 },
			{ "set life all", "Invalid property value", -1 },
			{ "set mass all 1", "Invalid property", -1 },
			{ "get temp 10,10", "Invalid conversion from Float to String", -1 },
			{ "get type 10,10", "1", 0 },
			{ "get type 11,10", "Invalid particle", -1 },
			{ "get type 1", "Invalid particle", -1 },
			{ "get type 612,10", "Invalid position", -1 },
			{ "get type watr", "No matching particles", -1 },
			{ "get type cake", "Invalid particle type", -1 },
			{ "get type none", "Cannot access properties of particles that do not exist", -1 },
			{ "get ctype all", "0", 0 },
			{ "get dcolor 0", "0", 0 },
			// The failing expression stops the line; what came before it stays done.
			{ "create dust 20,20 get type 0,0 create dust 30,30", "Invalid particle", -1 },
		};
		static_assert(PT_DUST == 1, "a row reads DUST's number back");
		for (auto &row : rows)
		{
			// Many lines change the world, so each row begins with one DUST particle in slot 0.
			ASSERT_EQ(FreshWorld(), 0);

			auto outcome = RunLine(row.line);
			EXPECT_EQ(outcome.output, row.output) << "line \"" << row.line << "\"";
			EXPECT_EQ(outcome.status, row.status) << "line \"" << row.line << "\"";
		}
		// The table compares texts alone. Here the same line is run again to see that its first
		// command took effect and its last did not.
		FreshWorld();
		RunLine("create dust 20,20 get type 0,0 create dust 30,30");
		EXPECT_EQ(TYP(Sim().pmap[20][20]), PT_DUST);
		EXPECT_EQ(Sim().pmap[30][30], 0);
	}

	TEST_F(CommandLanguageTest, CommandsNestUpToTheDepthBound)
	{
		// Each "get life" reads the life of particle 0 (0), so any depth that runs gives "0".
		auto nested = [](int depth) {
			// Depth 2 gives "get life get life 0": the inner command returns 0, which the outer
			// one takes as the index of its particle.
			std::string line;
			for (int i = 0; i < depth; i++)
			{
				line += "get life ";
			}
			return line + "0";
		};
		const std::string tooDeep = "Too many commands inside one another (at most 200)";
		struct Row
		{
			int depth;
			const char *output;
			int status;
		};
		// Tests the last depth that runs, the first that is refused, and one far beyond, which
		// must end in the same error and not in an exhausted stack.
		const Row rows[] = {
			{ 1, "0", 0 },
			{ CommandInterface::maxCommandDepth, "0", 0 },
			{ CommandInterface::maxCommandDepth + 1, tooDeep.c_str(), -1 },
			{ 30000, tooDeep.c_str(), -1 },
		};
		for (auto &row : rows)
		{
			ASSERT_EQ(FreshWorld(), 0);
			auto outcome = RunLine(nested(row.depth));
			EXPECT_EQ(outcome.output, row.output) << "depth " << row.depth;
			EXPECT_EQ(outcome.status, row.status) << "depth " << row.depth;
		}
		// The bound counts commands inside one another, not commands on one line.
		std::string sideBySide;
		// Fifty more commands than the bound, one after another; the output is that of the first.
		for (int i = 0; i < CommandInterface::maxCommandDepth + 50; i++)
		{
			sideBySide += "get life 0 ";
		}
		EXPECT_EQ(RunLine(sideBySide).output, "0");
		// Lines refused for their depth must not leave the count raised for the next line.
		EXPECT_EQ(RunLine("create dust 20,20").status, 0);
	}

	TEST_F(CommandLanguageTest, CreateChecksTheCornerAndPacksAVariant)
	{
		FreshWorld();
		// The last column and the last row are still inside the world.
		auto corner = RunLine("create dust 611,383");
		EXPECT_EQ(corner.status, 0);
		// The output of a creation is the index of the new particle, or -1 if none was made.
		int index = std::stoi(corner.output);
		ASSERT_GE(index, 0);
		EXPECT_EQ(Sim().parts[index].type, PT_DUST);
		EXPECT_EQ(int(Sim().parts[index].x), 611);
		// Taken: creation makes nothing.
		EXPECT_EQ(RunLine("create dust 10,10").output, "-1");
		// LIFE's variant above the type's nine bits picks the life type.
		auto life = RunLine("create " + std::to_string(PT_LIFE | (3 << 9)) + " 40,40");
		// The number is PT_LIFE with 3 * 512 added: the low nine bits give the type, and the 3
		// above them ends up in ctype.
		ASSERT_EQ(life.status, 0);
		int lifeIndex = std::stoi(life.output);
		ASSERT_GE(lifeIndex, 0);
		EXPECT_EQ(Sim().parts[lifeIndex].type, PT_LIFE);
		EXPECT_EQ(Sim().parts[lifeIndex].ctype, 3);
	}

	TEST_F(CommandLanguageTest, SetWritesEveryMatchAndCounts)
	{
		// Set first, as otherwise the check that quit stops the engine would prove nothing.
		engine.running = true;
		Sim().ClearAll();
		Sim().CreateParticle(-1, 10, 10, PT_WATR, -1);
		Sim().CreateParticle(-1, 20, 10, PT_STNE, -1);
		Sim().CreateParticle(-1, 30, 10, PT_WATR, -1);
		// The output is the count from the first command, and the quit after it still has to run.
		auto outcome = RunLine("set type all dust quit");
		EXPECT_EQ(outcome.output, "3");
		EXPECT_EQ(outcome.status, 0);
		// A change of type must also update the element counts and the particle map, not just the
		// particle.
		EXPECT_EQ(Sim().elementCount[PT_DUST], 3);
		// The map is indexed by row first, so this is the particle at (30, 10).
		EXPECT_EQ(TYP(Sim().pmap[10][30]), PT_DUST);
		EXPECT_FALSE(engine.running);
		EXPECT_TRUE(controller->HasExited()) << "the active window exits as the engine stops";
	}

	TEST_F(CommandLanguageTest, SetConvertsTheValueForTheField)
	{
		FreshWorld();
		Sim().CreateParticle(-1, 20, 20, PT_DUST, -1);
		// FreshWorld() filled slot 0 at (10, 10), and the second particle took slot 1 at (20, 20).
		auto &first = Sim().parts[0];
		auto &second = Sim().parts[1];

		// Temperatures are read as text in the model's scale, here Celsius.
		Model().SetTemperatureScale(1);
		// 300 degrees Celsius are 573.15 kelvin, the unit in which the particle stores it.
		EXPECT_EQ(RunLine("set temp all 300").output, "2");
		EXPECT_FLOAT_EQ(first.temp, 573.15f);
		// Cleared so that the next line, with the value written as a decimal, is seen to write it
		// again.
		first.temp = 0;
		EXPECT_EQ(RunLine("set temp all 300.0").status, 0);
		EXPECT_FLOAT_EQ(first.temp, 573.15f);
		Model().SetTemperatureScale(0);
		// A plain number selects by index, so the second particle keeps its earlier temperature.
		EXPECT_EQ(RunLine("set temp 0 300").output, "1");
		EXPECT_FLOAT_EQ(first.temp, 300.0f);
		EXPECT_FLOAT_EQ(second.temp, 573.15f);

		// An integer field drops the fraction towards zero: 1.9 gives 1, and -1.9 gives -1 and not
		// -2.
		EXPECT_EQ(RunLine("set ctype all 1.9").status, 0);
		EXPECT_EQ(first.ctype, 1);
		EXPECT_EQ(RunLine("set ctype all -1.9").status, 0);
		EXPECT_EQ(first.ctype, -1);
		EXPECT_EQ(RunLine("set vx all 2").status, 0);
		EXPECT_FLOAT_EQ(first.vx, 2.0f);
		// The point picks the second particle, so the first must keep its zero.
		EXPECT_EQ(RunLine("set vy 20,20 -.5").status, 0);
		EXPECT_FLOAT_EQ(second.vy, -0.5f);
		EXPECT_FLOAT_EQ(first.vy, 0.0f);
		EXPECT_EQ(RunLine("set dcolour dust #FF000000").output, "2");
		EXPECT_EQ(first.dcolour, 0xFF000000u);
		// The field is unsigned, but the result is shown as a signed 32-bit number: 4278190080 -
		// 4294967296 is -16777216.
		EXPECT_EQ(RunLine("get dcolour 0").output, "-16777216");
		EXPECT_EQ(RunLine("set pavg1 all 0x10").status, 0);
		// The name pavg1 leads to the field tmp4, and 0x10 is 16.
		EXPECT_EQ(second.tmp4, 16);
		// An element name is accepted as the value and stored as its number.
		EXPECT_EQ(RunLine("set ctype all watr").status, 0);
		EXPECT_EQ(first.ctype, PT_WATR);

		// A command's value is the argument: the Float is truncated for the integer field.
		second.temp = 295.75f;
		EXPECT_EQ(RunLine("set life all get temp 20,20").output, "2");
		EXPECT_EQ(first.life, 295);
		EXPECT_EQ(RunLine("get life 10,10").output, "295");
	}

	TEST_F(CommandLanguageTest, SelectorsNameParticlesByPointIndexTypeOrAll)
	{
		Sim().ClearAll();
		int dust = Sim().CreateParticle(-1, 10, 10, PT_DUST, -1);
		int water = Sim().CreateParticle(-1, 20, 20, PT_WATR, -1);
		int photon = Sim().CreateParticle(-1, 30, 30, PT_PHOT, -1);
		ASSERT_GE(photon, 0);
		// Photons are kept in a map of their own, so a point has to be looked up there too.
		EXPECT_EQ(RunLine("set life 30,30 9").output, "1") << "the energy map when the cell has no other particle";
		EXPECT_EQ(Sim().parts[photon].life, 9);
		// A number names one particle by its index, while a word names all particles of that
		// element.
		EXPECT_EQ(RunLine("set life " + std::to_string(water) + " 4").output, "1");
		EXPECT_EQ(Sim().parts[water].life, 4);
		EXPECT_EQ(RunLine("set tmp DUST 6").output, "1") << "type names in any case";
		EXPECT_EQ(Sim().parts[dust].tmp, 6);
		EXPECT_EQ(RunLine("set tmp2 all 8").output, "3");
		EXPECT_EQ(RunLine("get type watr").output, std::to_string(PT_WATR));
		// Writing takes any number of matches, but reading needs exactly one, and three particles
		// match here.
		EXPECT_EQ(RunLine("get type all").output, "Multiple matching particles");
	}

	TEST_F(CommandLanguageTest, DeleteTakesAPointOrAnIndex)
	{
		Sim().ClearAll();
		int dust = Sim().CreateParticle(-1, 10, 10, PT_DUST, -1);
		int water = Sim().CreateParticle(-1, 20, 20, PT_WATR, -1);
		// The two names are tried with one form of selector each, a point here and an index below.
		EXPECT_EQ(RunLine("delete 10,10").output, "0");
		EXPECT_EQ(Sim().parts[dust].type, 0);
		EXPECT_EQ(RunLine("kill " + std::to_string(water)).output, "0");
		EXPECT_EQ(Sim().parts[water].type, 0);
		// An empty slot or cell is left as it is.
		EXPECT_EQ(RunLine("kill 500").status, 0);
		EXPECT_EQ(RunLine("delete 0,0").status, 0);
		EXPECT_EQ(RunLine("create dust 40,40").status, 0);
		// The count was 1, fell to 0 with the deletion and is 1 again. Deleting from an empty slot
		// or cell must not have lowered it.
		EXPECT_EQ(Sim().elementCount[PT_DUST], 1);
	}

	TEST_F(CommandLanguageTest, ResetWords)
	{
		FreshWorld();
		// Goes to slot 1, beside the DUST particle in slot 0.
		Sim().CreateParticle(-1, 20, 20, PT_METL, -1);
		auto &sim = Sim();
		// Pressure and velocity are set in separate cells, so that a reset of one can be seen to
		// leave the other alone.
		sim.pressure[5][5] = 3.0f;
		sim.velocityX[6][6] = 2.0f;
		sim.velocityY[7][7] = -2.0f;
		EXPECT_EQ(RunLine("reset velocity").output, "0");
		EXPECT_EQ(sim.velocityX[6][6], 0.0f);
		EXPECT_EQ(sim.velocityY[7][7], 0.0f);
		EXPECT_EQ(sim.pressure[5][5], 3.0f);
		EXPECT_EQ(RunLine("reset pressure").output, "0");
		EXPECT_EQ(sim.pressure[5][5], 0.0f);

		sim.parts[0].temp = 1000.0f;
		sim.parts[1].temp = 10.0f;
		EXPECT_EQ(RunLine("reset temp").output, "0");
		// Each particle goes back to the default of its own element, whether it was hotter or
		// colder.
		EXPECT_EQ(sim.parts[0].temp, catalog.elements[PT_DUST].DefaultProperties.temp);
		EXPECT_EQ(sim.parts[1].temp, catalog.elements[PT_METL].DefaultProperties.temp);

		// A spark goes back to the conductor it came from.
		sim.ChangeParticleType(1, 20, 20, PT_SPRK);
		// A spark keeps the element of its conductor in ctype, and the reset takes the type from
		// there.
		sim.parts[1].ctype = PT_METL;
		sim.parts[1].life = 4;
		EXPECT_EQ(RunLine("reset sparks").output, "0");
		EXPECT_EQ(sim.parts[1].type, PT_METL);
	}

	TEST_F(CommandLanguageTest, BubbleMakesAClosedRingOfSoap)
	{
		Sim().ClearAll();
		EXPECT_EQ(RunLine("bubble 300,200").output, "0");
		auto soap = Soap();
		EXPECT_EQ(soap.size(), 31u);
		// The ring has a radius of 18 and begins at angle 0, so its first cell is at (300 + 18,
		// 200).
		EXPECT_EQ(TYP(Sim().pmap[200][318]), PT_SOAP);
		ExpectClosedRing(soap);
		// Row 384 is one past the last, although part of such a ring would lie inside the world.
		EXPECT_EQ(RunLine("bubble 300,384").output, "Invalid position");
		EXPECT_EQ(RunLine("bubble abc").output, "Invalid conversion from String to Point");
	}

	TEST_F(CommandLanguageTest, BubbleNearEdgesOrAmongTakenCellsLinksOnlyWhatItMade)
	{
		// Around each of these centres some cells of the ring fall outside the world: 600 + 18 is
		// past column 611, and 10 - 18 is negative.
		const Vec2<int> centres[] = { { 600, 10 }, { 0, 0 }, { 611, 383 } };
		for (auto centre : centres)
		{
			Sim().ClearAll();
			auto outcome = RunLine("bubble " + std::to_string(centre.x) + "," + std::to_string(centre.y));
			EXPECT_EQ(outcome.status, 0);
			auto soap = Soap();
			// Cells that cannot be filled are left out, and the particles that were made must
			// still link into one ring.
			EXPECT_LT(soap.size(), 31u) << centre.x << "," << centre.y;
			ExpectClosedRing(soap);
		}

		// Every other cell of the ring already taken.
		Sim().ClearAll();
		// Takes the cell at angle 0; the loop below takes the even steps after it.
		Sim().CreateParticle(-1, 318, 200, PT_DUST, -1);
		for (int i = 2; i <= 30; i += 2)
		{
			// Follows the ring's own steps of 0.2 and its rounding, so that the DUST lands on its
			// cells: step 2 gives angle 0.4 and the cell (317, 207).
			float angle = float(double(i) * 0.2);
			Sim().CreateParticle(-1, int(300.0f + 18.0f * std::cos(angle) + 0.5f), int(200.0f + 18.0f * std::sin(angle) + 0.5f), PT_DUST, -1);
		}
		EXPECT_EQ(RunLine("bubble 300,200").status, 0);
		auto soap = Soap();
		// Steps 0 to 30 make 31 cells. The DUST holds the 16 even ones, which leaves 15 for soap.
		EXPECT_EQ(soap.size(), 15u);
		ExpectClosedRing(soap);
	}
}
