-- The chunk's on/off wrappers answer 1 or 0 and set through the current tables.
sim.paused(false)
assert(vlx.set_pause() == 0)
assert(vlx.toggle_pause() == 1 and sim.paused())
vlx.set_pause(0)
assert(not sim.paused())
vlx.hud(0)
assert(vlx.hud() == 0 and not ren.hud())
vlx.hud(5)
assert(ren.hud())
-- set_console and ambient_heat switch on for exactly 1.
sim.ambientHeatSim(false)
vlx.ambient_heat(2)
assert(not sim.ambientHeatSim())
vlx.ambient_heat(1)
assert(vlx.ambient_heat() == 1)
local before = sim.waterEqualization()
local after = vlx.watertest()
assert(after == (before == 1 and 0 or 1) and sim.waterEqualization() == after)
-- The particle walk visits the living particles in order.
sim.partCreate(-1, 5, 5, 1)
sim.partCreate(-1, 6, 6, 1)
vlx.start_getPartIndex()
local visited = {}
while vlx.next_getPartIndex() do
	visited[#visited + 1] = vlx.getPartIndex()
end
assert(#visited == 2 and visited[1] < visited[2] and vlx.getPartIndex() == -1)
-- Fields of vlx read and write the interface.
vlx.brushID = 1
assert(ui.brushID() == 1 and vlx.brushID == 1)
local ok, err = pcall(function() vlx.mousex = 3 end)
assert(not ok and err:find("property is read-only", 1, true))
