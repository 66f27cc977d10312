-- The names older scripts use, rebuilt on top of the current script tables. Run once when
-- the script host starts, with no call context; every function here runs in its caller's.

local function alias(target, name, source, sourceName)
	target[name] = source[sourceName]
end

local function constants(target, names, source, sourceNames)
	for i, name in ipairs(names) do
		target[name] = source[sourceNames and sourceNames[i] or name:upper()]
	end
end

-- Constants under their older spellings.
constants(bz2, { "compressLimit", "compressNomem", "decompressBad", "decompressEof", "decompressLimit",
	"decompressNomem", "decompressType" }, bz2, { "COMPRESS_LIMIT", "COMPRESS_NOMEM", "DECOMPRESS_BAD",
	"DECOMPRESS_EOF", "DECOMPRESS_LIMIT", "DECOMPRESS_NOMEM", "DECOMPRESS_TYPE" })
constants(elem, { "FLAG_MOVABLE", "FLAG_PHOTDECO", "FLAG_SKIPMOVE", "FLAG_STAGNANT" }, sim)
for _, name in ipairs({ "PROP_BLACK", "PROP_DRAWONCTYPE", "ST_GAS", "ST_LIQUID", "ST_NONE", "ST_SOLID" }) do
	elem[name] = 0
end
constants(event, { "aftersimdraw", "aftersim", "beforesimdraw", "beforesim", "blur", "close", "keypress",
	"keyrelease", "mousedown", "mousemove", "mouseup", "mousewheel", "textediting", "textinput", "tick" }, event)
constants(ui, { "MOUSE_UP_BLUR", "MOUSE_UP_DRAW_END", "MOUSE_UP_NORMAL" }, ui,
	{ "MOUSEUP_BLUR", "MOUSEUP_DRAWEND", "MOUSEUP_NORMAL" })
for _, name in ipairs({ "HEAT", "COOL", "VAC", "PGRV", "AIR", "NGRV", "MIX", "CYCL", "WIND" }) do
	sim["TOOL_" .. name] = tools.index["DEFAULT_TOOL_" .. name]
end

-- Functions under their older names.
alias(event, "getmodifiers", event, "getModifiers")
alias(ren, "colourMode", ren, "colorMode")
for old, new in pairs({ can_move = "canMove", decoColour = "decoColor", framerender = "frameRender",
	gspeed = "golSpeedRatio", neighbours = "neighbors", partNeighbours = "partNeighbors",
	randomseed = "randomSeed", waterEqualisation = "waterEqualization" }) do
	alias(sim, old, sim, new)
end
alias(vlx, "active_menu", ui, "activeMenu")
alias(vlx, "display_mode", ren, "useDisplayPreset")
alias(vlx, "get_clipboard", plat, "clipboardCopy")
alias(vlx, "get_name", vlx, "getUserName")
alias(vlx, "menu_enabled", ui, "menuEnabled")
alias(vlx, "num_menus", ui, "numMenus")
alias(vlx, "perfectCircleBrush", ui, "perfectCircleBrush")
alias(vlx, "reset_spark", sim, "resetSpark")
alias(vlx, "reset_velocity", sim, "resetVelocity")
alias(vlx, "set_clipboard", plat, "clipboardPaste")
alias(vlx, "setdrawcap", vlx, "drawCap")
alias(vlx, "setfpscap", vlx, "fpsCap")
alias(vlx, "get_numOfParts", sim, "partCount")
alias(socket, "gettime", socket, "getTime")
print = vlx.log

-- On/off wrappers: without an argument (or with nil or false) 1 or 0 for the getter's
-- truth; with one, the setter gets whether the argument counts as on.
local function onOff(getterSetter, onOnlyForOne)
	return function(value)
		if not value then
			return getterSetter() and 1 or 0
		end
		if onOnlyForOne then
			getterSetter(value == 1)
		else
			getterSetter(value ~= 0)
		end
	end
end
vlx.set_console = onOff(function(...) return ui.console(...) end, true)
vlx.ambient_heat = onOff(function(...) return sim.ambientHeatSim(...) end, true)
vlx.heat = onOff(function(...) return sim.heatSim(...) end)
vlx.set_pause = onOff(function(...) return sim.paused(...) end)
vlx.decorations_enable = onOff(function(...) return ren.decorations(...) end)
vlx.hud = onOff(function(...) return ren.hud(...) end)
vlx.newtonian_gravity = onOff(function(...) return sim.newtonianGravity(...) end)
ren.debugHUD = onOff(function(...) return ren.debugHud(...) end)

-- Argument adapters.
function vlx.setdebug(flags)
	return vlx.debug(flags or 0)
end

function sim.gravMap(...)
	if select("#", ...) == 2 then
		local gx, gy = sim.gravityField(...)
		return math.sqrt(gx * gx + gy * gy)
	end
	return sim.gravityMass(...)
