/*
 * Brings the program up and takes it down again. RunProgram calls StartProgram, which settles the
 * working directory, merges the preferences with the command line, fills the service slots in
 * order, opens the window and then acts on a given file or link; after that the main loop runs
 * until the process exits. OnShutdown takes these parts down in an order of its own, because some
 * of them still use others while they end. The helpers share the globals below, so startDirectory
 * has to be recorded before ChooseDataDirectory moves the process, and the preferences have to
 * exist before any option is stored.
 */
#include "platform/StartUp.h"
#include "platform/WindowSettings.h"
#include "client/Client.h"
#include "client/save/GameSave.h"
#include "client/save/SaveFile.h"
#include "client/save/SaveFormat.h"
#include "client/http/requestmanager/RequestManager.h"
#include "graphics/Graphics.h"
#include "interface/Engine.h"
#include "interface/ErrorMessage.h"
#include "lua/LuaScriptInterface.h"
#include "platform/FaultScreen.h"
#include "platform/MainLoop.h"
#include "platform/OnlineScreens.h"
#include "platform/system/Platform.h"
#include "platform/SaveClipboard.h"
#include "platform/SdlFrontEnd.h"
#include "platform/ServiceHolder.h"
#include "platform/WriteLeftovers.h"
#include "preferences/PreferencesStore.h"
#include "screens/OptionScreens.h"
#include "screens/update/UpdatePackage.h"
#include "screens/game/Favorites.h"
#include "screens/console/ConsoleController.h"
#include "screens/filebrowser/FileBrowserActivity.h"
#include "screens/game/GameController.h"
#include "screens/localsave/LocalSaveActivity.h"
#include "screens/stamps/LocalBrowserController.h"
#include "screens/game/GameView.h"
#include "simulation/SavePreviewRenderer.h"
#include "simulation/SimulationCatalog.h"
#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

ByteString startDirectory;
ByteString sharedDataDirectory;
std::unique_ptr<ServiceHolder> services;
NetworkSettings networkSettings;

namespace
{
	// Both live outside the service slots, so OnShutdown can end them while the services still
	// exist.
	std::unique_ptr<SdlFrontEnd> frontEnd;
	std::unique_ptr<WriteLeftoverClearing> leftoverClearing;

	// Returns the scale from the option, or the given one when there is no option or it cannot be
	// parsed: ToNumber then throws before scale is assigned. The range is not checked here;
	// StartProgram does that before the engine gets the value. Needs the preferences service, as a
	// parsed value is stored.
	int ReadScaleOption(const std::optional<ByteString> &option, int scale)
	{
		if (!option)
		{
			return scale;
		}
		try
		{
			scale = option->ToNumber<int>();
			GlobalPrefs::Ref().SetInt("Scale", scale);
		}
		catch (const std::exception &e)
		{
			std::fprintf(stderr, "failed to set scale: %s\n", e.what());
		}
		return scale;
	}
}

OptionScreensEnvironment MakeOptionScreensEnvironment(PreferencesStore &prefs, DisplaySize usableDisplay)
{
	OptionScreensEnvironment environment;
	auto &options = environment.options;
	options.usableDisplay = { usableDisplay.width, usableDisplay.height };
	options.startDirectory = startDirectory;
	options.sharedDataDirectory = sharedDataDirectory;
	options.getNativeClipboard = [] { return nativeClipboardEnabled; };
	options.setNativeClipboard = [](bool enabled) {
		nativeClipboardEnabled = enabled;
		ClipboardInit();
	};
	// Looks at the backend on each call, since there may be none; the explanation is then absent.
	options.clipboardExplanation = []() -> std::optional<String> {
		return clipboardBackend ? clipboardBackend->Explanation() : std::nullopt;
	};
	auto &update = environment.update;
	int maxSize = prefs.GetInt("Update.MaxSize", int(defaultMaxUpdateSize));
	// The preference is a signed int, so zero and negative values select the default. Converted
	// directly, -1 would become the largest 64-bit limit.
	update.maxSize = maxSize > 0 ? std::uint64_t(maxSize) : defaultMaxUpdateSize;
	update.executable = Platform::ExecutableName();
	update.install = [](std::span<const char> data, const ByteString &executable) { return Platform::UpdateStart(data, executable); };
	update.cleanUp = [](const ByteString &executable) { Platform::UpdateFinish(executable); };
	return environment;
}

