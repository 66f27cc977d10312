/*
 * Parses the credits JSON and lays its names out as centred rows of tiles in a scroll panel. Build
 * goes through the sections in order: AddHeading starts a section below everything placed so far,
 * AddCredit makes a tile's components at local coordinates, and PlaceTile moves them to the next
 * free spot and hands them to the panel. The layout lives in rowX, rowY, bottomMark and rowCount,
 * so headings and tiles must be added in the order they appear from top to bottom.
 */
#include "screens/credits/Credits.h"
#include "screens/credits/CreditsDocument.h"
#include "client/Client.h"
#include "common/Format.h"
#include "graphics/Graphics.h"
#include "interface/AvatarButton.h"
#include "interface/Button.h"
#include "interface/Dialogue.h"
#include "interface/Engine.h"
#include "interface/Label.h"
#include "interface/RichLabel.h"
#include "interface/ScrollPanel.h"
#include "platform/system/Platform.h"
#include <algorithm>
#include <json/json.h>
#include <memory>

namespace
{
	constexpr std::uint32_t titleColour = 0xFF8C8CFF;

	int TileWidth(CreditSize size)
	{
		switch (size)
		{
		case CreditSize::small:
			return 100;
		case CreditSize::medium:
			return 155;
		default:
			return 310;
		}
	}

	ByteString MainServerAddress()
	{
		// The credits can be opened without a client; the staff links then use the default server.
		return Client::Exists() ? Client::Ref().GetServers().main : ServerSettings::Defaults().main;
	}

	String LinkMarkup(const ByteString &uri, const String &text)
	{
		return "{a:" + StringFromUtf8(uri) + "|" + text + "}";
	}
}

ByteString StaffPageUri(const ByteString &mainServer, const ByteString &userName)
{
	return mainServer + "/User.html?Name=" + URLEncode(userName);
}

Credits::Credits() : Credits(ByteString(reinterpret_cast<const char *>(creditsDocument), creditsDocumentSize), MainServerAddress())
{
}

Credits::Credits(const ByteString &document, const ByteString &mainServer) :
	ui::Window({ -1, -1 }, { Graphics::Width, Graphics::Height })
{
	selfOwned = true;
	Build(document, mainServer);
}

// Each part that is present moves y down by its own height plus 2, so a tile without an avatar or
// text has no gap at the top. The caller must give the returned components a parent.
std::vector<ui::Component *> Credits::AddCredit(const String &text, const String &subtext, CreditSize size, const ByteString &uri, bool avatar, int brightness)
{
	std::vector<ui::Component *> components;
	int w = TileWidth(size);
	int y = 0;
	if (avatar)
	{
		bool small = size == CreditSize::small;
		int side = small ? 40 : 64;
		auto *button = new ui::AvatarButton({ (w - side) / 2, 0 }, { side, side }, StringToUtf8(text), small ? 40 : 256);
		if (!uri.empty())
		{
			button->actionCallback = [uri] { Platform::OpenURI(uri); };
		}
		components.push_back(button);
		y = button->size.y + 2;
	}
	if (!text.empty())
	{
		auto *label = new ui::RichLabel({ 0, y }, { w, 14 }, uri.empty() ? text : LinkMarkup(uri, text));
		label->textColour = RGBA(brightness, brightness, brightness, 255).Pack();
		components.push_back(label);
		y += label->size.y + 2;
	}
	if (!subtext.empty())
	{
		// Two thirds of the brightness, cut to a whole number: 255 gives 170.
		int grey = int(brightness * 0.67f);
		auto *label = new ui::Label({ 0, y }, { w, 14 }, subtext);
		label->textColour = RGBA(grey, grey, grey, 255).Pack();
		components.push_back(label);
	}
	return components;
}

// Resets the row state, so that the next tile starts a new centred row under the heading even if
// the previous section's last row was not full.
void Credits::AddHeading(const String &text, bool separator)
{
	rowX = 0;
	rowY = bottomMark + 10;
	rowCount = 0;
	if (separator)
	{
		(new ui::Separator({ 0, rowY }, { panel->size.x, 1 }))->SetParent(panel);
		rowY += 6;
	}
	auto *label = new ui::RichLabel({ 4, rowY }, { panel->size.x, 24 }, text);
	label->textColour = titleColour;
	label->SetParent(panel);
	rowY += label->size.y + 8;
}

