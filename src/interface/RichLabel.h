// A label whose text carries links, written "{a:" target "|" shown text "}"; a press on a
// link's text opens its target.
#pragma once
#include "interface/Label.h"
#include <functional>
#include <optional>
#include <vector>

namespace ui
{
	class RichLabel : public Label
	{
	public:
		struct RichTextRegion
		{
			// Code units of the link text in displayText, finish exclusive.
			int start;
			int finish;
			// UTF-8; absent: the region does nothing.
			std::optional<ByteString> action;
		};

		RichLabel(Vec2<int> position, Vec2<int> size, const String &richText);

		// Parses the link markup; markup of another type, or with an empty target or text,
		// is shown as it stands.
		void SetText(const String &richText) override;
		// Any button on a link opens it instead of selecting or showing the menu.
		void OnMouseDown(int x, int y, unsigned button) override;

		std::vector<RichTextRegion> regions;
		// Link targets often come from the server: the platform opens only web links and
		// local files, without a shell. Tests replace it.
		std::function<bool(ByteString)> openLink;
	};
}