ByteString GetDefaultDataDirectory()
{
	char *path = SDL_GetPrefPath(nullptr, "The Vorlix");
	if (!path)
	{
		return ByteString();
	}
	ByteString result = path;
	// SDL allocated the path; result holds its own copy by now.
	SDL_free(path);
	return result;
}

void ChooseDataDirectory(const std::optional<ByteString> &ddir, const ByteString &defaultDirectory)
{
	// Cleared first, so that only the "ddir" branch leaves arguments for a restart.
	Platform::SetRestartArguments({});
	if (ddir)
	{
		// A restart starts in the folder entered here, so it is named in full; one that could
		// not be entered is named as given, to be tried again from the same start folder.
		if (Platform::ChangeDir(*ddir))
		{
			// Asking for the directory after entering it turns a relative name into a full one:
			// "data" given in /home/u becomes /home/u/data.
			sharedDataDirectory = Platform::GetCwd();
			Platform::SetRestartArguments({ "ddir", sharedDataDirectory });
		}
		else
		{
			std::perror("failed to chdir to requested ddir");
			Platform::SetRestartArguments({ "ddir", *ddir });
		}
		return;
	}
	auto directory = defaultDirectory;
	// The order of the tests matters. With "vorlix.pref" in the working directory the program
	// stays where it is, but directory is kept and still becomes sharedDataDirectory below. Only a
	// failed change clears it, which leaves sharedDataDirectory as it was.
	if (!Platform::Stat("vorlix.pref") && !directory.empty() && !Platform::ChangeDir(directory))
	{
		std::perror("failed to chdir to default ddir");
		directory.clear();
	}
	if (!directory.empty())
	{
		sharedDataDirectory = directory;
	}
}

ByteString ResolveNetworkSetting(PreferencesStore &prefs, const std::optional<ByteString> &option, const ByteString &key, const ByteString &defaultValue)
{
	if (option)
	{
		// An empty option is not the same as a missing one. With "host:80" stored, an empty option
		// replaces it by the default, while no option at all returns "host:80".
		auto value = option->empty() ? defaultValue : *option;
		prefs.SetByteString(key, value);
		return value;
	}
	return prefs.GetByteString(key, defaultValue);
}

