/*
 * Exercises the tool side of a GameModel: the order of its tool list, the two tool sets, the
 * menus, custom life types and the brush. A test stores the preferences it needs before it calls
 * MakeModel, because favourites and custom life types are taken up while the model is set up.
 * Tools are mostly compared by identifier, since the model owns them and a pointer dies with
 * FreeTool. What the model tells others is read back from the recording view and host, and what it
 * saves through Stored, which opens the file anew.
 */
#include "GameModelTestSupport.h"
#include "graphics/VideoBuffer.h"
#include "screens/game/DecorationTool.h"
#include "screens/game/Menu.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/tools/SimulationTool.h"

namespace
{
// A null slot becomes "(empty)", so a list with freed or unfilled slots can still be compared and
// shows its gap in a failure message.
std::vector<ByteString> Identifiers(const std::vector<Tool *> &tools)
{
	std::vector<ByteString> identifiers;
	for (Tool *tool : tools)
	{
		identifiers.push_back(tool ? tool->identifier : ByteString("(empty)"));
	}
	return identifiers;
}

const std::vector<ByteString> decorationOrder = {
	"DEFAULT_DECOR_ADD", "DEFAULT_DECOR_SUB", "DEFAULT_DECOR_MUL", "DEFAULT_DECOR_DIV",
	"DEFAULT_DECOR_SMDG", "DEFAULT_DECOR_CLR", "DEFAULT_DECOR_SET",
};
}

TEST_F(GameModelTest, FreshToolListOrder)
{
	GameModel &m = MakeModel();
	std::vector<ByteString> expected;
	// The expected list is built family by family in the order the model must use: enabled
	// elements, built-in life types, walls, simulation tools, decoration tools, then the four
	// interface tools.
	for (int element = 0; element < PT_NUM; element++)
	{
		if (catalog.elements[element].Enabled)
		{
			expected.push_back(catalog.elements[element].Identifier);
		}
	}
	for (const BuiltinGol &gol : builtinGol)
	{
		expected.push_back("DEFAULT_PT_LIFE_" + StringToUtf8(gol.name));
	}
	for (const WallType &wall : catalog.wallTypes)
	{
		expected.push_back(wall.identifier);
	}
	for (const SimulationTool &tool : BuildSimulationTools())
	{
		expected.push_back(tool.identifier);
	}
	expected.insert(expected.end(), decorationOrder.begin(), decorationOrder.end());
	for (const char *identifier : { "DEFAULT_UI_PROPERTY", "DEFAULT_UI_SIGN", "DEFAULT_UI_SAMPLE", "DEFAULT_UI_ADDLIFE" })
	{
		expected.push_back(identifier);
	}
	std::vector<Tool *> tools;
	for (const auto &tool : m.GetTools())
	{
		tools.push_back(tool.get());
	}
	// Comparing the whole list at once catches a missing, extra or swapped tool, not just a wrong
	// count.
	EXPECT_EQ(Identifiers(tools), expected);
	EXPECT_EQ(catalog.wallTypes.size(), 19u);
	EXPECT_EQ(BuildSimulationTools().size(), 11u);

	EXPECT_EQ(Identifiers(m.GetMenuList()[SC_DECO]->tools), decorationOrder);
	ASSERT_EQ(m.GetMenuList().size(), 16u);
	EXPECT_EQ(m.GetMenuList()[SC_POWDERS]->description, String("Powders"));
}

