/*
 * Carries out strokes and clicks for tools that need input from a window first. Property strokes
 * of every shape but the fill end in SetAt, one cell at a time, while the fill is left to the
 * simulation. All of them do nothing until SetConfiguration has stored a property and value. The
 * sign and life tools hold no such state and just open a window with what it needs to start.
 */
#include "screens/game/InterfaceTools.h"
#include "screens/game/GOLWindow.h"
#include "screens/game/GameModel.h"
#include "screens/game/PropertyWindow.h"
#include "screens/game/SignWindow.h"
#include "screens/game/ToolIcons.h"
#include "preferences/PreferencesStore.h"
#include "simulation/Simulation.h"
#include "simulation/tools/Brush.h"
#include "simulation/tools/BrushWalk.h"
#include <algorithm>
#include <utility>

PropertyTool::PropertyTool(GameModel &model) :
	Tool(0, "PROP", "Property Drawing Tool. Use to alter the properties of elements in the field.", RGB(0xFE, 0xA9, 0x00), "DEFAULT_UI_PROPERTY"),
	model(model)
{
}

void PropertyTool::SetAt(Simulation &sim, int x, int y) const
{
	// Brushes and rectangles may reach over the border, so cells outside the field are dropped
	// here, before they index the maps.
	if (x < 0 || x >= XRES || y < 0 || y >= YRES)
	{
		return;
	}
	// Zero means no particle in the cell; the energy map is then tried, so at most one particle
	// per cell is written.
	int entry = sim.pmap[y][x];
	if (!entry)
	{
		entry = sim.photons[y][x];
	}
	if (entry)
	{
		// Dereferenced without a test: Draw and DrawRect check the configuration before they call.
		configuration->property.Set(sim, ID(entry));
	}
}

void PropertyTool::Draw(Simulation &sim, const Brush &brush, Vec2<int> position)
{
	if (!configuration)
	{
		return;
	}
	Vec2<int> radius = brush.GetRadius();
	auto &bitmap = brush.GetBitmap();
	for (int by = 0; by < int(bitmap.height); by++)
	{
		for (int bx = 0; bx < int(bitmap.width); bx++)
		{
			if (bitmap(bx, by))
			{
				// The bitmap's top left corner lies one radius before the position: with radius 2
				// at (10, 10), bitmap cell (0, 0) lands on (8, 8).
				SetAt(sim, position.x - radius.x + bx, position.y - radius.y + by);
			}
		}
	}
}

void PropertyTool::DrawLine(Simulation &sim, const Brush &brush, Vec2<int> position1, Vec2<int> position2, bool)
{
	if (!configuration)
	{
		return;
	}
	// A one-cell brush also takes the cell after each minor step, so that the line has no
	// diagonal gaps.
	bool thin = brush.GetRadius() == Vec2<int>(0, 0);
	WalkLine(position1.x, position1.y, position2.x, position2.y, [&](int x, int y, bool extra, bool passedEnd) {
		if (!extra || (thin && !passedEnd))
		{
			Draw(sim, brush, Vec2<int>(x, y));
		}
	});
}

void PropertyTool::DrawRect(Simulation &sim, const Brush &, Vec2<int> position1, Vec2<int> position2)
{
	if (!configuration)
	{
		return;
	}
	// The corners may come in either order: (9, 4) and (3, 7) give x 3 to 9 and y 4 to 7, both
	// ends included. The names bind to references into the parameters, so don't pass temporaries
	// to minmax here.
	auto [x0, x1] = std::minmax(position1.x, position2.x);
	auto [y0, y1] = std::minmax(position1.y, position2.y);
	for (int y = y0; y <= y1; y++)
	{
		for (int x = x0; x <= x1; x++)
		{
			SetAt(sim, x, y);
		}
	}
}

void PropertyTool::DrawFill(Simulation &sim, const Brush &, Vec2<int> position)
{
	if (configuration)
	{
		sim.FloodProperty(position.x, position.y, configuration->property);
	}
}

void PropertyTool::Select(int)
{
	OpenWindow(model.GetSimulation(), std::nullopt);
}

void PropertyTool::OpenWindow(Simulation &sim, std::optional<int> particle)
{
	new PropertyWindow(*this, sim, particle);
}

void PropertyTool::SetConfiguration(std::optional<PropertyConfiguration> newConfiguration)
{
	// An empty configuration turns drawing off but leaves the remembered preferences as they were.
	configuration = std::move(newConfiguration);
	if (configuration)
	{
		auto &prefs = model.GetPreferences();
		// Lives to the end of the block, so it spans both settings below.
		PreferencesStore::DeferWrite write(prefs);
		prefs.SetInt("Prop.Type", configuration->property.propertyIndex);
		prefs.SetString("Prop.Value", configuration->text);
	}
}

SignTool::SignTool(GameModel &model) :
	Tool(0, "SIGN", "Sign. Displays text. Click on a sign to edit it or anywhere else to place a new one.", RGB(0, 0, 0), "DEFAULT_UI_SIGN", &SignToolIcon),
	model(model)
{
}

void SignTool::Click(Simulation &sim, const Brush &, Vec2<int> position)
{
	// Where boxes overlap, the sign with the lowest index wins, since the first hit returns.
	for (int i = 0; i < int(sim.signs.size()); i++)
	{
		int x, y, w, h;
		sim.signs[i].GetDisplayText(&sim, x, y, w, h);
		// The box's edge pixels do not count.
		if (position.x > x && position.x < x + w && position.y > y && position.y < y + h)
		{
			new SignWindow(*this, sim, i, position);
			return;
		}
	}
	// Reached when no sign was hit; with the list full, the click does nothing.
	if (int(sim.signs.size()) < MAX_SIGNS)
	{
		// The -1 takes the place of a sign's index, as there is no sign yet.
		new SignWindow(*this, sim, -1, position);
	}
}

GOLTool::GOLTool(GameModel &model) :
	Tool(0, "CUST", "Add a new custom GOL type. (Use ctrl+shift+rightclick to remove them)", RGB(0xFE, 0xA9, 0x00), "DEFAULT_UI_ADDLIFE"),
	model(model)
{
	menuSection = SC_LIFE;
}

void GOLTool::Select(int toolSelection)
{
	// Starts from rule 0 and two black colours, whereas OpenWindow passes on a given rule and its
	// colours.
	new GOLWindow(model, toolSelection, 0, RGB(0, 0, 0), RGB(0, 0, 0));
}

void GOLTool::OpenWindow(Simulation &, int toolSelection, int rule, RGB colour1, RGB colour2)
{
	new GOLWindow(model, toolSelection, rule, colour1, colour2);
}
