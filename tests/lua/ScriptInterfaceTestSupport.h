// The script host on the game screen, driven the way the front end drives it: input as
// engine events and whole interface frames.
#pragma once
#include "ScriptHostTestSupport.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

namespace script_test
{
	class ScriptInterfaceTest : public ScriptHostTest
	{
	protected:
		// One interface frame: the tick (after which input flows again), then the drawing.
		void Frame()
		{
			engine.Tick();
			engine.Draw();
		}

		// A click at the point through the engine, as a press and a release.
		void EngineClick(int x, int y, unsigned button = ui::MouseButtonLeft)
		{
			engine.UpdateMousePosition(x, y);
			engine.MouseDown(x, y, button);
			engine.MouseUp(x, y, button);
		}

		void Key(int key, int scan = 0)
		{
			engine.KeyPress(key, scan, false, false, false, false);
		}

		// Runs the text and expects it to succeed.
		void Ok(const std::string &code)
		{
			ASSERT_EQ(Run(code), "") << code;
		}

		// Expects each global to have the value (as Global gives it).
		void ExpectGlobals(std::initializer_list<std::pair<const char *, const char *>> expected)
		{
			for (auto [name, value] : expected)
			{
				EXPECT_EQ(Global(name), value) << name;
			}
		}

		// The error of the text with the chunk's position prefix ("test:1: ") taken off.
		std::string Error(const std::string &code, int flags = ScriptContext::interfaceEvent)
		{
			auto error = Run(code, flags);
			auto prefix = error.find(": ");
			return error.compare(0, 5, "test:") == 0 && prefix != std::string::npos ? error.substr(prefix + 2) : error;
		}
	};

	// One script and the error it must raise, for a table of cases.
	struct ScriptErrorCase
	{
		const char *name;
		const char *code;
		const char *error;
	};

	inline void PrintTo(const ScriptErrorCase &c, std::ostream *os)
	{
		*os << c.name;
	}

	// Each file instantiates it with its own cases.
	class ScriptErrorTest : public ScriptInterfaceTest, public ::testing::WithParamInterface<ScriptErrorCase>
	{
	};
}
