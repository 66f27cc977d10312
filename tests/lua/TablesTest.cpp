/*
 * Runs Lua through the script host and compares globals, read back as text, with what the bz2
 * table and the interface constants should give. The bz2 test checks round trips, then one call
 * for each failure code. The constants test counts the key names by prefix and spot-checks values.
 */
#include "ScriptHostTestSupport.h"

using namespace script_test;

namespace
{
	using TablesTest = ScriptHostTest;

	TEST_F(TablesTest, Bz2RoundTripsAndReportsEachFailure)
	{
		// A failed call gives nil, a code and a message, and the script joins the three into one
		// string. The input is 13 * 1000 bytes, so limits of 10 and 100 bytes are both too small
		// for it.
		ASSERT_EQ(Run(R"(
			local data = string.rep("falling sand ", 1000)
			local packed = bz2.compress(data)
			roundTrip = bz2.decompress(packed) == data
			empty = bz2.decompress(bz2.compress("")) == ""
			local a, b, c = bz2.decompress("plainly not a stream")
			notBz2 = tostring(a) .. "," .. b .. "," .. c
			a, b, c = bz2.decompress(packed:sub(1, #packed - 10))
			cut = tostring(a) .. "," .. b .. "," .. c
			a, b, c = bz2.compress(data, 10)
			low = tostring(a) .. "," .. b .. "," .. c
			a, b, c = bz2.decompress(packed, 100)
			lowOut = tostring(a) .. "," .. b .. "," .. c
			a, b, c = bz2.decompress(packed:sub(1, 20) .. string.rep("x", 40))
			damaged = tostring(a) .. "," .. b .. "," .. c
			constants = bz2.DECOMPRESS_TYPE .. bz2.DECOMPRESS_BAD .. bz2.DECOMPRESS_EOF .. bz2.COMPRESS_LIMIT
		)"),
		    "");
		EXPECT_EQ(Global("roundTrip"), "true");
		EXPECT_EQ(Global("empty"), "true");
		EXPECT_EQ(Global("notBz2"), "nil,3,corrupted stream");
		EXPECT_EQ(Global("cut"), "nil,5,corrupted stream");
		EXPECT_EQ(Global("low"), "nil,2,size limit exceeded");
		EXPECT_EQ(Global("lowOut"), "nil,2,size limit exceeded");
		EXPECT_EQ(Global("damaged"), "nil,4,corrupted stream");
		// The numbers are joined as text: type 3, bad 4, end of data 5, limit 2.
		EXPECT_EQ(Global("constants"), "3452");
		EXPECT_EQ(Run("bz2.compress({})"), "test:1: bad argument #1 to 'compress' (string expected, got table)");
		// Any context may compress.
		EXPECT_EQ(Run("assert(bz2.compress('x'))", ScriptContext::simulationEvent), "");
	}

	TEST_F(TablesTest, KeyConstantsAreSdlsFixedSet)
	{
		// SDL_NUM_SCANCODES, whose value is 512, lacks the scan code prefix. It is therefore
		// counted in the second branch and never tested against the upper bound of 286.
		ASSERT_EQ(Run(R"(
			count, badScan = 0, 0
			for name, value in pairs(interface) do
				if name:find("^SDL_SCANCODE_") then
					count = count + 1
					if (value >= 130 and value <= 132) or (value >= 165 and value <= 175) or value > 286 then badScan = badScan + 1 end
				elseif name == "SDL_NUM_SCANCODES" or name:find("^SDLK_") or name:find("^KMOD_") or name:find("^SDL_BUTTON_") then
					count = count + 1
				end
			end
		)"),
		    "");
		EXPECT_EQ(Global("count"), "505");
		EXPECT_EQ(Global("badScan"), "0");
		struct Case
		{
			const char *name;
			const char *value;
		};
		// A key without a character has its scan code plus bit 30 as its value: SDLK_F1 is
		// 1073741824 + 58. KMOD_GUI joins the left and right bits, 1024 + 2048.
		const Case cases[] = {
			{ "SDL_SCANCODE_A", "4" },
			{ "SDL_SCANCODE_0", "39" },
			{ "SDL_SCANCODE_KP_COMMA", "133" },
			{ "SDL_SCANCODE_MODE", "257" },
			{ "SDL_SCANCODE_AUDIOFASTFORWARD", "286" },
			{ "SDL_NUM_SCANCODES", "512" },
			{ "SDLK_a", "97" },
			{ "SDLK_DELETE", "127" },
			{ "SDLK_F1", "1073741882" },
			{ "SDLK_LCTRL", "1073742048" },
			{ "SDLK_AUDIOFASTFORWARD", "1073742110" },
			{ "KMOD_GUI", "3072" },
			{ "KMOD_SHIFT", "3" },
			{ "SDL_BUTTON_X2", "5" },
			{ "MOUSEUP_DRAWEND", "2" },
			{ "NUM_TOOLINDICES", "4" },
		};
		for (auto &c : cases)
		{
			ASSERT_EQ(Run(std::string("v = ui.") + c.name), "");
			EXPECT_EQ(Global("v"), c.value) << c.name;
		}
		EXPECT_EQ(Run("assert(ui.KMOD_SCROLL == nil and ui.SDL_SCANCODE_SOFTLEFT == nil and ui.SDLK_SOFTLEFT == nil)"), "");
	}
}
