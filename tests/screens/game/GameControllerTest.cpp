#include "GameScreenTestSupport.h"
#include "client/save/GameSave.h"
#include "client/save/SaveFile.h"
#include "client/SaveInfo.h"
#include "interface/ConfirmPrompt.h"
#include "interface/ErrorMessage.h"
#include "screens/game/DebugOverlay.h"
#include "screens/game/Notification.h"
#include "screens/game/ToolButton.h"
#include "simulation/ElementNumbers.h"
#include "simulation/tools/Tool.h"
#include <algorithm>
#include <filesystem>

using namespace game_test;

namespace
{
	using GameControllerTest = GameScreenTest;

	// Appends its own bit when drawn, so one vector shows both which overlays ran and in what
	// order. The vector is held by reference, so the overlay must not be drawn after the test's
	// vector is gone.
	class RecordingOverlay : public DebugOverlay
	{
	public:
		RecordingOverlay(int bit, std::vector<int> &drawn) : DebugOverlay(bit), drawn(drawn)
		{
		}

		void Draw() override
		{
			drawn.push_back(bit);
		}

		std::vector<int> &drawn;
	};
}

TEST_F(GameControllerTest, ConstructionWiresTheScreenTogether)
{
	// The preferences have to be on disk before Start, because the debug mode is read while the
	// controller is built. Both the view's flag and the render settings must pick it up.
	PutFile(directory / "vorlix.pref", R"({"Renderer": {"DebugMode": true}})");
	Start(nullptr);
	auto &view = View();
	EXPECT_EQ(view.controller, controller.get());
	EXPECT_EQ(view.model, &Model());
	EXPECT_TRUE(view.debugShown);
	EXPECT_TRUE(Model().GetRenderSettings().debugMode);
	EXPECT_EQ(view.currentBrush, &Model().GetBrush());
	EXPECT_TRUE(view.userStateShown);
	EXPECT_EQ(view.pauseButton->toggle, Model().GetPaused());
	// The powders menu is open and its first tool is on the left button.
	EXPECT_EQ(Model().GetActiveMenu(), SC_POWDERS);
	ASSERT_FALSE(view.toolButtons.empty());
	// The selection state is the number of the tool slot, and 0 is the left button.
	EXPECT_EQ(view.toolButtons[0]->GetSelectionState(), 0);
	EXPECT_EQ(engine.activeWindow, &view);
	// The controller listens to the client from now on.
	client->AddServerNotification({ "Hello", "https://vorlix.invalid/news" });
	ASSERT_EQ(Model().GetNotifications().size(), 1u);
	// The cast checks the concrete type: a server notification must arrive as one that carries a
	// link, not just a message.
	auto *link = dynamic_cast<LinkNotification *>(Model().GetNotifications()[0].get());
	ASSERT_NE(link, nullptr);
	EXPECT_EQ(link->message, String("Hello"));
	EXPECT_EQ(link->link, "https://vorlix.invalid/news");
}

TEST_F(GameControllerTest, ASecondControllerIsRefused)
{
	Start();
	// The second constructor runs in the death test's child process and has to stop on the
	// assertion whose text contains !instance. The controller in this process is left as it was.
	EXPECT_DEATH(GameController(*prefs, *favorites, *client), "!instance");
}

TEST_F(GameControllerTest, DestructionClosesTheViewWritesTheModelAndLeavesTheClient)
{
	Start();
	controller.reset();
	EXPECT_EQ(engine.activeWindow, nullptr);
	EXPECT_FALSE(GameController::Exists());
	// The render mode is looked for after the controller is gone, which shows that the settings
	// have reached the file by the end of teardown.
	EXPECT_NE(TakeFile(directory / "vorlix.pref").find("\"RenderMode\""), std::string::npos);
	// Nobody is told any more.
	client->AddServerNotification({ "After", "https://vorlix.invalid" });
}