end

function vlx.set_wallmap(x, y, ...)
	if select("#", ...) == 5 then
		local w, h, fanVx, fanVy, value = ...
		sim.wallMap(x, y, w, h, value)
		sim.fanVelocityX(x, y, w, h, fanVx)
		sim.fanVelocityY(x, y, w, h, fanVy)
		return
	end
	return sim.wallMap(x, y, ...)
end

function vlx.get_wallmap(x, y)
	return sim.wallMap(x or 0, y or 0)
end

function vlx.get_elecmap(x, y)
	return sim.elecMap(x or 0, y or 0)
end

function vlx.set_elecmap(...)
	local count = select("#", ...)
	local x, y, w, h = ...
	if count == 5 then
		return sim.elecMap(x, y, w, h, select(5, ...))
	end
	local value = 0
	if count > 0 then
		value = select(count, ...)
	end
	return sim.elecMap(x or 0, y or 0, 1, 1, value)
end

local function areaSetter(name)
	return function(x, y, w, h, value)
		return sim[name](x or 0, y or 0, w or sim.XCELLS, h or sim.YCELLS, value or 0)
	end
end
vlx.set_pressure = areaSetter("pressure")
vlx.set_gravity = areaSetter("gravityMass")

function vlx.setwindowsize(scale, fullscreen)
	return ui.windowSize(scale or 1, (fullscreen or 0) == 1)
end

function vlx.setfire(intensity)
	return ren.fireSize(intensity or 1)
end

-- The old component constructors: tables that construct when called or through new.
local function readOnlyError()
	error("table is read-only", 2)
end

for global, constructor in pairs({ Slider = "slider", Textbox = "textbox", ProgressBar = "progressBar",
	Window = "window", Button = "button", Label = "label", Checkbox = "checkbox" }) do
	local make = function(_, ...)
		return ui[constructor](...)
	end
	_G[global] = setmetatable({}, {
		__index = { new = make },
		__call = make,
		__newindex = readOnlyError,
	})
end

-- The old event helpers.
function vlx.register_step(f)
	return event.register(event.TICK, f)
end

function vlx.unregister_step(f)
	return event.unregister(event.TICK, f)
end

-- Each registered callback keeps its list of { kind, handler } pairs in the registry table.
local function registerHandlers(registry, f, handlers)
	for _, handler in ipairs(handlers) do
		event.register(handler[1], handler[2])
	end
	registry[f] = handlers
end

local function unregisterHandlers(registry, f)
	local handlers = registry[f]
	if not handlers then
		return
	end
	for _, handler in ipairs(handlers) do
		event.unregister(handler[1], handler[2])
	end
	registry[f] = nil
end

local mouseRegistrations = {}

function vlx.register_mouseclick(f)
	if mouseRegistrations[f] then
		return
	end
	local x, y, held = 0, 0, nil
	local function oldButton(button)
		return button == 3 and 4 or button
	end
	local handlers = {
		{ event.MOUSEDOWN, function(mx, my, button)
			x, y, held = mx, my, oldButton(button)
			return f(mx, my, held, 1, 0)
		end },
		{ event.MOUSEUP, function(mx, my, button, reason)
			if reason == 1 and not held then
				return
			end
			local kind = reason == 0 and 2 or reason == 1 and 4 or 5
			if reason ~= 2 then
				held = nil
			end
			return f(mx, my, oldButton(button), kind, 0)
		end },
		{ event.MOUSEMOVE, function(mx, my)
			x, y = mx, my
		end },
		{ event.MOUSEWHEEL, function(mx, my, d)
			return f(mx, my, 0, 0, d)
		end },
		{ event.TICK, function()
			if held then
				return f(x, y, held, 3, 0)
			end
		end },
	}
	registerHandlers(mouseRegistrations, f, handlers)
end
vlx.register_mouseevent = vlx.register_mouseclick

function vlx.unregister_mouseclick(f)
	unregisterHandlers(mouseRegistrations, f)
end
vlx.unregister_mouseevent = vlx.unregister_mouseclick

-- Scan codes of the Shift, Ctrl and Alt keys and of the arrows, and the numbers older
-- scripts know them by.
local oldKeyCodes = { [225] = 304, [229] = 303, [224] = 306, [228] = 305, [226] = 308, [230] = 307,
	[82] = 273, [81] = 274, [79] = 275, [80] = 276 }
-- The characters of a US keyboard's keys with Shift held.
local shiftedCharacters = { ["`"] = "~", ["1"] = "!", ["2"] = "@", ["3"] = "#", ["4"] = "$", ["5"] = "%",
	["6"] = "^", ["7"] = "&", ["8"] = "*", ["9"] = "(", ["0"] = ")", ["-"] = "_", ["="] = "+", ["["] = "{",
	["]"] = "}", ["\\"] = "|", [";"] = ":", ["'"] = "\"", [","] = "<", ["."] = ">", ["/"] = "?" }
