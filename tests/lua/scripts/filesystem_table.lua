-- The fileSystem table: listing, the status tests, a dangling link, moves that replace only
-- when asked, copies of regular files only, and paths holding a NUL byte.
local function names(list)
	table.sort(list)
	return table.concat(list, ",")
end

assert(fs == fileSystem)
local base = "fstest"
assert(fs.makeDirectory(base) and not fs.makeDirectory(base) and not fs.makeDirectory(base .. "/missing/child"))
assert(fs.makeDirectory(base .. "/sub"))
local file = assert(io.open(base .. "/a.txt", "wb"))
file:write("alpha")
file:close()
for _, path in ipairs({ base, base .. "/" }) do
	assert(names(fs.list(path)) == "a.txt,sub", names(fs.list(path)))
end
assert(next(fs.list(base .. "/nothing")) == nil)

for _, case in ipairs({
	{ base .. "/a.txt", true, true, false },
	{ base .. "/sub", true, false, true },
	{ base .. "/none", false, false, false },
}) do
	local path, exists, isFile, isDirectory = case[1], case[2], case[3], case[4]
	assert(fs.exists(path) == exists and fs.isFile(path) == isFile and fs.isDirectory(path) == isDirectory, path)
	assert(fs.isLink(path) == false, path)
end

-- A link whose target is missing: the link is there, what it names is not.
assert(os.execute("ln -s no-such-target " .. base .. "/dangling") == 0)
assert(fs.isLink(base .. "/dangling") == true)
assert(fs.exists(base .. "/dangling") == false and fs.isFile(base .. "/dangling") == false)
assert(fs.removeFile(base .. "/dangling") and not fs.isLink(base .. "/dangling"))

-- Moves replace only with the flag.
file = assert(io.open(base .. "/b.txt", "wb"))
file:write("beta")
file:close()
assert(fs.move(base .. "/a.txt", base .. "/b.txt") == false)
assert(fs.move(base .. "/a.txt", base .. "/b.txt", false) == false)
assert(io.open(base .. "/b.txt", "rb"):read("*a") == "beta" and fs.isFile(base .. "/a.txt"))
assert(fs.move(base .. "/a.txt", base .. "/b.txt", true) == true)
assert(io.open(base .. "/b.txt", "rb"):read("*a") == "alpha" and not fs.exists(base .. "/a.txt"))
assert(fs.move(base .. "/b.txt", base .. "/c.txt"))

assert(fs.copy(base .. "/c.txt", base .. "/d.txt") and io.open(base .. "/d.txt", "rb"):read("*a") == "alpha")
assert(fs.copy(base .. "/missing.txt", base .. "/e.txt") == false and not fs.exists(base .. "/e.txt"))
-- Only a regular file is copied: a FIFO is refused at once instead of waiting for a writer
-- (a copy that waited would hold this script until the test's time-out), and so is a folder.
assert(os.execute("mkfifo " .. base .. "/fifo") == 0)
assert(fs.copy(base .. "/fifo", base .. "/e.txt") == false and not fs.exists(base .. "/e.txt"))
assert(fs.copy(base .. "/sub", base .. "/e.txt") == false and not fs.exists(base .. "/e.txt"))
assert(fs.removeFile(base .. "/fifo"))

-- Every name the folder takes (up to 255 bytes) is copied to, new and then replaced, and
-- nothing else is left beside it; a longer name is refused.
for _, content in ipairs({ "first", "second" }) do
	file = assert(io.open(base .. "/" .. content, "wb"))
	file:write(content)
	file:close()
end
for _, length in ipairs({ 1, 200, 244, 245, 250, 255 }) do
	local name = length > 4 and string.rep("n", length - 4) .. ".txt" or string.rep("n", length)
	for _, content in ipairs({ "first", "second" }) do
		assert(fs.copy(base .. "/" .. content, base .. "/" .. name), length .. " bytes, " .. content)
		assert(io.open(base .. "/" .. name, "rb"):read("*a") == content, length .. " bytes, " .. content)
	end
	assert(#fs.list(base) == 6, names(fs.list(base)))
	assert(fs.removeFile(base .. "/" .. name))
end
assert(fs.copy(base .. "/first", base .. "/" .. string.rep("n", 252) .. ".txt") == false)
assert(#fs.list(base) == 5, names(fs.list(base)))
assert(fs.removeFile(base .. "/first") and fs.removeFile(base .. "/second"))

-- A NUL byte would cut the path short: every function refuses it.
local cut = base .. "/c.txt\0ignored"
for _, f in ipairs({ fs.exists, fs.isFile, fs.isDirectory, fs.isLink, fs.removeFile, fs.makeDirectory, fs.removeDirectory }) do
	assert(f(cut) == false)
end
assert(fs.move(cut, base .. "/f.txt") == false and fs.move(base .. "/c.txt", base .. "/f\0.txt") == false)
assert(fs.copy(cut, base .. "/f.txt") == false and fs.copy(base .. "/c.txt", base .. "/g.txt\0x") == false)
assert(next(fs.list(base .. "\0")) == nil)
assert(fs.exists(base .. "/c.txt") and not fs.exists(base .. "/f.txt") and not fs.exists(base .. "/g.txt"))

assert(fs.removeDirectory(base) == false)
for _, name in ipairs({ "c.txt", "d.txt" }) do
	assert(fs.removeFile(base .. "/" .. name))
end
assert(fs.removeFile(base .. "/sub") == false)
assert(fs.removeDirectory(base .. "/sub") and fs.removeDirectory(base) and not fs.exists(base))
local ok, err = pcall(fs.exists)
assert(not ok and err:find("bad argument", 1, true))

-- Only interface events.
harness.setFlags(1)
for _, f in ipairs({ fs.list, fs.exists, fs.isFile, fs.copy }) do
	ok, err = pcall(f, "x", "y")
	assert(not ok and err:find("this functionality is restricted to interface events", 1, true), tostring(err))
end
harness.setFlags(8)
