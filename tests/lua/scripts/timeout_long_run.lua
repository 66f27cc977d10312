-- A handler that works for a while before it hangs is stopped all the same.
harness.setTimeout(300)
harness.clockStepPerRead(1)
local entered = 0
event.register(event.TICK, function()
	entered = entered + 1
	local sum = 0
	for i = 1, 100000 do sum = sum + i end
	while true do end
end)
wait(3)
assert(entered == 1, "entered " .. entered)
assert(harness.log()[1] == "Error: Script not responding", harness.log()[1])
