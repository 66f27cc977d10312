/*
 * Lets scripts drive the game screen: each function passes a context check, reads its arguments
 * from the Lua stack and acts on the engine, view, model or controller reached through the one
 * script host. Where a function both reads and sets a value, the argument count decides which.
 * Components placed on the game view are tracked in the host's gameViewComponents, whose registry
 * references keep the script objects alive; adding, removing and the final clearing must keep that
 * map, the view and each component's selfRef in step. Dialogues carry their callback in a shared
 * reference, so it outlives the call that opened them.
 */
#include "lua/LuaInterfaceFunctions.h"
#include "interface/ConfirmPrompt.h"
#include "interface/Engine.h"
#include "interface/ErrorMessage.h"
#include "interface/InformationMessage.h"
#include "interface/TextPrompt.h"
#include "lua/LuaBindings.h"
#include "lua/LuaComponent.h"
#include "lua/LuaComponentClasses.h"
#include "lua/LuaDialogCallbacks.h"
#include "lua/LuaScriptInterface.h"
#include "lua/LuaWindow.h"
#include "lua/ScriptWindow.h"
#include "preferences/PreferencesStore.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include "screens/game/GameView.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/tools/Brush.h"
#include "simulation/tools/Tool.h"
#include <algorithm>

namespace
{
	LuaScriptInterface &Host()
	{
		return LuaScriptInterface::Ref();
	}

	// Every function of the table starts here, before it reads an argument.
	LuaScriptInterface &InterfaceHost(lua_State *L)
	{
		CheckInterfaceEvent(L);
		return Host();
	}

	// The section number at argument 1, after the check that such a section exists.
	int CheckMenuIndex(lua_State *L)
	{
		int index = CheckInt(L, 1);
		if (index < 0 || index >= int(SimulationCatalog::Ref().menuSections.size()))
		{
			// luaL_error does not come back, so an index outside the list never reaches the
			// return. With 16 sections, 0 to 15 pass and 16 is refused.
			luaL_error(L, "Invalid menu");
		}
		return index;
	}

	// A dialogue function's callback: the value of its last argument, whatever it is.
	SharedCallbackRef TakeDialogueCallback(lua_State *L)
	{
		auto callback = MakeSharedCallbackRef();
		// A call without arguments leaves the holder empty, since 0 is not a stack position that
		// could be referenced.
		if (int last = lua_gettop(L); last > 0)
		{
			callback->Take(L, last);
		}
		return callback;
	}

	// Turns the count of grabs into the view's single flag. Grabs nest: after two grabs and one
	// drop the count is 1 and the view still wants text input. Call it after each change of the
	// count.
	void SetGameViewTextInput(LuaScriptInterface &host)
	{
		if (host.gameView)
		{
			host.gameView->wantsTextInput = host.textInputCount > 0;
		}
	}

	// showWindow(window)
	int ShowWindow(lua_State *L)
	{
		InterfaceHost(L);
		if (auto *window = LuaComponentClass<LuaWindow>::Check(L, 1))
		{
			auto &engine = ui::Engine::Ref();
			// Only the top window is compared: showing it again does nothing, while a window lying
			// beneath another still goes to the engine.
			if (engine.activeWindow != window->GetWindow())
			{
				engine.ShowWindow(window->GetWindow());
			}
		}
		return 0;
	}

	// closeWindow(window)
	int CloseWindow(lua_State *L)
	{
		InterfaceHost(L);
		if (auto *window = LuaComponentClass<LuaWindow>::Check(L, 1))
		{
			ui::Engine::Ref().CloseWindow(window->GetWindow());
		}
		return 0;
	}

	// addComponent(component): shown on the game view, kept alive until removed.
	int AddComponent(lua_State *L)
	{
		auto &host = InterfaceHost(L);
		auto *component = CheckAnyComponent(L, 1);
		// Without a component or a game view the call ends quietly, before any reference is taken.
		if (!component || !host.gameView)
		{
			return 0;
		}
		auto &map = host.gameViewComponents;
		// A component added twice keeps its first reference, so one removal is enough to release
		// it.
		if (map.Find(component) == map.end())
		{
			LuaRegistryRef ref;
			ref.Take(L, 1);
			// selfRef is a plain copy of the reference number and owns nothing. It is read before
			// the insertion because the holder is move-only, and one that has been moved from
			// gives LUA_REFNIL.
			component->selfRef = ref.Get();
			map.InsertIfAbsent(component, ref);
		}
		host.gameView->AddComponent(component->GetComponent());
		return 0;
	}