// Opens the logs by relative name, so they land in the directory that is current at the call;
// StartProgram therefore calls this after ChooseDataDirectory. Logs of an earlier run are emptied.
void RedirectStandardStreams()
{
	// Both logs are opened before either stream moves, so that a failure can still be told
	// on the standard error the program started with, and the exit callbacks can still speak.
	struct Log
	{
		const char *name;
		int fd;
	} logs[] = { { "stdout.log", -1 }, { "stderr.log", -1 } };
	for (auto &log : logs)
	{
		log.fd = open(log.name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
		if (log.fd < 0)
		{
			// Saved at once, because the calls that build the message may change errno.
			int error = errno;
			std::fprintf(stderr, "Cannot redirect standard output and error: %s/%s: %s\n", Platform::GetCwd().c_str(), log.name, std::strerror(error));
			// When the second log fails, the first is already open and is closed here; neither
			// stream has moved yet.
			for (auto &opened : logs)
			{
				if (opened.fd >= 0)
				{
					close(opened.fd);
				}
			}
			Platform::Exit(42);
		}
	}
	// Text still buffered belongs to the old streams; without the flush it would come out in the
	// logs.
	std::fflush(stdout);
	std::fflush(stderr);
	// The duplicates do not inherit O_CLOEXEC, so child processes get the redirected streams but
	// not the two spare descriptors closed below.
	dup2(logs[0].fd, STDOUT_FILENO);
	dup2(logs[1].fd, STDERR_FILENO);
	close(logs[0].fd);
	close(logs[1].fd);
	std::setvbuf(stderr, nullptr, _IONBF, 0);
}

ByteString FromStartDirectory(const ByteString &path)
{
	// The empty test comes first, as front() needs a character. With startDirectory "/home/u",
	// "a.cps" becomes "/home/u/a.cps"; "/tmp/a.cps" stays as it is.
	if (path.empty() || path.front() == '/' || startDirectory.empty())
	{
		return path;
	}
	return startDirectory + "/" + path;
}

void OpenFileArgument(const ByteString &given, const std::function<void(const ByteString &path, std::unique_ptr<GameSave> save)> &load)
{
	// A path typed on the command line means a file where it was typed, not in the data
	// folder the program has entered since.
	ByteString path = FromStartDirectory(given);
	if (!Platform::Stat(path))
	{
		new ErrorMessage("Error", "Could not open file");
		return;
	}
	std::vector<char> data;
	// The size limit keeps a huge file from being read into memory, and any outcome other than
	// read gives the same message.
	if (Platform::ReadRegularFile(data, path, maxSaveFileBytes) != Platform::ReadOutcome::read)
	{
		new ErrorMessage("Error", "Could not read file");
		return;
	}
	try
	{
		// Parsing and the callback share one catch, so an exception from load is also shown as a
		// save that could not be opened.
		load(path, std::make_unique<GameSave>(data));
	}
	catch (const std::exception &e)
	{
		new ErrorMessage("Error", String("Could not open save file:\n") + StringFromUtf8(e.what()));
	}
}

// Draws its notice straight into the engine's graphics and presents it by hand, because during
// start-up the main loop is not running yet. The engine and its graphics must therefore exist
// before the call.
void OpenLinkArgument(const ByteString &link, const std::function<void(int id, int date)> &open)
{
	auto &graphics = *ui::Engine::Ref().graphics;
	graphics.Clear();
	graphics.DrawRect(Rect(Graphics::Width / 2 - 100, Graphics::Height / 2 - 25, 200, 50), 0xFFB4B4B4);
	String text = "Loading save...";
	graphics.BlendText(Vec2<int>(Graphics::Width / 2 - (Graphics::TextSize(text).x - 1) / 2, Graphics::Height / 2 - 5), text, 0xFF8C8CFF);
	// Without a front end or a window the notice is skipped, but the link is still handled.
	if (SdlFrontEnd::Exists() && SdlFrontEnd::Ref().SdlWindow())
	{
		SdlFrontEnd::Ref().PresentFrame(graphics.Data());
	}
	try
	{
		auto save = ParseSaveLink(link);
		open(save.id, save.date);
	}
	catch (const std::exception &e)
	{
		new ErrorMessage("Error", StringFromUtf8(e.what()));
	}
}

int ReportSdlInitFailure(const char *error)
{
	std::fprintf(stderr, "Initializing SDL: %s\n", error);
	return 1;
}

int RunProgram(int argc, char *argv[])
{
	// Declared here so that it outlives StartProgram, which fills in its callback and flags.
	MainLoop mainLoop;
	if (int status = StartProgram(argc, argv, mainLoop, MakeLuaScriptHost))
	{
		return status;
	}
	mainLoop.Run();
	Platform::Exit(0);
}

int StartProgram(int argc, char *argv[], MainLoop &mainLoop, const ScriptHostMaker &makeScriptHost)
{
	// Registered before anything else, so that an exit in the middle of start-up, such as the one
	// in RedirectStandardStreams, also shuts down. OnShutdown must for that reason cope with parts
	// that were never made.
	ExitCallbacks.push_back(OnShutdown);
	services = std::make_unique<ServiceHolder>();
	// Starts no subsystem yet; video follows in StartVideo, once the engine holds the window
	// settings.
	if (SDL_Init(0) != 0)
	{
		return ReportSdlInitFailure(SDL_GetError());
	}
	startDirectory = Platform::GetCwd();
	// Skips the program name. The min covers an argc of 0, where argv + 1 would lie past the end
	// of the range.
	std::vector<ByteString> argumentList(argv + std::min(argc, 1), argv + argc);
	auto arguments = ParseCommandLine(argumentList);
	// SDL makes the per-user folder when asked for it: only ask when it may be used.
	auto ddir = GetArgument(arguments, "ddir");
	ChooseDataDirectory(ddir, ddir ? ByteString() : GetDefaultDataDirectory());

	using Slot = ServiceHolder::Slot;
	// Made only after the directory is chosen, since that decides which "vorlix.pref" counts.
	auto &prefs = services->Put(Slot::preferences, std::make_unique<GlobalPrefs>());
	bool firstStart = !prefs.IsLoaded();
	WindowSettings window;
	window.scale = prefs.GetInt("Scale", 1);
	window.resizable = prefs.GetBool("Resizable", false);
	window.fullscreen = prefs.GetBool("Fullscreen", false);
	window.altFullscreen = prefs.GetBool("AltFullscreen", false);
	window.forceIntegerScaling = prefs.GetBool("ForceIntegerScaling", true);
	window.blurryScaling = prefs.GetBool("BlurryScaling", false);
	bool graveExitsConsole = prefs.GetBool("GraveExitsConsole", true);
	bool momentumScroll = prefs.GetBool("MomentumScroll", true);
	bool showAvatars = prefs.GetBool("ShowAvatars", true);

	// Given with either value, the option overrides the stored fullscreen setting and replaces it
	// for later starts.
	if (auto kiosk = GetArgument(arguments, "kiosk"))
	{
		window.fullscreen = IsTruthy(*kiosk);
		prefs.SetBool("Fullscreen", window.fullscreen);
	}
	bool redirectStd = prefs.GetBool("RedirectStd", false);
	// The console wins: when it is asked for, nothing is redirected, even if the option or the
	// preference wants logs. Otherwise either of those two is enough.
	if (GetOptionalTruthy(GetArgument(arguments, "console")))
	{
		Platform::OpenConsole();
	}
	else if (GetOptionalTruthy(GetArgument(arguments, "redirect")) || redirectStd)
	{
		RedirectStandardStreams();
	}
	// Comes after the redirection, so that a complaint about a bad value reaches the log when
	// there is one.
	window.scale = ReadScaleOption(GetArgument(arguments, "scale"), window.scale);
	networkSettings.proxy = ResolveNetworkSetting(prefs, GetArgument(arguments, "proxy"), "Proxy", "");
	networkSettings.caFile = ResolveNetworkSetting(prefs, GetArgument(arguments, "cafile"), "CAFile", "");
	networkSettings.caPath = ResolveNetworkSetting(prefs, GetArgument(arguments, "capath"), "CAPath", "");
	// Holds for this run only; unlike the three settings above it is not stored.
	networkSettings.disabled = GetOptionalTruthy(GetArgument(arguments, "disable-network"));

	services->Put(Slot::requestManager, RequestManager::Create(networkSettings.proxy, networkSettings.caFile, networkSettings.caPath, networkSettings.disabled));
	auto &client = services->Put(Slot::client, std::make_unique<Client>());
	// The start-up preference and the error reporter are set before Initialize, so that they are
	// in place for whatever it does.
	client.SetAutoStartupRequest(prefs.GetBool("AutoStartupRequest", true));
	client.SetErrorReporter([](const String &title, const String &message) { new ErrorMessage(title, message); });
	client.Initialize();
	client.SetRedirectStd(redirectStd);
	services->Put(Slot::savePreviewRenderer, std::make_unique<SavePreviewRenderer>());
	auto &favorites = services->Put(Slot::favorites, std::make_unique<Favorites>(prefs));
	auto &engine = services->Put(Slot::engine, std::make_unique<ui::Engine>());
	// A scale out of range falls back to 1, not to the nearest bound: 0 and 11 both give 1. The
	// stored preference is left alone.
	if (window.scale < 1 || window.scale > 10)
	{
		window.scale = 1;
	}
	engine.graphics = std::make_unique<Graphics>();
	engine.graveExitsConsole = graveExitsConsole;
	engine.momentumScroll = momentumScroll;
	engine.showAvatars = showAvatars;
	engine.running = true;
	engine.fastQuit = prefs.GetBool("FastQuit", true);
	engine.globalQuit = prefs.GetBool("GlobalQuit", true);
	engine.touchUI = prefs.GetBool("TouchUI", false);
	// Has to happen before StartVideo, as the front end takes the window settings from the engine.
	window.ToEngine(engine);

	frontEnd = std::make_unique<SdlFrontEnd>(firstStart);
	frontEnd->StartVideo();
	// Refers to the client in its slot, so the loop must not tick once OnShutdown has deleted the
	// services.
	mainLoop.clientTick = [&client] { client.Tick(); };
	// The larger scale for large displays is only an offer: a scale given on the command
	// line stands.
	if (firstStart && !GetArgument(arguments, "scale"))
	{
		auto picked = PickDefaultScale(frontEnd->usableDisplay);
		if (picked != engine.scale)
		{
			engine.scale = picked;
			// Stored at once, because the next start finds preferences and does not pick a scale
			// again.
			prefs.SetInt("Scale", picked);
			mainLoop.largeScreenDialogArmed = true;
		}
	}
	if (!GetOptionalTruthy(GetArgument(arguments, "disable-bluescreen")))
	{
		InstallFaultHandlers();
	}
	FlushDenormals();

	services->Put(Slot::simulationCatalog, std::make_unique<SimulationCatalog>());
	// The controller is handed the preferences, favorites and client, which sit in earlier slots
	// and so are deleted after it.
	auto &gameController = services->Put(Slot::gameController, std::make_unique<GameController>(prefs, favorites, client, makeScriptHost));
	// Static, because the controller keeps its address after this function has returned.
	static ProgramClipboard programClipboard;
	gameController.clipboard = &programClipboard;
	// The screens are registered before the autorun script and the command line get their turn, so
	// that both can already reach them.
	RegisterFileBrowser(gameController.screens);
	RegisterStampBrowser(gameController.screens, client);
	RegisterLocalSave(gameController.screens, client);
	RegisterOptionScreens(gameController, prefs, client, MakeOptionScreensEnvironment(prefs, frontEnd->usableDisplay));
	RegisterConsole(gameController.screens);
	RegisterOnlineScreens(gameController.screens);
	engine.ShowWindow(gameController.GetView());
	gameController.RunAutorun();

	if (auto open = GetArgument(arguments, "open"))
	{
		// The save is already parsed here; it is wrapped in a SaveFile under its resolved path,
		// and ownership passes to the controller. When a link is given too, its preview opens
		// after this.
		OpenFileArgument(*open, [&gameController](const ByteString &path, std::unique_ptr<GameSave> save) {
			auto file = std::make_unique<SaveFile>(path);
			file->SetGameSave(std::move(save));
			gameController.LoadSaveFile(std::move(file));
		});
	}
	if (auto link = GetArgument(arguments, "vlxsave"))
	{
		OpenLinkArgument(*link, [&gameController](int id, int date) {
			gameController.OpenSavePreview(id, date, SavePreviewType::startupLink);
		});
	}
	// Started last, so that start-up's own reads do not wait behind it.
	leftoverClearing = std::make_unique<WriteLeftoverClearing>(Platform::GetCwd());
	return 0;
}

// Also runs when start-up ended early: resetting an empty pointer does nothing, and the preview
// renderer is asked for only if it exists.
void OnShutdown()
{
	// Ends first, as it started last: a large folder's clearing stops between two entries.
	leftoverClearing.reset();
	// An abandoned thumbnail task may be drawing a preview on its own thread, under the
	// catalog's lock: wait for it before any service goes, and refuse later previews.
	if (SavePreviewRenderer::Exists())
	{
		SavePreviewRenderer::Ref().Stop();
	}
	// The backend lives on SDL's display connection; the window's end stores its position.
	clipboardBackend.reset();
	frontEnd.reset();
	ResetFaultHandlers();
	// Comes after the clipboard backend and the front end are gone, since both use what SDL_Quit
	// tears down.
	SDL_Quit();
	// Last, because the front end still stores the window position in the preferences as it ends.
	services.reset();
}
