/*
 * Holds back the deletion of script components and windows while the interface engine is
 * dispatching, and carries it out from a hook that it installs in the engine.
 */
#include "lua/DeferredDeletions.h"
#include "interface/Component.h"
#include "interface/Engine.h"
#include "lua/ScriptWindow.h"
#include <algorithm>

namespace
{
	bool EngineDispatching()
	{
		return ui::Engine::Exists() && ui::Engine::Ref().Dispatching();
	}
}

DeferredDeletions::DeferredDeletions()
{
	if (ui::Engine::Exists())
	{
		ui::Engine::Ref().afterDispatch = [this] { DeleteIdle(); };
	}
}

DeferredDeletions::~DeferredDeletions()
{
	if (ui::Engine::Exists())
	{
		// The hook captures this object, so it is taken out before the lists go.
		ui::Engine::Ref().afterDispatch = nullptr;
	}
	DeleteAll();
}

void DeferredDeletions::Delete(std::unique_ptr<ui::Component> component)
{
	// Outside a dispatch the parameter keeps ownership and deletes the component on return.
	if (EngineDispatching())
	{
		components.push_back(std::move(component));
	}
}

void DeferredDeletions::Delete(std::unique_ptr<ScriptWindow> window)
{
	if (window->hooksRunning > 0 || EngineDispatching())
	{
		windows.push_back(std::move(window));
	}
}

// Deleting runs no script code, so nothing new arrives while the lists go.
void DeferredDeletions::DeleteIdle()
{
	components.clear();
	// A window with a hook still running stays for a later pass.
	std::erase_if(windows, [](const std::unique_ptr<ScriptWindow> &window) { return window->hooksRunning == 0; });
}

void DeferredDeletions::DeleteAll()
{
	components.clear();
	windows.clear();
}
