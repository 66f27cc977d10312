-- The flags of the call in progress decide what a script may do, and a C++ exception in a
-- binding arrives as a script error with its text.
harness.setFlags(0x01)
local ok, err = pcall(event.register, event.TICK, print)
assert(not ok and err:find("this functionality is restricted to interface events", 1, true), tostring(err))
harness.setFlags(0x08)
assert(event.register(event.TICK, print) == print)
event.unregister(event.TICK, print)

ok, err = pcall(harness.throw, "boom")
assert(not ok and err == "boom", tostring(err))
local long = string.rep("x", 5000)
ok, err = pcall(error, long, 0)
assert(not ok and err == long)
