// The model's tools: the tool list, the menus, the two active tool sets, the decoration
// colour with its presets, and the custom Game-of-Life types.
#include "screens/game/GameModel.h"
#include "preferences/PreferencesStore.h"
#include "screens/game/DecorationTool.h"
#include "screens/game/ElementTool.h"
#include "screens/game/Favorites.h"
#include "screens/game/GameViewObserver.h"
#include "screens/game/InterfaceTools.h"
#include "screens/game/Menu.h"
#include "screens/game/SampleTool.h"
#include "screens/game/WallTool.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/tools/SimulationTool.h"
#include <algorithm>
#include <utility>

namespace
{
// Owns the tools in toolList and hands out raw pointers to them, which the menus, both tool sets
// and lastTool hold. BuildTools fills the list first, then the default slots and the menus, since
// those look tools up in it. FreeTool empties a list entry and AllocTool reuses it, so the indexes
// of other tools stay put, but the menus must be rebuilt afterwards. Custom life types live in the
// catalog, have a tool each and are mirrored in the preferences; adding or removing one changes
// all three.
struct DefaultTools
{
	ByteString regular;
	ByteString decoration;
};

// One row per tool slot. Identifiers are kept instead of pointers because FreeTool can empty a
// slot, and FillDefaultTools then looks the tool up again.
const std::array<DefaultTools, 4> defaultTools = { {
	{ "DEFAULT_PT_DUST", "DEFAULT_DECOR_SET" },
	{ "DEFAULT_PT_NONE", "DEFAULT_DECOR_CLR" },
	{ "DEFAULT_UI_SAMPLE", "DEFAULT_UI_SAMPLE" },
	{ "DEFAULT_PT_NONE", "DEFAULT_PT_NONE" },
} };

struct DecorationToolRow
{
	int mode;
	ByteString identifier;
	String name;
	String description;
};

const DecorationToolRow decorationTools[] = {
	{ DECO_ADD, "DEFAULT_DECOR_ADD", "ADD", "Colour blending: Add." },
	{ DECO_SUBTRACT, "DEFAULT_DECOR_SUB", "SUB", "Colour blending: Subtract." },
	{ DECO_MULTIPLY, "DEFAULT_DECOR_MUL", "MUL", "Colour blending: Multiply." },
	{ DECO_DIVIDE, "DEFAULT_DECOR_DIV", "DIV", "Colour blending: Divide." },
	{ DECO_SMUDGE, "DEFAULT_DECOR_SMDG", "SMDG", "Smudge tool, blends surrounding deco together." },
	{ DECO_CLEAR, "DEFAULT_DECOR_CLR", "CLR", "Erase any set decoration." },
	{ DECO_DRAW, "DEFAULT_DECOR_SET", "SET", "Draw decoration (No blending)." },
};

// Identifiers are built from names unit by unit, keeping the low byte of each.
ByteString Narrow(const String &text)
{
	ByteString narrow;
	for (char32_t unit : text)
	{
		narrow.push_back(char(unit & 0xFF));
	}
	return narrow;
}

int LifeToolId(int rule)
{
	// The shift binds tighter than the or: the element sits in the low PMAPBITS bits and the rule
	// above them, so rule 0 gives plain PT_LIFE.
	return PT_LIFE | rule << PMAPBITS;
}

const String customGolPrefix = customGolToolPrefix;

// A decimal number filling the whole part, such as the colours of a stored life type.
std::optional<int> WholeNumber(const String &part)
{
	int value = 0;
	StringSplit split = part.ParseNumber(value);
	// A part such as 12x has 3 characters but its number ends at 2, so it is refused and not read
	// as 12.
	if (split.split == StringSplit::npos || split.split != part.size())
	{
		return std::nullopt;
	}
	return value;
}
}

