-- The interface table in the running program: its context rule, its errors and limits, and
-- dialogues answered with keys.
local function fails(expected, f, ...)
	local ok, err = pcall(f, ...)
	assert(not ok and err:sub(-#expected) == expected, tostring(err))
end

assert(interface == ui)
assert(ui.MOUSEUP_NORMAL == 0 and ui.MOUSEUP_BLUR == 1 and ui.MOUSEUP_DRAWEND == 2 and ui.NUM_TOOLINDICES == 4)

-- Outside interface events every function refuses before it looks at its arguments.
local names = { "showWindow", "closeWindow", "addComponent", "removeComponent", "grabTextInput", "dropTextInput",
	"textInputRect", "beginInput", "beginMessageBox", "beginConfirm", "beginThrowError", "activeMenu", "menuEnabled",
	"numMenus", "perfectCircleBrush", "console", "windowSize", "brushID", "brushRadius", "mousePosition", "activeTool" }
local refused
local function beforeSim()
	if refused then
		return
	end
	refused = {}
	for _, name in ipairs(names) do
		local ok, err = pcall(ui[name])
		if not ok and err:find("this functionality is restricted to interface events", 1, true) then
			refused[#refused + 1] = name
		end
	end
end
event.register(event.BEFORESIM, beforeSim)
wait(3)
event.unregister(event.BEFORESIM, beforeSim)
assert(refused and #refused == #names, "refused " .. (refused and #refused or "nothing"))

fails("Invalid tool index 4", ui.activeTool, 4)
fails("Invalid tool index -1", ui.activeTool, -1)
fails("Invalid tool identifier NOPE", ui.activeTool, 0, "NOPE")
fails("Invalid brush index 99", ui.brushID, 99)
fails("Invalid menu", ui.activeMenu, 99)
fails("Invalid menu", ui.menuEnabled, -1)
fails("(boolean expected, got nil)", ui.menuEnabled, 0, nil)
assert(type(ui.menuEnabled(0)) == "boolean")

ui.brushRadius(500, -3)
local rx, ry = ui.brushRadius()
assert(rx == 200 and ry == 0, rx .. "," .. ry)

local visible = ui.numMenus()
local all = ui.numMenus(false)
local first = ui.menuEnabled(0)
ui.menuEnabled(0, not first)
assert(ui.numMenus() == (first and visible - 1 or visible + 1))
assert(ui.numMenus(false) == all)
ui.menuEnabled(0, first)

-- Both preferences in one write; undone in the same frame, so the window never changes.
ui.windowSize(11, true)
local scale, full = ui.windowSize()
local file = assert(io.open("vorlix.pref"))
local prefs = file:read("*a")
file:close()
ui.windowSize(1, false)
assert(scale == 1 and full == true)
assert(prefs:find('"Scale" : 1', 1, true) and prefs:find('"Fullscreen" : 1', 1, true), prefs)

-- A message box with its function third: small, called with nothing when dismissed.
local got
ui.beginMessageBox("Title", "Message", function(...) got = select("#", ...) end)
assert(ui.console(), "the box is on top")
wait(1)
harness.keyPress(ui.SDLK_RETURN, ui.SDL_SCANCODE_RETURN)
assert(got == 0, tostring(got))
assert(not ui.console())

for _, case in ipairs({ { ui.SDLK_RETURN, ui.SDL_SCANCODE_RETURN, true }, { ui.SDLK_ESCAPE, ui.SDL_SCANCODE_ESCAPE, false } }) do
	got = nil
	ui.beginConfirm(function(answer) got = answer end)
	wait(1)
	harness.keyPress(case[1], case[2])
	assert(got == case[3], tostring(got))
end

-- Only a title and a prompt: the prompt text is held, and it is no function.
ui.beginInput("Title", "Prompt")
wait(1)
harness.keyPress(ui.SDLK_RETURN, ui.SDL_SCANCODE_RETURN)
assert(not ui.console())

ui.beginThrowError("oops", function() error("from the callback", 0) end)
wait(1)
harness.keyPress(ui.SDLK_RETURN, ui.SDL_SCANCODE_RETURN)
assert(harness.log()[1] == "from the callback", tostring(harness.log()[1]))
