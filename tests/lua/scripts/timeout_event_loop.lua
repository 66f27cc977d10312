-- A handler that raises an event each round of its endless loop: each inner call has its
-- own clock, and the outer one is still stopped once its own time is up.
harness.setTimeout(300)
harness.clockStepPerRead(1)
local moves, entered = 0, 0
event.register(event.MOUSEMOVE, function() moves = moves + 1 end)
event.register(event.TICK, function()
	entered = entered + 1
	local x = 10
	while true do
		x = 30 - x
		harness.mouseMove(x, 10)
	end
end)
wait(3)
assert(entered == 1, "entered " .. entered)
assert(moves > 0, "no move reached the handler")
assert(harness.log()[1] == "Error: Script not responding", harness.log()[1])