void GameModel::BuildTools()
{
	const SimulationCatalog &catalog = SimulationCatalog::Ref();
	for (int element = 0; element < PT_NUM; element++)
	{
		if (catalog.elements[element].Enabled)
		{
			AllocElementTool(element);
		}
	}
	for (int index = 0; index < NGOL; index++)
	{
		const BuiltinGol &gol = builtinGol[index];
		auto tool = std::make_unique<ElementTool>(LifeToolId(index), gol.name, gol.description, gol.colour1, "DEFAULT_PT_LIFE_" + Narrow(gol.name));
		tool->menuSection = SC_LIFE;
		AllocTool(std::move(tool));
	}
	for (int wall = 0; wall < int(catalog.wallTypes.size()); wall++)
	{
		const WallType &type = catalog.wallTypes[wall];
		AllocTool(std::make_unique<WallTool>(wall, type.description, type.colour, type.identifier, type.textureGen));
	}
	for (const SimulationTool &tool : BuildSimulationTools())
	{
		AllocTool(std::make_unique<SimulationTool>(tool));
	}
	for (const DecorationToolRow &row : decorationTools)
	{
		AllocTool(std::make_unique<DecorationTool>(view, row.mode, row.name, row.description, RGB(0, 0, 0), row.identifier));
	}
	AllocTool(std::make_unique<PropertyTool>(*this));
	AllocTool(std::make_unique<SignTool>(*this));
	AllocTool(std::make_unique<SampleTool>(*this));
	AllocTool(std::make_unique<GOLTool>(*this));
	LoadCustomGol();
	FillDefaultTools();
	lastTool = (*activeTools)[0];
	BuildMenus();
}

int GameModel::AllocTool(std::unique_ptr<Tool> tool)
{
	auto slot = std::find(toolList.begin(), toolList.end(), nullptr);
	// Taken before push_back, which invalidates slot. In a list of 5 with entry 2 empty the index
	// is 2; with none empty it is 5, where push_back puts the tool.
	int index = int(slot - toolList.begin());
	if (slot == toolList.end())
	{
		toolList.push_back(std::move(tool));
	}
	else
	{
		*slot = std::move(tool);
	}
	if (scriptHost)
	{
		scriptHost->SetToolIndex(toolList[index]->identifier, index);
	}
	return index;
}

// Fills only empty slots, so tools already chosen stay. A default that is not in the list leaves
// its slot null.
void GameModel::FillDefaultTools()
{
	for (std::size_t slot = 0; slot < defaultTools.size(); slot++)
	{
		if (!regularToolset[slot])
		{
			regularToolset[slot] = FindToolByIdentifier(defaultTools[slot].regular);
		}
		if (!decoToolset[slot])
		{
			decoToolset[slot] = FindToolByIdentifier(defaultTools[slot].decoration);
		}
	}
	if (!lastTool)
	{
		lastTool = (*activeTools)[0];
	}
}

// The order matters: the holders are cleared, the list entry is emptied, and only then are
// defaults looked up, so the search cannot return the tool being freed. The menus still point to
// it until the caller runs BuildMenus. A null or unlisted tool changes nothing.
void GameModel::FreeTool(Tool *tool)
{
	if (!tool)
	{
		return;
	}
	auto slot = std::find_if(toolList.begin(), toolList.end(), [tool](const auto &entry) {
		return entry.get() == tool;
	});
	if (slot == toolList.end())
	{
		return;
	}
	Tool *found = FindToolByIdentifier(tool->identifier);
	auto clear = [tool, found](Tool *&held) {
		if (held == tool || held == found)
		{
			held = nullptr;
		}
	};
	for (Tool *&held : regularToolset)
	{
		clear(held);
	}
	for (Tool *&held : decoToolset)
	{
		clear(held);
	}
	clear(lastTool);
	// Kept alive to the end of the function, because the script host call still reads its
	// identifier.
	std::unique_ptr<Tool> freed = std::move(*slot);
	FillDefaultTools();
	if (scriptHost)
	{
		scriptHost->SetToolIndex(freed->identifier, std::nullopt);
	}
}

