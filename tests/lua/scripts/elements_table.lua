-- The elements table in the running program: allocating slots, identifier fields, the
-- checks of whole-definition and single-property writes, freeing and resetting.
local function fails(expected, f, ...)
	local ok, err = pcall(f, ...)
	assert(not ok, "no error, expected " .. expected)
	assert(tostring(err):find(expected, 1, true), tostring(err))
end

-- Allocation takes the free slots from 255 down, the undefined built-in ids among them,
-- before any slot above 255.
local expected = {}
for id = 255, 1, -1 do
	if not elements.exists(id) then
		expected[#expected + 1] = id
	end
end
assert(expected[1] == 255)
local undefinedSeen = false
for n, id in ipairs(expected) do
	local got = elements.allocate("fill", "e" .. n)
	assert(got == id, ("allocation %d gave %d, expected %d"):format(n, got, id))
	assert(elements["FILL_PT_E" .. n] == id)
	undefinedSeen = undefinedSeen or id < 194
end
assert(undefinedSeen, "no undefined built-in id below 194 was free")
assert(elements.allocate("fill", "high") == 511)
for n, id in ipairs(expected) do
	elements.free(id)
	assert(elements["FILL_PT_E" .. n] == nil)
end
elements.free(511)

local goo = elements.allocate("mymod", "goo")
assert(goo == 255 and elements.MYMOD_PT_GOO == goo and elements.element(goo).Identifier == "MYMOD_PT_GOO")
for _, case in ipairs({
	{ "MyMod", "Goo", "Element identifier already in use" },
	{ "default", "thing", "You cannot create elements in the 'DEFAULT' group." },
	{ "my_mod", "go_o", "The element name may not contain '_'." },
	{ "mymod", "go_o", "The element name may not contain '_'." },
	{ "my_mod", "goo2", "The group name may not contain '_'." },
}) do
	fails(case[3], elements.allocate, case[1], case[2])
end
fails("bad argument", elements.allocate, "mymod", 5)

-- Display-name fields follow property writes of Name, not whole-definition writes.
local dust = elements.DEFAULT_PT_DUST
elements.property(dust, "Name", "GRIT")
assert(elements.DEFAULT_PT_GRIT == dust and elements.DEFAULT_PT_DUST == dust)
elements.property(dust, "Name", "SILT")
assert(elements.DEFAULT_PT_GRIT == nil and elements.DEFAULT_PT_SILT == dust)
elements.element(dust, { Name = "LOAM" })
assert(elements.DEFAULT_PT_LOAM == nil and elements.DEFAULT_PT_SILT == dust)
assert(elements.property(dust, "Name") == "LOAM")
fails("bad argument", elements.property, dust, "Name", {})
fails("bad argument", elements.property, dust, "Weight", "heavy")
assert(elements.DEFAULT_PT_SILT == dust and elements.DEFAULT_PT_DUST == dust)
assert(elements.DEFAULT_PT_BHOL ~= 150 and elements.DEFAULT_PT_WHOL ~= 151 and elements.DEFAULT_PT_NBHL == 150)

-- Transition targets: only types in use, -1 and 512, through both writers; the rows of a
-- definition before a bad one stay written.
for _, target in ipairs({ -1, 512, elements.DEFAULT_PT_WATR }) do
	elements.property(goo, "HighTemperatureTransition", target)
	assert(elements.property(goo, "HighTemperatureTransition") == target)
end
for _, bad in ipairs({ 9999, 300, -2, 513 }) do
	fails("Invalid element", elements.property, goo, "HighTemperatureTransition", bad)
	fails("Invalid element", elements.element, goo, { Name = "GOOB", HighTemperature = 400, HighTemperatureTransition = bad })
	assert(elements.property(goo, "HighTemperatureTransition") == elements.DEFAULT_PT_WATR)
end
assert(elements.property(goo, "Name") == "GOOB" and elements.property(goo, "HighTemperature") == 400)

-- A heated particle of it turns into a type in use.
elements.property(goo, "HighTemperatureTransition", 512)
sim.clearSim()
local hot = sim.partCreate(-1, 300, 200, goo)
sim.partProperty(hot, "temp", 5000)
sim.paused(false)
wait(3)
sim.paused(true)
local t = sim.partProperty(hot, "type")
assert(t == nil or (t >= 0 and t < 512 and (t == 0 or elements.exists(t))), tostring(t))

-- Reads and lookups.
for _, case in ipairs({
	{ function() return elements.property(dust, "Update") end, "Invalid element property" },
	{ function() return elements.property(dust, "Nonsense") end, "Invalid element property" },
	{ function() return elements.property(dust, "Identifier", "X") end, "Invalid element property" },
	{ function() return elements.element(600) end, "Invalid element" },
	{ function() return elements.property(-1, "Name") end, "Invalid element" },
	{ function() return elements.free(dust) end, "Cannot free default elements" },
	{ function() return elements.loadDefault(512) end, "Invalid element" },
}) do
	fails(case[2], case[1])
end
assert(elements.exists(0) == false and elements.exists(dust) and not elements.exists(512))
assert(elements.getByName("none") == 0 and elements.getByName("NONE") == 0 and elements.getByName("nosuchthing") == -1)
assert(elements.getByName("watr") == elements.DEFAULT_PT_WATR)
local defaults = elements.element(dust).DefaultProperties
assert(defaults.temp and defaults.pavg0 == defaults.tmp3 and defaults.dcolor == defaults.dcolour)
elements.property(goo, "DefaultProperties", { tmp = 7, pavg0 = 3 })
assert(elements.property(goo, "DefaultProperties").tmp == 7 and elements.property(goo, "DefaultProperties").tmp3 == 3)

-- A disabled default element cannot be freed either.
elements.property(dust, "Enabled", 0)
fails("Invalid element", elements.free, dust)
elements.loadDefault(dust)
assert(elements.exists(dust) and elements.property(dust, "Name") == "DUST")

-- Context checks.
harness.setFlags(1)
fails("this functionality is restricted to interface events", elements.allocate, "x", "y")
fails("this functionality is restricted to interface events", elements.property, goo, "Name", "Z")
assert(elements.property(goo, "Name") == "GOOB")
harness.setFlags(0x48)
fails("this functionality is restricted to mutable tool events", elements.element, goo, {})
fails("this functionality is restricted to mutable tool events", elements.loadDefault)
harness.setFlags(8)

-- A full reset: DEFAULT_INVALID names the highest empty slot that never had another name,
-- and a freed custom identifier still names its old slot.
elements.free(goo)
assert(elements.MYMOD_PT_GOO == nil)
local kept = elements.allocate("mymod", "kept")
elements.loadDefault()
assert(not elements.exists(kept) and elements.MYMOD_PT_KEPT == kept)
-- 511 last held the freed FILL_PT_HIGH, which keeps naming it.
assert(elements.DEFAULT_INVALID == 510 and elements.FILL_PT_HIGH == 511, tostring(elements.DEFAULT_INVALID))
assert(elements.DEFAULT_PT_DUST == dust and elements.property(dust, "Name") == "DUST")
