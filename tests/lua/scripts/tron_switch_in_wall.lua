-- A TRON that a script keeps moving (Loss 1) towards a switch that is on, standing in a
-- detector wall block, which keeps solids out: the switch lets TRON in before any wall is
-- looked at, so the TRON enters its cell in the first frame.
sim.clearSim()
local tron = elem.DEFAULT_PT_TRON
elem.property(tron, "Loss", 1)
local swch = sim.partCreate(-1, 320, 200, elem.DEFAULT_PT_SWCH)
assert(swch >= 0)
-- The switch's block, x 320..323 of block row 50, holds a detector wall (3).
sim.wallMap(80, 50, 3)
sim.partProperty(swch, "life", 100)
-- Diamond behind the TRON, so that a refused move cannot bounce back.
sim.partCreate(-1, 316, 200, elem.DEFAULT_PT_DMND)
sim.partCreate(-1, 316, 201, elem.DEFAULT_PT_DMND)
local t = sim.partCreate(-1, 318, 200, tron)
assert(t >= 0)
-- A trail particle that never dies: its update changes nothing else.
sim.partProperty(t, "tmp", 8)
sim.partProperty(t, "life", 100)
sim.partProperty(t, "x", 318.25)
sim.partProperty(t, "vx", 1.75)
local seen = {}
event.register(event.AFTERSIM, function()
	seen[#seen + 1] = sim.partProperty(t, "x")
end)
sim.paused(false)
local frames = 0
while #seen == 0 and frames < 100 do
	wait(1)
	frames = frames + 1
end
sim.paused(true)
assert(#seen > 0, "no frame ran")
assert(seen[1] == 320, tostring(seen[1]))
elem.property(tron, "Loss", 0)
