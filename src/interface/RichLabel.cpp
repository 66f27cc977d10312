/*
 * Turns link markup into plain shown text plus a list of regions, then matches presses against
 * those regions. SetText builds both in one pass, and OnMouseDown leaves to Label any press that
 * hits no working link.
 */
#include "interface/RichLabel.h"
#include "platform/system/Platform.h"

namespace ui
{
	RichLabel::RichLabel(Vec2<int> position, Vec2<int> size, const String &richText) :
		Label(position, size), openLink(Platform::OpenURI)
	{
		SetText(richText);
	}

	void RichLabel::SetText(const String &richText)
	{
		String output;
		std::vector<RichTextRegion> newRegions;
		size_t p = 0;
		while (true)
		{
			// Each delimiter is sought after the one before it; if one is missing, the rest is
			// copied unchanged.
			auto open = richText.find(U'{', p);
			auto colon = open == String::npos ? String::npos : richText.find(U':', open);
			auto bar = colon == String::npos ? String::npos : richText.find(U'|', colon);
			auto close = bar == String::npos ? String::npos : richText.find(U'}', bar);
			if (close == String::npos)
			{
				break;
			}
			auto type = richText.substr(open + 1, colon - open - 1);
			auto action = richText.substr(colon + 1, bar - colon - 1);
			auto linkText = richText.substr(bar + 1, close - bar - 1);
			output.append(richText, p, open - p);
			if (type == "a" && !action.empty() && !linkText.empty())
			{
				// For "see {a:u|here}!" the output is "see here!" and the region runs from 4 to 8.
				RichTextRegion region{ int(output.size()), 0, std::nullopt };
				output.append(linkText);
				region.finish = int(output.size());
				try
				{
					region.action = StringToUtf8(action);
				}
				catch (const ConversionError &)
				{
					// A target UTF-8 cannot carry opens nothing.
				}
				newRegions.push_back(std::move(region));
			}
			else
			{
				output.append(richText, open, close - open + 1);
			}
			p = close + 1;
		}
		output.append(richText, p, String::npos);
		text = WithoutEscapes(output);
		displayText = output;
		ClearSelection();
		Relayout();
		regions = std::move(newRegions);
	}

	void RichLabel::OnMouseDown(int x, int y, unsigned button)
	{
		if (mouseDownInside)
		{
			// Regions count units of displayText, escapes included, so the index must come from
			// displayWrapper and not from textWrapper.
			auto index = displayWrapper.IndexAt(x - position.x - textPosition.x, y - position.y - textPosition.y).rawIndex;
			for (auto &region : regions)
			{
				if (region.start <= index && index < region.finish && region.action)
				{
					openLink(*region.action);
					return;
				}
			}
		}
		Label::OnMouseDown(x, y, button);
	}
}