	// removeComponent(component)
	int RemoveComponent(lua_State *L)
	{
		auto &host = InterfaceHost(L);
		auto *component = CheckAnyComponent(L, 1);
		if (!component || !host.gameView)
		{
			return 0;
		}
		host.gameView->RemoveComponent(component->GetComponent());
		auto &map = host.gameViewComponents;
		if (auto it = map.Find(component); it != map.end())
		{
			// Erasing drops the registry reference, but the script object is still argument 1 on
			// the stack, so it cannot be collected before selfRef is reset on the next line.
			map.Erase(it);
			component->selfRef = LUA_REFNIL;
		}
		return 0;
	}

	// grabTextInput()
	int GrabTextInput(lua_State *L)
	{
		auto &host = InterfaceHost(L);
		host.textInputCount++;
		SetGameViewTextInput(host);
		return 0;
	}

	// dropTextInput()
	int DropTextInput(lua_State *L)
	{
		auto &host = InterfaceHost(L);
		host.textInputCount--;
		SetGameViewTextInput(host);
		return 0;
	}

	// textInputRect(x, y, w, h), in buffer coordinates
	int TextInputRect(lua_State *L)
	{
		InterfaceHost(L);
		Vec2<int> position(CheckInt(L, 1), CheckInt(L, 2));
		Vec2<int> size(CheckInt(L, 3), CheckInt(L, 4));
		ui::SetTextInputRect(position, size);
		return 0;
	}

	// beginInput(title, prompt, text, placeholder, callback): callback(text or nil)
	int BeginInput(lua_State *L)
	{
		InterfaceHost(L);
		String title = OptStringArg(L, 1, "Title");
		String prompt = OptStringArg(L, 2, "Enter some text:");
		String text = OptStringArg(L, 3, String());
		String placeholder = OptStringArg(L, 4, String());
		// The pointer is not kept here. The callback's reference is shared with the dialogue's
		// completion callbacks and is released along with them.
		new TextPrompt(title, prompt, text, placeholder, false, InputCallbacks(TakeDialogueCallback(L)));
		return 0;
	}

	// beginMessageBox(title, message, large, callback): callback()
	int BeginMessageBox(lua_State *L)
	{
		InterfaceHost(L);
		String title = OptStringArg(L, 1, "Title");
		String message = OptStringArg(L, 2, "Message");
		// Only a real boolean true counts, because lua_toboolean alone would also accept 0 or a
		// function. With beginMessageBox("Hi", "Text", f) the third argument gives large = false,
		// and f is still taken as the callback because it comes last.
		bool large = lua_isboolean(L, 3) && lua_toboolean(L, 3);
		new InformationMessage(title, message, large, MessageBoxCallbacks(TakeDialogueCallback(L)));
		return 0;
	}

	// beginConfirm(title, message, buttonText, callback): callback(confirmed)
	int BeginConfirm(lua_State *L)
	{
		InterfaceHost(L);
		String title = OptStringArg(L, 1, "Title");
		String message = OptStringArg(L, 2, "Message");
		String buttonText = OptStringArg(L, 3, "Confirm");
		new ConfirmPrompt(title, message, ConfirmCallbacks(TakeDialogueCallback(L)), buttonText);
		return 0;
	}

	// beginThrowError(message, callback): callback()
	int BeginThrowError(lua_State *L)
	{
		InterfaceHost(L);
		String message = OptStringArg(L, 1, "Error text");
		new ErrorMessage("Error", message, ThrowErrorCallbacks(TakeDialogueCallback(L)));
		return 0;
	}

	// activeMenu() -> index; activeMenu(index)
	int ActiveMenu(lua_State *L)
	{
		auto &host = InterfaceHost(L);
		// The number of arguments decides, not their value: activeMenu(nil) has one argument and
		// goes on to the setting branch.
		if (lua_gettop(L) == 0)
		{
			lua_pushinteger(L, host.gameModel->GetActiveMenu());
			return 1;
		}
		host.gameController->SetActiveMenu(CheckMenuIndex(L));
		return 0;
	}

