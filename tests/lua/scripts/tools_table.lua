-- The tools table in the running program: custom tools, their properties, the index table,
-- and script callbacks reached through the sim table's tool drawing.
local function fails(expected, f, ...)
	local ok, err = pcall(f, ...)
	assert(not ok, "no error, expected " .. expected)
	assert(tostring(err):find(expected, 1, true), tostring(err))
end

local count = 0
for identifier, index in pairs(tools.index) do
	assert(tools.exists(index) and tools.property(index, "Identifier") == identifier)
	count = count + 1
end
assert(count > 0)
local builtin = tools.index.DEFAULT_PT_DUST
assert(builtin and not tools.isCustom(builtin))

local brush = tools.allocate("mygroup", "brush")
assert(tools.index.MYGROUP_TOOL_BRUSH == brush and tools.isCustom(brush))
for _, case in ipairs({
	{ { "mygroup", "brush" }, "Tool identifier already in use." },
	{ { "default", "x" }, "You cannot create tools in the 'DEFAULT' group." },
	{ { "my_group", "a_b" }, "The tool name may not contain '_'." },
	{ { "my_group", "ab" }, "The group name may not contain '_'." },
}) do
	fails(case[2], tools.allocate, case[1][1], case[1][2])
end
fails("bad argument", tools.allocate, "mygroup", 3)

-- Properties.
assert(tools.property(brush, "Name") == "NULL" and tools.property(brush, "Colour") == 0xFFFFFF)
assert(tools.property(brush, "MenuSection") == elements.SC_TOOL and tools.property(brush, "MenuVisible") == true)
tools.property(brush, "Colour", 0xFF8000 + 2 ^ 24)
assert(tools.property(brush, "Color") == 0xFF8000)
tools.property(brush, "Name", "Brüsh")
assert(tools.property(brush, "Name") == "Brüsh")
tools.property(brush, "MenuVisible", 0)
assert(tools.property(brush, "MenuVisible") == true)
tools.property(brush, "MenuVisible", nil)
assert(tools.property(brush, "MenuVisible") == false)
assert(tools.property(brush, "Identifier", "OTHER") == "MYGROUP_TOOL_BRUSH")
assert(tools.property(builtin, "Name") ~= nil)
for _, case in ipairs({
	{ function() return tools.property(brush, "Perform") end, "Invalid tool property" },
	{ function() return tools.property(brush, "Nonsense") end, "Invalid tool property" },
	{ function() return tools.property(builtin, "Name", "X") end, "Can only change properties of custom tools" },
	{ function() return tools.property(builtin, "Nonsense", "X") end, "Can only change properties of custom tools" },
	{ function() return tools.free(builtin) end, "Can only free custom tools" },
	{ function() return tools.isCustom(-1) end, "Invalid tool" },
	{ function() return tools.property(9999, "Name") end, "Invalid tool" },
	{ function() return tools.property(brush, "Colour", "red") end, "bad argument" },
}) do
	fails(case[2], case[1])
end
assert(tools.exists(-1) == false and tools.exists(9999) == false)

-- Callbacks through the sim table's tool drawing: Perform per cell, the DrawRect default
-- until a script takes it, errors logged with the slot's prefix.
sim.clearSim()
local dust = sim.partCreate(-1, 100, 100, elements.DEFAULT_PT_DUST)
local cells, seen = 0, nil
tools.property(brush, "Perform", function(i, x, y, strength, shift, ctrl, alt, cx, cy)
	cells = cells + 1
	if x == 100 and y == 100 then
		seen = { i, strength, shift, cx, cy }
	end
	return cells == 1 and 1 or true
end)
sim.toolBox(98, 98, 102, 102, brush)
assert(cells == 25, cells)
assert(seen[1] == dust and seen[2] == 1 and seen[3] == false and seen[4] == 100 and seen[5] == 100, tostring(seen[1]))
tools.property(brush, "Perform", nil)
cells = 0
sim.toolBox(98, 98, 99, 99, brush)
assert(cells == 4, "writing nil changed the callback")
local rect
tools.property(brush, "DrawRect", function(b, x1, y1, x2, y2) rect = { x1, y1, x2, y2 } end)
cells = 0
sim.toolBox(10, 11, 12, 13, brush)
assert(cells == 0 and rect[1] == 10 and rect[4] == 13)
tools.property(brush, "DrawRect", false)
sim.toolBox(10, 10, 11, 11, brush)
assert(cells == 4)
tools.property(brush, "Perform", function() error("cell broke") end)
sim.toolBox(10, 10, 11, 10, brush)
local logged = 0
for _, line in ipairs(harness.log()) do
	if line:find("In perform func: ", 1, true) and line:find("cell broke", 1, true) then
		logged = logged + 1
	end
end
assert(logged == 2, logged)

-- Freeing empties the position; the next allocation gets it back with no callbacks.
tools.free(brush)
assert(not tools.exists(brush) and tools.index.MYGROUP_TOOL_BRUSH == nil)
fails("Invalid tool", tools.isCustom, brush)
local again = tools.allocate("mygroup", "again")
assert(again == brush)
cells = 0
sim.toolBox(10, 10, 11, 11, again)
assert(cells == 0)

-- Context checks.
harness.setFlags(0x48)
fails("this functionality is restricted to mutable tool events", tools.allocate, "a", "b")
fails("this functionality is restricted to mutable tool events", tools.free, again)
assert(tools.exists(again))
harness.setFlags(1)
fails("this functionality is restricted to interface events", tools.exists, again)
harness.setFlags(8)

-- The index table kept through a script that broke it: no panic, the tool still comes.
local saved = tools
local index = tools.index
tools = nil
local gol = saved.allocate("gol", "one")
tools = saved
assert(index.GOL_TOOL_ONE == nil and saved.exists(gol))
tools.index = setmetatable({}, { __newindex = function() error("no writes") end })
local second = tools.allocate("gol", "two")
assert(tools.exists(second))
tools.index = 5
tools.free(second)
tools.index = index
tools = nil
sim.addCustomGol("B36/S23", "HILIFE", 0xFF0000, 0x00FF00)
tools = saved
assert(tools.index.DEFAULT_PT_LIFECUST_HILIFE == nil)