TEST_F(GameModelTest, ToolRecordsOfTheFamilies)
{
	GameModel &m = MakeModel();
	Tool *dust = m.FindToolByIdentifier("DEFAULT_PT_DUST");
	ASSERT_NE(dust, nullptr);
	EXPECT_EQ(dust->id, PT_DUST);
	EXPECT_EQ(dust->name, String("DUST"));
	EXPECT_EQ(dust->colour, RGB(0xFF, 0xE0, 0xA0));
	EXPECT_EQ(dust->menuSection, SC_POWDERS);

	Tool *life = m.FindToolByIdentifier("DEFAULT_PT_LIFE_" + StringToUtf8(builtinGol[5].name));
	ASSERT_NE(life, nullptr);
	// A built-in life tool packs its index above the element number: index 5 gives PT_LIFE + 2560.
	EXPECT_EQ(life->id, PT_LIFE + 512 * 5);
	EXPECT_EQ(life->menuSection, SC_LIFE);

	Tool *fan = m.FindToolByIdentifier("DEFAULT_WL_FAN");
	ASSERT_NE(fan, nullptr);
	EXPECT_EQ(fan->id, WL_FAN);
	EXPECT_TRUE(fan->blocky);
	EXPECT_TRUE(fan->name.empty());
	EXPECT_EQ(fan->menuSection, SC_WALL);

	Tool *cust = m.FindToolByIdentifier("DEFAULT_UI_ADDLIFE");
	ASSERT_NE(cust, nullptr);
	EXPECT_EQ(cust->name, String("CUST"));
	EXPECT_EQ(cust->menuSection, SC_LIFE);
	EXPECT_EQ(cust->colour, RGB(254, 169, 0));

	Tool *sample = m.FindToolByIdentifier("DEFAULT_UI_SAMPLE");
	ASSERT_NE(sample, nullptr);
	// The sample tool draws its own icon at the requested size, while the property tool below has
	// none and returns null.
	auto icon = sample->GetTexture({ 26, 14 });
	ASSERT_NE(icon, nullptr);
	EXPECT_EQ(icon->Data()[0], 0xFFA0A0A0u);
	EXPECT_EQ(m.FindToolByIdentifier("DEFAULT_UI_PROPERTY")->GetTexture({ 26, 14 }), nullptr);
	EXPECT_EQ(m.FindToolByIdentifier("DEFAULT_NO_SUCH_TOOL"), nullptr);
}

TEST_F(GameModelTest, DefaultToolSets)
{
	GameModel &m = MakeModel();
	// The pair of iterators copies the tool set into the vector that Identifiers takes.
	EXPECT_EQ(Identifiers({ m.GetRegularToolset().begin(), m.GetRegularToolset().end() }),
		(std::vector<ByteString>{ "DEFAULT_PT_DUST", "DEFAULT_PT_NONE", "DEFAULT_UI_SAMPLE", "DEFAULT_PT_NONE" }));
	EXPECT_EQ(Identifiers({ m.GetDecoToolset().begin(), m.GetDecoToolset().end() }),
		(std::vector<ByteString>{ "DEFAULT_DECOR_SET", "DEFAULT_DECOR_CLR", "DEFAULT_UI_SAMPLE", "DEFAULT_PT_NONE" }));
	EXPECT_EQ(m.GetLastTool(), m.GetRegularToolset()[0]);
}

TEST_F(GameModelTest, FreedSlotIsReusedAndRegistered)
{
	GameModel &m = MakeModel();
	Tool *fifth = m.GetTools()[5].get();
	// Copied before the call, because FreeTool destroys the tool that holds the string.
	ByteString freedIdentifier = fifth->identifier;
	m.FreeTool(fifth);
	// The slot is emptied, not erased, so the tools behind it keep the indices the script host was
	// given.
	EXPECT_EQ(m.GetTools()[5], nullptr);
	ASSERT_FALSE(host.toolIndices.empty());
	// An identifier with an empty index is how the host learns that the tool is gone.
	EXPECT_EQ(host.toolIndices.back(), std::make_pair(freedIdentifier, std::optional<int>()));

	int index = m.AllocTool(std::make_unique<Tool>(0, "NEW", "", RGB(), "SCRIPT_TOOL_NEW"));
	// The new tool goes into the hole at 5 instead of the end of the list.
	EXPECT_EQ(index, 5);
	EXPECT_EQ(m.GetTools()[5]->identifier, "SCRIPT_TOOL_NEW");
	EXPECT_EQ(host.toolIndices.back(), std::make_pair(ByteString("SCRIPT_TOOL_NEW"), std::optional<int>(5)));

	std::size_t size = m.GetTools().size();
	// Null and a tool the model does not own are both ignored. The second lives on the stack, so
	// it must not be destroyed by the model.
	m.FreeTool(nullptr);
	Tool outsider(0, "", "", RGB(), "OUTSIDE");
	m.FreeTool(&outsider);
	EXPECT_EQ(m.GetTools().size(), size);
}