local keyRegistrations = {}

local function keyCharacter(key)
	local ok, character = pcall(string.char, key)
	return ok and character or ""
end

function vlx.register_keypress(f)
	if keyRegistrations[f] then
		return
	end
	local handlers = {
		{ event.KEYPRESS, function(key, scan, isRepeat, shift)
			if isRepeat then
				return
			end
			local character = keyCharacter(key)
			if shift then
				character = shiftedCharacters[character] or character:upper()
			end
			return f(character, oldKeyCodes[scan] or key, event.getmodifiers(), 1)
		end },
		{ event.KEYRELEASE, function(key, scan)
			return f(keyCharacter(key), oldKeyCodes[scan] or key, event.getmodifiers(), 2)
		end },
	}
	registerHandlers(keyRegistrations, f, handlers)
end
vlx.register_keyevent = vlx.register_keypress

function vlx.unregister_keypress(f)
	unregisterHandlers(keyRegistrations, f)
end
vlx.unregister_keyevent = vlx.unregister_keypress

-- Element callbacks and the script manager.
function vlx.element_func(f, element, replace)
	elem.property(element, "Update", f or false, replace)
end

function vlx.graphics_func(f, element)
	elem.property(element, "Graphics", f or false)
end

function vlx.getscript(id, name, run)
	if id == 1 and name == "autorun.lua" and run == 1 then
		return vlx.installScriptManager()
	end
	error("only use vlx.getscript to install the script manager")
end

-- Drawing in the older conventions.
vlx.drawpixel = gfx.drawPixel
vlx.drawline = gfx.drawLine
vlx.drawtext = gfx.drawText

function vlx.drawrect(x, y, w, h, r, g, b, a)
	return gfx.drawRect(x, y, w + 1, h + 1, r, g, b, a)
end

function vlx.fillrect(x, y, w, h, r, g, b, a)
	return gfx.fillRect(x + 1, y + 1, w - 1, h - 1, r, g, b, a)
end

function vlx.textwidth(text)
	return gfx.textSize(text) - 1
end

-- Toggles.
function vlx.toggle_pause()
	sim.paused(not sim.paused())
	return vlx.set_pause()
end

function vlx.watertest()
	local value = sim.waterEqualization() == 1 and 0 or 1
	sim.waterEqualization(value)
	return value
end

-- The particle walk.
local partIndex = -1

function vlx.start_getPartIndex()
	partIndex = -1
end

function vlx.next_getPartIndex()
	for i = partIndex + 1, sim.MAX_PARTS - 1 do
		if sim.partExists(i) then
			partIndex = i
			return true
		end
	end
	partIndex = -1
	return false
end

function vlx.getPartIndex()
	return partIndex
end

-- Elements by name.
function vlx.element(thing)
	if type(thing) == "string" then
		local id = elem.getByName(thing)
		if id == -1 then
			error("Unrecognised element " .. thing, 2)
		end
		return id
	end
	return elem.property(thing, "Name")
end

function vlx.create(x, y, thing)
	if type(thing) ~= "number" then
		thing = vlx.element(thing or "dust")
	end
	return sim.partCreate(-1, x, y, thing)
end

function vlx.delete(x, y)
	if y then
		local id = sim.partID(x, y)
		if id then
			sim.partKill(id)
		end
		return
	end
	return sim.partKill(x)
end

-- Element and particle property proxies.
local elementKeys = { name = "Name", colour = "Colour", color = "Color", menu = "MenuVisible",
	menusection = "MenuSection", enabled = "Enabled", advection = "Advection", airdrag = "AirDrag",
	airloss = "AirLoss", loss = "Loss", collision = "Collision", gravity = "Gravity",
	newtoniangravity = "NewtonianGravity", diffusion = "Diffusion", hotair = "HotAir", falldown = "Falldown",
	flammable = "Flammable", explosive = "Explosive", meltable = "Meltable", hardness = "Hardness",
	weight = "Weight", heat = "Temperature", hconduct = "HeatConduct", description = "Description",
	state = "State", properties = "Properties" }
local transitionKeys = { presLowValue = "LowPressure", presLowType = "LowPressureTransition",
	presHighValue = "HighPressure", presHighType = "HighPressureTransition",
	tempLowValue = "LowTemperature", tempLowType = "LowTemperatureTransition",
	tempHighValue = "HighTemperature", tempHighType = "HighTemperatureTransition" }

local function elementProxy(id, keys)
	return setmetatable({}, {
		__index = function(_, key)
			return elem.property(id, keys[key])
		end,
		__newindex = function(_, key, value)
			elem.property(id, keys[key], value)
		end,
	})
