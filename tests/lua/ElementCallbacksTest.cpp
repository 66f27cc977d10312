// Script functions in element callback slots, called by the engine and the renderer: the
// particle pass, creation and type changes, looks, pipe contents, and worlds that must not
// reach the script state.
#include "SimulationTableTestSupport.h"
#include "common/WorkerPool.h"
#include "graphics/renderer/ElementGraphicsContext.h"
#include "graphics/renderer/Renderer.h"
#include "simulation/ElementNumbers.h"
#include "simulation/SimulationCatalog.h"

using namespace script_test;
using ::testing::HasSubstr;

namespace
{
	// Every test here changes the shared element catalog through Lua and then looks at its slots
	// directly, so TearDown has to undo those changes for the next test. Frame runs the particle
	// pass and Draw calls a Graphics slot by hand, which lets most tests do without a renderer.
	class ElementCallbacksTest : public SimulationTableTest
	{
	protected:
		// The catalog is restored twice over: first by the script's own loadDefault, which must
		// succeed, and then, after the base class has finished, by copying the built-in table. The
		// Exists check is needed because a test may already have closed the host.
		void TearDown() override
		{
			if (LuaScriptInterface::Exists())
			{
				EXPECT_EQ(Run("elements.loadDefault()"), "");
			}
			SimulationTableTest::TearDown();
			const ElementTable &table = GetElements();
			std::copy(table.begin(), table.end(), catalog.elements.begin());
			// Has to follow the copy, so that it starts from the restored elements and not from
			// properties a test has changed.
			catalog.InitCanMove();
		}

		// Fills the rectangle with the type, one particle per cell.
		void FillBox(int type, int x1, int y1, int x2, int y2)
		{
			// Both ends are included: 100 to 140 on each axis gives 41 * 41 = 1681 cells.
			for (int y = y1; y <= y2; y++)
			{
				for (int x = x1; x <= x2; x++)
				{
					Make(type, x, y);
				}
			}
		}

		void Frame()
		{
			sim->UpdateUpTo(MAX_PARTS);
		}

		// A global that was never assigned reads as 0, so a counter the script did not touch can
		// be compared like any other. Other text goes to std::stoi, which throws if it does not
		// begin with a number.
		int GlobalInt(const char *name)
		{
			std::string text = Global(name);
			return text == "nil" ? 0 : std::stoi(text);
		}

		// What a graphics function is handed and may change. The three colour components start
		// with different values, so a component that was left alone can be told from one that was
		// replaced: an untouched colr is still 10.
		struct Look
		{
			int result;
			int pixelMode = PMODE_FLAT;
			int cola = 255;
			int colr = 10;
			int colg = 20;
			int colb = 30;
			int firea = 0;
			int firer = 0;
			int fireg = 0;
			int fireb = 0;
		};

		// Calls the Graphics slot straight from the catalog, so no cached look can stand in for
		// the call. The generator is seeded the same way each time. Callers pass a particle inside
		// the world's own array, not a copy, and a script look is then told that particle's index.
		Look Draw(const SimulationState &world, const Particle &part, void *pipe = nullptr, void *carried = nullptr)
		{
			ElementGraphicsContext context{ nullptr, &world, RNG({ 1, 2 }), { pipe, carried } };
			Look look{};
			GraphicsFunc graphics = catalog.elements[TYP(part.type)].Graphics;
			look.result = graphics(context, &part, 0, 0, look.pixelMode, look.cola, look.colr, look.colg, look.colb, look.firea, look.firer, look.fireg, look.fireb);
			return look;
		}
	};

