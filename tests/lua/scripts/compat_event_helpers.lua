-- The legacy key helper: characters, Shift on a US keyboard, the older numbers of the
-- modifier and arrow keys, repeats, modifiers, and registering and unregistering; and the
-- mouse helper's held button on every tick and its blur; the step helper.
local seen = {}
local function onKey(character, key, modifiers, kind)
	seen[#seen + 1] = { character, key, modifiers, kind }
	-- The game must not act on the test's keys (the grave accent opens the console).
	return false
end
local function expectKeys(expected)
	assert(#seen == #expected, ("%d key callbacks, expected %d"):format(#seen, #expected))
	for i, row in ipairs(expected) do
		local got = seen[i]
		for j = 1, 4 do
			assert(got[j] == row[j], ("callback %d value %d: %s, expected %s"):format(i, j, tostring(got[j]), tostring(row[j])))
		end
	end
	seen = {}
end

vlx.register_keypress(onKey)
vlx.register_keyevent(onKey)

-- Characters and Shift: the table's entries, upper case otherwise; the key code stays.
harness.keyPress(ui.SDLK_a, ui.SDL_SCANCODE_A)
harness.keyPress(ui.SDLK_a, ui.SDL_SCANCODE_A, true)
harness.keyPress(ui.SDLK_1, ui.SDL_SCANCODE_1, true)
harness.keyPress(ui.SDLK_BACKQUOTE, ui.SDL_SCANCODE_GRAVE, true)
harness.keyPress(ui.SDLK_QUOTE, ui.SDL_SCANCODE_APOSTROPHE, true)
harness.keyPress(ui.SDLK_BACKSLASH, ui.SDL_SCANCODE_BACKSLASH, true)
harness.keyPress(ui.SDLK_SLASH, ui.SDL_SCANCODE_SLASH, true)
-- A release never maps through Shift.
harness.keyRelease(ui.SDLK_1, ui.SDL_SCANCODE_1, true)
harness.keyRelease(ui.SDLK_a, ui.SDL_SCANCODE_A, true)
expectKeys({
	{ "a", 97, 0, 1 },
	{ "A", 97, 0, 1 },
	{ "!", 49, 0, 1 },
	{ "~", 96, 0, 1 },
	{ "\"", 39, 0, 1 },
	{ "|", 92, 0, 1 },
	{ "?", 47, 0, 1 },
	{ "1", 49, 0, 2 },
	{ "a", 97, 0, 2 },
})
assert(not ui.console(), "the grave accent reached the game")

-- Repeats are ignored on press; the release still comes.
harness.keyPress(ui.SDLK_a, ui.SDL_SCANCODE_A, false, false, false, true)
harness.keyRelease(ui.SDLK_a, ui.SDL_SCANCODE_A)
expectKeys({ { "a", 97, 0, 2 } })

-- Keys with no one-byte character give "", and the ten modifier and arrow keys their older
-- numbers, pressed and released; any other key code stays.
for _, row in ipairs({
	{ "LSHIFT", 304 }, { "RSHIFT", 303 }, { "LCTRL", 306 }, { "RCTRL", 305 }, { "LALT", 308 }, { "RALT", 307 },
	{ "UP", 273 }, { "DOWN", 274 }, { "RIGHT", 275 }, { "LEFT", 276 },
}) do
	local key, scan = ui["SDLK_" .. row[1]], ui["SDL_SCANCODE_" .. row[1]]
	harness.keyPress(key, scan)
	harness.keyRelease(key, scan)
	expectKeys({ { "", row[2], 0, 1 }, { "", row[2], 0, 2 } })
end
harness.keyPress(ui.SDLK_F5, ui.SDL_SCANCODE_F5, true)
expectKeys({ { "", ui.SDLK_F5, 0, 1 } })

-- The modifiers are the keyboard's state when the key comes.
harness.setModState(bit.bor(ui.KMOD_LSHIFT, ui.KMOD_LCTRL))
harness.keyPress(ui.SDLK_a, ui.SDL_SCANCODE_A, true, true)
harness.keyRelease(ui.SDLK_a, ui.SDL_SCANCODE_A, true, true)
harness.setModState(0)
expectKeys({ { "A", 97, bit.bor(ui.KMOD_LSHIFT, ui.KMOD_LCTRL), 1 }, { "a", 97, bit.bor(ui.KMOD_LSHIFT, ui.KMOD_LCTRL), 2 } })

-- A second callback hears the same keys; unregistering one leaves the other.
local other = 0
local function onOther()
	other = other + 1
	return false
end
vlx.register_keypress(onOther)
harness.keyPress(ui.SDLK_a, ui.SDL_SCANCODE_A)
expectKeys({ { "a", 97, 0, 1 } })
assert(other == 1)
vlx.unregister_keypress(onKey)
harness.keyPress(ui.SDLK_a, ui.SDL_SCANCODE_A)
harness.keyRelease(ui.SDLK_a, ui.SDL_SCANCODE_A)
wait(1)
assert(#seen == 0, "a key handler stayed registered")
assert(other == 3)
vlx.unregister_keyevent(onOther)
-- Unregistering what is not registered does nothing; registering again works.
vlx.unregister_keypress(onOther)
harness.keyPress(ui.SDLK_a, ui.SDL_SCANCODE_A)
assert(other == 3)
vlx.register_keypress(onKey)
harness.keyPress(ui.SDLK_b, ui.SDL_SCANCODE_B)
expectKeys({ { "b", 98, 0, 1 } })
vlx.unregister_keypress(onKey)

-- The mouse helper reports a held button on every tick at the last position it saw, until
-- the button comes up.
local clicks = {}
local function onMouse(x, y, button, kind, d)
	clicks[#clicks + 1] = table.concat({ x, y, button, kind, d }, " ")
end
vlx.register_mouseclick(onMouse)
harness.mouseMove(100, 100)
harness.mouseDown(100, 100, 1)
harness.mouseMove(110, 105)
wait(2)
local ticks = 0
for i = 2, #clicks do
	assert(clicks[i] == "110 105 1 3 0", clicks[i])
	ticks = ticks + 1
end
assert(clicks[1] == "100 100 1 1 0" and ticks >= 2, table.concat(clicks, "; "))
harness.mouseUp(110, 105, 1)
assert(clicks[#clicks]:match(" 1 2 0$"), clicks[#clicks])
local afterUp = #clicks
wait(2)
assert(#clicks == afterUp, "ticks went on after the button came up")

-- A window over the game screen blurs it: with a button held that is an up of type 4 (and
-- the button is forgotten), with none held it is not reported.
clicks = {}
harness.mouseDown(100, 100, 3)
local cover = Window(10, 10, 50, 50)
for _ = 1, 2 do
	ui.showWindow(cover)
	wait(1)
	ui.closeWindow(cover)
	wait(1)
end
assert(table.concat(clicks, "; ") == "100 100 4 1 0; 0 0 0 4 0", table.concat(clicks, "; "))
vlx.unregister_mouseevent(onMouse)

-- register_step is a TICK handler; unregister_step removes it.
local steps = 0
local function onStep()
	steps = steps + 1
end
vlx.register_step(onStep)
wait(3)
assert(steps >= 2, steps)
vlx.unregister_step(onStep)
local stepped = steps
wait(2)
assert(steps == stepped, "the step handler stayed registered")