end

vlx.el = {}
vlx.eltransition = {}
for id = 1, sim.PT_NUM do
	if elem.exists(id) then
		local name = elem.property(id, "Name"):lower()
		vlx.el[name] = elementProxy(id, elementKeys)
		vlx.eltransition[name] = elementProxy(id, transitionKeys)
	end
end

vlx.parts = setmetatable({}, {
	__index = function(_, i)
		return setmetatable({}, {
			__index = function(_, key)
				if not sim.partExists(i) then
					error("dead particle", 2)
				end
				if key == "id" then
					return i
				end
				return sim.partProperty(i, key)
			end,
			__newindex = function(_, key, value)
				if not sim.partExists(i) then
					error("dead particle", 2)
				end
				sim.partProperty(i, key, value)
			end,
		})
	end,
	__newindex = readOnlyError,
})

-- Particle properties by index, cell or area, optionally only of one element.
local function roundedPosition(i)
	local x, y = sim.partPosition(i)
	return math.floor(x + 0.5), math.floor(y + 0.5)
end

function vlx.set_property(property, value, ...)
	if type(value) == "string" then
		value = vlx.element(value)
	end
	local args = { ... }
	local count = select("#", ...)
	local filter
	if count > 0 and type(args[count]) == "string" then
		filter = vlx.element(args[count])
		count = count - 1
	end
	local function passes(i)
		return not filter or sim.partProperty(i, "type") == filter
	end
	local function set(i)
		if i and passes(i) then
			sim.partProperty(i, property, value)
		end
	end
	if not filter and count == 1 then
		return set(args[1])
	end
	if not filter and count == 2 then
		return set(sim.partID(args[1], args[2]))
	end
	if type(args[1]) ~= "number" or count >= 4 then
		local x, y, w, h = 0, 0, sim.XRES, sim.YRES
		if count >= 4 then
			x, y, w, h = args[1], args[2], args[3], args[4]
		end
		for i in sim.parts() do
			local px, py = roundedPosition(i)
			if px >= x and px < x + w and py >= y and py < y + h then
				set(i)
			end
		end
		return
	end
	if type(args[2]) == "number" then
		local i = sim.pmap(args[1], args[2])
		if not i or not passes(i) then
			i = sim.photons(args[1], args[2])
		end
		return set(i)
	end
	return set(args[1])
end

function vlx.get_property(property, x, y)
	local i
	if type(y) == "number" then
		i = sim.partID(x, y)
	elseif sim.partExists(x) then
		i = x
	end
	if i then
		if property == "id" then
			return i
		end
		return sim.partProperty(i, property)
	end
	if property == "type" then
		return 0
	end
	return sim.partProperty(i, property)
end

-- Fields that read and write settings.
setmetatable(sim, {
	__index = function(_, key)
		if key == "NUM_PARTS" then
			return sim.partCount()
		end
	end,
	__newindex = function(t, key, value)
		if key == "NUM_PARTS" then
			error("property is read-only", 2)
		end
		rawset(t, key, value)
	end,
})

local toolIndices = { selectedl = 0, selectedr = 1, selecteda = 2, selectedreplace = 3 }
setmetatable(vlx, {
	__index = function(_, key)
		if toolIndices[key] then
			return ui.activeTool(toolIndices[key])
		elseif key == "mousex" then
			return (ui.mousePosition())
		elseif key == "mousey" then
			return select(2, ui.mousePosition())
		elseif key == "brushID" then
			return ui.brushID()
		elseif key == "brushx" then
			return (ui.brushRadius())
		elseif key == "brushy" then
			return select(2, ui.brushRadius())
		elseif key == "decoSpace" then
			return sim.decoSpace()
		end
	end,
	__newindex = function(t, key, value)
		if toolIndices[key] then
			ui.activeTool(toolIndices[key], value)
		elseif key == "mousex" or key == "mousey" then
			error("property is read-only", 2)
		elseif key == "brushID" then
			ui.brushID(value)
		elseif key == "brushx" then
			ui.brushRadius(value, select(2, ui.brushRadius()))
		elseif key == "brushy" then
			ui.brushRadius((ui.brushRadius()), value)
		elseif key == "decoSpace" then
			sim.decoSpace(value)
		else
			rawset(t, key, value)
		end
	end,
})

-- Modes from lists of bits.
local function modeList(getterSetter)
	return function(modes)
		if type(modes) == "table" then
			local combined = 0
			for _, mode in ipairs(modes) do
				combined = bit.bor(combined, mode)
			end
			getterSetter(combined)
			return
		end
		return { getterSetter() }
	end
end
ren.renderModes = modeList(function(...) return ren.renderMode(...) end)
ren.displayModes = modeList(function(...) return ren.displayMode(...) end)