	// menuEnabled(index) -> bool; menuEnabled(index, bool), the menus rebuilt
	int MenuEnabled(lua_State *L)
	{
		auto &host = InterfaceHost(L);
		// A reference into the shared catalog, so the assignment below changes the section itself.
		// The index is checked before it is used.
		auto &section = SimulationCatalog::Ref().menuSections[CheckMenuIndex(L)];
		// The index is needed for reading too, so one argument reads and a second one sets.
		if (lua_gettop(L) == 1)
		{
			lua_pushboolean(L, section.visible != 0);
			return 1;
		}
		section.visible = CheckBool(L, 2);
		host.gameModel->BuildMenus();
		return 0;
	}

	// numMenus(onlyVisible true) -> count
	int NumMenus(lua_State *L)
	{
		auto &host = InterfaceHost(L);
		// numMenus() counts visible menus only, and numMenus(false) counts the hidden ones as
		// well. CheckBool runs only when there is an argument to check.
		bool onlyVisible = lua_gettop(L) == 0 || CheckBool(L, 1);
		lua_pushinteger(L, host.gameController->GetNumMenus(onlyVisible));
		return 1;
	}

	// perfectCircleBrush() -> bool; perfectCircleBrush(bool)
	int PerfectCircleBrush(lua_State *L)
	{
		auto &host = InterfaceHost(L);
		if (lua_gettop(L) == 0)
		{
			lua_pushboolean(L, host.gameModel->GetPerfectCircle());
			return 1;
		}
		host.gameModel->SetPerfectCircle(CheckBool(L, 1));
		return 0;
	}

	// console() -> whether a window other than the game view is on top; console(open)
	int Console(lua_State *L)
	{
		auto &host = InterfaceHost(L);
		auto &engine = ui::Engine::Ref();
		if (lua_gettop(L) == 0)
		{
			lua_pushboolean(L, engine.activeWindow != host.gameView);
			return 1;
		}
		auto *controller = host.gameController;
		if (ToBool(L, 1))
		{
			controller->ShowConsole();
		}
		else if (controller->consoleController)
		{
			// Closing needs the view of an existing console controller; without one,
			// console(false) does nothing.
			engine.CloseWindow(controller->consoleController->GetView());
		}
		return 0;
	}

	// windowSize() -> scale, fullscreen; windowSize(scale 1, fullscreen), applied at the
	// next frame
	int WindowSize(lua_State *L)
	{
		InterfaceHost(L);
		auto &engine = ui::Engine::Ref();
		if (lua_gettop(L) == 0)
		{
			lua_pushinteger(L, engine.scale);
			lua_pushboolean(L, engine.fullscreen);
			return 2;
		}
		int scale = OptInt(L, 1, 1);
		// An unsuitable scale falls back to 1 instead of moving to the nearest limit: 11 becomes
		// 1, not 10.
		if (scale < 1 || scale > 10)
		{
			scale = 1;
		}
		bool fullscreen = ToBool(L, 2);
		{
			auto &prefs = GlobalPrefs::Ref();
			// Lives until the closing brace, so both settings are stored within its scope. Moving
			// one of them out would take it out of the shared write.
			PreferencesStore::DeferWrite oneWrite(prefs);
			prefs.SetInt("Scale", scale);
			prefs.SetInt("Fullscreen", fullscreen ? 1 : 0);
		}
		// The engine gets the same corrected scale as the preferences, so the two do not drift
		// apart.
		engine.scale = scale;
		engine.fullscreen = fullscreen;
		return 0;
	}

	// brushID() -> index; brushID(index)
	int BrushID(lua_State *L)
	{
		auto &host = InterfaceHost(L);
		auto *model = host.gameModel;
		if (lua_gettop(L) == 0)
		{
			lua_pushinteger(L, model->GetBrushID());
			return 1;
		}
		int index = CheckInt(L, 1);
		// The limit follows the current brush list. An index outside it is an error and leaves the
		// selected brush as it was.
		if (index < 0 || index >= int(model->GetBrushList().Brushes().size()))
		{
			return luaL_error(L, "Invalid brush index %d", index);
		}
		model->SetBrushID(index);
		return 0;
	}