TEST_F(GameModelTest, FreeingAnActiveToolRefillsItsSlot)
{
	GameModel &m = MakeModel();
	Tool *water = m.FindToolByIdentifier("DEFAULT_PT_WATR");
	m.SetActiveTool(0, water);
	m.SetLastTool(water);
	m.FreeTool(water);
	// The emptied slot 0 falls back to that slot's default, and the last tool follows it, so
	// neither is left pointing at the freed water tool.
	EXPECT_EQ(m.GetActiveTool(0)->identifier, "DEFAULT_PT_DUST");
	EXPECT_EQ(m.GetLastTool(), m.GetActiveTool(0));

	// The decoration menu makes the decoration set active, so the refill of slot 0 now has to give
	// that set's default and not dust.
	m.SetActiveMenu(SC_DECO);
	Tool *add = m.FindToolByIdentifier("DEFAULT_DECOR_ADD");
	m.SetActiveTool(0, add);
	m.FreeTool(add);
	EXPECT_EQ(m.GetActiveTool(0)->identifier, "DEFAULT_DECOR_SET");

	// A freed default tool is not put back.
	m.FreeTool(m.FindToolByIdentifier("DEFAULT_UI_SAMPLE"));
	EXPECT_EQ(m.GetActiveTool(2), nullptr);
}

TEST_F(GameModelTest, DecorationMenuSwitchesTheToolSet)
{
	GameModel &m = MakeModel();
	// Setting up the model may already have notified the view, so later counts are taken relative
	// to this one.
	int toolsChanged = view.activeToolsChanged;
	m.SetActiveMenu(SC_DECO);
	// The addresses are compared: the active tools are one of the two sets itself, not a copy.
	EXPECT_EQ(&m.GetActiveTools(), &m.GetDecoToolset());
	EXPECT_TRUE(m.GetColourSelectorVisibility());
	EXPECT_EQ(view.activeToolsChanged, toolsChanged + 1);
	EXPECT_EQ(view.selectorVisibilityChanged, 1);
	EXPECT_EQ(Identifiers(m.GetToolList()), decorationOrder);

	m.SetActiveMenu(SC_LIQUID);
	EXPECT_EQ(&m.GetActiveTools(), &m.GetRegularToolset());
	EXPECT_FALSE(m.GetColourSelectorVisibility());
	EXPECT_EQ(view.selectorVisibilityChanged, 2);
	// Going from liquids to gases keeps the regular set, so the counters must not move.
	m.SetActiveMenu(SC_GAS);
	EXPECT_EQ(view.activeToolsChanged, toolsChanged + 2);
	EXPECT_EQ(view.selectorVisibilityChanged, 2);

	// A section beyond the 16 menus gives an empty tool list.
	m.SetActiveMenu(99);
	EXPECT_TRUE(m.GetToolList().empty());
}

TEST_F(GameModelTest, DecorationColourReachesEveryDecorationTool)
{
	GameModel &m = MakeModel();
	m.SetDecoColour(RGBA(1, 2, 3, 4));
	for (Tool *tool : m.GetMenuList()[SC_DECO]->tools)
	{
		// The cast to a reference throws if a tool in this menu is of another type, which also
		// fails the test.
		EXPECT_EQ(dynamic_cast<DecorationTool &>(*tool).drawColour, RGBA(1, 2, 3, 4));
	}
	m.SetColourPreset(2, RGBA(9, 9, 9));
	EXPECT_EQ(m.GetColourPresets()[2], RGBA(9, 9, 9));
	m.SetActiveColourPreset(3);
	EXPECT_EQ(m.GetActiveColourPreset(), 3u);
}

