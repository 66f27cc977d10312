-- The legacy drawing helpers in the window buffer: an outline that includes its far edge,
-- a fill of the inside of that outline, and a text width one pixel narrower.
local RED, GREEN, BLACK = 0xFF0000, 0x00FF00, 0

-- Outside a graphics context the current functions' error comes through.
raises("this functionality is restricted to graphics events", vlx.drawrect, 10, 10, 5, 5)
raises("this functionality is restricted to graphics events", vlx.fillrect, 10, 10, 5, 5)

-- As a TICK handler draws (the window buffer), on a cleared corner of it.
harness.setFlags(0x18)
gfx.fillRect(0, 0, 100, 100, 0, 0, 0)
local function expectPixels(rows)
	for _, row in ipairs(rows) do
		local got = harness.windowPixel(row[1], row[2])
		assert(got == row[3], ("pixel (%d, %d) is %06X, expected %06X"):format(row[1], row[2], got, row[3]))
	end
end

-- drawrect(x, y, w, h) outlines x..x+w by y..y+h.
vlx.drawrect(10, 10, 5, 5, 255, 0, 0)
expectPixels({
	{ 10, 10, RED }, { 15, 10, RED }, { 10, 15, RED }, { 15, 15, RED }, { 12, 15, RED },
	{ 16, 10, BLACK }, { 10, 16, BLACK }, { 9, 10, BLACK }, { 12, 12, BLACK },
})

-- fillrect(x, y, w, h) fills x+1..x+w-1 by y+1..y+h-1, the inside of the same outline.
vlx.fillrect(10, 10, 5, 5, 0, 255, 0)
expectPixels({
	{ 11, 11, GREEN }, { 14, 14, GREEN }, { 12, 13, GREEN },
	{ 10, 10, RED }, { 15, 15, RED }, { 15, 12, RED }, { 12, 15, RED },
})
vlx.fillrect(30, 30, 1, 1, 0, 255, 0)
expectPixels({ { 30, 30, BLACK }, { 31, 31, BLACK } })

-- Blended colours pass through: half-transparent green over black.
vlx.fillrect(40, 40, 3, 3, 0, 255, 0, 128)
local half = harness.windowPixel(41, 41)
assert(half ~= GREEN and bit.band(half, 0xFF00) > 0 and bit.band(half, 0xFF00FF) == 0, ("%06X"):format(half))

-- The aliases draw as the current functions do.
vlx.drawpixel(60, 60, 255, 0, 0)
vlx.drawline(70, 60, 72, 60, 0, 255, 0)
expectPixels({ { 60, 60, RED }, { 70, 60, GREEN }, { 72, 60, GREEN }, { 73, 60, BLACK } })
vlx.drawtext(5, 80, "W", 255, 255, 255)
local lit = 0
for y = 78, 92 do
	for x = 3, 15 do
		lit = lit + (harness.windowPixel(x, y) ~= BLACK and 1 or 0)
	end
end
assert(lit > 0, "drawtext drew nothing")

-- textwidth is the font's width minus one, in any context.
harness.setFlags(8)
for _, text in ipairs({ "abc", "W", "", "a\nbc" }) do
	local width = gfx.textSize(text)
	assert(vlx.textwidth(text) == width - 1, text)
end
assert(vlx.textwidth("WW") > vlx.textwidth("W"))
