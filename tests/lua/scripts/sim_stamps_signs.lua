-- Stamps and signs in the running program: a stamp saved from the world pastes back at a
-- cell position, names that are no stamp id never reach a file, and signs follow the list.
sim.clearSim()
sim.partCreate(-1, 10, 10, 1)
local name = sim.saveStamp(0, 0, 16, 16)
assert(name ~= "" and sim.listStamps()[1] == name, name)
sim.clearSim()
assert(sim.loadStamp(name, 8, 8) == 1)
assert(sim.pmap(18, 18) ~= nil)

local path = "stamps/" .. name .. ".stm"
local file = assert(io.open(path, "rb"))
file:close()
for _, bad in ipairs({ "../stamps/" .. name, path, "/" .. path, "a\\b", "", ".hidden" }) do
	local ok, reason = sim.loadStamp(bad)
	assert(ok == nil and reason == "does not exist", bad)
	assert(sim.deleteStamp(bad) == -1, bad)
end
assert(io.open(path, "rb")):close()
sim.deleteStamp(0)
assert(#sim.listStamps() == 0 and io.open(path, "rb") == nil)

assert(sim.signs.new("one", 100, 100) == 1 and sim.signs.new("two", 200, 100) == 2)
sim.signs.delete(1)
assert(sim.signs[1].text == "two" and sim.signs[2].text == nil)
local ok, err = pcall(function() sim.signs[2].text = "x" end)
assert(not ok and err:find("Sign doesn't exist", 1, true), tostring(err))