TEST_F(GameControllerTest, FirstStartOffersTheInstallOnceOnTheFirstFrame)
{
	Start(nullptr);
	ASSERT_TRUE(client->IsFirstRun());
	// Construction alone must not open the prompt: the game view is still the active window until
	// the first frame.
	EXPECT_EQ(engine.activeWindow, &View());
	controller->FrameTick();
	auto *prompt = dynamic_cast<ConfirmPrompt *>(engine.activeWindow);
	ASSERT_NE(prompt, nullptr);
	auto texts = LabelTexts(prompt);
	ASSERT_EQ(texts.size(), 2u);
	EXPECT_EQ(texts[0], String("Install Orvane"));
	EXPECT_EQ(texts[1], String("Do you wish to install Orvane on this computer?\nThis allows you to open save files and saves directly from the website."));
	// A second frame must leave the same prompt on top instead of stacking another one.
	controller->FrameTick();
	EXPECT_EQ(engine.activeWindow, prompt);
	// The prompt is taken off the engine before it is deleted, so that the engine does not keep a
	// pointer to a dead window.
	engine.CloseWindow(prompt);
	delete prompt;
}

TEST_F(GameControllerTest, LaterStartsOfferNothing)
{
	Start();
	controller->FrameTick();
	EXPECT_EQ(engine.activeWindow, &View());
}

TEST_F(GameControllerTest, OverlaysDrawInCreationOrderByTheirBits)
{
	Start();
	std::vector<int> drawn;
	for (int bit : { 0x01, 0x02, 0x04, 0x08, 0x10, 0x80 })
	{
		controller->debugOverlays.push_back(std::make_unique<RecordingOverlay>(bit, drawn));
	}
	// 0x9F is the sum of the six bits created above: 0x01 + 0x02 + 0x04 + 0x08 + 0x10 + 0x80.
	controller->debugFlags = 0x9F;
	controller->FrameTick();
	EXPECT_EQ(drawn, (std::vector<int>{ 0x01, 0x02, 0x04, 0x08, 0x10, 0x80 }));
	drawn.clear();
	// The two bits of the view's HUD select no overlay.
	controller->debugFlags = 0x60;
	controller->FrameTick();
	EXPECT_TRUE(drawn.empty());
	// 0x12 is 0x10 + 0x02. The overlays still draw in the order of creation, with the unselected
	// ones between them skipped.
	controller->debugFlags = 0x12;
	controller->FrameTick();
	EXPECT_EQ(drawn, (std::vector<int>{ 0x02, 0x10 }));
}

TEST_F(GameControllerTest, ChoosingAColourPresetTwicePutsTheSetToolOnTheLeft)
{
	Start();
	controller->SetActiveMenu(SC_DECO);
	Tool *add = Model().FindToolByIdentifier("DEFAULT_DECOR_ADD");
	controller->SetActiveTool(0, add);
	// The controller takes an index from zero while the model counts from one, with 0 for no
	// preset: index 2 becomes active preset 3. This first choice leaves the tool on the left
	// button alone.
	controller->SetActiveColourPreset(2);
	EXPECT_EQ(Model().GetActiveColourPreset(), 3u);
	EXPECT_EQ(Model().GetActiveTool(0), add);
	EXPECT_EQ(View().colourPresetButtons[2]->GetSelectionState(), 0);
	// Choosing the preset that is already active keeps it and swaps the left tool, here from the
	// adding tool to the setting one.
	controller->SetActiveColourPreset(2);
	EXPECT_EQ(Model().GetActiveColourPreset(), 3u);
	EXPECT_EQ(Model().GetActiveTool(0), Model().FindToolByIdentifier("DEFAULT_DECOR_SET"));
	// The preset takes the colour set while it is active.
	controller->SetColour(RGBA(1, 2, 3, 255));
	EXPECT_EQ(Model().GetColourPresets()[2], RGBA(1, 2, 3, 255));
	// Showing the selector again ends the active preset.
	controller->SetActiveMenu(SC_POWDERS);
	controller->SetActiveMenu(SC_DECO);
	EXPECT_EQ(Model().GetActiveColourPreset(), 0u);
}

