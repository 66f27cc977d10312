// The display colours of a console line while it is typed: one scan, no state between
// lines. The script form approximates the script language's tokens well enough to colour
// them; it need not agree with the compiler.
#include "lua/console/CommandInterface.h"
#include <algorithm>
#include <array>
#include <string_view>

namespace
{
	// Starts a two-unit escape: this code and a letter that selects the colour.
	constexpr char32_t namedColour = 0x08;
	// Starts a four-unit escape: this code and one unit for each of red, green and blue.
	constexpr char32_t rgbColour = 0x0F;

	String Rgb(char32_t red, char32_t green, char32_t blue)
	{
		return String{ rgbColour, red, green, blue };
	}

	const String keywordColour = Rgb(181, 137, 1);
	// false, nil, true and the braces.
	const String literalColour = Rgb(203, 75, 22);
	// Names and the vararg.
	const String identifierColour = Rgb(42, 161, 152);
	const String numberColour = Rgb(211, 54, 130);
	const String stringColour = Rgb(220, 50, 47);
	const String commentColour = Rgb(133, 153, 1);

	bool IsDigit(char32_t c)
	{
		return c >= '0' && c <= '9';
	}

	bool IsLetter(char32_t c)
	{
		return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
	}

	bool IsHexDigit(char32_t c)
	{
		return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
	}

	// The sizes must be compared first, because std::equal reads as many units from the word as
	// the keyword has.
	bool IsKeyword(const String &word)
	{
		static constexpr std::array<std::string_view, 18> keywords = {
			"and", "break", "do", "else", "elseif", "end", "for", "function", "if",
			"in", "local", "not", "or", "repeat", "return", "then", "until", "while",
		};
		for (auto keyword : keywords)
		{
			if (word.size() == keyword.size() && std::equal(keyword.begin(), keyword.end(), word.begin()))
			{
				return true;
			}
		}
		return false;
	}

	// Walks the line once from left to right. Next looks at the unit under at and either wraps a
	// whole token in colour or copies one unit. Every branch must move at forward, or Run would
	// not end. The line is held by reference and has to outlive the scanner; Run moves the result
	// out, so a scanner serves for one call.
	class LuaScanner
	{
	public:
		explicit LuaScanner(const String &line) : line(line)
		{
			out.reserve(line.size() * 2);
		}

		String Run()
		{
			while (at < line.size())
			{
				Next();
			}
			return std::move(out);
		}

	private:
		// Past the end this gives 0, which matches none of the tested characters, so lookahead
		// needs no bounds checks of its own.
		char32_t Peek(size_t offset) const
		{
			return at + offset < line.size() ? line[at + offset] : 0;
		}

		// Colours the text from at up to but not including end, switches back to the 'w' colour
		// and continues at end. A token therefore grows by six units: four for the colour before
		// it and two after it.
		void Emit(const String &colour, size_t end)
		{
			out += colour;
			out.append(line, at, end - at);
			out += String{ namedColour, 'w' };
			at = end;
		}

		void Copy()
		{
			out.push_back(line[at]);
			at++;
		}

		// Where a long bracket of the level closes, its "]" and "=" and "]" included; the
		// end of the line when it does not close. The search starts at from.
		size_t LongBracketEnd(size_t from, size_t level) const
		{
			// The search moves on by one unit after a mismatch, so a "]" that ended a failed
			// attempt can open the next. At level 2 in "]=]==]", the try at 0 finds one "=" and
			// fails; the try at 2 succeeds and returns 6.
			for (size_t i = from; i < line.size(); i++)
			{
				if (line[i] != ']')
				{
					continue;
				}
				size_t j = i + 1;
				size_t equals = 0;
				while (j < line.size() && line[j] == '=' && equals < level)
				{
					equals++;
					j++;
				}
				if (equals == level && j < line.size() && line[j] == ']')
				{
					return j + 1;
				}
			}
			return line.size();
		}

		// The number of "=" from position on.
		size_t EqualsRun(size_t position) const
		{
			size_t count = 0;
			while (position + count < line.size() && line[position + count] == '=')
			{
				count++;
			}
			return count;
		}