	// A script function must also run for water enclosed by water, where the built-in slot holds
	// the function named by QuietAmongOwnKind. The 41 by 41 box provides such particles, and the
	// handler counts the calls that have nt == 0. Since water is a reference into the catalog, it
	// shows each slot change as soon as the script makes it.
	TEST_F(ElementCallbacksTest, AScriptUpdateOnWaterRunsAmongWaterUntilItIsTakenAway)
	{
		ASSERT_TRUE(sim->useScriptCallbacks);
		const Element &water = catalog.elements[PT_WATR];
		ASSERT_NE(water.QuietAmongOwnKind, nullptr);
		FillBox(PT_WATR, 100, 100, 140, 140);
		ASSERT_EQ(Run("elements.property(elements.DEFAULT_PT_WATR, 'Update', function(i, x, y, s, nt) "
		              "if nt == 0 then surrounded = (surrounded or 0) + 1 end end)"),
		    "");
		EXPECT_NE(water.Update, water.QuietAmongOwnKind);
		for (int frame = 0; frame < 3; frame++)
		{
			// Zeroed before each frame, so calls from an earlier frame cannot hide a frame that
			// made none.
			Run("surrounded = 0");
			Frame();
			EXPECT_GT(GlobalInt("surrounded"), 0) << "frame " << frame;
		}
		ASSERT_EQ(Run("elements.property(elements.DEFAULT_PT_WATR, 'Update', false)"), "");
		EXPECT_EQ(water.Update, water.QuietAmongOwnKind);

		// The second way to take a function away: loadDefault for one element has to restore the
		// slot just as assigning false did above.
		ASSERT_EQ(Run("elements.property(elements.DEFAULT_PT_WATR, 'Update', function() end)"), "");
		ASSERT_EQ(Run("elements.loadDefault(elements.DEFAULT_PT_WATR)"), "");
		EXPECT_EQ(water.Update, water.QuietAmongOwnKind);
		Run("surrounded = 0");
		Frame();
		EXPECT_EQ(GlobalInt("surrounded"), 0);
	}

	TEST_F(ElementCallbacksTest, UpdateModesAndResults)
	{
		struct Case
		{
			const char *mode;
			int stored;
		};
		// The mode text is pasted in as an optional fourth argument. Leaving it out stores 0, 1
		// and 2 are stored as given, and 5, which is outside the known modes, is stored as 0.
		for (Case c : { Case{ "", 0 }, Case{ ", 1", 1 }, Case{ ", 2", 2 }, Case{ ", 5", 0 } })
		{
			ASSERT_EQ(Run(std::string("elements.property(elements.DEFAULT_PT_DUST, 'Update', function() end") + c.mode + ")"), "");
			EXPECT_EQ(host->elementCallbacks[PT_DUST].updateMode, c.stored) << c.mode;
		}
		// A true result ends the particle's update: a replaced Update that kills the particle.
		ASSERT_EQ(Run("elements.property(elements.DEFAULT_PT_DUST, 'Update', function(i) sim.partKill(i) return true end, "
		              "elements.UPDATE_REPLACE)"),
		    "");
		Make(PT_DUST, 200, 200);
		Frame();
		EXPECT_EQ(sim->elementCount[PT_DUST], 0);
	}

	// Two particles over two frames must give 2 * 2 = 4 log lines for each mode, so neither the
	// first error nor a repeated one silences the handler.
	TEST_F(ElementCallbacksTest, AFailingUpdateIsLoggedForEveryParticleAndTheBuiltInStillRuns)
	{
		for (const char *mode : { "elements.UPDATE_AFTER", "elements.UPDATE_BEFORE" })
		{
			// Removes the dust of the previous mode, which would otherwise add failures to this
			// round's count.
			ASSERT_EQ(Run("sim.clearSim()"), "");
			// The mode is part of the message because the log keeps the lines of the previous
			// round; only lines with this round's text are counted.
			std::string text = std::string("dust broke in ") + mode;
			ASSERT_EQ(Run("elements.property(elements.DEFAULT_PT_DUST, 'Update', function() error('" + text + "') end, " + mode + ")"), "");
			int first = Make(PT_DUST, 200, 100);
			Make(PT_DUST, 300, 100);
			float y = sim->parts[first].y;
			Frame();
			Frame();
			int failures = 0;
			for (auto &line : LogLines())
			{
				failures += line.find(text) != std::string::npos;
			}
			EXPECT_EQ(failures, 4) << mode;
			// y grows downwards, so a larger value means the dust fell even though its handler
			// failed.
			EXPECT_GT(sim->parts[first].y, y) << mode << ": the built-in fall did not run";
		}
	}