TEST_F(GameControllerTest, MiddleButtonOfTheDecorationMenuIsTheLeftSlot)
{
	Start();
	controller->SetActiveMenu(SC_DECO);
	Tool *smudge = Model().FindToolByIdentifier("DEFAULT_DECOR_SMDG");
	// Slot 2 is asked for, but while the decoration menu is open the tool must land in slot 0.
	controller->SetActiveTool(2, smudge);
	EXPECT_EQ(Model().GetActiveTool(0), smudge);
	controller->SetActiveMenu(SC_WALL);
	// Gravity zones are shown as a side effect of picking this wall, and picking another tool
	// afterwards hides them again.
	controller->SetActiveTool(0, "DEFAULT_WL_GRVTY");
	EXPECT_TRUE(Model().GetRenderSettings().gravityZonesShown);
	controller->SetActiveTool(0, "DEFAULT_PT_DUST");
	EXPECT_FALSE(Model().GetRenderSettings().gravityZonesShown);
	// An identifier that matches no tool leaves the slot as it was, so dust stays selected.
	controller->SetActiveTool(0, "DEFAULT_NO_SUCH_TOOL");
	EXPECT_EQ(Model().GetActiveTool(0)->identifier, "DEFAULT_PT_DUST");
}

TEST_F(GameControllerTest, FinishedScreensAreDeletedInTheirOrder)
{
	Start();
	std::vector<std::string> deleted;
	TestSearch *search = nullptr;
	TestScreen<ScreenController> *login = nullptr, *renderOptions = nullptr, *options = nullptr;
	TestPreview *preview = nullptr;
	TestStamps *stamps = nullptr;
	auto &screens = controller->screens;
	screens.search = [&](ScreenMakers::Done) { auto screen = std::make_unique<TestSearch>("search", deleted); search = screen.get(); return screen; };
	screens.preview = [&](int, int, SavePreviewType, ScreenMakers::Done) { auto screen = std::make_unique<TestPreview>("preview", deleted); preview = screen.get(); return screen; };
	screens.login = [&](ScreenMakers::Done) { auto screen = std::make_unique<TestScreen<ScreenController>>("login", deleted); login = screen.get(); return screen; };
	screens.renderOptions = [&](Simulation &, Renderer &, RenderSettings &, ScreenMakers::Done) {
		auto screen = std::make_unique<TestScreen<ScreenController>>("render options", deleted);
		renderOptions = screen.get();
		return screen;
	};
	screens.stampBrowser = [&](ScreenMakers::Done) { auto screen = std::make_unique<TestStamps>("stamps", deleted); stamps = screen.get(); return screen; };
	screens.options = [&](GameModel &, ScreenMakers::Done) { auto screen = std::make_unique<TestScreen<ScreenController>>("options", deleted); options = screen.get(); return screen; };
	// The screens are opened in an order unlike the expected deletion order: options comes first
	// here and is deleted last. Deleting by order of opening would therefore fail the test.
	controller->OpenOptions();
	controller->OpenSearch("");
	controller->OpenSavePreview(5, 0, SavePreviewType::preview);
	controller->OpenLogin();
	controller->OpenRenderOptions();
	controller->OpenStamps();
	EXPECT_EQ(engine.activeWindow, &stamps->view);
	// A screen that has not exited stays.
	controller->Tick();
	EXPECT_TRUE(deleted.empty());
	// All six flags are raised before a single tick, so the order in the list below comes from
	// that one pass and not from the order in which screens finished.
	for (bool *exited : { &search->exited, &preview->exited, &login->exited, &renderOptions->exited, &stamps->exited, &options->exited })
	{
		*exited = true;
	}
	controller->Tick();
	EXPECT_EQ(deleted, (std::vector<std::string>{ "render options", "search", "preview", "login", "stamps", "options" }));
	EXPECT_FALSE(controller->searchController);
	EXPECT_FALSE(controller->stampBrowserController);
}

TEST_F(GameControllerTest, TheSaveBrowserIsReusedAndSearchesOnlyForAQuery)
{
	Start();
	std::vector<std::string> deleted;
	int made = 0;
	TestSearch *search = nullptr;
	// Counts how often the factory runs, because a reused browser and a rebuilt one would look the
	// same from outside.
	controller->screens.search = [&](ScreenMakers::Done) {
		made++;
		auto screen = std::make_unique<TestSearch>("search", deleted);
		search = screen.get();
		return screen;
	};
	// An empty query just shows the browser. Of the three calls the first builds it, the second
	// passes on "sand" and the third reuses it without a search, so one query is recorded.
	controller->OpenSearch("");
	controller->OpenSearch("sand");
	controller->OpenSearch("");
	EXPECT_EQ(made, 1);
	EXPECT_EQ(search->queries, (std::vector<String>{ "sand" }));
	controller->searchController.reset();
}