// Places one tile at the row's cursor and wraps when another of the same width would not fit. The
// tile's box is measured from its components, whose positions must still be local to the tile.
void Credits::PlaceTile(const std::vector<ui::Component *> &components)
{
	int width = panel->size.x;
	// Starts at 1 so that the remainder below never divides by zero, even for a tile without
	// components.
	int c = 1;
	int b = 0;
	for (auto *component : components)
	{
		c = std::max(c, component->position.x + component->size.x);
		b = std::max(b, component->position.y + component->size.y);
	}
	// A rowX of 0 marks a new row. Half of what whole tiles leave over becomes the left margin: in
	// a panel 620 wide, tiles of 100 leave 20, so the row starts at 10.
	if (rowX == 0)
	{
		rowX = (width % c) / 2;
	}
	int tileX = rowX;
	for (auto *component : components)
	{
		component->position += Vec2<int>(tileX, rowY);
	}
	rowX = tileX + c;
	// The lowest edge so far, not this tile's, so a tall tile pushes the whole next row down.
	bottomMark = std::max(bottomMark, rowY + b);
	// Looks one tile ahead: with the same numbers, the tile at 410 leaves room for another (610),
	// while the one at 510 does not (710), so the row ends after six.
	if (width < tileX + 2 * c)
	{
		rowX = 0;
		rowY = bottomMark + 8;
		rowCount++;
	}
	for (auto *component : components)
	{
		component->SetParent(panel);
	}
}

void Credits::Build(const ByteString &document, const ByteString &mainServer)
{
	Json::Value root;
	Json::CharReaderBuilder builder;
	builder["collectComments"] = false;
	std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
	if (!reader->parse(document.data(), document.data() + document.size(), &root, nullptr) || !root.isObject())
	{
		return;
	}
	// Both helpers turn a missing member or one of the wrong type into an empty value, so a gap in
	// the document gives an empty text or section instead of an error.
	auto strings = [](const Json::Value &value, const char *key) {
		auto &member = value[key];
		return member.isString() ? StringFromUtf8(member.asString()) : String();
	};
	auto list = [&root](const char *key) {
		auto &member = root[key];
		return member.isArray() ? member : Json::Value(Json::arrayValue);
	};

	panel = new ui::ScrollPanel({ 0, 0 }, { size.x, size.y - 12 });
	AddComponent(panel);

	AddHeading("The Vorlix is an open source project, developed by members of the community.\nWe'd like to thank everyone who contributed to our \bt" + LinkMarkup(VORLIX_SOURCE_REPOSITORY, "GitHub repo") + "\x0E:", false);
	int brightness = 255;
	for (auto &name : list("GitHub"))
	{
		if (!name.isString())
		{
			continue;
		}
		PlaceTile(AddCredit(StringFromUtf8(name.asString()), String(), CreditSize::small, ByteString(), false, brightness));
		// Each name is one step darker than the one before, down to a floor of 180, which the 76th
		// name reaches.
		if (brightness > 180)
		{
			brightness--;
		}
	}

	AddHeading("Staff - volunteers that run the community and keep the site running", true);
	auto moderators = list("Moderators");
	// The same list is walked twice, so current staff come first whatever the document's order. An
	// entry with any other role gets no tile in either pass.
	for (auto &member : moderators)
	{
		auto role = strings(member, "role");
		if (role == "Moderator" || role == "HalfMod")
		{
			auto name = strings(member, "username");
			PlaceTile(AddCredit(name, String(), CreditSize::medium, StaffPageUri(mainServer, StringToUtf8(name)), true, 255));
		}
	}
	AddHeading("Former Staff", false);
	for (auto &member : moderators)
	{
		if (strings(member, "role") == "Former Staff")
		{
			PlaceTile(AddCredit(strings(member, "username"), String(), CreditSize::small, ByteString(), true, 255));
		}
	}

	AddHeading("The following users have been credited in the intro text from the start.\nTheir contributions to the early beginnings of The Vorlix were invaluable in shaping it into what it is today.", true);
	for (auto &member : list("OrigCredits"))
	{
		// rowCount goes up when a row is full, so the large tiles fill the first row and the rest
		// are small.
		auto size = rowCount == 0 ? CreditSize::large : CreditSize::small;
		PlaceTile(AddCredit(strings(member, "realname"), strings(member, "message"), size, ByteString(), false, 255));
	}
	// Set last, when bottomMark has taken in every tile; it is the height that the panel can
	// scroll through.
	panel->innerSize = { panel->size.x, bottomMark };

	auto *close = new ui::Button({ 0, size.y - 12 }, { size.x, 12 }, "Close");
	close->SetActionCallback({ [this] { ui::CloseSelf(*this); } });
	AddComponent(close);
}

void Credits::OnTryExit(ui::TryExitReason)
{
	ui::CloseSelf(*this);
}