	// While Create or ChangeType runs, a script may set plain fields of the particle concerned and
	// nothing more. Its own type and position are refused too, as are creating a particle and
	// touching another one.
	TEST_F(ElementCallbacksTest, CreateAndChangeTypeRestrictParticleManagementToTheirParticle)
	{
		int other = Make(PT_DUST, 50, 50);
		// Each attempt goes through pcall, so a refusal becomes a text in the list and the next
		// attempt still runs. Entry 1 is the permitted one, entries 2 to 7 are the refused ones.
		ASSERT_EQ(Run("other = " + std::to_string(other) + "\n"
		              "local function try(f, ...) local ok, err = pcall(f, ...) return ok and 'ok' or err end\n"
		              "function probe(i)\n"
		              "  return { try(sim.partProperty, i, 'tmp', 1), try(sim.partProperty, other, 'tmp', 1),\n"
		              "    try(sim.partProperty, i, 'type', 1), try(sim.partProperty, i, 'x', 10),\n"
		              "    try(sim.partCreate, -1, 60, 60, 1), try(sim.partKill, other), try(sim.partChangeType, other, 2) }\n"
		              "end\n"
		              "elements.property(elements.DEFAULT_PT_STNE, 'Create', function(i) created = probe(i) created.index = i end)\n"
		              "elements.property(elements.DEFAULT_PT_STNE, 'ChangeType', function(i, x, y, from, to) changed = probe(i) end)"),
		    "");
		// This single creation has to run both callbacks, since the created and changed tables are
		// both read below and no type change is requested separately.
		int i = Make(PT_STNE, 100, 100);
		std::string restricted = "particle management is restricted to ID " + std::to_string(i);
		for (const char *table : { "created", "changed" })
		{
			for (int n = 1; n <= 7; n++)
			{
				Run(std::string("result = ") + table + "[" + std::to_string(n) + "]");
				if (n == 1)
				{
					EXPECT_EQ(Global("result"), "ok") << table;
				}
				else
				{
					EXPECT_THAT(Global("result"), HasSubstr(restricted)) << table << " " << n;
				}
			}
		}
		EXPECT_EQ(sim->parts[i].tmp, 1);
		EXPECT_EQ(sim->parts[other].type, PT_DUST);
		// -1 means that no particle restricts the script any more; a value left behind would keep
		// refusing later calls.
		EXPECT_EQ(host->currentParticle, -1);
	}

	// The callback is asked before the particle exists. With x < 100 as its answer, x = 80 is
	// created and x = 120 gives -1. The write to the other particle is caught by pcall, so its
	// refusal does not decide the outcome.
	TEST_F(ElementCallbacksTest, CreateAllowedRunsOnAnImmutableWorldAndDecides)
	{
		int other = Make(PT_DUST, 50, 50);
		ASSERT_EQ(Run("elements.property(elements.DEFAULT_PT_STNE, 'CreateAllowed', function(i, x, y, t)\n"
		              "  local ok, err = pcall(sim.partProperty, " +
		                  std::to_string(other) +
		                  ", 'tmp', 5)\n"
		                  "  refusal = err\n"
		                  "  return x < 100\n"
		                  "end)"),
		    "");
		EXPECT_GE(sim->CreateParticle(-1, 80, 80, PT_STNE, -1), 0);
		EXPECT_EQ(sim->CreateParticle(-1, 120, 80, PT_STNE, -1), -1);
		EXPECT_THAT(Global("refusal"), HasSubstr("this functionality is restricted to mutable simulation events"));
		EXPECT_EQ(sim->parts[other].tmp, 0);
		// The number 1 counts as true in a Lua condition, yet here it must refuse: only the
		// boolean true lets the particle be made.
		ASSERT_EQ(Run("elements.property(elements.DEFAULT_PT_STNE, 'CreateAllowed', function() return 1 end)"), "");
		EXPECT_EQ(sim->CreateParticle(-1, 80, 90, PT_STNE, -1), -1) << "only true allows";
	}

