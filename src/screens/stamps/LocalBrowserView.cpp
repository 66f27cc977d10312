/*
 * Draws the current page of stamps as a grid of buttons and passes the user's actions to the
 * controller. The model's notifications rebuild the grid, place the page controls and swap them
 * for the batch buttons while stamps are selected. Two actions wait for OnTick: a clicked stamp,
 * because closing deletes the button whose handler is still running, and a typed page number,
 * until typing pauses. The controller must be attached before any input or tick arrives.
 */
#include "screens/stamps/LocalBrowserView.h"
#include "client/save/SaveFile.h"
#include "graphics/Graphics.h"
#include "interface/Button.h"
#include "interface/Engine.h"
#include "interface/Keys.h"
#include "interface/Label.h"
#include "interface/SaveButton.h"
#include "interface/Textbox.h"
#include "screens/stamps/LocalBrowserController.h"
#include "screens/stamps/LocalBrowserModel.h"
#include <algorithm>
#include <optional>

namespace
{
	constexpr int controlsY = 406;

	// The whole text read as a decimal number; none for anything else.
	std::optional<int> WholeNumber(const String &text)
	{
		int value = 0;
		// The split position must be the end of the text, so that a number followed by other
		// characters is refused.
		auto read = text.ParseNumber(value);
		if (text.empty() || read.split != text.size())
		{
			return std::nullopt;
		}
		return value;
	}

	ui::Button *MakeButton(Vec2<int> position, Vec2<int> size, const String &text, ui::ComponentStyle::HorizontalAlign align)
	{
		auto *button = new ui::Button(position, size, text);
		button->style.horizontalAlign = align;
		button->style.verticalAlign = ui::ComponentStyle::VerticalAlign::middle;
		return button;
	}
}

LocalBrowserView::LocalBrowserView() : ui::Window({ 0, 0 }, { Graphics::Width, Graphics::Height })
{
	using Align = ui::ComponentStyle::HorizontalAlign;
	String previousText;
	previousText.push_back(0xE016);
	previousText += String(" Prev");
	previousButton = MakeButton({ 2, controlsY }, { 50, 16 }, previousText, Align::left);
	previousButton->SetActionCallback({ [this] { controller->PrevPage(); } });
	AddComponent(previousButton);

	String nextText("Next ");
	nextText.push_back(0xE015);
	nextButton = MakeButton({ size.x - 52, controlsY }, { 50, 16 }, nextText, Align::right);
	nextButton->SetActionCallback({ [this] { controller->NextPage(); } });
	AddComponent(nextButton);

	rescanButton = MakeButton({ size.x - 122, controlsY }, { 60, 16 }, "Rescan", Align::centre);
	rescanButton->SetActionCallback({ [this] { controller->RescanStamps(); } });
	AddComponent(rescanButton);

	// This x and the text box's x and width are placeholders; NotifyPageChanged computes them from
	// the width of the page count text.
	pageLabel = new ui::Label({ 0, controlsY }, { 30, 16 }, "Page");
	pageLabel->style.horizontalAlign = Align::right;
	AddComponent(pageLabel);
	pageCountLabel = new ui::Label({ size.x / 2 + 6, controlsY }, { 50, 16 }, String());
	pageCountLabel->style.horizontalAlign = Align::left;
	AddComponent(pageCountLabel);
	pageTextbox = new ui::Textbox({ 0, controlsY }, { 0, 16 }, String());
	pageTextbox->inputType = ui::Textbox::InputType::UnsignedInteger;
	pageTextbox->SetActionCallback([this] { PageNumberEdited(); });
	AddComponent(pageTextbox);

	removeSelected = MakeButton({ size.x / 2 - 50, controlsY }, { 100, 16 }, "Delete", Align::centre);
	removeSelected->visible = false;
	removeSelected->SetActionCallback({ [this] { controller->RemoveSelected(); } });
	AddComponent(removeSelected);
	renameSelected = MakeButton({ size.x / 2 + 2, controlsY }, { 100, 16 }, "Rename", Align::centre);
	renameSelected->visible = false;
	renameSelected->SetActionCallback({ [this] { controller->RenameSelected(); } });
	AddComponent(renameSelected);
}

void LocalBrowserView::DeleteStampButtons()
{
	for (auto &[button, id] : stampButtons)
	{
		// Taken out of the window before it is deleted, so that the window keeps no pointer to it.
		RemoveComponent(button);
		delete button;
	}
	stampButtons.clear();
}