TEST_F(GameControllerTest, EachOpenerBuildsItsOwnScreen)
{
	Start();
	std::vector<std::string> deleted;
	std::vector<std::string> built;
	auto &screens = controller->screens;
	screens.search = [&](ScreenMakers::Done) {
		built.push_back("search");
		return std::make_unique<TestSearch>("search", deleted);
	};
	screens.preview = [&](int, int, SavePreviewType, ScreenMakers::Done) {
		built.push_back("preview");
		return std::make_unique<TestPreview>("preview", deleted);
	};
	screens.login = [&](ScreenMakers::Done) {
		built.push_back("login");
		return std::make_unique<TestScreen<ScreenController>>("login", deleted);
	};
	screens.options = [&](GameModel &, ScreenMakers::Done) {
		built.push_back("options");
		return std::make_unique<TestScreen<ScreenController>>("options", deleted);
	};
	screens.renderOptions = [&](Simulation &, Renderer &, RenderSettings &, ScreenMakers::Done) {
		built.push_back("render options");
		return std::make_unique<TestScreen<ScreenController>>("render options", deleted);
	};
	screens.stampBrowser = [&](ScreenMakers::Done) {
		built.push_back("stamps");
		return std::make_unique<TestStamps>("stamps", deleted);
	};
	// This factory returns nothing, as do the colour picker, file browser and profile ones below:
	// the controller keeps no screen object for them, so there is none to reset at the end.
	screens.elementSearch = [&](GameController &, std::vector<Tool *> tools) {
		built.push_back("element search");
		EXPECT_FALSE(tools.empty());
		// The list handed to the element search must hold real tools, with no null entries left in
		// it.
		EXPECT_EQ(std::count(tools.begin(), tools.end(), nullptr), 0);
	};
	screens.colourPicker = [&](RGBA colour, std::function<void(RGBA)>) {
		built.push_back("colour picker");
		// The picker has to start from the decoration colour in use.
		EXPECT_EQ(colour, Model().GetDecoColour());
	};
	screens.fileBrowser = [&](ByteString folder, std::function<void(std::unique_ptr<SaveFile>)>) {
		built.push_back("file browser");
		EXPECT_EQ(folder, "Saves/");
	};
	screens.profile = [&](ByteString) { built.push_back("profile"); };
	struct Case
	{
		std::function<void(GameController &)> open;
		const char *screen;
	};
	// Openers without arguments are given as member pointers, which std::function calls on the
	// controller passed in. The ones that take arguments, or have optional ones, need a lambda.
	const Case cases[] = {
		{ [](GameController &c) { c.OpenSearch("query"); }, "search" },
		{ [](GameController &c) { c.OpenSavePreview(5, 0, SavePreviewType::preview); }, "preview" },
		{ &GameController::OpenLogin, "login" },
		{ &GameController::OpenOptions, "options" },
		{ &GameController::OpenRenderOptions, "render options" },
		{ &GameController::OpenStamps, "stamps" },
		{ &GameController::OpenElementSearch, "element search" },
		{ [](GameController &c) { c.OpenColourPicker(); }, "colour picker" },
		{ &GameController::OpenLocalBrowse, "file browser" },
		{ &GameController::OpenProfile, "profile" },
	};
	for (auto &c : cases)
	{
		// The record starts empty for each case, so an opener that builds a second screen as well
		// as its own fails just like one that builds the wrong screen.
		built.clear();
		c.open(*controller);
		EXPECT_EQ(built, (std::vector<std::string>{ c.screen })) << c.screen;
		// An opener that fails would show an error window, which the list of built screens alone
		// would not reveal.
		EXPECT_EQ(dynamic_cast<ErrorMessage *>(engine.activeWindow), nullptr) << c.screen;
	}
	// The six screens held by the controller write to the local vectors when deleted, so they are
	// released while those vectors still exist.
	controller->searchController.reset();
	controller->previewController.reset();
	controller->loginController.reset();
	controller->optionsController.reset();
	controller->renderOptionsController.reset();
	controller->stampBrowserController.reset();
}