	TEST_F(ElementCallbacksTest, GraphicsResultsReplaceTheLookAndBadOnesChangeNothing)
	{
		int i = Make(PT_DUST, 100, 100);
		struct Case
		{
			const char *returned;
			int result;
			int colr;
			int pixelMode;
		};
		// The script returns the result, the pixel mode, cola, colr and so on, and nil keeps the
		// value passed in. One value of the wrong type discards the whole answer: in "1, 8, 255,
		// 'red'" the valid 1 and 8 are dropped as well, leaving result 0 and PMODE_FLAT.
		for (Case c : {
			     Case{ "1, nil, nil, 200", 1, 200, PMODE_FLAT },
			     Case{ "0, 8", 0, 10, 8 },
			     Case{ "", 0, 10, PMODE_FLAT },
			     Case{ "1, 8, 255, 'red'", 0, 10, PMODE_FLAT },
			     Case{ "1, {}", 0, 10, PMODE_FLAT },
		     })
		{
			ASSERT_EQ(Run(std::string("elements.property(elements.DEFAULT_PT_DUST, 'Graphics', function(i, r, g, b) seen = i return ") + c.returned + " end)"), "");
			Look look = Draw(*sim, sim->parts[i]);
			EXPECT_EQ(look.result, c.result) << c.returned;
			EXPECT_EQ(look.colr, c.colr) << c.returned;
			EXPECT_EQ(look.pixelMode, c.pixelMode) << c.returned;
			EXPECT_EQ(Global("seen"), std::to_string(i));
		}
		// Marked ready by hand to show that assigning the property clears the flag, so a look
		// cached earlier is not drawn on.
		catalog.graphicsCache[PT_DUST].isReady = 1;
		ASSERT_EQ(Run("elements.property(elements.DEFAULT_PT_DUST, 'Graphics', true)"), "");
		EXPECT_EQ(catalog.graphicsCache[PT_DUST].isReady, 0);
		EXPECT_TRUE(host->HasScriptGraphics(PT_DUST)) << "true keeps the function";
	}

	// The three functions share one counter, and the calls below would reach each of them:
	// CreateParticle for Create, Draw for Graphics and UpdateUpTo for Update. A single leak makes
	// the count differ from 0.
	TEST_F(ElementCallbacksTest, WorldsWithoutScriptCallbacksNeverReachTheScript)
	{
		ASSERT_EQ(Run("calls = 0\n"
		              "elements.property(elements.DEFAULT_PT_DUST, 'Graphics', function() calls = calls + 1 return 1, 8 end)\n"
		              "elements.property(elements.DEFAULT_PT_DUST, 'Update', function() calls = calls + 1 end)\n"
		              "elements.property(elements.DEFAULT_PT_DUST, 'Create', function() calls = calls + 1 end)"),
		    "");
		// A copy of the world as the render thread and the save preview hold them.
		auto copy = std::make_unique<Simulation>();
		int i = copy->CreateParticle(-1, 100, 100, PT_DUST, -1);
		ASSERT_GE(i, 0);
		ASSERT_FALSE(copy->useScriptCallbacks);
		Look look = Draw(*copy, copy->parts[i]);
		EXPECT_EQ(look.result, 1);
		// The script also returns 1 as its result, so only the pixel mode tells the built-in look
		// from the script's 8.
		EXPECT_EQ(look.pixelMode, PMODE_FLAT) << "the property look of a solid";
		copy->UpdateUpTo(MAX_PARTS);
		EXPECT_EQ(Global("calls"), "0");
	}

	// A pipe holds the carried element in ctype and its life in tmp2. The script is given the
	// pipe's index but must read the carried record there, type goo and life 42.
	TEST_F(ElementCallbacksTest, AScriptedElementInAPipeIsDrawnFromTheCarriedRecord)
	{
		ASSERT_EQ(Run("goo = elements.allocate('test', 'goo')\n"
		              "elements.property(goo, 'Graphics', function(i, r, g, b)\n"
		              "  seen = { i, sim.partProperty(i, 'type'), sim.partProperty(i, 'life') }\n"
		              "  return 0, nil, nil, 77\n"
		              "end)"),
		    "");
		int goo = std::stoi(Global("goo"));
		int pipe = Make(PT_PIPE, 100, 100);
		sim->parts[pipe].ctype = goo;
		sim->parts[pipe].tmp2 = 42;
		Particle before = sim->parts[pipe];
		Look look = Draw(*sim, sim->parts[pipe]);
		EXPECT_EQ(look.colr, 77);
		Run("result = table.concat(seen, ',')");
		EXPECT_EQ(Global("result"), std::to_string(pipe) + "," + std::to_string(goo) + ",42");
		// The whole record is compared, because the script saw other contents under this index and
		// nothing of them may stay in the world.
		EXPECT_EQ(std::memcmp(&before, &sim->parts[pipe], sizeof(Particle)), 0);
	}

