// The program's start-up and shutdown: the data directory, the services in their fixed
// order, the window, the fault handlers and the files or links given on the command line.
#pragma once
#include "common/String.h"
#include "lua/events/ScriptEvents.h"
#include "platform/CommandLine.h"
#include <functional>
#include <memory>
#include <optional>

class GameSave;
class MainLoop;
class PreferencesStore;
class ServiceHolder;
struct DisplaySize;
struct OptionScreensEnvironment;

// The working directory right after SDL started, before the data directory was entered.
extern ByteString startDirectory;
// The per-user data folder, or the "ddir" folder once the program moved into it.
extern ByteString sharedDataDirectory;
// Every service; deleted by OnShutdown.
extern std::unique_ptr<ServiceHolder> services;

// Prints "Initializing SDL: " and the error; the status RunProgram then returns.
int ReportSdlInitFailure(const char *error);
// Returns 1 when SDL cannot start; otherwise it ends the process through Platform::Exit.
int RunProgram(int argc, char *argv[]);
// Everything RunProgram does before its loop runs: the services, the window, the game
// screen with the script host that makeScriptHost makes, "autorun.lua", the files and
// links of the command line. 1 when SDL cannot start, else 0 with the loop ready to step.
int StartProgram(int argc, char *argv[], MainLoop &mainLoop, const ScriptHostMaker &makeScriptHost);
// The exit callback: stops the save previews (waiting for the one in flight), stores the
// window position, resets the fault handlers, quits SDL and deletes the services, last
// created first.
void OnShutdown();

// What the option screens take from the program: the display, the start-up folders, the
// save clipboard, and the executable and installation of the self-update ("Update.MaxSize"
// bytes at most).
OptionScreensEnvironment MakeOptionScreensEnvironment(PreferencesStore &prefs, DisplaySize usableDisplay);

// SDL's per-user folder for "The Vorlix", empty when there is none.
ByteString GetDefaultDataDirectory();
// Enters "ddir", else the per-user folder unless "vorlix.pref" lies in the working
// directory; sets sharedDataDirectory, and the restart arguments to the "ddir" option
// alone when it was given (a restart starts in the folder chosen here, and without the
// option it chooses the same one again).
void ChooseDataDirectory(const std::optional<ByteString> &ddir, const ByteString &defaultDirectory);

// The option's value when given (empty meaning the default), stored under key so that it
// persists; else the stored value.
ByteString ResolveNetworkSetting(PreferencesStore &prefs, const std::optional<ByteString> &option, const ByteString &key, const ByteString &defaultValue);

// What the request manager is made with.
struct NetworkSettings
{
	ByteString proxy;
	ByteString caFile;
	ByteString caPath;
	bool disabled = false;
};
extern NetworkSettings networkSettings;

// Standard output and error into "stdout.log" and "stderr.log"; when either cannot be
// opened, says which and why on standard error (still the one the program started with)
// and ends the program with status 42.
void RedirectStandardStreams();

// A relative path taken as relative to startDirectory; others unchanged.
ByteString FromStartDirectory(const ByteString &path);
// Reads the file of the "open" option (a relative path is taken from startDirectory) and
// hands the save to load; every failure is shown in an ErrorMessage titled "Error".
void OpenFileArgument(const ByteString &path, const std::function<void(const ByteString &path, std::unique_ptr<GameSave> save)> &load);
// Shows "Loading save..." once, parses the "vlxsave" link and hands id and date to open;
// a bad link is shown in an ErrorMessage titled "Error".
void OpenLinkArgument(const ByteString &link, const std::function<void(int id, int date)> &open);
