-- The legacy constant and function names are the current values themselves, and the
-- argument adapters call the current functions with the arguments older scripts meant.
-- Each row: the legacy table and name, the current table and name. A missing current name
-- would make both nil and pass unnoticed, so the current value must exist as well.
for _, row in ipairs({
	{ bz2, "compressLimit", bz2, "COMPRESS_LIMIT" },
	{ bz2, "compressNomem", bz2, "COMPRESS_NOMEM" },
	{ bz2, "decompressBad", bz2, "DECOMPRESS_BAD" },
	{ bz2, "decompressEof", bz2, "DECOMPRESS_EOF" },
	{ bz2, "decompressLimit", bz2, "DECOMPRESS_LIMIT" },
	{ bz2, "decompressNomem", bz2, "DECOMPRESS_NOMEM" },
	{ bz2, "decompressType", bz2, "DECOMPRESS_TYPE" },
	{ elem, "FLAG_MOVABLE", sim, "FLAG_MOVABLE" },
	{ elem, "FLAG_PHOTDECO", sim, "FLAG_PHOTDECO" },
	{ elem, "FLAG_SKIPMOVE", sim, "FLAG_SKIPMOVE" },
	{ elem, "FLAG_STAGNANT", sim, "FLAG_STAGNANT" },
	{ event, "aftersimdraw", event, "AFTERSIMDRAW" },
	{ event, "aftersim", event, "AFTERSIM" },
	{ event, "beforesimdraw", event, "BEFORESIMDRAW" },
	{ event, "beforesim", event, "BEFORESIM" },
	{ event, "blur", event, "BLUR" },
	{ event, "close", event, "CLOSE" },
	{ event, "keypress", event, "KEYPRESS" },
	{ event, "keyrelease", event, "KEYRELEASE" },
	{ event, "mousedown", event, "MOUSEDOWN" },
	{ event, "mousemove", event, "MOUSEMOVE" },
	{ event, "mouseup", event, "MOUSEUP" },
	{ event, "mousewheel", event, "MOUSEWHEEL" },
	{ event, "textediting", event, "TEXTEDITING" },
	{ event, "textinput", event, "TEXTINPUT" },
	{ event, "tick", event, "TICK" },
	{ ui, "MOUSE_UP_BLUR", ui, "MOUSEUP_BLUR" },
	{ ui, "MOUSE_UP_DRAW_END", ui, "MOUSEUP_DRAWEND" },
	{ ui, "MOUSE_UP_NORMAL", ui, "MOUSEUP_NORMAL" },
	{ sim, "TOOL_HEAT", tools.index, "DEFAULT_TOOL_HEAT" },
	{ sim, "TOOL_COOL", tools.index, "DEFAULT_TOOL_COOL" },
	{ sim, "TOOL_VAC", tools.index, "DEFAULT_TOOL_VAC" },
	{ sim, "TOOL_PGRV", tools.index, "DEFAULT_TOOL_PGRV" },
	{ sim, "TOOL_AIR", tools.index, "DEFAULT_TOOL_AIR" },
	{ sim, "TOOL_NGRV", tools.index, "DEFAULT_TOOL_NGRV" },
	{ sim, "TOOL_MIX", tools.index, "DEFAULT_TOOL_MIX" },
	{ sim, "TOOL_CYCL", tools.index, "DEFAULT_TOOL_CYCL" },
	{ sim, "TOOL_WIND", tools.index, "DEFAULT_TOOL_WIND" },
	{ event, "getmodifiers", event, "getModifiers" },
	{ ren, "colourMode", ren, "colorMode" },
	{ sim, "can_move", sim, "canMove" },
	{ sim, "decoColour", sim, "decoColor" },
	{ sim, "framerender", sim, "frameRender" },
	{ sim, "gspeed", sim, "golSpeedRatio" },
	{ sim, "neighbours", sim, "neighbors" },
	{ sim, "partNeighbours", sim, "partNeighbors" },
	{ sim, "randomseed", sim, "randomSeed" },
	{ sim, "waterEqualisation", sim, "waterEqualization" },
	{ vlx, "active_menu", ui, "activeMenu" },
	{ vlx, "display_mode", ren, "useDisplayPreset" },
	{ vlx, "get_clipboard", plat, "clipboardCopy" },
	{ vlx, "get_name", vlx, "getUserName" },
	{ vlx, "menu_enabled", ui, "menuEnabled" },
	{ vlx, "num_menus", ui, "numMenus" },
	{ vlx, "perfectCircleBrush", ui, "perfectCircleBrush" },
	{ vlx, "reset_spark", sim, "resetSpark" },
	{ vlx, "reset_velocity", sim, "resetVelocity" },
	{ vlx, "set_clipboard", plat, "clipboardPaste" },
	{ vlx, "setdrawcap", vlx, "drawCap" },
	{ vlx, "setfpscap", vlx, "fpsCap" },
	{ vlx, "get_numOfParts", sim, "partCount" },
	{ socket, "gettime", socket, "getTime" },
	{ vlx, "register_mouseevent", vlx, "register_mouseclick" },
	{ vlx, "unregister_mouseevent", vlx, "unregister_mouseclick" },
	{ vlx, "register_keyevent", vlx, "register_keypress" },
	{ vlx, "unregister_keyevent", vlx, "unregister_keypress" },
	{ vlx, "drawpixel", gfx, "drawPixel" },
	{ vlx, "drawline", gfx, "drawLine" },
	{ vlx, "drawtext", gfx, "drawText" },
}) do
	local legacy, current = row[1][row[2]], row[3][row[4]]
	assert(current ~= nil, row[4] .. " is missing")
	assert(legacy == current, row[2] .. " differs from " .. row[4])