TEST_F(GameControllerTest, TagsWithoutAnOnlineSave)
{
	Start();
	controller->OpenTags();
	EXPECT_EQ(LabelTexts(engine.activeWindow), (std::vector<String>{ "Error", "No save open" }));
}

TEST_F(GameControllerTest, OnlyWebLinksOfNotificationsAreOpened)
{
	// The scheme matches in either case and must be followed by two slashes: "https:relative"
	// lacks them, and "httpsx" merely begins with an allowed scheme.
	const std::pair<const char *, bool> links[] = {
		{ "https://vorlix.invalid/news", true },
		{ "http://vorlix.invalid", true },
		{ "HTTPS://VORLIX.INVALID", true },
		{ "file:///etc/passwd", false },
		{ "/etc/passwd", false },
		{ "javascript:alert(1)", false },
		{ "vlxsave:123", false },
		{ "https:relative", false },
		{ "httpsx://vorlix.invalid", false },
		{ "", false },
	};
	for (auto [link, web] : links)
	{
		EXPECT_EQ(Platform::IsWebLink(link), web) << link;
	}
	// The action of a link that is not for the web opens nothing and survives.
	LinkNotification("Local file", "file:///etc/passwd").Action();
}

TEST_F(GameControllerTest, AbsentStickmenTakeTheElementOfTheRightButton)
{
	Start();
	auto &sim = Model().GetSimulation();
	struct Case
	{
		const char *rightTool;
		bool rocketBoots;
		int start;
		int expected;
	};
	// Walls and decoration tools give dust, and both LIGH and TESC give LIGH. Rocket boots keep
	// the element the figure has: PLSM is ignored with them and taken without them. Where a change
	// is expected, the starting element differs from the result, so a tick that does nothing
	// fails.
	const Case cases[] = {
		{ "DEFAULT_PT_WATR", false, PT_DUST, PT_WATR },
		{ "DEFAULT_WL_CNDTW", false, PT_WATR, PT_DUST },
		{ "DEFAULT_DECOR_SET", false, PT_WATR, PT_DUST },
		{ "DEFAULT_PT_LIGH", false, PT_DUST, PT_LIGH },
		{ "DEFAULT_PT_TESC", false, PT_DUST, PT_LIGH },
		{ "DEFAULT_PT_PLSM", true, PT_WATR, PT_WATR },
		{ "DEFAULT_PT_PLSM", false, PT_WATR, PT_PLSM },
		// A solid is not taken.
		{ "DEFAULT_PT_METL", false, PT_WATR, PT_WATR },
	};
	for (auto &c : cases)
	{
		controller->SetActiveTool(1, c.rightTool);
		// An unknown identifier would silently leave the previous case's tool in the slot, so the
		// choice is confirmed before its effect is judged.
		ASSERT_EQ(Model().GetActiveTool(1)->identifier, c.rightTool);
		for (Stickman *figure : { &sim.stickman1, &sim.stickman2 })
		{
			// Zero marks the figure as not in the world, the state in which it follows the right
			// button. The element and boots are set again because the case before has changed
			// them.
			figure->spawned = 0;
			figure->element = c.start;
			figure->rocketBoots = c.rocketBoots;
		}
		controller->Tick();
		EXPECT_EQ(sim.stickman1.element, c.expected) << c.rightTool;
		EXPECT_EQ(sim.stickman2.element, c.expected) << c.rightTool;
	}
}

