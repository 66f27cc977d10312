#include "interface/TextWrapper.h"
#include "graphics/Font.h"
#include "graphics/TextCodes.h"
#include <algorithm>

namespace
{
	struct WrapRecord
	{
		char32_t unit;
		int width;
		int rawIndex;
		int visibleIndex;
		bool endsLine;
		bool softBreak;
	};

	int AdvanceOf(char32_t unit)
	{
		return LookupGlyph(std::uint32_t(unit))[0];
	}

	// Units after the lead unit of an escape sequence; -1 when the unit leads none.
	int EscapeLength(char32_t unit)
	{
		switch (unit)
		{
		case TextNamedCode:
			return 1;
		case TextResetCode:
			return 0;
		case TextColourCode:
			return 3;
		}
		return -1;
	}

	bool EndsWord(char32_t unit)
	{
		switch (unit)
		{
		case '!':
		case ',':
		case '-':
		case '.':
		case ':':
		case ';':
		case '?':
			return true;
		}
		return false;
	}
}

int TextWrapper::Update(const String &text, bool wrap, int maximumWidth)
{
	rawTextSize = int(text.size());
	lineCount = 0;
	widestLine = 0;
	std::vector<WrapRecord> records;
	records.reserve(text.size());
	int lineWidth = 0;
	int wordStart = -1;
	int wordWidth = 0;
	int nextVisible = 0;

	// Ends the line before a unit of the given width when it would overflow; a line that
	// holds nothing yet is never ended, so a unit wider than the maximum gets a line of
	// its own without an empty one before it.
	auto breakIfNeeded = [&](int usedWidth, int unitWidth) {
		if (!wrap || usedWidth == 0 || usedWidth + unitWidth <= maximumWidth)
		{
			return false;
		}
		records.push_back({ TextLineBreak, 0, 0, 0, true, true });
		widestLine = std::max(widestLine, lineWidth);
		lineWidth = 0;
		lineCount++;
		return true;
	};

	for (size_t i = 0; i < text.size(); i++)
	{
		auto unit = text[i];
		int escape = EscapeLength(unit);
		if (escape >= 0)
		{
			if (i + escape >= text.size())
			{
				// An incomplete sequence ends the text.
				break;
			}
			for (int k = 0; k <= escape; k++)
			{
				records.push_back({ text[i + k], 0, 0, 0, false, false });
			}
			i += escape;
			continue;
		}
		if (unit == TextLineBreak)
		{
			records.push_back({ unit, maximumWidth - lineWidth, int(i), nextVisible, true, false });
			widestLine = std::max(widestLine, lineWidth);
			lineWidth = 0;
			lineCount++;
			wordStart = -1;
			nextVisible++;
			continue;
		}
		int width = AdvanceOf(unit);
		if (unit == ' ')
		{
			breakIfNeeded(lineWidth, width);
			if (!records.empty() && records.back().softBreak)
			{
				// At most one space is swallowed by a break.
				records.back().softBreak = false;
			}
			else
			{
				records.push_back({ unit, width, int(i), nextVisible, false, false });
				lineWidth += width;
			}
			wordStart = -1;
			nextVisible++;
			continue;
		}
		if (wordStart == -1)
		{
			wordStart = int(records.size());
			wordWidth = 0;
		}
		if (breakIfNeeded(wordWidth, width))
		{
			// The word alone does not fit a line: it is cut here.
			wordStart = int(records.size());
			wordWidth = 0;
		}
		if (breakIfNeeded(lineWidth, width))
		{
			// The word does not fit the rest of the line: the break goes in front of it.
			std::rotate(records.begin() + wordStart, records.end() - 1, records.end());
			wordStart++;
			lineWidth = wordWidth;
		}
		records.push_back({ unit, width, int(i), nextVisible, false, false });
		wordWidth += width;
		lineWidth += width;
		nextVisible++;
		if (EndsWord(unit))
		{
			wordStart = -1;
		}
	}

	wrappedText.clear();
	regions.clear();
	wrappedText.reserve(records.size());
	regions.reserve(records.size());
	int x = 0;
	int line = 0;
	for (size_t k = 0; k < records.size(); k++)
	{
		auto &record = records[k];
		wrappedText.push_back(record.unit);
		regions.push_back({ x, line * LineHeight, record.width, line + 1, record.rawIndex, int(k), record.visibleIndex });
		if (record.endsLine)
		{
			line++;
			x = 0;
		}
		else
		{
			x += record.width;
		}
	}
	widestLine = std::max(widestLine, lineWidth);
	lineCount++;
	visibleCount = nextVisible;
	return lineCount;
}

TextWrapper::Index TextWrapper::End() const
{
	return { rawTextSize, int(wrappedText.size()), visibleCount };
}

TextWrapper::Index TextWrapper::IndexAt(int x, int y) const
{
	if (y < 0)
	{
		return {};
	}
	if (regions.empty())
	{
		return End();
	}
	auto indexOf = [](const Region &region) {
		return Index{ region.rawIndex, region.wrappedIndex, region.visibleIndex };
	};
	size_t r = 0;
	while (true)
	{
		auto &current = regions[r];
		bool onLine = y < current.y + LineHeight;
		int middle = current.x + current.width / 2;
		if (onLine && x < middle)
		{
			return indexOf(current);
		}
		size_t c = r + 1;
		while (c < regions.size() && regions[c].width == 0)
		{
			c++;
		}
		if (c == regions.size())
		{
			return End();
		}
		auto &next = regions[c];
		if (onLine && (x < next.x + next.width / 2 || next.y > current.y))
		{
			return indexOf(next);
		}
		r = c;
	}
}

TextWrapper::Index TextWrapper::IndexOfVisible(int visibleIndex) const
{
	if (visibleIndex < 0)
	{
		return {};
	}
	for (auto &region : regions)
	{
		if (region.visibleIndex >= visibleIndex)
		{
			return { region.rawIndex, region.wrappedIndex, region.visibleIndex };
		}
	}
	return End();
}

TextWrapper::Point TextWrapper::PointOfWrapped(int wrappedIndex) const
{
	if (wrappedIndex < 0 || wrappedIndex > int(regions.size()) || regions.empty())
	{
		return { { -1, -1 }, -1 };
	}
	if (wrappedIndex == int(regions.size()))
	{
		auto &last = regions.back();
		if (wrappedText.back() == TextLineBreak)
		{
			return { { 0, last.y + LineHeight }, last.line + 1 };
		}
		return { { last.x + last.width, last.y }, last.line };
	}
	auto &region = regions[wrappedIndex];
	return { { region.x, region.y }, region.line };
}
