-- The legacy names of the built-in chunk over the current tables.
local DUST, WATR = elem.DEFAULT_PT_DUST, elem.DEFAULT_PT_WATR

-- The particle count as a field that cannot be written; other new fields of sim are plain.
sim.partCreate(-1, 10, 10, DUST)
sim.partCreate(-1, 20, 20, DUST)
assert(sim.NUM_PARTS == sim.partCount() and sim.NUM_PARTS == 2)
raises("property is read-only", function() sim.NUM_PARTS = 1 end)
sim.someNewKey = 5
assert(sim.someNewKey == 5)

-- Only the script manager's own arguments pass getscript.
raises("only use vlx.getscript to install the script manager", vlx.getscript, 2, "autorun.lua", 1)

-- Old constructors, called and through new; their tables take no new fields.
local a = Button(1, 2, 3, 4, "text")
local b = Button:new(1, 2, 3, 4, "text")
assert(a:text() == "text" and b:text() == "text")
local x, y = b:position()
assert(x == 1 and y == 2)
raises("table is read-only", function() Button.extra = 1 end)

-- The mouse helper: one registration per function, button 3 seen as 4, the wheel as d.
local seen = {}
local function onMouse(mx, my, button, kind, d)
	seen[#seen + 1] = table.concat({ button, kind, d }, " ")
end
vlx.register_mouseclick(onMouse)
vlx.register_mouseclick(onMouse)
harness.mouseMove(100, 100)
harness.mouseDown(100, 100, 3)
harness.mouseUp(100, 100, 3)
harness.mouseWheel(100, 100, 2)
assert(seen[1] == "4 1 0", tostring(seen[1]))
assert(seen[2] == "4 2 0", tostring(seen[2]))
assert(seen[3] == "0 0 2", tostring(seen[3]))
assert(#seen == 3, #seen)
vlx.unregister_mouseclick(onMouse)
-- None of the five handlers may still hear the mouse.
harness.mouseDown(100, 100, 1)
harness.mouseUp(100, 100, 1)
harness.mouseWheel(100, 100, 1)
wait(1)
assert(#seen == 3, "a handler stayed registered: " .. #seen)

-- Particle properties by cell.
sim.partCreate(-1, 30, 30, WATR)
vlx.set_property("temp", 300, 20, 20)
vlx.set_property("temp", 400, 10, 10)
assert(math.abs(sim.partProperty(sim.partID(10, 10), "temp") - 400) < 0.01)
assert(math.abs(sim.partProperty(sim.partID(20, 20), "temp") - 300) < 0.01)
assert(vlx.get_property("type", 200, 200) == 0)
assert(vlx.get_property("type", 30, 30) == WATR)

-- Mode lists.
ren.renderModes({ ren.PMODE_FLAT, ren.PMODE_GLOW })
assert(ren.renderMode() == bit.bor(ren.PMODE_FLAT, ren.PMODE_GLOW))
local modes = ren.renderModes()
assert(#modes == 1 and modes[1] == ren.renderMode())

-- print is the log.
assert(print == vlx.log)