TEST_F(GameControllerTest, PauseClearAndReloadFromTheButtons)
{
	Start();
	auto &view = View();
	auto &sim = Model().GetSimulation();
	Click(view.pauseButton);
	EXPECT_TRUE(Model().GetPaused());
	EXPECT_TRUE(view.pauseButton->toggle);
	// Pausing also changes how fast the window ticks: the cap becomes an explicit rate.
	EXPECT_EQ(view.tickCap.kind, ui::TickCap::Kind::explicitRate);
	// While paused a tick runs only the preparation: the frame count stands.
	auto frames = sim.frameCount;
	controller->Tick();
	EXPECT_EQ(sim.frameCount, frames);
	Click(view.pauseButton);
	EXPECT_FALSE(Model().GetPaused());
	controller->Tick();
	EXPECT_EQ(sim.frameCount, frames + 1);

	// A local file: reload puts its world back; clearing drops it.
	auto source = std::make_unique<Simulation>();
	// The save is made in a separate simulation, so the single particle can reach the game's world
	// through loading alone.
	source->CreateParticle(-1, 100, 100, PT_DUST, -1);
	auto saved = source->CaptureSave(false, Rect(0, 0, XRES, YRES));
	auto file = std::make_unique<SaveFile>("Saves/dust.cps");
	file->SetGameSave(std::move(saved));
	controller->LoadSaveFile(std::move(file));
	EXPECT_EQ(sim.partCount, 1);
	EXPECT_TRUE(view.reloadButton->enabled);
	// This extra particle is the edit that a reload has to undo, taking the count from 2 back to
	// 1.
	sim.CreateParticle(-1, 200, 200, PT_DUST, -1);
	EXPECT_EQ(sim.partCount, 2);
	// Taken after loading, so the counts below measure the buttons alone: reload adds one history
	// entry and clear adds another, which makes two.
	auto history = Model().GetHistory().size();
	Click(view.reloadButton);
	EXPECT_EQ(sim.partCount, 1);
	EXPECT_EQ(Model().GetHistory().size(), history + 1);
	Click(view.clearButton);
	EXPECT_EQ(sim.partCount, 0);
	EXPECT_EQ(Model().GetSaveFile(), nullptr);
	EXPECT_FALSE(view.reloadButton->enabled);
	EXPECT_EQ(view.saveButton->buttonText, String("[untitled simulation]"));
	EXPECT_EQ(Model().GetHistory().size(), history + 2);
}

TEST_F(GameControllerTest, TheSaveButtonsLeftPartSavesTheOpenFileInPlace)
{
	Start();
	auto &sim = Model().GetSimulation();
	auto file = std::make_unique<SaveFile>("Saves/pile.cps");
	// An empty save of 153 by 96 blocks. At 4 cells a block that is 612 by 384 cells, the whole
	// world.
	file->SetGameSave(std::make_unique<GameSave>(Vec2<int>(153, 96)));
	file->SetDisplayName("pile");
	controller->LoadSaveFile(std::move(file));
	// Drawn after the empty file was loaded, so finding one particle in the written file proves
	// that the current world was saved and not the file's old content.
	sim.CreateParticle(-1, 300, 200, PT_DUST, -1);
	Model().SetPaused(true);
	// The position inside the button matters: near its left edge the click saves in place.
	Click(View().saveButton, ui::MouseButtonLeft, { 5, 5 });
	EXPECT_EQ(Model().GetInfoTip(), String("Saved Successfully"));
	// The game view is still on top, so neither a dialogue nor an error was opened.
	EXPECT_EQ(engine.activeWindow, &View());
	auto bytes = TakeFile(directory / "Saves/pile.cps");
	ASSERT_FALSE(bytes.empty());
	// The file is parsed again from its bytes, so the checks cover what a later load would read
	// and not what the model holds in memory.
	GameSave written(std::vector<char>(bytes.begin(), bytes.end()));
	EXPECT_EQ(written.particleCount, 1);
	EXPECT_TRUE(written.paused);
	EXPECT_EQ(written.authors["type"], "localsave");
	EXPECT_EQ(written.authors["title"], "Saves/pile.cps");
	// The date differs from run to run, so its type is checked instead of its value.
	EXPECT_TRUE(written.authors["date"].isIntegral());
	// The model holds the saved world as its file, under the same names.
	ASSERT_NE(Model().GetSaveFile(), nullptr);
	EXPECT_EQ(Model().GetSaveFile()->GetName(), "Saves/pile.cps");
	EXPECT_EQ(View().saveButton->buttonText, String("pile"));
	EXPECT_EQ(client->GetAuthorInfo()["type"], "localsave");
}