int GameModel::AllocElementTool(int element)
{
	const Element &record = SimulationCatalog::Ref().elements[element];
	std::unique_ptr<Tool> tool;
	switch (element)
	{
	case PT_STKM:
	case PT_STKM2:
	case PT_FIGH:
		tool = std::make_unique<SingleParticleTool>(element, record.Identifier);
		break;
	case PT_LIGH:
		tool = std::make_unique<LightningTool>(element, record.Identifier);
		break;
	case PT_TESC:
		tool = std::make_unique<TeslaCoilTool>(element, record.Identifier);
		break;
	default:
		tool = std::make_unique<ElementTool>(element, record.Identifier);
		break;
	}
	int index = AllocTool(std::move(tool));
	// Has to follow AllocTool, because it finds the tool by identifier in the list.
	UpdateElementTool(element);
	return index;
}

// Copies the element's record into its tool, so that a changed element can be carried over. A new
// section or visibility reaches the menus only at the next BuildMenus.
void GameModel::UpdateElementTool(int element)
{
	const Element &record = SimulationCatalog::Ref().elements[element];
	Tool *tool = FindToolByIdentifier(record.Identifier);
	if (!tool)
	{
		return;
	}
	tool->name = record.Name;
	tool->description = record.Description;
	tool->colour = RGB::Unpack(record.Colour.Pack());
	tool->textureGen = record.IconGenerator;
	tool->menuSection = record.MenuSection;
	tool->visible = record.MenuVisible != 0;
}

Tool *GameModel::FindToolByIdentifier(const ByteString &identifier) const
{
	for (const auto &tool : toolList)
	{
		if (tool && tool->identifier == identifier)
		{
			return tool.get();
		}
	}
	return nullptr;
}

// Destroys the old menus, so pointers from an earlier GetMenuList dangle. The observers hear of
// the menu list first and then of the tools that depend on it.
void GameModel::BuildMenus()
{
	menuList.clear();
	for (const MenuSection &section : SimulationCatalog::Ref().menuSections)
	{
		menuList.push_back(std::make_unique<Menu>(section.icon, section.name, section.visible != 0));
	}
	for (const auto &tool : toolList)
	{
		// A section outside the list, such as -1, keeps a tool out of the menus, though
		// FindToolByIdentifier still finds it.
		if (tool && tool->visible && tool->menuSection >= 0 && tool->menuSection < int(menuList.size()))
		{
			menuList[tool->menuSection]->tools.push_back(tool.get());
		}
	}
	if (SC_FAVORITES < int(menuList.size()))
	{
		for (const ByteString &identifier : favorites.GetFavoritesList())
		{
			// Favourites are extra entries for tools, hidden ones included; an identifier without
			// a tool is skipped.
			if (Tool *tool = FindToolByIdentifier(identifier))
			{
				menuList[SC_FAVORITES]->tools.push_back(tool);
			}
		}
	}
	for (auto *observer : observers)
	{
		observer->NotifyMenuListChanged(this);
	}
	for (auto *observer : observers)
	{
		observer->NotifyActiveMenuToolListChanged(this);
	}
	NotifyActiveToolsChanged();
	for (auto *observer : observers)
	{
		observer->NotifyLastToolChanged(this);
	}
}

std::vector<Menu *> GameModel::GetMenuList() const
{
	std::vector<Menu *> menus;
	for (const auto &menu : menuList)
	{
		menus.push_back(menu.get());
	}
	return menus;
}

// An active menu out of range gives an empty list, as does any menu before the first BuildMenus.
std::vector<Tool *> GameModel::GetToolList() const
{
	if (activeMenu < 0 || activeMenu >= int(menuList.size()))
	{
		return {};
	}
	return menuList[activeMenu]->tools;
}

void GameModel::NotifyActiveToolsChanged()
{
	for (auto *observer : observers)
	{
		observer->NotifyActiveToolsChanged(this);
		// Refreshed only while highlighting is on; an observer that returns nothing turns it off,
		// and the observers after it are then not asked.
		if (renderSettings.highlightQuery)
		{
			renderSettings.highlightQuery = observer->MakeHighlightQuery();
		}
	}
}

