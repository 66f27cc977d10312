-- Registration checks, and input that handlers swallow never reaches the game.
local function fails(expected, f, ...)
	local ok, err = pcall(f, ...)
	assert(not ok and err:sub(-#expected) == expected, tostring(err))
end
fails("Invalid event type: 15", event.register, 15, print)
fails("Invalid event type: -1", event.register, -1, print)
fails("Invalid event type: 15", event.unregister, 15, print)
assert(event.register(14, print) == print)
event.unregister(14, print)

event.register(event.BEFORESIM, function() event.register(event.TICK, print) end)
wait(2)
assert(harness.log()[1]:find("this functionality is restricted to interface events", 1, true), harness.log()[1])

harness.mouseMove(100, 100)
wait(1)
harness.mouseDown(100, 100, 1)
assert(harness.typeAt(100, 100) ~= 0, "a plain click draws")
harness.mouseUp(100, 100, 1)

event.register(event.MOUSEDOWN, function() return false end)
harness.mouseMove(200, 200)
wait(1)
harness.mouseDown(200, 200, 1)
assert(harness.typeAt(200, 200) == 0, "a swallowed click drew")
harness.mouseUp(200, 200, 1)