		void Next()
		{
			char32_t c = line[at];
			if (IsLetter(c))
			{
				size_t end = at + 1;
				while (end < line.size() && (IsLetter(line[end]) || IsDigit(line[end])))
				{
					end++;
				}
				String word = line.substr(at, end - at);
				if (IsKeyword(word))
				{
					Emit(keywordColour, end);
				}
				else if (word == "false" || word == "nil" || word == "true")
				{
					Emit(literalColour, end);
				}
				else
				{
					Emit(identifierColour, end);
				}
				return;
			}
			// Tested before the plain copy at the end, which would otherwise pass the two dashes
			// through uncoloured and scan the comment's text as code.
			if (c == '-' && Peek(1) == '-')
			{
				if (Peek(2) == '[')
				{
					size_t level = EqualsRun(at + 3);
					// With "--[==[" the level is 2, and the search starts at the second "[",
					// behind the equals signs.
					Emit(commentColour, LongBracketEnd(at + 3 + level, level));
				}
				else
				{
					size_t end = line.find(U'\n', at);
					Emit(commentColour, end == String::npos ? line.size() : end);
				}
				return;
			}
			if (c == '.' && Peek(1) == '.' && Peek(2) == '.')
			{
				Emit(identifierColour, at + 3);
				return;
			}
			// Must precede the decimal test, which would take the "0" alone and leave "x1F" to be
			// coloured as a name.
			if (c == '0' && Peek(1) == 'x')
			{
				size_t end = at + 2;
				while (end < line.size() && IsHexDigit(line[end]))
				{
					end++;
				}
				Emit(numberColour, end);
				return;
			}
			if (IsDigit(c) || (c == '.' && IsDigit(Peek(1))))
			{
				Number();
				return;
			}
			if (c == '[' && (Peek(1) == '[' || Peek(1) == '='))
			{
				size_t level = EqualsRun(at + 1);
				Emit(stringColour, LongBracketEnd(at + 1 + level, level));
				return;
			}
			if (c == '"' || c == '\'')
			{
				size_t end = at + 1;
				while (end < line.size() && line[end] != c)
				{
					// A backslash takes the following unit with it, so an escaped quote does not
					// close the string. This can step past the end: for a line of three units, a
					// quote, a letter and a backslash, end becomes 4, and the minimum below brings
					// it back to 3. An unclosed string is coloured to the end of the line.
					end += line[end] == '\\' ? 2 : 1;
				}
				Emit(stringColour, std::min(end + 1, line.size()));
				return;
			}
			if (c == '{' || c == '}')
			{
				Emit(literalColour, at + 1);
				return;
			}
			Copy();
		}

		// Takes digits with at most one dot, then an optional exponent with an optional sign, so
		// "1.5e-3" is one token. In "1..2" the second dot stops the scan: "1." is coloured, the
		// dot is copied plain, and "2" becomes a number of its own.
		void Number()
		{
			size_t end = at;
			bool dotSeen = false;
			bool endedByDot = false;
			while (end < line.size())
			{
				char32_t c = line[end];
				if (c == '.')
				{
					if (dotSeen)
					{
						endedByDot = true;
						break;
					}
					dotSeen = true;
				}
				else if (!IsDigit(c))
				{
					break;
				}
				end++;
			}
			if (!endedByDot && end < line.size() && line[end] == 'e')
			{
				end++;
				if (end < line.size() && (line[end] == '+' || line[end] == '-'))
				{
					end++;
				}
				while (end < line.size() && IsDigit(line[end]))
				{
					end++;
				}
			}
			Emit(numberColour, end);
			// The second dot that ended the number is not the start of another one.
			if (endedByDot)
			{
				Copy();
			}
		}

		const String &line;
		String out;
		size_t at = 0;
	};
}

String CommandInterface::HighlightLua(const String &text)
{
	return LuaScanner(text).Run();
}

String CommandInterface::HighlightCommandLanguage(const String &text)
{
	String out;
	for (auto &part : text.SplitAtSpaces(true))
	{
		// Stays in effect for strings. The class comes from the same ClassifyWord that the
		// interpreter uses, so the colour shows how the word will be read when the line runs.
		char32_t letter = 'g';
		switch (ClassifyWord(part))
		{
		case ConsoleValue::number:
		case ConsoleValue::point:
			letter = 'o';
			break;
		case ConsoleValue::function:
			letter = 't';
			break;
		case ConsoleValue::floating:
			letter = 'w';
			break;
		default:
			break;
		}
		out += String{ namedColour, letter };
		out += part;
		out.push_back(' ');
	}
	return out;
}
