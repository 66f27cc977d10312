-- A GEL body whose Update callback sets tmp far below zero after GEL's own clamp: the
-- sideways reach that tmp gives is negative and holds no cell, so the body settles on its
-- floor, frame after frame, and loses no particle.
sim.clearSim()
local gel = elem.DEFAULT_PT_GEL
local count = 0
for x = 200, 260 do
	sim.partCreate(-1, x, 320, elem.DEFAULT_PT_DMND)
	for y = 310, 319 do
		if sim.partCreate(-1, x, y, gel) >= 0 then
			count = count + 1
		end
	end
end
assert(count == 610, count)
local value
elem.property(gel, "Update", function(i)
	sim.partProperty(i, "tmp", value)
end)
sim.paused(false)
for _, tmp in ipairs({ -1000, -2 ^ 31 }) do
	value = tmp
	wait(5)
	assert(sim.elementCount(gel) == count, sim.elementCount(gel))
	for i in sim.parts() do
		if sim.partProperty(i, "type") == gel then
			local x, y = sim.partPosition(i)
			assert(x >= 199.5 and x < 261.5 and y >= 309.5 and y < 319.5, x .. "," .. y)
			-- Neighbours' updates in the same frame move a few units between particles.
			assert(sim.partProperty(i, "tmp") < tmp + 100, sim.partProperty(i, "tmp"))
		end
	end
end
sim.paused(true)
elem.property(gel, "Update", nil)