TEST_F(GameControllerTest, SavingInPlaceToAnUnwritablePathSaysSo)
{
	Start();
	// The folder in this path does not exist, which makes the write fail while the steps before it
	// succeed.
	auto file = std::make_unique<SaveFile>("no-such-folder/pile.cps");
	file->SetGameSave(std::make_unique<GameSave>(Vec2<int>(153, 96)));
	controller->LoadSaveFile(std::move(file));
	controller->OpenLocalSaveWindow(true);
	EXPECT_EQ(LabelTexts(engine.activeWindow), (std::vector<String>{ "Error", "Unable to write save file." }));
	// The model took the serialised world as its file before the write failed.
	ASSERT_NE(Model().GetSaveFile(), nullptr);
	EXPECT_EQ(Model().GetSaveFile()->GetName(), "no-such-folder/pile.cps");
	EXPECT_EQ(client->GetAuthorInfo()["type"], "localsave");
}

TEST_F(GameControllerTest, SavingWithoutAFileAsksForANewOne)
{
	Start();
	std::unique_ptr<SaveFile> asked;
	std::function<void(std::unique_ptr<SaveFile>)> whenSaved;
	// Stands in for the save dialogue: it keeps the file and the callback, so the test can later
	// act as the user who finishes saving.
	controller->screens.localSave = [&](std::unique_ptr<SaveFile> file, std::function<void(std::unique_ptr<SaveFile>)> done) {
		asked = std::move(file);
		whenSaved = std::move(done);
	};
	Model().GetSimulation().CreateParticle(-1, 300, 200, PT_DUST, -1);
	// The same call saves in place when a file is open. With none open it must fall back to the
	// dialogue.
	controller->OpenLocalSaveWindow(true);
	// The dialogue gets the world with no file name; nothing is written in place.
	ASSERT_NE(asked, nullptr);
	EXPECT_EQ(asked->GetName(), "");
	ASSERT_NE(asked->GetGameSave(), nullptr);
	EXPECT_EQ(asked->GetGameSave()->particleCount, 1);
	// No tip and no Saves folder: the success message and the write belong to saving in place, and
	// neither may happen here.
	EXPECT_EQ(Model().GetInfoTip(), String());
	EXPECT_FALSE(std::filesystem::exists(directory / "Saves"));
	// What the dialogue saved becomes the model's file.
	asked->SetFileName("Saves/new.cps");
	asked->SetDisplayName("new");
	// Calling the stored callback plays the dialogue's last step and hands ownership of the file
	// back.
	whenSaved(std::move(asked));
	ASSERT_NE(Model().GetSaveFile(), nullptr);
	EXPECT_EQ(Model().GetSaveFile()->GetName(), "Saves/new.cps");
}

TEST_F(GameControllerTest, APreviewFromAStartupLinkHidesTheIntro)
{
	Start();
	std::vector<std::string> deleted;
	std::vector<int> ids;
	controller->screens.preview = [&](int id, int, SavePreviewType, ScreenMakers::Done) {
		ids.push_back(id);
		return std::make_unique<TestPreview>("preview", deleted);
	};
	controller->OpenSavePreview(12, 0, SavePreviewType::preview);
	// An ordinary preview leaves the intro fading: its value is still above 2000, whereas the
	// startup link below sets it to 0 at once.
	EXPECT_GT(View().introFade.GetValue(), 2000.0f);
	controller->OpenSavePreview(13, 0, SavePreviewType::startupLink);
	EXPECT_EQ(View().introFade.GetValue(), 0.0f);
	EXPECT_EQ(ids, (std::vector<int>{ 12, 13 }));
	// Storing the second preview deleted the first.
	EXPECT_EQ(deleted, (std::vector<std::string>{ "preview" }));
	// The second preview is still held and would note its deletion in the local vector, so it is
	// released here.
	controller->previewController.reset();
}

