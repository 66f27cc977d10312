-- The same in a simulation event, whose handlers run under other flags.
harness.setTimeout(300)
harness.clockStepPerRead(1)
local entered = 0
event.register(event.BEFORESIM, function() entered = entered + 1 while true do end end)
wait(3)
assert(entered == 1, "entered " .. entered)
assert(harness.log()[1] == "Error: Script not responding", harness.log()[1])
