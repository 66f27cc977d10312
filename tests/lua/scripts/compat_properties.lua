-- The legacy particle property functions: set_property by index, cell, area and element
-- filter; get_property; and the particle proxies of vlx.parts.
local DUST, WATR, PHOT, GLAS = elem.DEFAULT_PT_DUST, elem.DEFAULT_PT_WATR, elem.DEFAULT_PT_PHOT, elem.DEFAULT_PT_GLAS
sim.paused(true)

-- A fresh world: every particle at temperature 0 so that each write shows.
local function world()
	sim.clearSim()
	local parts = {
		dustNear = sim.partCreate(-1, 10, 10, DUST),
		dustFar = sim.partCreate(-1, 50, 50, DUST),
		water = sim.partCreate(-1, 20, 20, WATR),
		glass = sim.partCreate(-1, 40, 10, GLAS),
		photon = sim.partCreate(-1, 40, 10, PHOT),
	}
	for name, i in pairs(parts) do
		assert(i >= 0, name .. " was not created")
		sim.partProperty(i, "temp", 0)
	end
	return parts
end
-- The names of the particles whose temperature is now value.
local function changed(parts, value)
	local names = {}
	for name, i in pairs(parts) do
		if sim.partProperty(i, "temp") == value then
			names[#names + 1] = name
		end
	end
	table.sort(names)
	return table.concat(names, " ")
end

for _, case in ipairs({
	-- A filter alone: every particle of that element in the world.
	{ { "dust" }, "dustFar dustNear" },
	{ { "DUST" }, "dustFar dustNear" },
	-- No position at all: the whole world.
	{ {}, "dustFar dustNear glass photon water" },
	-- Two numbers without a filter: the particle partID finds in the cell.
	{ { 10, 10 }, "dustNear" },
	{ { 11, 10 }, "" },
	{ { 40, 10 }, "glass" },
	-- An area of four numbers, with and without a filter.
	{ { 0, 0, 30, 30 }, "dustNear water" },
	{ { 0, 0, 30, 30, "watr" }, "water" },
	{ { 20, 20, 1, 1 }, "water" },
	{ { 21, 21, 30, 30 }, "dustFar" },
	{ { 0, 0, 20, 20 }, "dustNear" },
	-- A cell with a filter: the particle there, else the energy particle there.
	{ { 10, 10, "dust" }, "dustNear" },
	{ { 10, 10, "watr" }, "" },
	{ { 40, 10, "phot" }, "photon" },
	{ { 40, 10, "glas" }, "glass" },
	{ { 40, 10, "dust" }, "" },
}) do
	local parts = world()
	local args = case[1]
	vlx.set_property("temp", 300, unpack(args, 1, #args))
	local got = changed(parts, 300)
	assert(got == case[2], ("set_property(%s): %q changed, expected %q"):format(table.concat(args, ", "), got, case[2]))
end

-- By index, with and without a filter.
local parts = world()
vlx.set_property("temp", 310, parts.water)
vlx.set_property("temp", 320, parts.dustNear, "watr")
vlx.set_property("temp", 330, parts.dustFar, "dust")
assert(changed(parts, 310) == "water" and changed(parts, 320) == "" and changed(parts, 330) == "dustFar")

-- The area takes the rounded position: 29.4 lies in 0..29, 29.5 does not.
parts = world()
sim.partPosition(parts.dustNear, 29.4, 5)
sim.partPosition(parts.water, 29.5, 5)
vlx.set_property("temp", 340, 0, 0, 30, 30)
assert(changed(parts, 340) == "dustNear", changed(parts, 340))

-- A name as the value is the element's number.
parts = world()
vlx.set_property("type", "watr", parts.dustNear)
vlx.set_property("ctype", "glas", "dust")
assert(sim.partProperty(parts.dustNear, "type") == WATR)
assert(sim.partProperty(parts.dustFar, "ctype") == GLAS and sim.partProperty(parts.dustNear, "ctype") ~= GLAS)
raises("Unrecognised element nosuch", vlx.set_property, "temp", 300, "nosuch")
raises("Unrecognised element nosuch", vlx.set_property, "type", "nosuch", parts.water)

-- get_property: by cell, by index, the index itself; nothing there reads "type" as 0.
parts = world()
sim.partProperty(parts.water, "temp", 280)
assert(vlx.get_property("temp", 20, 20) == 280 and vlx.get_property("temp", parts.water) == 280)
assert(vlx.get_property("id", 20, 20) == parts.water and vlx.get_property("id", parts.water) == parts.water)
assert(vlx.get_property("type", 200, 200) == 0)
sim.partKill(parts.dustFar)
assert(vlx.get_property("type", parts.dustFar) == 0)
raises("bad argument", vlx.get_property, "temp", 200, 200)
raises("bad argument", vlx.get_property, "temp", parts.dustFar)

-- Particle proxies read and write through partProperty while the particle lives.
parts = world()
local proxy = vlx.parts[parts.water]
assert(proxy.id == parts.water and proxy.type == WATR and proxy.x == 20)
proxy.temp = 290
assert(sim.partProperty(parts.water, "temp") == 290 and proxy.temp == 290)
sim.partKill(parts.water)
local err = raises("dead particle", function() return proxy.temp end)
assert(err:find("compat_properties.lua:", 1, true), err)
err = raises("dead particle", function() proxy.temp = 1 end)
assert(err:find("compat_properties.lua:", 1, true), err)
raises("dead particle", function() return vlx.parts[parts.water].id end)
err = raises("table is read-only", function() vlx.parts[1] = 5 end)
assert(err:find("compat_properties.lua:", 1, true), err)
sim.clearSim()
