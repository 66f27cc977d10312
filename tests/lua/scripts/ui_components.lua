-- Components on the game screen worked with the mouse and the keyboard of the running
-- program: the callbacks receive the component and their data.
local clicks = {}
local b = ui.button(20, 20, 60, 16, "press")
b:action(function(self) clicks[#clicks + 1] = self == b end)
ui.addComponent(b)

local states = {}
local c = ui.checkbox(20, 40, 80, 16, "check")
c:action(function(self, checked) states[#states + 1] = tostring(self == c) .. ":" .. tostring(checked) end)
ui.addComponent(c)

local values = {}
local s = ui.slider(20, 60, 110, 12, 10)
s:onValueChanged(function(self, value) values[#values + 1] = value end)
ui.addComponent(s)

local changes = 0
local t = ui.textbox(20, 80, 110, 16, "", "type")
t:onTextChanged(function(self) changes = changes + 1 end)
ui.addComponent(t)

local function click(x, y)
	harness.mouseMove(x, y)
	wait(1)
	harness.mouseDown(x, y)
	harness.mouseUp(x, y)
end

click(50, 28)
assert(#clicks == 1 and clicks[1] == true)
click(30, 48)
assert(states[1] == "true:true", tostring(states[1]))
c:checked(false)
assert(#states == 1 and c:checked() == false)

click(75, 66)
assert(#values == 1 and values[1] == s:value() and values[1] > 0, tostring(values[1]))
s:value(2)
assert(#values == 1)

click(60, 88)
wait(1)
harness.textInput("hi")
assert(changes == 1 and t:text() == "hi", t:text())

-- Off the game screen the button is in no container: its clicks no longer reach it.
ui.removeComponent(b)
click(50, 28)
assert(#clicks == 1)