TEST_F(GameModelTest, FavouritesFillTheirMenu)
{
	// The middle entry names no tool and is skipped without leaving a gap in the menu.
	prefs->SetByteStringList("Favorites", { "DEFAULT_PT_WATR", "DEFAULT_NOT_A_TOOL", "DEFAULT_PT_LIFE_" + StringToUtf8(builtinGol[0].name) });
	GameModel &m = MakeModel();
	EXPECT_EQ(Identifiers(m.GetMenuList()[SC_FAVORITES]->tools),
		(std::vector<ByteString>{ "DEFAULT_PT_WATR", "DEFAULT_PT_LIFE_" + StringToUtf8(builtinGol[0].name) }));
}

TEST_F(GameModelTest, StoredCustomLifeTypesLoad)
{
	// An entry is name, rule and two colours in decimal: 16711680 is 0xFF0000 and 255 is 0x0000FF.
	prefs->SetByteStringList("CustomGOL.Types", { "REDBLUE B3/S23 16711680 255" });
	GameModel &m = MakeModel();
	ASSERT_EQ(catalog.GetCustomGolList().size(), 1u);
	const CustomGol &gol = catalog.GetCustomGolList()[0];
	EXPECT_EQ(gol.name, String("REDBLUE"));
	EXPECT_EQ(gol.colour1, 0xFF0000);
	EXPECT_EQ(gol.colour2, 0x0000FF);
	Tool *tool = m.FindToolByIdentifier("DEFAULT_PT_LIFECUST_REDBLUE");
	ASSERT_NE(tool, nullptr);
	// A custom type carries its parsed rule where a built-in one carries its index.
	EXPECT_EQ(tool->id, PT_LIFE + 512 * ParseLifeRule("B3/S23"));
	EXPECT_EQ(tool->description, String("Custom GOL type: B3/S23"));
	EXPECT_EQ(tool->colour, RGB(255, 0, 0));
	EXPECT_EQ(Identifiers(m.GetMenuList()[SC_LIFE]->tools).back(), "DEFAULT_PT_LIFECUST_REDBLUE");
	// Nothing was dropped, so the key is as it was.
	EXPECT_EQ(Stored().GetByteStringList("CustomGOL.Types", {}), (std::vector<ByteString>{ "REDBLUE B3/S23 16711680 255" }));
}

TEST_F(GameModelTest, MalformedCustomLifeTypesAreDropped)
{
	// One entry is good. The others have a word as colour, digits followed by a letter, a missing
	// colour, an unreadable rule, a digit in the name, and a name already taken, where the first
	// entry wins.
	prefs->SetByteStringList("CustomGOL.Types", {
		"GOOD B3/S23 16711680 255",
		"WORD B3/S23 red 255",
		"PARTIAL B3/S23 12x 255",
		"THREE B3/S23 255",
		"BADRULE X 1 2",
		"BAD9 B36/S23 1 2",
		"GOOD B36/S23 1 2",
	});
	GameModel &m = MakeModel();
	ASSERT_EQ(catalog.GetCustomGolList().size(), 1u);
	EXPECT_NE(m.FindToolByIdentifier("DEFAULT_PT_LIFECUST_GOOD"), nullptr);
	// Since entries were dropped, the key has been rewritten with the survivor alone.
	EXPECT_EQ(Stored().GetByteStringList("CustomGOL.Types", {}), (std::vector<ByteString>{ "GOOD B3/S23 16711680 255" }));
}

