// The interface objects of collected script components and windows. The collector can run
// inside a callback of the very object it frees (a button's action that drops the button's
// last reference), so while the interface engine is dispatching they are kept here and
// deleted once its outermost call has returned; the script host owns the list and empties
// it when it goes.
#pragma once
#include <memory>
#include <vector>

namespace ui
{
	class Component;
}
class ScriptWindow;

class DeferredDeletions
{
public:
	// Runs DeleteIdle after each outermost call of the interface engine, when one exists.
	DeferredDeletions();
	~DeferredDeletions();
	DeferredDeletions(const DeferredDeletions &) = delete;
	DeferredDeletions &operator=(const DeferredDeletions &) = delete;

	// The component must be in no window. Deleted at once unless the engine is dispatching.
	void Delete(std::unique_ptr<ui::Component> component);
	// The window must be off the engine's stack. Deleted at once unless the engine is
	// dispatching or one of the window's own hooks is running.
	void Delete(std::unique_ptr<ScriptWindow> window);
	// Deletes what is kept, except windows whose hooks are still running (a hook outside
	// any engine call that called into the engine).
	void DeleteIdle();
	void DeleteAll();

	std::size_t Pending() const
	{
		return components.size() + windows.size();
	}

private:
	std::vector<std::unique_ptr<ui::Component>> components;
	std::vector<std::unique_ptr<ScriptWindow>> windows;
};
