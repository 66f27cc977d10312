-- math.random draws from the program's generator, and inside simulation events from the
-- world's, which leaves the program's sequence alone.
for _ = 1, 200 do
	local v = math.random(5)
	assert(v >= 1 and v <= 5 and v == math.floor(v), v)
end
assert(math.random(3, 3) == 3)
local ok, err = pcall(math.random, 4, 3)
assert(not ok and err:find("interval is empty", 1, true), tostring(err))

math.randomseed(7)
local a1, a2 = math.random(), math.random()
math.randomseed(7)
assert(math.random() == a1 and math.random() == a2)

math.randomseed(7)
local draws = 0
event.register(event.BEFORESIM, function() math.random() draws = draws + 1 end)
wait(3)
assert(draws > 0, "BEFORESIM never ran")
assert(math.random() == a1, "a simulation event drew from the program's generator")
