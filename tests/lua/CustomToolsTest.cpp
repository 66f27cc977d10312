// Custom tools used by the game screen: the call contexts of their callbacks, what reaches
// the script, and the index table kept up to date whatever a script did to it.
#include "ScriptHostTestSupport.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"
#include "simulation/tools/Brush.h"
#include "simulation/tools/Tool.h"
#include <gmock/gmock.h>

using namespace script_test;
using ::testing::HasSubstr;

namespace
{
	class CustomToolsTest : public ScriptHostTest
	{
	protected:
		// The new tool's number stays in the script global "index", which the tests use in later
		// chunks to set the tool's callbacks. A second call would overwrite it.
		Tool &Allocate(const char *name)
		{
			EXPECT_EQ(Run(std::string("index = tools.allocate('test', '") + name + "')"), "");
			int index = std::stoi(Global("index"));
			return *Model().GetTools()[index];
		}

		const Brush &CurrentBrush()
		{
			return Model().GetBrush();
		}
	};

	TEST_F(CustomToolsTest, ClickAndSelectMayNotChangeDefinitions)
	{
		Tool &tool = Allocate("clicker");
		// The try helper turns a refused call into its error text, so the callback runs to its end
		// and one click tests two writes and a read.
		ASSERT_EQ(Run("local function try(f, ...) local ok, err = pcall(f, ...) return ok and 'ok' or err end\n"
		              "tools.property(index, 'Click', function(b, x, y)\n"
		              "  clicked = { b, x, y, try(elements.property, elements.DEFAULT_PT_DUST, 'Name', 'X'),\n"
		              "    try(tools.allocate, 'a', 'b'), try(elements.property, elements.DEFAULT_PT_DUST, 'Name') }\n"
		              "end)\n"
		              "tools.property(index, 'Select', function(slot) selected = slot end)"),
		    "");
		tool.Click(Model().GetSimulation(), CurrentBrush(), { 30, 40 });
		// The list starts with the brush number, then the position 30 and 40, then the outcomes:
		// both writes are refused, while reading the name gives "ok".
		Run("result = table.concat(clicked, '|')");
		EXPECT_THAT(Global("result"), HasSubstr("|30|40|this functionality is restricted to mutable tool events|"
		                                        "this functionality is restricted to mutable tool events|ok"));
		Run("result = clicked[1]");
		EXPECT_EQ(Global("result"), std::to_string(Model().GetBrushID()));
		// The refused write must also have left the element's name alone, not just reported an
		// error.
		EXPECT_EQ(SimulationCatalog::Ref().elements[PT_DUST].Name, String("DUST"));
		controller->SetActiveTool(1, &tool);
		EXPECT_EQ(Global("selected"), "1");
	}

	TEST_F(CustomToolsTest, FreeDrawingOperationsPassPositionsAndModifiers)
	{
		Tool &tool = Allocate("painter");
		// Drag turns each argument into text first because table.concat does not accept booleans.
		// DrawLine only counts what follows the four coordinates.
		ASSERT_EQ(Run("tools.property(index, 'Drag', function(...) local t = {} for n = 1, select('#', ...) do t[n] = tostring((select(n, ...))) end dragged = table.concat(t, ',') end)\n"
		              "tools.property(index, 'DrawLine', function(b, x1, y1, x2, y2, ...) line = { x1, y1, x2, y2, select('#', ...) } end)"),
		    "");
		// These are set on the tool rather than passed to Drag, and they reach the script after
		// the positions as 10 and true.
		tool.strength = 10.0f;
		tool.shift = true;
		tool.Drag(Model().GetSimulation(), CurrentBrush(), { 1, 2 }, { 3, 4 });
		EXPECT_EQ(Global("dragged"), std::to_string(Model().GetBrushID()) + ",1,2,3,4,10,true,false,false");
		tool.DrawLine(Model().GetSimulation(), CurrentBrush(), { 5, 6 }, { 7, 8 }, true);
		Run("result = table.concat(line, ',')");
		// The count of 4 covers the strength and three modifier flags; passing on the final true
		// as well would make it 5.
		EXPECT_EQ(Global("result"), "5,6,7,8,4") << "the dragging flag is not passed";
		// A never-set DrawFill does nothing.
		tool.DrawFill(Model().GetSimulation(), CurrentBrush(), { 10, 10 });
	}

	// The index table is in turn missing with its parent, replaced by a number, made to raise an
	// error on writes, and hidden behind a global table that raises an error on absent names. The
	// new life type must be added each time.
	TEST_F(CustomToolsTest, ABrokenIndexTableDoesNotStopNewLifeTypes)
	{
		struct Case
		{
			const char *breakage;
			const char *name;
			const char *rule;
		};
		for (Case c : {
			     Case{ "tools = nil", "ONE", "B36/S23" },
			     Case{ "tools.index = 5", "TWO", "B37/S23" },
			     Case{ "tools.index = setmetatable({}, { __newindex = function() error('no') end })", "THREE", "B38/S23" },
			     Case{ "setmetatable(_G, { __index = function() error('no') end }) tools = nil", "FOUR", "B35/S23" },
		     })
		{
			// The table is saved before it is broken, because the end of each round restores it
			// from this global.
			ASSERT_EQ(Run("saved = saved or tools\n" + std::string(c.breakage)), "");
			EXPECT_NO_THROW(EXPECT_TRUE(Model().AddCustomGol(StringFromUtf8(c.rule), StringFromUtf8(c.name), RGB(255, 0, 0), RGB(0, 0, 255)))) << c.breakage;
			EXPECT_NE(Model().FindToolByIdentifier("DEFAULT_PT_LIFECUST_" + ByteString(c.name)), nullptr) << c.breakage;
			// The metatable of _G goes first, so that looking up an absent global no longer raises
			// an error. Each round then starts from an empty index.
			EXPECT_EQ(Run("setmetatable(_G, nil) tools = saved tools.index = {}"), "");
		}
		EXPECT_EQ(Run("assert(next(tools.index) == nil)"), "");
	}
}
