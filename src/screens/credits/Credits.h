// The credits: a full-screen window of name tiles in sections, built from the document
// embedded in the program. Deletes itself once closed.
#pragma once
#include "interface/Window.h"
#include <vector>

namespace ui
{
	class Component;
	class ScrollPanel;
}

enum class CreditSize
{
	small = 0,
	medium = 1,
	large = 2,
};

class Credits : public ui::Window
{
public:
	// Builds from the embedded document; a document that does not parse leaves the window
	// empty (no panel, no button).
	Credits();
	// document: the credits JSON; mainServer: the web address whose "/User.html" pages the
	// staff names link to.
	Credits(const ByteString &document, const ByteString &mainServer);

	// One tile's components, stacked from y 0 within the tile's width, not yet added to any
	// window. An avatar button when avatar is set (opening uri when it is not empty), the
	// text (a link to uri when it is not empty) in the grey of brightness, the subtext in a
	// darker grey.
	static std::vector<ui::Component *> AddCredit(const String &text, const String &subtext, CreditSize size, const ByteString &uri, bool avatar, int brightness);

	void OnTryExit(ui::TryExitReason reason) override;

	// Null when the document did not parse.
	ui::ScrollPanel *panel = nullptr;

private:
	void Build(const ByteString &document, const ByteString &mainServer);
	void AddHeading(const String &text, bool separator);
	void PlaceTile(const std::vector<ui::Component *> &components);

	int rowX = 0;
	int rowY = 0;
	int bottomMark = 0;
	int rowCount = 0;
};

// "/User.html?Name=" with the name percent-encoded, after the server's address.
ByteString StaffPageUri(const ByteString &mainServer, const ByteString &userName);