end
assert(print == vlx.log)
for _, name in ipairs({ "PROP_BLACK", "PROP_DRAWONCTYPE", "ST_GAS", "ST_LIQUID", "ST_NONE", "ST_SOLID" }) do
	assert(elem[name] == 0, name)
end
-- The tool constants are distinct indices, not one value for all.
assert(sim.TOOL_HEAT ~= sim.TOOL_COOL and sim.TOOL_VAC ~= sim.TOOL_WIND)

-- The adapters below look up the current function at each call, so a recorder put in its
-- place shows the call they make.
local calls
local function record(tbl, name, ...)
	local results = { ... }
	local original = tbl[name]
	tbl[name] = function(...)
		calls[#calls + 1] = { name = name, n = select("#", ...), ... }
		return unpack(results)
	end
	return function()
		tbl[name] = original
	end
end
local function expectCall(index, name, ...)
	local call = calls[index]
	assert(call, "call " .. index .. " missing, expected " .. name)
	assert(call.name == name, ("call %d went to %s, expected %s"):format(index, call.name, name))
	local expected = { n = select("#", ...), ... }
	for i = 1, expected.n do
		assert(call[i] == expected[i], ("%s argument %d: %s, expected %s"):format(name, i, tostring(call[i]), tostring(expected[i])))
	end
	assert(call.n == expected.n, ("%s got %d arguments, expected %d"):format(name, call.n, expected.n))
end
local function recording(f, ...)
	local restores = {}
	for _, spec in ipairs({ ... }) do
		restores[#restores + 1] = record(unpack(spec))
	end
	calls = {}
	local ok, err = pcall(f)
	for _, restore in ipairs(restores) do
		restore()
	end
	assert(ok, err)
end

-- gravMap: two arguments read the field's magnitude; any other count writes the mass map.
recording(function()
	assert(sim.gravMap(10, 20) == 5)
	sim.gravMap(1, 2, 3)
	sim.gravMap(1, 2, 3, 4, 5)
	sim.gravMap(7)
	expectCall(1, "gravityField", 10, 20)
	expectCall(2, "gravityMass", 1, 2, 3)
	expectCall(3, "gravityMass", 1, 2, 3, 4, 5)
	expectCall(4, "gravityMass", 7)
end, { sim, "gravityField", 3, -4 }, { sim, "gravityMass" })

-- set_wallmap: seven arguments set the walls and both fan velocities of the area.
recording(function()
	vlx.set_wallmap(1, 2, 3, 4, 0.5, -0.5, 7)
	vlx.set_wallmap(1, 2, 9)
	vlx.set_wallmap(1, 2, 3, 4, 9)
	expectCall(1, "wallMap", 1, 2, 3, 4, 7)
	expectCall(2, "fanVelocityX", 1, 2, 3, 4, 0.5)
	expectCall(3, "fanVelocityY", 1, 2, 3, 4, -0.5)
	expectCall(4, "wallMap", 1, 2, 9)
	expectCall(5, "wallMap", 1, 2, 3, 4, 9)
	assert(#calls == 5)
end, { sim, "wallMap" }, { sim, "fanVelocityX" }, { sim, "fanVelocityY" })

-- The electricity map: five arguments an area, any other count one cell with the last
-- argument as the value.
recording(function()
	vlx.set_elecmap(1, 2, 3, 4, 8)
	vlx.set_elecmap(5, 6, 8)
	vlx.set_elecmap(5, 6, 7, 8)
	vlx.set_elecmap(3)
	vlx.set_elecmap()
	vlx.get_elecmap()
	vlx.get_wallmap(4)
	expectCall(1, "elecMap", 1, 2, 3, 4, 8)
	expectCall(2, "elecMap", 5, 6, 1, 1, 8)
	expectCall(3, "elecMap", 5, 6, 1, 1, 8)
	expectCall(4, "elecMap", 3, 0, 1, 1, 3)
	expectCall(5, "elecMap", 0, 0, 1, 1, 0)
	expectCall(6, "elecMap", 0, 0)
	expectCall(7, "wallMap", 4, 0)
end, { sim, "elecMap" }, { sim, "wallMap" })

-- Pressure and gravity over the whole world by default, the fire size and window scale.
recording(function()
	vlx.set_pressure()
	vlx.set_gravity(1, 2, 3, 4, 5)
	vlx.set_gravity(1, 2)
	vlx.setfire()
	vlx.setfire(3)
	vlx.setwindowsize()
	vlx.setwindowsize(2, 1)
	vlx.setwindowsize(2, 2)
	vlx.setdebug()
	vlx.setdebug(5)
	expectCall(1, "pressure", 0, 0, sim.XCELLS, sim.YCELLS, 0)
	expectCall(2, "gravityMass", 1, 2, 3, 4, 5)
	expectCall(3, "gravityMass", 1, 2, sim.XCELLS, sim.YCELLS, 0)
	expectCall(4, "fireSize", 1)
	expectCall(5, "fireSize", 3)
	expectCall(6, "windowSize", 1, false)
	expectCall(7, "windowSize", 2, true)
	expectCall(8, "windowSize", 2, false)
	expectCall(9, "debug", 0)
	expectCall(10, "debug", 5)
end, { sim, "pressure" }, { sim, "gravityMass" }, { ren, "fireSize" }, { ui, "windowSize" }, { vlx, "debug" })

-- The real maps behind those adapters: a pressure area and a single electricity cell.
sim.resetPressure()
vlx.set_pressure(2, 3, 2, 1, 50)
assert(sim.pressure(2, 3) == 50 and sim.pressure(3, 3) == 50 and sim.pressure(4, 3) == 0 and sim.pressure(2, 4) == 0)
vlx.set_elecmap(6, 7, 9)
assert(vlx.get_elecmap(6, 7) == 9 and vlx.get_elecmap(7, 7) == 0)
vlx.set_elecmap(6, 7, 0)

-- The on/off wrappers not covered elsewhere: nil and false read, anything but 0 switches on.
for _, row in ipairs({
	{ vlx.heat, sim.heatSim },
	{ vlx.decorations_enable, ren.decorations },
	{ vlx.newtonian_gravity, sim.newtonianGravity },
	{ ren.debugHUD, ren.debugHud },
}) do
	local wrapper, getterSetter = row[1], row[2]
	assert(wrapper(0) == nil)
	assert(getterSetter() == false and wrapper() == 0 and wrapper(nil) == 0 and wrapper(false) == 0)
	wrapper(2)
	assert(getterSetter() == true and wrapper() == 1)
	wrapper(0)
end
vlx.set_console(1)
assert(ui.console() and vlx.set_console() == 1)
vlx.set_console(2)
assert(not ui.console() and vlx.set_console() == 0)

-- Fields of vlx that reach the interface and the simulation settings.
local brushX, brushY = ui.brushRadius()
vlx.brushx = 7
vlx.brushy = 9
assert(vlx.brushx == 7 and vlx.brushy == 9)
local rx, ry = ui.brushRadius()
assert(rx == 7 and ry == 9)
ui.brushRadius(brushX, brushY)
vlx.decoSpace = sim.DECOSPACE_GAMMA22
assert(sim.decoSpace() == sim.DECOSPACE_GAMMA22 and vlx.decoSpace == sim.DECOSPACE_GAMMA22)
vlx.decoSpace = sim.DECOSPACE_SRGB
local left = ui.activeTool(0)
assert(vlx.selectedl == left and vlx.selectedr == ui.activeTool(1) and vlx.selectedreplace == ui.activeTool(3))
vlx.selecteda = "DEFAULT_PT_WATR"
assert(ui.activeTool(2) == "DEFAULT_PT_WATR" and vlx.selecteda == "DEFAULT_PT_WATR")
harness.mouseMove(120, 80)
local mx, my = ui.mousePosition()
assert(vlx.mousex == mx and vlx.mousey == my)
raises("property is read-only", function() vlx.mousey = 1 end)
vlx.plainKey = "kept"
assert(rawget(vlx, "plainKey") == "kept")

-- displayModes sets the or of its list; the current value comes back as a one-entry table.
ren.displayModes({ ren.DISPLAY_AIRP, ren.DISPLAY_WARP })
assert(ren.displayMode() == bit.bor(ren.DISPLAY_AIRP, ren.DISPLAY_WARP))
local modes = ren.displayModes()
assert(#modes == 1 and modes[1] == ren.displayMode())
ren.displayModes({})
assert(ren.displayMode() == 0)

-- The old constructors build the component of their class, called and through new, and
-- refuse new fields where the assignment is.
for _, row in ipairs({
	{ "Slider", "slider", 5 }, { "Textbox", "textbox", "t" }, { "ProgressBar", "progressBar", 5 },
	{ "Window", "window" }, { "Button", "button", "t" }, { "Label", "label", "t" }, { "Checkbox", "checkbox", "t" },
}) do
	local constructor = _G[row[1]]
	for _, made in ipairs({ constructor(1, 2, 30, 40, row[3]), constructor:new(1, 2, 30, 40, row[3]) }) do
		assert(tostring(made):find(row[2] .. " (", 1, true) == 1, row[1] .. " made " .. tostring(made))
	end
	local ok, err = pcall(function() constructor.extra = 1 end)
	assert(not ok and err:find("compat_aliases.lua:%d+: table is read%-only"), tostring(err))
end