void LocalBrowserView::NotifySavesListChanged(LocalBrowserModel *sender)
{
	model = sender;
	DeleteStampButtons();
	int columnPitch = size.x / columns;
	int rowPitch = (size.y - 68) / rows;
	auto &saves = sender->GetSavesList();
	for (int i = 0; i < int(saves.size()) && i < columns * rows; i++)
	{
		// A slot is null once its stamp was chosen. It is skipped but still counted, because
		// OpenStamp needs the index in the model's list.
		if (!saves[i])
		{
			continue;
		}
		// Fills row by row: index 7 lands in column 2 of row 1, at x = 2 + 2 * columnPitch and y =
		// 52 + rowPitch.
		Vec2<int> buttonPosition(2 + columnPitch * (i % columns), 52 + rowPitch * (i / columns));
		auto *button = new ui::SaveButton(buttonPosition, { columnPitch - 4, rowPitch - 4 }, saves[i].get());
		button->selectable = true;
		// The display name serves as the stamp's id: the selection keeps it, and deleting and
		// renaming pass it to the client.
		auto id = StringToUtf8(saves[i]->GetDisplayName());
		button->callbacks.action = [this, i] { controller->OpenStamp(i); };
		button->callbacks.selectedChanged = [this, button, id] { controller->Selected(id, button->selected); };
		AddComponent(button);
		stampButtons.emplace_back(button, id);
	}
}

void LocalBrowserView::NotifyPageChanged(LocalBrowserModel *sender)
{
	model = sender;
	pageCount = sender->GetPageCount();
	int page = sender->GetPageNum();
	if (!sender->GetSavesList().empty())
	{
		pageCountLabel->SetText("of " + StringFromNumber(pageCount));
		int textWidth = Graphics::TextSize(pageCountLabel->GetText()).x;
		// Label, box and count sit side by side around the middle. With a text 30 wide, the label
		// spans -49 to -19 from the centre, the box -18 to 7, and the count starts at 6.
		pageLabel->position.x = size.x / 2 - 19 - textWidth;
		pageTextbox->position.x = size.x / 2 + 12 - textWidth;
		pageTextbox->size.x = textWidth - 5;
		SetPageControlsVisible(true);
		pageTextbox->SetText(StringFromNumber(page + 1));
	}
	else
	{
		SetPageControlsVisible(false);
	}
	// On a single page both buttons are hidden.
	previousButton->visible = page != 0;
	nextButton->visible = page != pageCount - 1;
}

void LocalBrowserView::NotifySelectedChanged(LocalBrowserModel *sender)
{
	model = sender;
	auto &selected = sender->GetSelected();
	for (auto &[button, id] : stampButtons)
	{
		// The model's list decides; the buttons only mirror it, so clearing the selection there
		// also unmarks them.
		button->selected = std::find(selected.begin(), selected.end(), id) != selected.end();
	}
	removeSelected->visible = !selected.empty();
	renameSelected->visible = selected.size() == 1;
	// Alone, the button is centred. Beside "Rename" it moves left to end 2 before the centre,
	// leaving a gap of 4.
	removeSelected->position.x = renameSelected->visible ? size.x / 2 - 102 : size.x / 2 - 50;
	SetPageControlsVisible(!removeSelected->visible);
}

void LocalBrowserView::SetPageControlsVisible(bool shown)
{
	pageLabel->visible = shown;
	pageCountLabel->visible = shown;
	pageTextbox->visible = shown;
}

void LocalBrowserView::PageNumberEdited()
{
	// Text that is no number counts as 0 and is left alone, so the box can be emptied while
	// typing. With 3 pages, a typed 7 becomes 3.
	int typed = WholeNumber(pageTextbox->GetText()).value_or(0);
	if (typed > pageCount)
	{
		pageTextbox->SetText(StringFromNumber(pageCount));
	}
	pageChanged = true;
	// Each edit moves the deadline, so typing "12" quickly loads page 12 without loading page 1
	// first.
	pageChangeDeadline = ui::Engine::Ref().tickMs + pageChangeDelay;
}

void LocalBrowserView::OnTick()
{
	if (model && model->HasStampToLoad())
	{
		// The clicked button has returned: the buttons go before their records.
		model->ClearSavesList();
		// The callback run by Exit takes the stamp, which the model holds apart from the page just
		// emptied.
		controller->Exit();
		return;
	}
	if (pageChanged && ui::Engine::Ref().tickMs > pageChangeDeadline)
	{
		pageChanged = false;
		auto typed = WholeNumber(pageTextbox->GetText());
		// The box counts from 1 and the model from 0: "3" gives 2, while "0" or an empty box gives
		// -1, raised to the first page.
		int page = std::max(typed ? *typed - 1 : -1, 0);
		if (model && page != model->GetPageNum() && page < pageCount)
		{
			controller->SetPage(page);
		}
	}
}

void LocalBrowserView::OnMouseWheel(int, int, int d)
{
	if (d)
	{
		// A positive wheel step goes back towards the first page.
		controller->SetPageRelative(-d);
	}
}

void LocalBrowserView::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
	if (repeat)
	{
		return;
	}
	if (key == ui::KeyEscape || key == ui::KeyApplicationBack)
	{
		controller->Exit();
	}
	else if (key == ui::KeyLeftCtrl || key == ui::KeyRightCtrl)
	{
		// Holding Ctrl while choosing a stamp turns the flag off; the opener can read it through
		// GetMoveToFront.
		controller->SetMoveToFront(false);
	}
}

void LocalBrowserView::OnKeyRelease(int key, int, bool, bool, bool, bool)
{
	if (key == ui::KeyLeftCtrl || key == ui::KeyRightCtrl)
	{
		controller->SetMoveToFront(true);
	}
}
