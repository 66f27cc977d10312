/*
 * Runs the save dialogue, from the typed name to the written file. Save() checks the name and
 * either calls WriteSave() at once or opens a question whose answer leaves a path in confirmedPath
 * for OnTick() to write. A successful write gives the file to onSaved and closes the dialogue, a
 * failed one leaves both in place. Meanwhile OnTick() polls the preview task and stores its image,
 * which OnDraw() shows once it is there.
 */
#include "screens/localsave/LocalSaveActivity.h"
#include "client/Client.h"
#include "client/LocalSaveFile.h"
#include "client/save/GameSave.h"
#include "client/save/SaveAuthors.h"
#include "client/save/SaveFile.h"
#include "client/ThumbnailTask.h"
#include "graphics/Graphics.h"
#include "graphics/ImageFiles.h"
#include "graphics/VideoBuffer.h"
#include "interface/Button.h"
#include "interface/ConfirmPrompt.h"
#include "interface/Dialogue.h"
#include "interface/Engine.h"
#include "interface/ErrorMessage.h"
#include "interface/Label.h"
#include "interface/Textbox.h"
#include "platform/system/Platform.h"
#include "screens/game/Screens.h"
#include "screens/localsave/SaveName.h"
#include "screens/localsave/SaveToComputerPicture.h"
#include <ctime>
#include <span>
#include <system_error>
#include <vector>

namespace
{
	constexpr std::uint32_t titleColour = 0xFF8C8CFF;
	constexpr int windowWidth = 220;
	constexpr int windowHeight = 200;
}

LocalSaveActivity::LocalSaveActivity(Client &client, std::unique_ptr<SaveFile> newSave, SavedCallback onSaved) :
	ActivityWindow({ -1, -1 }, { windowWidth, windowHeight }), save(std::move(newSave)), client(client), onSaved(std::move(onSaved))
{
	AddComponent(ui::MakeTitleLabel({ 4, 5 }, { size.x - 8, 16 }, "Save to computer:", titleColour));

	fileNameBox = new ui::Textbox({ 8, 25 }, { size.x - 16, 16 }, save->GetDisplayName(), "[filename]");
	fileNameBox->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
	fileNameBox->style.verticalAlign = ui::ComponentStyle::VerticalAlign::middle;
	AddComponent(fileNameBox);
	FocusComponent(fileNameBox);

	// Cancel spans x 0 to 144 and Save starts at 144, so the two borders share one pixel column.
	auto *cancel = new ui::Button({ 0, size.y - 16 }, { size.x - 75, 16 }, "Cancel");
	cancel->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
	cancel->style.verticalAlign = ui::ComponentStyle::VerticalAlign::middle;
	cancel->SetActionCallback({ [this] { Exit(); } });
	AddComponent(cancel);
	cancelButton = cancel;

	auto *okay = new ui::Button({ size.x - 76, size.y - 16 }, { 76, 16 }, "Save");
	okay->style.horizontalAlign = ui::ComponentStyle::HorizontalAlign::left;
	okay->style.verticalAlign = ui::ComponentStyle::VerticalAlign::middle;
	okay->style.textInactive = titleColour;
	okay->SetActionCallback({ [this] { Save(); } });
	AddComponent(okay);
	okayButton = okay;

	picture = DecodePNG(std::span(reinterpret_cast<const char *>(saveToComputerPicture), saveToComputerPictureSize));

	if (auto *gameSave = save->GetGameSave())
	{
		thumbnailTask = new ThumbnailTask(*gameSave, size - Vec2<int>(16, 16), 1, false);
		try
		{
			thumbnailTask->Start();
		}
		catch (const std::system_error &)
		{
			// No thread for the preview: the dialogue works without one.
			thumbnailTask->Abandon();
			// Cleared so that neither OnTick() nor the destructor uses the abandoned task again.
			thumbnailTask = nullptr;
		}
	}
}

LocalSaveActivity::~LocalSaveActivity()
{
	if (thumbnailTask)
	{
		thumbnailTask->Abandon();
	}
}

void LocalSaveActivity::Save()
{
	String name = fileNameBox->GetText();
	if (!IsAcceptableSaveName(name))
	{
		new ErrorMessage("Error", "Invalid filename.");
		return;
	}
	// Needs its own check because IsAcceptableSaveName() accepts an empty name.
	if (name.empty())
	{
		new ErrorMessage("Error", "You must specify a filename.");
		return;
	}
	// The name "a" becomes "Saves/a.cps".
	ByteString path = ByteString(folder) + "/" + StringToUtf8(name) + ".cps";
	save->SetDisplayName(name);
	save->SetFileName(path);
	if (Platform::Stat(path))
	{
		// path is captured by value because Save() has returned by the time the user answers.
		new ConfirmPrompt("Overwrite file", "Are you sure you wish to overwrite\n" + StringFromUtf8(path), { [this, path] {
			confirmedPath = path;
		}, nullptr }, "Confirm");
		return;
	}
	WriteSave(path);
}

void LocalSaveActivity::WriteSave(const ByteString &path)
{
	auto serialised = SerialiseLocalSave(client, save->GetGameSave(), path, std::uint64_t(std::time(nullptr)));
	auto outcome = WriteLocalSave(folder, path, serialised);
	if (outcome != LocalSaveOutcome::ok)
	{
		new ErrorMessage("Error", LocalSaveErrorText(outcome));
		return;
	}
	if (onSaved)
	{
		// save is null from here on, so the dialogue has to close and must not write again.
		onSaved(std::move(save));
	}
	Exit();
}

void LocalSaveActivity::OnTick()
{
	if (thumbnailTask)
	{
		thumbnailTask->Poll();
		if (thumbnailTask->GetDone())
		{
			thumbnail = thumbnailTask->Finish();
			// A finished task must not be abandoned too, so the pointer goes at once.
			thumbnailTask = nullptr;
		}
	}
	if (confirmedPath)
	{
		// Emptied before writing, or a failed write would be tried again, with a new error
		// message, on every tick.
		auto path = std::move(*confirmedPath);
		confirmedPath.reset();
		WriteSave(path);
	}
}

void LocalSaveActivity::OnDraw()
{
	auto &graphics = *ui::Engine::Ref().graphics;
	if (picture)
	{
		graphics.BlendRGBAImage(picture->Data(), Rect({ 0, 0 }, picture->Size()), picture->Size().x);
	}
	ui::DrawStandardFrame(*this);
	if (thumbnail)
	{
		auto thumbnailSize = thumbnail->Size();
		// A preview 204 wide starts (220 - 204) / 2 = 8 pixels from the left edge; 45 puts it 4
		// pixels below the name box, which ends at 41.
		Rect rect({ position.x + (size.x - thumbnailSize.x) / 2, position.y + 45 }, thumbnailSize);
		graphics.BlendImage(thumbnail->Data(), 255, rect, thumbnailSize.x);
		graphics.DrawRect(rect, 0xFFB4B4B4);
	}
}

void RegisterLocalSave(ScreenMakers &screens, Client &client)
{
	// client is captured by reference and has to outlive this maker; the file's ownership passes
	// to the dialogue.
	screens.localSave = [&client](std::unique_ptr<SaveFile> file, std::function<void(std::unique_ptr<SaveFile>)> done) {
		new LocalSaveActivity(client, std::move(file), std::move(done));
	};
}
