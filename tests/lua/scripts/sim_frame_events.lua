-- The sim table inside the running program's frame events: BEFORESIM draws with the plain
-- form of createParts, the drawing events may not change the world, and a particle retyped
-- to an energy type moves to the energy map at the next frame's rebuild.
sim.clearSim()
local made
event.register(event.BEFORESIM, function()
	if made == nil then
		made = sim.createParts(100, 100, 1, 1, 1)
	end
end)
local drawError
event.register(event.AFTERSIMDRAW, function()
	if drawError == nil then
		local ok, err = pcall(sim.createParts, 200, 200, 1, 1, 1)
		drawError = ok and "no error" or err
	end
end)
sim.paused(false)
wait(3)
assert(made == 0, tostring(made))
assert(sim.elementCount(1) == 5, sim.elementCount(1))
assert(drawError and drawError:find("this functionality is restricted to mutable simulation events", 1, true),
	tostring(drawError))

-- Paused, the frame preparation still rebuilds the maps and nothing moves.
sim.clearSim()
sim.paused(true)
local dust = sim.partCreate(-1, 300, 200, 1)
wait(1)
assert(sim.pmap(300, 200) == dust)
sim.partChangeType(dust, 31)
wait(1)
assert(sim.photons(300, 200) == dust, tostring((sim.photons(300, 200))))
assert(sim.pmap(300, 200) == nil, tostring((sim.pmap(300, 200))))
