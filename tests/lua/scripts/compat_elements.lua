-- The legacy element helpers over the elements table: names, creating and deleting by
-- name, the property proxies, and the update and graphics callbacks.
local DUST, WATR, CLNE = elem.DEFAULT_PT_DUST, elem.DEFAULT_PT_WATR, elem.DEFAULT_PT_CLNE
sim.clearSim()
sim.paused(true)

-- Names: any case of a display name gives its number, a number gives its name; an unknown
-- name is reported where the script asked for it.
assert(vlx.element("dust") == DUST and vlx.element("WaTr") == WATR)
assert(vlx.element(DUST) == "DUST")
local err = raises("Unrecognised element nosuch", function()
	local id = vlx.element("nosuch")
	return id
end)
assert(err:find("compat_elements.lua:", 1, true), err)
raises("Invalid element", vlx.element, 9999)

-- create takes a name, a number or nothing (dust); delete takes a cell or an index.
local a = vlx.create(10, 10)
local b = vlx.create(11, 10, "watr")
local c = vlx.create(12, 10, CLNE)
assert(sim.partProperty(a, "type") == DUST and sim.partProperty(b, "type") == WATR and sim.partProperty(c, "type") == CLNE)
assert(vlx.create(10, 10, "watr") == -1, "a second particle went into an occupied cell")
raises("Unrecognised element nosuch", vlx.create, 13, 10, "nosuch")
assert(sim.partCount() == 3)
vlx.delete(11, 10)
assert(not sim.partExists(b) and sim.partExists(a))
vlx.delete(12, 12)
assert(sim.partCount() == 2)
vlx.delete(c)
assert(not sim.partExists(c) and sim.partCount() == 1)
sim.clearSim()

-- One proxy per element in use, keyed by the lower-case name, none for the empty type.
local count, expected = 0, 0
for _ in pairs(vlx.el) do
	count = count + 1
end
for id = 1, sim.PT_NUM do
	if elem.exists(id) then
		expected = expected + 1
		local name = elem.property(id, "Name"):lower()
		assert(vlx.el[name] and vlx.eltransition[name], name)
	end
end
assert(count == expected and vlx.el.none == nil, count .. " proxies for " .. expected .. " elements")

-- Every legacy key reads the property it stands for: most keys are the property's name in
-- lower case, three are not.
local elementKeys = { menu = "MenuVisible", heat = "Temperature", hconduct = "HeatConduct" }
for _, property in ipairs({ "Name", "Colour", "Color", "MenuSection", "Enabled", "Advection", "AirDrag",
	"AirLoss", "Loss", "Collision", "Gravity", "NewtonianGravity", "Diffusion", "HotAir", "Falldown",
	"Flammable", "Explosive", "Meltable", "Hardness", "Weight", "Description", "State", "Properties" }) do
	elementKeys[property:lower()] = property
end
for key, property in pairs(elementKeys) do
	assert(vlx.el.watr[key] == elem.property(WATR, property), key)
end
-- The transition keys: pressure or temperature, low or high, value or type.
for _, quantity in ipairs({ { "pres", "Pressure" }, { "temp", "Temperature" } }) do
	for _, side in ipairs({ "Low", "High" }) do
		local property = side .. quantity[2]
		assert(vlx.eltransition.watr[quantity[1] .. side .. "Value"] == elem.property(WATR, property), property)
		assert(vlx.eltransition.watr[quantity[1] .. side .. "Type"] == elem.property(WATR, property .. "Transition"), property)
	end
end
-- Water's transitions are not all zero, so the reads above compared real values.
assert(vlx.eltransition.watr.tempHighType == elem.DEFAULT_PT_WTRV and vlx.el.watr.name == "WATR")

-- Writes go to the element's definition: a different number through each numeric key
-- lands in its own property only.
local numericKeys = { "advection", "airdrag", "airloss", "loss", "collision", "gravity", "newtoniangravity",
	"diffusion", "hotair", "falldown", "flammable", "explosive", "meltable", "hardness", "weight", "heat", "hconduct" }
for n, key in ipairs(numericKeys) do
	vlx.el.dust[key] = n
end
for n, key in ipairs(numericKeys) do
	assert(elem.property(DUST, elementKeys[key]) == n, key)
end
vlx.el.dust.color = 0x00FF00
assert(elem.property(DUST, "Colour") == 0x00FF00 and vlx.el.dust.colour == 0x00FF00)
local transitionWrites = { presLowValue = { "LowPressure", -7 }, presHighValue = { "HighPressure", 7 },
	tempLowValue = { "LowTemperature", 70 }, tempHighValue = { "HighTemperature", 700 },
	presLowType = { "LowPressureTransition", WATR }, presHighType = { "HighPressureTransition", CLNE },
	tempLowType = { "LowTemperatureTransition", elem.DEFAULT_PT_GLAS }, tempHighType = { "HighTemperatureTransition", elem.DEFAULT_PT_STNE } }
for key, write in pairs(transitionWrites) do
	vlx.eltransition.dust[key] = write[2]
end
for key, write in pairs(transitionWrites) do
	assert(elem.property(DUST, write[1]) == write[2], key)
end
-- An invalid write fails as the elements table fails.
raises("Invalid element", function() vlx.eltransition.dust.tempHighType = 9999 end)
raises("bad argument", function() return vlx.el.dust.nosuchkey end)
elem.loadDefault(DUST)
assert(vlx.el.dust.weight == elem.property(DUST, "Weight") and vlx.el.dust.weight ~= 7)

-- The update callback in its three modes, over clone, whose own update copies its type
-- (dust here) into the cells around it.
local calls = 0
local result = nil
local function update(i, x, y)
	assert(sim.partProperty(i, "type") == CLNE and x == 100 and y == 100)
	calls = calls + 1
	return result
end
local function run(replace)
	sim.clearSim()
	local clone = sim.partCreate(-1, 100, 100, CLNE)
	sim.partProperty(clone, "ctype", DUST)
	calls = 0
	sim.paused(false)
	wait(4)
	sim.paused(true)
	return sim.elementCount(DUST)
end
vlx.element_func(update, CLNE)
assert(run() > 0 and calls > 0, "after: the clone's own update must still run")
vlx.element_func(update, CLNE, 1)
assert(run() == 0 and calls > 0, "replace: the clone's own update ran")
result = true
vlx.element_func(update, CLNE, 2)
assert(run() == 0 and calls > 0, "before: a true result must end the update")
result = nil
assert(run() > 0 and calls > 0, "before: the clone's own update must run after the script")
vlx.element_func(nil, CLNE)
assert(run() > 0 and calls == 0, "the callback stayed installed")
sim.clearSim()

-- The graphics callback: called while the element is drawn, its look used, gone when nil.
local drawn = 0
vlx.graphics_func(function(i, r, g, b)
	drawn = drawn + 1
	return 0, ren.PMODE_FLAT, 255, 255, 0, 0
end, DUST)
sim.partCreate(-1, 200, 200, DUST)
wait(3)
assert(drawn > 0, "the graphics callback was never called")
vlx.graphics_func(nil, DUST)
wait(1)
local before = drawn
wait(3)
assert(drawn == before, "the graphics callback stayed installed")
sim.clearSim()