TEST_F(GameModelTest, AddingAndRemovingCustomLifeTypes)
{
	GameModel &m = MakeModel();
	EXPECT_TRUE(m.AddCustomGol("B3/S23", "FIRST", RGB(1, 2, 3), RGB(4, 5, 6)));
	// Two types may share a rule; it is the name that has to be unique, as the next call shows
	// with a different rule.
	EXPECT_TRUE(m.AddCustomGol("B3/S23", "SECOND", RGB(1, 2, 3), RGB(4, 5, 6)));
	EXPECT_FALSE(m.AddCustomGol("B36/S23", "FIRST", RGB(1, 2, 3), RGB(4, 5, 6)));
	EXPECT_FALSE(m.AddCustomGol("not a rule", "THIRD", RGB(1, 2, 3), RGB(4, 5, 6)));
	EXPECT_FALSE(m.AddCustomGol("B3/S23", "NINE9", RGB(1, 2, 3), RGB(4, 5, 6)));
	EXPECT_EQ(catalog.GetCustomGolList().size(), 2u);
	EXPECT_EQ(Stored().GetByteStringList("CustomGOL.Types", {}).size(), 2u);
	Tool *first = m.FindToolByIdentifier("DEFAULT_PT_LIFECUST_FIRST");
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->colour, RGB(1, 2, 3));

	m.SetActiveTool(1, first);
	// The marker shows whether the key is written: a removal that finds nothing must leave it, and
	// a successful one replaces it with the catalog's list.
	prefs->SetByteStringList("CustomGOL.Types", { "MARKER" });
	EXPECT_FALSE(m.RemoveCustomGol("DEFAULT_PT_LIFECUST_NOBODY"));
	EXPECT_EQ(Stored().GetByteStringList("CustomGOL.Types", {}), (std::vector<ByteString>{ "MARKER" }));

	EXPECT_TRUE(m.RemoveCustomGol("DEFAULT_PT_LIFECUST_FIRST"));
	EXPECT_EQ(m.FindToolByIdentifier("DEFAULT_PT_LIFECUST_FIRST"), nullptr);
	// Slot 1 held the removed tool and gets its default back.
	EXPECT_EQ(m.GetActiveTool(1)->identifier, "DEFAULT_PT_NONE");
	ASSERT_EQ(catalog.GetCustomGolList().size(), 1u);
	EXPECT_EQ(catalog.GetCustomGolList()[0].name, String("SECOND"));
	// The colours are stored as decimal numbers: 1, 2, 3 is 65536 + 512 + 3 = 66051, and 4, 5, 6
	// is 262144 + 1280 + 6 = 263430.
	EXPECT_EQ(Stored().GetByteStringList("CustomGOL.Types", {}), (std::vector<ByteString>{ "SECOND B3/S23 66051 263430" }));
}

TEST_F(GameModelTest, BrushSelectionWrapsAndKeepsTheRadius)
{
	GameModel &m = MakeModel();
	ASSERT_EQ(m.GetBrushList().Brushes().size(), 3u);
	EXPECT_EQ(m.GetBrush().GetRadius(), Vec2<int>(4, 4));
	m.GetBrush().SetRadius({ 7, 2 });
	// An id of -1 ends at brush 0, not at the last brush.
	m.SetBrushID(-1);
	EXPECT_EQ(m.GetBrushID(), 0);
	m.SetBrushID(2);
	// The radius set on the earlier brush is carried over to the newly chosen one.
	EXPECT_EQ(m.GetBrush().GetRadius(), Vec2<int>(7, 2));
	m.SetPerfectCircle(false);
	EXPECT_FALSE(m.GetPerfectCircle());
	EXPECT_EQ(m.GetBrush().GetRadius(), Vec2<int>(7, 2));
}

TEST_F(GameModelTest, EveryVisibleElementIsInItsOwnMenuAndHiddenOnesInNone)
{
	GameModel &m = MakeModel();
	const auto &menus = m.GetMenuList();
	for (int element = 1; element < PT_NUM; element++)
	{
		const Element &record = catalog.elements[element];
		if (!record.Enabled)
		{
			continue;
		}
		SCOPED_TRACE(record.Identifier);
		// Counted over all the menus, so an element listed twice fails too. This relies on no
		// favourites being stored, as a favourite appears in a second menu.
		int found = 0;
		int foundIn = -1;
		for (int section = 0; section < int(menus.size()); section++)
		{
			for (Tool *tool : menus[section]->tools)
			{
				if (tool && tool->identifier == record.Identifier)
				{
					found++;
					foundIn = section;
				}
			}
		}
		if (record.MenuVisible)
		{
			EXPECT_EQ(found, 1);
			EXPECT_EQ(foundIn, record.MenuSection);
		}
		else
		{
			EXPECT_EQ(found, 0);
		}
	}
}
