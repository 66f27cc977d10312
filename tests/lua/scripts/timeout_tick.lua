-- A TICK handler that never returns is stopped, logged and removed.
harness.setTimeout(300)
harness.clockStepPerRead(1)
local entered, after = 0, 0
event.register(event.TICK, function() entered = entered + 1 while true do end end)
event.register(event.TICK, function() after = after + 1 end)
wait(3)
assert(entered == 1, "entered " .. entered)
assert(after >= 3, "the next handler ran " .. after .. " times")
assert(harness.log()[1] == "Error: Script not responding", harness.log()[1])