TEST_F(GameControllerTest, UploadingNeedsALoginAndReuploadsOnlyOwnSaves)
{
	Start();
	std::vector<std::pair<ByteString, bool>> uploads;
	// Notes whose record was passed and whether the upload should start at once. The record must
	// carry the world itself, not just its details.
	controller->screens.serverSave = [&](std::unique_ptr<SaveInfo> save, bool atOnce, std::function<void(std::unique_ptr<SaveInfo>)>) {
		uploads.emplace_back(save->userName, atOnce);
		EXPECT_NE(save->GetGameSave(), nullptr);
	};
	// No user is set yet, so this attempt ends in the error and leaves the list of uploads empty.
	controller->SaveAsCurrent();
	EXPECT_EQ(LabelTexts(engine.activeWindow), (std::vector<String>{ "Error", "You need to login to upload saves." }));
	Model().SetUser(User(5, "me"));
	// Ownership is decided by user name: this record differs from the logged-in "me", while the
	// next one matches it.
	Model().SetSave(std::make_unique<SaveInfo>(40, 1, 2, 0, 0, "someone else", "Theirs"), false);
	controller->SaveAsCurrent();
	Model().SetSave(std::make_unique<SaveInfo>(41, 1, 2, 0, 0, "me", "Mine"), false);
	controller->SaveAsCurrent();
	// Another user's save opens the form on a copy of its record; the own one uploads at once.
	EXPECT_EQ(uploads, (std::vector<std::pair<ByteString, bool>>{ { "someone else", false }, { "me", true } }));
}

namespace
{
	// A script host that notes what the controller asks of it, and what the screen looked
	// like at that moment.
	class NotingScriptHost : public QuietScriptHost
	{
	public:
		NotingScriptHost(std::vector<std::string> &notes, GameController &controller, GameModel &model) :
			notes(notes), controller(controller), model(model)
		{
			// Runs inside the host's constructor, so it shows that the controller can already hand
			// out its model at that moment, and that it is the same model the factory was given.
			notes.push_back(std::string("made, model ") + (&controller.GetModel() == &model ? "given" : "other"));
		}
		~NotingScriptHost() override
		{
			// Compares against the pointer remembered in ClearGameViewComponents. The view may be
			// dead by now, so the pointer is compared but not followed.
			notes.push_back(std::string("deleted, view ") + (ui::Engine::Ref().activeWindow == view ? "shown" : "gone"));
		}
		bool HandleEvent(const ScriptEvent &event) override
		{
			notes.push_back("event " + std::to_string(event.index()));
			return true;
		}
		int RunAutorun() override
		{
			notes.push_back("autorun");
			// The result of 1 has to be answered by a PopValue call, which shows up as "pop"
			// directly after "autorun".
			return 1;
		}
		void PopValue() override
		{
			notes.push_back("pop");
		}
		void PollScriptManagerInstall() override
		{
			notes.push_back("poll");
		}
		void ClearGameViewComponents() override
		{
			// The view is asked for here because it still exists at this point, and the destructor
			// needs its address later.
			view = controller.GetView();
			notes.push_back(std::string("clear, view ") + (ui::Engine::Ref().activeWindow == view ? "shown" : "gone"));
		}

		std::vector<std::string> &notes;
		GameController &controller;
		GameModel &model;
		ui::Window *view = nullptr;
	};
}

TEST_F(GameControllerTest, TheScriptHostLivesFromConstructionToBetweenViewAndModel)
{
	std::vector<std::string> notes;
	// The host writes a last note when it is deleted, so the vector must outlive the controller.
	// The explicit reset below sees to that.
	Start("{}", [&notes](GameController &controller, GameModel &model) {
		return std::make_unique<NotingScriptHost>(notes, controller, model);
	});
	// The model raises its events through the same host.
	Model().GetSimulation().paused = 0;
	// With the simulation running, this raises event 11 through the host.
	Model().BeforeSim();
	controller->RunAutorun();
	notes.push_back("frame");
	controller->FrameTick();
	controller.reset();
	// The numbers are positions within the ScriptEvent variant, so adding an alternative before
	// them shifts them. On teardown the components are cleared while the view is still shown, and
	// the host is deleted after the view has gone, so script components can be detached from a
	// live view.
	EXPECT_EQ(notes, (std::vector<std::string>{ "made, model given", "event 11", "autorun", "pop", "frame", "poll", "event 8", "clear, view shown", "deleted, view gone" }));
}
