-- A script window made inside a coroutine gets its ticks while the coroutine waits, and a
-- window and a button collected in their own hooks in the running program go quietly.
local ticks = 0
local w = ui.window(100, 100, 120, 60)
w:onTick(function(dt)
	assert(dt == 1, tostring(dt))
	ticks = ticks + 1
end)
ui.showWindow(w)
wait(5)
assert(ticks >= 3, "ticks " .. ticks)
assert(ui.console(), "the window is on top")

-- The button drops its last reference in its own action and is collected there.
local pressed = 0
local b = ui.button(10, 10, 50, 16, "go")
b:action(function(self)
	pressed = pressed + 1
	w:removeComponent(self)
	self = nil
	b = nil
	collectgarbage()
	collectgarbage()
end)
w:addComponent(b)
wait(1)
harness.mouseMove(130, 118)
wait(1)
harness.mouseDown(130, 118)
harness.mouseUp(130, 118)
wait(2)
harness.mouseDown(130, 118)
harness.mouseUp(130, 118)
assert(pressed == 1, "pressed " .. pressed)

-- The window drops its own last reference in its draw hook.
local drawn = 0
w:onDraw(function()
	drawn = drawn + 1
	w = nil
	collectgarbage()
	collectgarbage()
end)
wait(3)
assert(drawn == 1, "drawn " .. drawn)
assert(not ui.console(), "the collected window left the stack")
for _, line in ipairs(harness.log()) do
	assert(not line:find("rror"), line)
end