void GameModel::SetActiveToolset(ToolSet *toolset)
{
	if (activeTools != toolset)
	{
		activeTools = toolset;
		NotifyActiveToolsChanged();
	}
}

// Only the decoration menu selects the decoration set and shows the colour selector; any other
// menu brings the regular set back. Both calls at the end notify only when their value changes.
void GameModel::SetActiveMenu(int menu)
{
	activeMenu = menu;
	for (auto *observer : observers)
	{
		observer->NotifyActiveMenuToolListChanged(this);
	}
	bool decoration = menu == SC_DECO;
	SetActiveToolset(decoration ? &decoToolset : &regularToolset);
	SetColourSelectorVisibility(decoration);
}

void GameModel::SetActiveTool(int slot, Tool *tool)
{
	(*activeTools)[slot] = tool;
	NotifyActiveToolsChanged();
}

void GameModel::SetLastTool(Tool *tool)
{
	if (tool != lastTool)
	{
		lastTool = tool;
		for (auto *observer : observers)
		{
			observer->NotifyLastToolChanged(this);
		}
	}
}

void GameModel::SetToolStrength(float strength)
{
	toolStrength = strength;
}

void GameModel::SetDecoColour(RGBA newColour)
{
	colour = newColour;
	if (SC_DECO < int(menuList.size()))
	{
		for (Tool *tool : menuList[SC_DECO]->tools)
		{
			// The cast gives null for other kinds of tool in this menu, which are passed over.
			if (auto *decorationTool = dynamic_cast<DecorationTool *>(tool))
			{
				decorationTool->drawColour = newColour;
			}
		}
	}
	for (auto *observer : observers)
	{
		observer->NotifyColourSelectorColourChanged(this);
	}
}

void GameModel::SetColourSelectorVisibility(bool visible)
{
	if (visible != colourSelector)
	{
		colourSelector = visible;
		for (auto *observer : observers)
		{
			observer->NotifyColourSelectorVisibilityChanged(this);
		}
	}
}

void GameModel::SetActiveColourPreset(std::size_t preset)
{
	activeColourPreset = preset;
	for (auto *observer : observers)
	{
		observer->NotifyColourActivePresetChanged(this);
	}
}

void GameModel::SetColourPreset(std::size_t index, RGBA preset)
{
	if (index >= colourPresets.size())
	{
		return;
	}
	colourPresets[index] = preset;
	for (auto *observer : observers)
	{
		observer->NotifyColourPresetsChanged(this);
	}
}

std::optional<CustomGol> GameModel::CheckCustomGol(const String &ruleString, const String &name, RGB colour1, RGB colour2) const
{
	if (!ValidateGolName(name))
	{
		return std::nullopt;
	}
	int rule = ParseLifeRule(ruleString);
	if (rule == -1)
	{
		return std::nullopt;
	}
	// Names must be unique because a tool's identifier is built from the name; two types may share
	// a rule.
	for (const CustomGol &gol : SimulationCatalog::Ref().GetCustomGolList())
	{
		if (gol.name == name)
		{
			return std::nullopt;
		}
	}
	return CustomGol{ rule, int(colour1.Pack()), int(colour2.Pack()), name };
}

// The catalog is changed first because SaveCustomGol writes what it holds, and the tool is made
// before BuildMenus so that the menus include it. A refused type changes nothing.
bool GameModel::AddCustomGol(const String &ruleString, const String &name, RGB colour1, RGB colour2)
{
	std::optional<CustomGol> gol = CheckCustomGol(ruleString, name, colour1, colour2);
	if (!gol)
	{
		return false;
	}
	SimulationCatalog &catalog = SimulationCatalog::Ref();
	std::vector<CustomGol> types = catalog.GetCustomGolList();
	types.push_back(*gol);
	{
		// The render thread's life looks read the list.
		auto lock = catalog.LockRenderExclusive();
		catalog.SetCustomGol(std::move(types));
	}
	AllocCustomGolTool(*gol);
	SaveCustomGol();
	BuildMenus();
	return true;
}