	// brushRadius() -> rx, ry; brushRadius(rx, ry), each limited to 0..200
	int BrushRadius(lua_State *L)
	{
		auto &host = InterfaceHost(L);
		auto &brush = host.gameModel->GetBrush();
		if (lua_gettop(L) == 0)
		{
			auto radius = brush.GetRadius();
			lua_pushinteger(L, radius.x);
			lua_pushinteger(L, radius.y);
			return 2;
		}
		// Radii are pulled to the nearest limit rather than refused: brushRadius(-5, 7) sets 0 and
		// 7. Both are read before the brush is touched, so an error in the second leaves the first
		// unapplied.
		int x = std::clamp(CheckInt(L, 1), 0, Brush::maxRadius);
		int y = std::clamp(CheckInt(L, 2), 0, Brush::maxRadius);
		brush.SetRadius({ x, y });
		return 0;
	}

	// mousePosition() -> x, y: where the game view last saw the pointer
	int MousePosition(lua_State *L)
	{
		auto &host = InterfaceHost(L);
		auto position = host.gameView->GetMousePosition();
		lua_pushnumber(L, position.x);
		lua_pushnumber(L, position.y);
		return 2;
	}

	// activeTool(index) -> identifier; activeTool(index, identifier)
	int ActiveTool(lua_State *L)
	{
		auto &host = InterfaceHost(L);
		int index = CheckInt(L, 1);
		// The conversion to unsigned covers both ends with one comparison: -1 becomes 4294967295
		// and fails like 4 does. The valid range 0 to 3 must agree with the NUM_TOOLINDICES
		// constant given to scripts.
		if (unsigned(index) > 3)
		{
			return luaL_error(L, "Invalid tool index %d", index);
		}
		if (lua_gettop(L) < 2)
		{
			Tool *tool = host.gameModel->GetActiveTool(index);
			if (!tool)
			{
				// An empty slot returns no value at all, which a script sees as nil when it
				// assigns the result.
				return 0;
			}
			PushByteString(L, tool->identifier);
			return 1;
		}
		// Checked only on the setting path, so reading an active tool does not depend on it.
		CheckMutableTools(L);
		ByteString identifier = CheckByteString(L, 2);
		// The lookup comes before the change: an unknown identifier raises an error and the slot
		// keeps its tool.
		Tool *tool = host.gameModel->FindToolByIdentifier(identifier);
		if (!tool)
		{
			return luaL_error(L, "Invalid tool identifier %s", identifier.c_str());
		}
		host.gameController->SetActiveTool(index, tool);
		return 0;
	}

	// The keys are the names scripts call, so renaming one breaks them. The null pair ends the
	// list, and new entries must stand before it.
	const luaL_Reg functions[] = {
		{ "showWindow", ShowWindow },
		{ "closeWindow", CloseWindow },
		{ "addComponent", AddComponent },
		{ "removeComponent", RemoveComponent },
		{ "grabTextInput", GrabTextInput },
		{ "dropTextInput", DropTextInput },
		{ "textInputRect", TextInputRect },
		{ "beginInput", BeginInput },
		{ "beginMessageBox", BeginMessageBox },
		{ "beginConfirm", BeginConfirm },
		{ "beginThrowError", BeginThrowError },
		{ "activeMenu", ActiveMenu },
		{ "menuEnabled", MenuEnabled },
		{ "numMenus", NumMenus },
		{ "perfectCircleBrush", PerfectCircleBrush },
		{ "console", Console },
		{ "windowSize", WindowSize },
		{ "brushID", BrushID },
		{ "brushRadius", BrushRadius },
		{ "mousePosition", MousePosition },
		{ "activeTool", ActiveTool },
		{ nullptr, nullptr },
	};
}

void SetInterfaceFunctions(lua_State *L)
{
	SetFunctions(L, functions);
}

void TakeComponentsOffGameView(LuaScriptInterface &host)
{
	for (auto &[component, ref] : host.gameViewComponents)
	{
		// The view may already be gone; the references are then released without it.
		if (host.gameView)
		{
			host.gameView->RemoveComponent(component->GetComponent());
		}
		// Reset while the map's reference still keeps the script object, and with it this
		// component, alive.
		component->selfRef = LUA_REFNIL;
	}
	// The references go only after the loop, since erasing entries inside it would disturb the
	// iteration.
	host.gameViewComponents.Clear();
}
