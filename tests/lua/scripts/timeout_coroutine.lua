-- Endless loops inside coroutines stop: this script is itself a coroutine, and a handler
-- may run one. Only the bare message removes a handler, so the texts are recorded.
harness.setTimeout(300)
harness.clockStepPerRead(1)
local ok, err = pcall(function() while true do end end)
assert(not ok and err:find("Error: Script not responding", 1, true), tostring(err))
print("in the script: " .. err)

local entered = 0
event.register(event.TICK, function()
	entered = entered + 1
	coroutine.wrap(function() while true do end end)()
end)
wait(3)
local text = harness.log()[1]
print("in a handler's coroutine: " .. text)
assert(text:find("Error: Script not responding", 1, true), text)
if text == "Error: Script not responding" then
	assert(entered == 1, "entered " .. entered)
else
	assert(entered >= 3, "entered " .. entered)
end