void GameModel::SetPendingTool(ByteString identifier, int slot)
{
	pendingTool.emplace(std::move(identifier), slot);
}

std::optional<std::pair<ByteString, int>> GameModel::TakePendingTool()
{
	// Reading empties it, so a pending tool is taken once and the next call gives nullopt.
	return std::exchange(pendingTool, std::nullopt);
}

bool GameModel::RemoveCustomGol(const ByteString &identifier)
{
	SimulationCatalog &catalog = SimulationCatalog::Ref();
	const std::vector<CustomGol> &types = catalog.GetCustomGolList();
	String wanted = StringFromUtf8(identifier);
	std::vector<CustomGol> kept;
	for (const CustomGol &gol : types)
	{
		if (customGolPrefix + gol.name != wanted)
		{
			kept.push_back(gol);
		}
	}
	// Equal sizes mean that no name matched. The test has to come before SetCustomGol replaces the
	// list being compared.
	if (kept.size() == types.size())
	{
		return false;
	}
	{
		auto lock = catalog.LockRenderExclusive();
		catalog.SetCustomGol(std::move(kept));
	}
	// Freed before BuildMenus, which would otherwise list the tool again.
	FreeTool(FindToolByIdentifier(identifier));
	BuildMenus();
	SaveCustomGol();
	return true;
}

void GameModel::AllocCustomGolTool(const CustomGol &gol)
{
	auto tool = std::make_unique<ElementTool>(LifeToolId(gol.rule), gol.name, "Custom GOL type: " + SerialiseLifeRule(gol.rule), RGB::Unpack(Pixel(gol.colour1)), Narrow(customGolPrefix + gol.name));
	tool->menuSection = SC_LIFE;
	AllocTool(std::move(tool));
}

void GameModel::LoadCustomGol()
{
	SimulationCatalog &catalog = SimulationCatalog::Ref();
	std::vector<CustomGol> loaded;
	bool dropped = false;
	for (const ByteString &entry : prefs.GetByteStringList("CustomGOL.Types", {}))
	{
		std::vector<String> parts = StringFromUtf8(entry).SplitAtSpaces(false);
		// An entry holds a name, a rule and two colours; with any other number of parts, indexes 2
		// and 3 are not touched.
		std::optional<int> colour1 = parts.size() == 4 ? WholeNumber(parts[2]) : std::nullopt;
		std::optional<int> colour2 = parts.size() == 4 ? WholeNumber(parts[3]) : std::nullopt;
		std::optional<CustomGol> gol;
		if (colour1 && colour2)
		{
			// The catalog does not yet hold the entries read so far, so this check cannot see
			// repeats among them.
			gol = CheckCustomGol(parts[1], parts[0], RGB::Unpack(Pixel(*colour1)), RGB::Unpack(Pixel(*colour2)));
		}
		// A name stored twice would give two tools of one identifier.
		bool repeated = gol && std::any_of(loaded.begin(), loaded.end(), [&gol](const CustomGol &other) {
			return other.name == gol->name;
		});
		if (!gol || repeated)
		{
			dropped = true;
			continue;
		}
		AllocCustomGolTool(*gol);
		loaded.push_back(*gol);
	}
	catalog.SetCustomGol(std::move(loaded));
	if (dropped)
	{
		// Rewrites the preferences without the dropped entries: of three with one malformed, two
		// remain. It reads the catalog, so SetCustomGol has to come first.
		SaveCustomGol();
	}
}

void GameModel::SaveCustomGol()
{
	std::vector<ByteString> entries;
	for (const CustomGol &gol : SimulationCatalog::Ref().GetCustomGolList())
	{
		// Written in the order LoadCustomGol reads: name, rule, then both colours in decimal, so
		// colours 255 and 128 end the entry with 255 128.
		ByteString entry = StringToUtf8(gol.name + " " + SerialiseLifeRule(gol.rule));
		entry += " " + std::to_string(gol.colour1) + " " + std::to_string(gol.colour2);
		entries.push_back(entry);
	}
	prefs.SetByteStringList("CustomGOL.Types", entries);
}
