// The display colours of console lines: the command language's word classes and the
// script scanner's tokens.
#include "common/RNG.h"
#include "interface/Label.h"
#include "lua/console/CommandInterface.h"
#include "simulation/SimulationCatalog.h"
#include "../../simulation/SimulationTestSupport.h"
#include <gtest/gtest.h>

namespace
{
	// The escapes written out: "<kw>" and the like for the colours, "<o>" for a named
	// colour letter, "</>" for white (which ends every script token).
	std::string Readable(const String &text)
	{
		std::string out;
		for (size_t i = 0; i < text.size(); i++)
		{
			char32_t c = text[i];
			// An escape cut short by the end of the text fails the length checks and is copied as
			// plain characters.
			if (c == 0x08 && i + 1 < text.size())
			{
				out += text[i + 1] == 'w' ? std::string("</>") : "<" + std::string(1, char(text[i + 1])) + ">";
				i++;
			}
			else if (c == 0x0F && i + 3 < text.size())
			{
				// The three characters after 0x0F are the red, green and blue values themselves,
				// so 181, 137 and 1 give "181,137,1", which reads "kw".
				std::string rgb = std::to_string(text[i + 1]) + "," + std::to_string(text[i + 2]) + "," + std::to_string(text[i + 3]);
				const std::pair<const char *, const char *> names[] = {
					{ "181,137,1", "kw" }, { "203,75,22", "lit" }, { "42,161,152", "id" },
					{ "211,54,130", "num" }, { "220,50,47", "str" }, { "133,153,1", "com" },
				};
				// A colour missing from the table keeps its numbers, so that a mismatch shows
				// which colour came out.
				std::string name = "rgb " + rgb;
				for (auto &[colour, label] : names)
				{
					if (rgb == colour)
					{
						name = label;
					}
				}
				out += "<" + name + ">";
				i += 3;
			}
			else
			{
				// The cast keeps one byte, which is enough for the ASCII lines given here.
				out += char(c);
			}
		}
		return out;
	}

	std::string Lua(const char *line)
	{
		return Readable(CommandInterface::HighlightLua(StringFromUtf8(line)));
	}

	TEST(CommandHighlightTest, CommandLanguageMarksEachPartAndEndsWithASpace)
	{
		TestCatalog();
		// Two spaces enclose an empty word. It is classed as a number and so gets the colour of
		// numbers before its space.
		EXPECT_EQ(CommandInterface::HighlightCommandLanguage("set  x"), String(U"\bt" U"set " U"\bo" U" " U"\bg" U"x "));
		EXPECT_EQ(Readable(CommandInterface::HighlightCommandLanguage("create dust 3,4 -1.5 #ff Set")),
		    "<t>create <g>dust <o>3,4 </>-1.5 <o>#ff <g>Set ");
	}

	TEST(CommandHighlightTest, ScriptTokens)
	{
		struct Row
		{
			const char *line;
			const char *shown;
		};
		// A number takes one dot, so "1.2.3" splits after 1.2, and only a small "e" starts an
		// exponent. A string left open runs to the end of the line, and a long bracket closes just
		// at its own level, so "]]" does not end "[==[".
		const Row rows[] = {
			{ "", "" },
			{ "local x = 0x1F -- note", "<kw>local</> <id>x</> = <num>0x1F</> <com>-- note</>" },
			{ "1.5e-3", "<num>1.5e-3</>" },
			{ "1.2.3", "<num>1.2</>.<num>3</>" },
			{ "1E5", "<num>1</><id>E5</>" },
			{ ".5+a.b", "<num>.5</>+<id>a</>.<id>b</>" },
			{ "f(...)", "<id>f</>(<id>...</>)" },
			{ "'it\\'s' x", "<str>'it\\'s'</> <id>x</>" },
			{ "\"a\\\"b\" .. \"c", "<str>\"a\\\"b\"</> .. <str>\"c</>" },
			{ "Nil True AND nil true false and", "<id>Nil</> <id>True</> <id>AND</> <lit>nil</> <lit>true</> <lit>false</> <kw>and</>" },
			{ "t = {1}", "<id>t</> = <lit>{</><num>1</><lit>}</>" },
			{ "s = [==[a]]b]==] c", "<id>s</> = <str>[==[a]]b]==]</> <id>c</>" },
			{ "s = [[open", "<id>s</> = <str>[[open</>" },
			{ "a[1]", "<id>a</>[<num>1</>]" },
			{ "--[[ long ]] x", "<com>--[[ long ]]</> <id>x</>" },
			{ "--[=[ a ]] b ]=] x", "<com>--[=[ a ]] b ]=]</> <id>x</>" },
			{ "x -- a\ny", "<id>x</> <com>-- a</>\n<id>y</>" },
			{ "a - b", "<id>a</> - <id>b</>" },
			{ "_v2 = elseif_", "<id>_v2</> = <id>elseif_</>" },
		};
		for (auto &row : rows)
		{
			EXPECT_EQ(Lua(row.line), row.shown) << "line " << row.line;
		}
	}

	TEST(CommandHighlightTest, RemovingTheEscapesGivesTheLineBack)
	{
		// The fixed seed gives the same 2000 lines on every run, so a failure can be repeated.
		RNG rng({ 0x5eed, 34 });
		const char alphabet[] = "abcdefxyzEL_0123456789 .,;:+-*/=<>~#()[]{}'\"\\\n!?éλ";
		// Picking from decoded characters keeps "é" and "λ" whole; picking bytes would cut them
		// apart.
		String units = StringFromUtf8(alphabet);
		for (int round = 0; round < 2000; round++)
		{
			String line;
			int length = rng.Between(0, 40);
			for (int i = 0; i < length; i++)
			{
				line.push_back(units[rng.Between(0, int(units.size()) - 1)]);
			}
			// The alphabet holds no escape codes, so whatever is removed here was added by the
			// highlighter. The command language adds a closing space as well.
			EXPECT_EQ(ui::WithoutEscapes(CommandInterface::HighlightLua(line)), line) << StringToUtf8(line);
			EXPECT_EQ(ui::WithoutEscapes(CommandInterface::HighlightCommandLanguage(line)), line + " ") << StringToUtf8(line);
		}
	}
}