	TEST_F(ElementCallbacksTest, ClosingTheHostPutsTheBuiltInCallbacksBack)
	{
		ASSERT_EQ(Run("elements.property(elements.DEFAULT_PT_WATR, 'Update', function() end)"), "");
		ASSERT_NE(catalog.elements[PT_WATR].Update, GetElements()[PT_WATR].Update);
		// Destroys the host together with the controller, after which TearDown skips its script
		// step.
		controller.reset();
		EXPECT_EQ(catalog.elements[PT_WATR].Update, GetElements()[PT_WATR].Update);
	}

	// The blue component depends on how many calls came before, so a changed call order shows in
	// the picture as well as in the recorded list. The world is not stepped between the runs, so
	// both draw the same particles.
	TEST_F(ElementCallbacksTest, AScriptLookAmongLooksOfThePoolRunsInOrderWhateverTheWorkers)
	{
		ASSERT_TRUE(catalog.elements[PT_DUST].GraphicsOrderFree());
		ASSERT_EQ(Run("calls = {}\n"
		              "elements.property(elements.DEFAULT_PT_DUST, 'Graphics', function(i, r, g, b)\n"
		              "  calls[#calls + 1] = i\n"
		              "  return 0, nil, nil, i % 256, 40, (#calls * 3) % 256\n"
		              "end)"),
		    "");
		EXPECT_FALSE(catalog.elements[PT_DUST].GraphicsOrderFree()) << "a script look runs in particle order";
		// Scripted dust among built-in looks the pool works out (liquids, flames, wood),
		// looks drawing from the pass's generator (GLOW) and pipes carrying dust.
		const int types[] = { PT_DUST, PT_WATR, PT_FIRE, PT_WOOD, PT_GLOW, PT_PIPE, PT_LAVA, PT_DUST };
		int n = 0;
		for (int y = 20; y < 220; y++)
		{
			for (int x = 20; x < 320; x++, n++)
			{
				// 7 and 8 have no common factor, so eight neighbouring cells in a row take each
				// array entry once, and dust, listed twice, gets two of them. The first cell has n
				// = 0 and y = 20, and 20 % 8 = 4 picks PT_GLOW.
				int i = Make(types[(n * 7 + y) % int(std::size(types))], x, y);
				if (i >= 0 && sim->parts[i].type == PT_PIPE)
				{
					sim->parts[i].ctype = PT_DUST;
				}
			}
		}
		auto renderer = std::make_unique<Renderer>();
		// Resets everything that carries over from one run to the next: the accumulation, the
		// renderer's generator and the call list. Without this the second run would differ
		// whatever the number of workers.
		auto drawFrames = [&](int workers) {
			WorkerPool::SetWorkers(workers);
			renderer->ClearAccumulation();
			renderer->rng.SetState({ 5, 6 });
			EXPECT_EQ(Run("calls = {}"), "");
			std::vector<Pixel> pixels;
			for (int frame = 0; frame < 3; frame++)
			{
				// Emptied for each frame, so looks stored by an earlier frame do not spare the
				// work being compared.
				catalog.graphicsCache = {};
				DrawSimulationFrame(*renderer, RenderSettings{}, *sim);
				pixels.insert(pixels.end(), renderer->frame.Data(), renderer->frame.Data() + RendererFrame::Width * RendererFrame::Height);
			}
			Run("result = table.concat(calls, ',')");
			return std::make_pair(pixels, Global("result"));
		};
		auto single = drawFrames(1);
		auto spread = drawFrames(8);
		// Done ahead of the assertions, because a failing ASSERT leaves the test at once and would
		// keep 8 workers for the tests after it.
		WorkerPool::SetWorkers(0);
		ASSERT_FALSE(single.second.empty());
		EXPECT_EQ(spread.second, single.second) << "the script is called for the same particles in the same order";
		EXPECT_TRUE(spread.first == single.first) << "the pictures differ with 8 workers";
		ASSERT_EQ(Run("elements.loadDefault(elements.DEFAULT_PT_DUST)"), "");
		EXPECT_TRUE(catalog.elements[PT_DUST].GraphicsOrderFree());
	}
}
