/*
 * Turns a list of items into a column of buttons and passes the id of the chosen one to the source
 * component. The buttons are built anew by Show, so a change to the items appears only at the next
 * showing. Closing only takes the menu off the engine's stack; the object stays for reuse.
 */
#include "interface/ContextMenu.h"
#include "graphics/Graphics.h"
#include "interface/Button.h"
#include "interface/Dialogue.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include <algorithm>

namespace ui
{
	constexpr int menuWidth = 100;
	// Entries overlap by one pixel so that their borders coincide.
	constexpr int entryHeight = 16;
	constexpr int entryStep = 15;

	ContextMenu::ContextMenu(Component *source) : Window({ 0, 0 }, { 0, 0 }), source(source), style(source->style)
	{
	}

	ContextMenu::~ContextMenu()
	{
		// A source that has been given another menu in the meantime keeps it.
		if (source->menu == this)
		{
			source->menu = nullptr;
		}
	}

	void ContextMenu::AddItem(ContextMenuItem item)
	{
		items.push_back(std::move(item));
	}

	void ContextMenu::RemoveItem(int id)
	{
		auto it = std::find_if(items.begin(), items.end(), [id](const ContextMenuItem &item) { return item.id == id; });
		if (it != items.end())
		{
			items.erase(it);
		}
	}

	void ContextMenu::SetItem(int id, const String &text)
	{
		auto it = std::find_if(items.begin(), items.end(), [id](const ContextMenuItem &item) { return item.id == id; });
		if (it != items.end())
		{
			it->text = text;
		}
	}

	void ContextMenu::Show(Vec2<int> where)
	{
		// Each button leaves the window's component list before it is deleted, or the list would
		// keep a dangling pointer.
		for (auto *button : buttons)
		{
			RemoveComponent(button);
			delete button;
		}
		buttons.clear();

		size = Vec2<int>(menuWidth, entryHeight * int(items.size()) - 1);
		// Past the right edge the menu opens to the left of the point, or at 0 if it does not fit
		// there; the vertical axis works alike.
		if (where.x + menuWidth > Graphics::Width)
		{
			where.x = where.x <= menuWidth ? 0 : where.x - menuWidth;
		}
		if (where.y + size.y > Graphics::Height)
		{
			where.y = size.y >= where.y ? 0 : where.y - size.y;
		}
		position = where;

		for (size_t i = 0; i < items.size(); i++)
		{
			auto *button = new Button(Vec2<int>(1, 1 + entryStep * int(i)), Vec2<int>(size.x - 2, entryHeight), items[i].text);
			button->style = style;
			button->enabled = items[i].enabled;
			int id = items[i].id;
			// The menu is off the stack before the source acts, so the action may open a window.
			// destruct stays unset because the source owns the menu.
			button->SetActionCallback({ [this, id] {
				Engine::Ref().CloseWindow(this);
				stopEvents = true;
				halt = true;
				source->OnContextMenuAction(id);
			} });
			buttons.push_back(button);
			AddComponent(button);
		}

		ShowUnlessActive(*this);
	}

	void ContextMenu::OnDraw()
	{
		auto &graphics = *Engine::Ref().graphics;
		graphics.DrawFilledRect(Rect(position, size), 0xFF646464);
		graphics.BlendRect(Rect(position, size), style.backgroundInactive);
	}

	void ContextMenu::OnMouseDown(int x, int y, unsigned)
	{
		// The edge pixels count as outside: with position.x 10 and width 100, only 11 to 109 are
		// inside.
		bool strictlyInside = position.x < x && x < position.x + size.x && position.y < y && y < position.y + size.y;
		if (!strictlyInside)
		{
			Engine::Ref().CloseWindow(this);
		}
	}

	bool ShowMenuOnRightPress(Component &owner, int x, int y, unsigned button)
	{
		if (button != MouseButtonRight)
		{
			return false;
		}
		if (owner.menu)
		{
			// The press is relative to the window or panel content, while Show needs a point in
			// the window buffer.
			owner.menu->Show(owner.ParentOrigin() + Vec2<int>(x, y));
		}
		return true;
	}
}
